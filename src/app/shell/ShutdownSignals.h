#pragma once

#include <QObject>

class QSocketNotifier;

namespace horvik::app {

/// Turns SIGTERM, SIGINT and SIGHUP (a logout without session management, Ctrl+C, a closed terminal) into a
/// Qt signal on the event loop, so the program can stop in order instead of dying. The handler only writes the
/// signal number into a pipe; everything else runs on the GUI thread. One object at a time.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    /// Installs the handlers. Signals that arrive before arm() wait in the pipe.
    explicit ShutdownSignals(QObject* parent = nullptr);
    /// Restores the default handling and closes the pipe.
    ~ShutdownSignals() override;

    /// Starts delivering `received`, including signals that arrived before.
    void arm();
    /// Ends the process with the signal's default action (after `received`, the default is back).
    static void endNow(int signalNumber);

Q_SIGNALS:
    /// The first signal: after it, the default handling is back, so a second one ends a stuck stop at once.
    void received(int signalNumber);

private:
    void readPipe();

    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_delivered = false;
};

} // namespace horvik::app
