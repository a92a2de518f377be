/*
 * Passes a heading from QML to its window's contract, and relays a change of the one process-wide
 * ring visibility to the live instances through a shared list.
 */
#include "keyboard_focus.h"

#include "keyboard_contract.h"

#include <QPointer>
#include <QQuickItem>

#include <vector>

namespace kinu {

namespace {
// Every engine has its own instance; all of them follow the one visibility.
std::vector<QPointer<KeyboardFocus>> &instances()
{
    static std::vector<QPointer<KeyboardFocus>> all;
    return all;
}
} // namespace

KeyboardFocus::KeyboardFocus(QObject *parent) : QObject(parent)
{
    auto &all = instances();
    // Destroyed instances leave null entries, as nothing else takes them out; clearing them here
    // keeps the list from growing with each new engine.
    std::erase_if(all, [](const QPointer<KeyboardFocus> &instance) { return instance.isNull(); });
    all.emplace_back(this);
}

bool KeyboardFocus::ringsShown() const
{
    return KeyboardContract::ringsShown();
}

void KeyboardFocus::announce(QQuickItem *heading)
{
    if (KeyboardContract *contract = heading ? KeyboardContract::of(heading->window()) : nullptr)
        contract->announce(heading);
}

void KeyboardFocus::notifyRingsShown()
{
    for (const QPointer<KeyboardFocus> &instance : instances())
        if (instance)
            emit instance->ringsShownChanged();
}

} // namespace kinu
