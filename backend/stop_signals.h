#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace kinu::backend {

// TERM and INT, delivered to the event loop of the thread that made it (the process's main thread): a signal
// handler may do next to nothing, so it writes one byte to a socket pair that a QSocketNotifier watches. One
// instance per process.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    // Once per signal received: the first asks for a graceful stop, a second for an immediate one.
    void received(int signal);

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kinu::backend
