#pragma once

#include "keep_awake.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

namespace kinu {

// Keeps the screen on through the desktop's screen saver: org.freedesktop.ScreenSaver's Inhibit while held and
// UnInhibit when the last hold goes, over the given D-Bus connection (the session bus by default).
// Without a bus, or without a screen saver on it, holding does nothing but say so in the log, once.
//
// The calls do not block: a hold let go before the screen saver has answered is undone when the answer comes.
class ScreenSaverKeepAwake final : public KeepAwake {
public:
    explicit ScreenSaverKeepAwake(QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenSaverKeepAwake() override;

    // Shown by the desktop as the reason the screen stays on.
    static QString reason() { return QStringLiteral("An exercise session is playing"); }

protected:
    void setScreenAwake(bool awake) override;

private:
    void inhibit();
    void unInhibit(uint cookie);
    void warnOnce(const QString &why);

    QDBusConnection m_bus;
    QObject m_context;
    std::optional<uint> m_cookie;
    bool m_inhibiting = false;
    bool m_warned = false;
};

} // namespace kinu
