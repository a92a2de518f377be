#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

namespace kinu::backend::test {

// Starts the kinu_backend executable (KINU_BACKEND_BIN) with `arguments`, its stderr passed through, and waits for
// its "listening on URL". Gives that URL; empty when the process did not get that far.
inline QUrl startBackendProcess(QProcess &process, const QStringList &arguments,
                                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    process.setProgram(QStringLiteral(KINU_BACKEND_BIN));
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000))
        return {};
    QByteArray line;
    while (!line.contains('\n') && process.waitForReadyRead(20000))
        line += process.readAllStandardOutput();
    if (!line.startsWith("listening on "))
        return {};
    return QUrl(QString::fromLatin1(line.mid(13, line.indexOf('\n') - 13).trimmed()));
}

// Ends the processes as an operator would (TERM), killing any that has not ended within 10 s.
inline void stopBackendProcesses(std::vector<std::unique_ptr<QProcess>> &processes)
{
    for (const auto &process : processes) {
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished();
        }
    }
}

} // namespace kinu::backend::test
