// Installed with the public header of Kinu::Module, and staged beside it in the build tree: a guard (not #pragma
// once) lets the staged copy and this file stand for each other.
#ifndef KINU_METHOD_CHANNEL_H
#define KINU_METHOD_CHANNEL_H

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace kinu {

// The answer to one method call, in either direction.
struct MethodReply {
    bool ok = true;
    QString errorMessage;
    QVariant result;

    static MethodReply success(QVariant result = {}) { return MethodReply{true, {}, std::move(result)}; }
    static MethodReply error(QString message) { return MethodReply{false, std::move(message), {}}; }
};

using ReplyCallback = std::function<void(const MethodReply &)>;
using MethodHandler = std::function<void(const QString &method, const QVariant &arguments, ReplyCallback reply)>;

// A named two-way method channel between the module and its host. The module installs a handler for the host's
// calls and invokes methods on the host; the host does the mirror image. Calls and replies are asynchronous:
// a reply may come on a later turn of the event loop. The host also receives the module's request to be closed.
//
// The host's handler receives two methods from the module, each with one JSON text as its argument:
//   "receiveResult"  when the user leaves: the usage counters,
//                    {"assessmentsStarted":0,"assessmentsSubmitted":1,"exercisesViewed":3,"workoutsStarted":1,"workoutsCompleted":1};
//   "moduleEvent"    as things happen: one event, {"type":"workoutCompleted","schema":1,"at":"2027-01-02T10:15:03.000Z",
//                    "userId":"user-42", ...the fields of its type} (the README lists every type and its fields).
//                    The events of a visit arrive in the order the user did things, one per later turn of the
//                    event loop; when the user leaves, what still waits comes at once, "moduleClosing" (with the
//                    counters) last, just before "receiveResult". "events": false in the keys turns them off.
// The module ignores the host's replies to both and any failure of them, so a handler that knows only
// "receiveResult" may answer "moduleEvent" with an error, or not at all. A handler should be quick: the
// module's window waits while it runs.
class MethodChannel : public QObject {
    Q_OBJECT
public:
    explicit MethodChannel(QString name, QObject *parent = nullptr) : QObject(parent), m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    // ---- module side
    void setMethodCallHandler(MethodHandler handler) { m_moduleHandler = std::move(handler); }
    bool hasMethodCallHandler() const { return bool(m_moduleHandler); }
    // Calls the host; without a listening host the reply is an error.
    void invokeMethod(const QString &method, const QVariant &arguments, ReplyCallback onReply = {});
    // Asks the host to close the module's screen.
    void requestClose();

    // ---- host side
    void setHostHandler(MethodHandler handler) { m_hostHandler = std::move(handler); }
    // A call from the host to the module; without a module handler the reply is an error.
    void callModule(const QString &method, const QVariant &arguments, ReplyCallback onReply = {});

signals:
    void closeRequested();

private:
    QString m_name;
    MethodHandler m_moduleHandler;
    MethodHandler m_hostHandler;
};

// The channel's name: our reverse-domain prefix and the module's fixed suffix.
inline const QString kMethodChannelName = QStringLiteral("health.kinu.sdk.test_kinu_module/result");

} // namespace kinu

#endif // KINU_METHOD_CHANNEL_H
