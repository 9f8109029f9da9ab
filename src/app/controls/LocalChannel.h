#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace horvik::app {

/// One line per request over a local socket that only this user may open: how a second start of a program
/// reaches the copy already running.
class LocalChannel : public QObject {
    Q_OBJECT
public:
    /// Which request lines (without their '\n') the listener takes; those get `reply` before they are handed on.
    using Accepts = std::function<bool(const QByteArray& line)>;

    LocalChannel(QByteArray reply, Accepts accepts, QObject* parent = nullptr);
    ~LocalChannel() override;

    /// `prefix` + `key` with every '/' made '.'. Local socket paths are short (sun_path holds 108 bytes, the
    /// temporary folder comes first), so a name that would not fit is `prefix` + a hash of the whole name:
    /// two long keys that differ only near the end still get names of their own.
    static QString socketName(const QString& prefix, const QString& key);

    /// Sends one line to whoever listens under the name and waits a while for the answer; true when someone
    /// listened, whether or not the answer came in time.
    static bool send(const QString& name, const QByteArray& line, int timeoutMs);

    /// Starts answering under the name; false when that is not possible.
    bool listen(const QString& name);
    bool listening() const;

Q_SIGNALS:
    /// A request line that was taken, after its reply went out: whatever it starts cannot keep the sender
    /// waiting.
    void received(const QByteArray& line);

private:
    void onConnection();

    QByteArray m_reply;
    Accepts m_accepts;
    QLocalServer* m_server = nullptr;
};

} // namespace horvik::app
