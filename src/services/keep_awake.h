#pragma once

#include "container.h"
#include "kinu_exception.h"

#include <memory>

namespace kinu {

// Keeps the screen on while something the user watches plays (a workout session, an exercise).
//
// Holds are counted: each acquire() is matched by one release(), and the screen may sleep again only when the
// last hold is let go, so two players can hold it independently. A release() without a hold is ignored.
class KeepAwake {
public:
    virtual ~KeepAwake() = default;

    virtual void acquire();
    virtual void release();

    bool isAwake() const { return m_holds > 0; }
    int holds() const { return m_holds; }

protected:
    // The first hold was taken (true) or the last one let go (false).
    virtual void setScreenAwake(bool awake) = 0;

private:
    int m_holds = 0;
};

// No working default: the module must say how it keeps the screen on, so a missing override fails loudly.
// The module entry installs a ScreenSaverKeepAwake on the session bus; tests install a fake.
inline const Provider<std::shared_ptr<KeepAwake>> keepAwakeProvider("keepAwakeProvider", Lifetime::KeepAlive,
                                                                    [](Ref &) -> std::shared_ptr<KeepAwake> {
    throw KinuException(QStringLiteral("keepAwakeProvider is not implemented: override it with a ScreenSaverKeepAwake"));
});

} // namespace kinu
