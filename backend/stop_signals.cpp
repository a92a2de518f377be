/*
 * Carries SIGTERM and SIGINT into the event loop: onSignal writes the signal's number to
 * signalPipe[0], and the notifier on signalPipe[1] reads it back and emits received with it.
 */
#include "stop_signals.h"

#include "kinu_exception.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace kinu::backend {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    // The write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        throw KinuException(QStringLiteral("cannot watch for TERM: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // One emit per queued byte; the socket is non-blocking, so reading it once empty fails and
        // ends the loop instead of stalling the thread.
        while (::read(signalPipe[1], &byte, 1) == 1)
            emit received(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals()
{
    // Default handling comes back before the sockets close, so a later signal does not run
    // onSignal on closed descriptors.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace kinu::backend
