/*
 * Passes single newline-terminated request lines between processes over a QLocalServer that only
 * the current user may open. A sender connects, writes one line, and waits up to its timeout at
 * each of the connection, the write and the reply. The listener reads one line when data arrives,
 * checks it with the Accepts predicate, writes the fixed reply, and only then emits received. A
 * socket name that would be too long is replaced by a SHA-1 hex digest so that it fits the path
 * limit.
 */
#include "app/controls/LocalChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace horvik::app {

namespace {
// Checked against the full temp-folder path rather than the bare name, because on Unix the socket
// file lives in that folder.
constexpr qsizetype kSocketPathLimit = 100;
}

LocalChannel::LocalChannel(QByteArray reply, Accepts accepts, QObject* parent)
    : QObject(parent), m_reply(std::move(reply)), m_accepts(std::move(accepts)) {}

LocalChannel::~LocalChannel() = default;

QString LocalChannel::socketName(const QString& prefix, const QString& key) {
    // Example: prefix "app-" and key "/home/u/db.ppe" give "app-.home.u.db.ppe".
    const QString full = prefix + QString(key).replace(QLatin1Char('/'), QLatin1Char('.'));
    if ((QDir::tempPath() + QLatin1Char('/') + full).toUtf8().size() <= kSocketPathLimit) {
        return full;
    }
    // The digest is always 40 hex characters, so a hashed name stays short whatever the key's
    // length.
    return prefix + QString::fromLatin1(QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool LocalChannel::send(const QString& name, const QByteArray& line, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // The '\n' is what the listener's canReadLine waits for.
    socket.write(line + '\n');
    socket.waitForBytesWritten(timeoutMs);
    // The result is ignored: the reply's arrival only decides when the disconnect happens.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool LocalChannel::listen(const QString& name) {
    // Deletes any earlier server, so listen can be called again.
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalChannel::onConnection);
    if (m_server->listen(name)) {
        return true;
    }
    // A copy that crashed leaves its socket file behind; nobody answered on it (callers ask before listening).
    QLocalServer::removeServer(name);
    // The stale file is removed first, and then a single retry is made.
    return m_server->listen(name);
}

bool LocalChannel::listening() const {
    return m_server != nullptr && m_server->isListening();
}

void LocalChannel::onConnection() {
    // Drains every pending connection, because one newConnection signal can stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself when its peer disconnects; the channel never stores it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            // chopped(1) drops the newline, which canReadLine guaranteed is there.
            const QByteArray line = socket->readLine().chopped(1);
            if (!m_accepts(line)) {
                return;
            }
            socket->write(m_reply);
            socket->flush();
            Q_EMIT received(line);
        });
    }
}

} // namespace horvik::app
