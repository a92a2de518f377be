#pragma once

#include "method_channel.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTextStream>

#include <memory>

namespace kinu {

// A host on the other end of standard input and output, one JSON object per line.
// In:  {"method": NAME, "arguments": VALUE}
// Out: {"reply":"success"} or {"reply":"error","message":TEXT} for each call in;
//      {"method":"receiveResult","arguments":TEXT} and {"method":"moduleEvent","arguments":TEXT} for each call
//      from the module; {"method":"close"} on leaving.
class StdioHost : public QObject {
    Q_OBJECT
public:
    // readInput: also take calls from standard input (end of input then ends the host).
    StdioHost(MethodChannel &channel, bool readInput, QObject *parent = nullptr);

    // Sends one call to the module as if it had come in on standard input.
    void callModule(const QString &method, const QVariant &arguments);

signals:
    void closeRequested();
    void inputEnded();

private:
    void readAvailable();
    void handleLine(const QByteArray &line);
    void writeLine(const QJsonObject &object);

    MethodChannel &m_channel;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_buffer;
};

} // namespace kinu
