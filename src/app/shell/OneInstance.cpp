#include "app/shell/OneInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace horvik::app {

namespace {

const QByteArray kShowRequest = "show\n";
// "open " and the path, percent-encoded so that any byte of a file name, a line break too, fits on the line.
const QByteArray kOpenRequest = "open ";
const QByteArray kShownReply = "shown\n";
// Room for the name inside a local socket path (sun_path holds 108 bytes, the temporary folder comes first).
constexpr qsizetype kSocketPathLimit = 100;

} // namespace

OneInstance::OneInstance(QObject* parent) : QObject(parent) {}

OneInstance::~OneInstance() = default;

QString OneInstance::instanceName(const QString& settingsFolder) {
    const QString full =
        QStringLiteral("HorvikOI.") + QString(settingsFolder).replace(QLatin1Char('/'), QLatin1Char('.'));
    QString name = full.left(250);
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    if (path.toUtf8().size() > kSocketPathLimit) {
        // Hashed whole, so two long folders that differ only near the end still get names of their own.
        const QByteArray hash = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex();
        name = QStringLiteral("HorvikOI.") + QString::fromLatin1(hash);
    }
    return name;
}

bool OneInstance::askRunningToShow(const QString& name, const QString& file, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(file.isEmpty() ? kShowRequest : kOpenRequest + file.toUtf8().toPercentEncoding() + '\n');
    socket.waitForBytesWritten(timeoutMs);
    // Whether or not the reply comes in time, a copy is running: this one must not start.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool OneInstance::listen(const QString& name) {
    delete m_server;
    m_server = new QLocalServer(this);
    // Only this user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &OneInstance::onConnection);
    if (m_server->listen(name)) {
        return true;
    }
    // A copy that crashed leaves its socket file behind; nobody answered on it (the caller asked first).
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool OneInstance::listening() const {
    return m_server != nullptr && m_server->isListening();
}

void OneInstance::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            const QByteArray request = socket->readLine();
            const bool open = request.startsWith(kOpenRequest) && request.endsWith('\n');
            if (request != kShowRequest && !open) {
                return;
            }
            socket->write(kShownReply);
            socket->flush();
            Q_EMIT showRequested();
            if (open) {
                const QByteArray encoded = request.mid(kOpenRequest.size()).chopped(1);
                Q_EMIT openRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
            }
        });
    }
}

} // namespace horvik::app
