/*
 * Keeps the screen on by holding a single screen saver inhibition for all holds together. The
 * answer to Inhibit brings a cookie, which UnInhibit must send back to end that inhibition. Since
 * the answer comes later, m_inhibiting covers the wait, and the reply handler looks at the hold
 * count again before it keeps the cookie or returns it.
 */
#include "screen_saver_keep_awake.h"

#include "logging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kinu {

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

ScreenSaverKeepAwake::ScreenSaverKeepAwake(QDBusConnection bus) : m_bus(std::move(bus)) {}

ScreenSaverKeepAwake::~ScreenSaverKeepAwake()
{
    // The screen saver also drops the inhibition when this connection closes; saying so is tidier.
    if (m_cookie)
        unInhibit(*m_cookie);
}

void ScreenSaverKeepAwake::setScreenAwake(bool awake)
{
    if (!m_bus.isConnected()) {
        warnOnce(QStringLiteral("no D-Bus session bus"));
        return;
    }
    if (awake) {
        // Held already, or the answer to an earlier Inhibit will find the hold.
        if (!m_cookie && !m_inhibiting)
            inhibit();
    } else if (m_cookie) {
        // The cookie is cleared as it is sent, so the next hold inhibits afresh and the destructor
        // does not return it twice.
        unInhibit(*std::exchange(m_cookie, std::nullopt));
    }
}

void ScreenSaverKeepAwake::inhibit()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason();
    m_inhibiting = true;
    // m_context is the watcher's parent and the connection's receiver, so destroying this object
    // also drops a pending answer's handler, which uses this.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_inhibiting = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            warnOnce(reply.error().message());
            return;
        }
        qCDebug(lcDevice) << "screen saver inhibited";
        // Acquire, release and acquire again before the answer sends one Inhibit, and its cookie
        // is kept.
        if (isAwake())
            m_cookie = reply.value();
        else
            unInhibit(reply.value()); // let go while the screen saver was answering
    });
}

void ScreenSaverKeepAwake::unInhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    m_bus.send(call);
    qCDebug(lcDevice) << "screen saver allowed again";
}

void ScreenSaverKeepAwake::warnOnce(const QString &why)
{
    // One flag serves both a missing bus and a refused Inhibit, so only the first reason is
    // logged.
    if (std::exchange(m_warned, true))
        return;
    qCWarning(lcDevice).noquote() << "cannot keep the screen on:" << why;
}

} // namespace kinu
