#pragma once

// The reference backend as its own process (kinu_backend), on a port the system picks: started with the given
// arguments and "--port 0", ready once it prints "listening on URL". Stopped (terminated, then killed) when it goes.
// Link test_backend_process, which names the executable (KINU_BACKEND_BIN) and builds it first.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kinu::testing {

class BackendProcess {
public:
    BackendProcess() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    BackendProcess(const BackendProcess &) = delete;
    BackendProcess &operator=(const BackendProcess &) = delete;
    ~BackendProcess() { stop(); }

    // Starts the backend and waits up to `timeoutMs` for its address. False when it does not start, stops, prints
    // something else or nothing in time; failure() says which (the backend's own messages are on standard error).
    bool start(const QStringList &arguments, int timeoutMs = 20000)
    {
        m_url.clear();
        m_failure.clear();
        m_process.start(QStringLiteral(KINU_BACKEND_BIN), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        if (!m_process.waitForStarted(timeoutMs))
            return fail(QStringLiteral("kinu_backend did not start: ") + m_process.errorString());
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray out;
        while (!out.contains('\n')) {
            if (m_process.state() == QProcess::NotRunning)
                return fail(QStringLiteral("kinu_backend stopped before it listened (exit code %1)").arg(m_process.exitCode()));
            if (deadline.hasExpired())
                return fail(QStringLiteral("kinu_backend printed no address within %1 ms").arg(timeoutMs));
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            out += m_process.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        static constexpr QByteArrayView prefix = "listening on ";
        const QUrl url(QString::fromUtf8(line.mid(prefix.size())), QUrl::StrictMode);
        if (!line.startsWith(prefix) || !url.isValid() || url.port() <= 0)
            return fail(QStringLiteral("kinu_backend printed \"%1\" instead of \"listening on URL\"").arg(QString::fromUtf8(line)));
        m_url = url;
        return true;
    }

    // Terminates the backend and waits for it; kills it when it does not end within `graceMs`.
    void stop(int graceMs = 10000)
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(graceMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The address it printed: "http://127.0.0.1:PORT".
    QUrl url() const { return m_url; }
    quint16 port() const { return quint16(m_url.port()); }
    QString failure() const { return m_failure; }
    QProcess &process() { return m_process; }

private:
    bool fail(const QString &why)
    {
        m_failure = why;
        stop();
        return false;
    }

    QProcess m_process;
    QUrl m_url;
    QString m_failure;
};

} // namespace kinu::testing
