#include "app/help/HelpInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace horvik::app {

namespace {

// Requests are one line each: "open <context>\t<folder>" or "close"; the viewer answers "ok".
const QByteArray kClose = "close";
const QByteArray kOpen = "open ";
const QByteArray kAnswer = "ok\n";
constexpr qsizetype kSocketPathLimit = 100;

bool send(const QString& name, const QByteArray& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(request + '\n');
    socket.waitForBytesWritten(timeoutMs);
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

} // namespace

HelpInstance::HelpInstance(QObject* parent) : QObject(parent) {}

HelpInstance::~HelpInstance() = default;

QString HelpInstance::instanceName(const QString& programPath) {
    const QString full =
        QStringLiteral("HorvikHelp.") + QString(programPath).replace(QLatin1Char('/'), QLatin1Char('.'));
    if ((QDir::tempPath() + QLatin1Char('/') + full).toUtf8().size() <= kSocketPathLimit) {
        return full;
    }
    return QStringLiteral("HorvikHelp.") +
           QString::fromLatin1(QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool HelpInstance::askToOpen(const QString& name, int context, const QString& folder, int timeoutMs) {
    return send(name, kOpen + QByteArray::number(context) + '\t' + folder.toUtf8(), timeoutMs);
}

bool HelpInstance::askToClose(const QString& name, int timeoutMs) {
    return send(name, kClose, timeoutMs);
}

bool HelpInstance::listen(const QString& name) {
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HelpInstance::onConnection);
    if (m_server->listen(name)) {
        return true;
    }
    // A viewer that crashed leaves its socket file behind; nobody answered on it (the caller asked first).
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void HelpInstance::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            const QByteArray line = socket->readLine().chopped(1);
            socket->write(kAnswer);
            socket->flush();
            if (line == kClose) {
                Q_EMIT closeRequested();
            } else if (line.startsWith(kOpen)) {
                const QByteArray rest = line.mid(kOpen.size());
                const qsizetype tab = rest.indexOf('\t');
                const int context = rest.left(tab).toInt();
                Q_EMIT openRequested(context, tab < 0 ? QString() : QString::fromUtf8(rest.mid(tab + 1)));
            }
        });
    }
}

} // namespace horvik::app
