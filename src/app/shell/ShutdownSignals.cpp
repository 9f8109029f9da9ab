/*
 * Routes termination signals through a non-blocking pipe. The asynchronous handler writes the
 * signal number as one byte, and a socket notifier on the read end calls readPipe on the event
 * loop once arm() enables it. The write end lives in an atomic global so the handler can reach it
 * without locks, and the destructor swaps it to -1 before closing it.
 */
#include "app/shell/ShutdownSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace horvik::app {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read by the handler: a lock-free atomic is safe to read there.
std::atomic<int> g_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onShutdownSignal(int signalNumber) {
    // errno is saved and restored so that the handler's write cannot change what the interrupted
    // code sees.
    const int savedErrno = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request; losing this one changes nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // without the pipe the signals keep their default handling
    }
    m_readFd = fds[0];
    g_writeFd.store(fds[1]);
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readPipe);
    setHandler(onShutdownSignal);
}

ShutdownSignals::~ShutdownSignals() {
    if (m_readFd < 0) {
        return;
    }
    setHandler(SIG_DFL);
    const int writeFd = g_writeFd.exchange(-1);
    ::close(writeFd);
    ::close(m_readFd);
}

void ShutdownSignals::arm() {
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(true);
    }
}

void ShutdownSignals::endNow(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void ShutdownSignals::readPipe() {
    unsigned char byte = 0;
    int first = 0;
    // Drains every queued byte so the notifier stops firing, keeping only the first signal number;
    // O_NONBLOCK makes read fail once the pipe is empty, which ends the loop.
    while (::read(m_readFd, &byte, 1) == 1) {
        if (first == 0) {
            first = byte;
        }
    }
    // A wake-up that read nothing is ignored, and so is any signal after the first delivery, since
    // the default handling is already back.
    if (first == 0 || m_delivered) {
        return;
    }
    m_delivered = true;
    setHandler(SIG_DFL);
    Q_EMIT received(first);
}

} // namespace horvik::app
