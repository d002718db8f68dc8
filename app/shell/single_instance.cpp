#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "common/errors.h"
#include "common/method_channel.h"
#include "shell/file_open_channel.h"

namespace kelvora {

QString fileHandOverSocketName()
{
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("kelvora-files-")
        + QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
}

bool handPathToRunningInstance(const QString& path, const QString& socketName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // The running program answers once it has taken the path.
    if (!socket.waitForReadyRead(timeoutMs)) {
        return false;
    }
    return socket.readAll().startsWith("ok");
}

FileHandOverServer::FileHandOverServer(MethodChannel& channel, QObject* parent)
    : QObject(parent)
    , m_channel(channel)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &FileHandOverServer::acceptConnection);
}

FileHandOverServer::~FileHandOverServer() = default;

bool FileHandOverServer::listen(const QString& socketName)
{
    if (m_server->listen(socketName)) {
        return true;
    }
    // A socket left behind by a program that ended without closing it.
    QLocalServer::removeServer(socketName);
    return m_server->listen(socketName);
}

void FileHandOverServer::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            const QString path = QString::fromUtf8(socket->readLine()).trimmed();
            bool ok = !path.isEmpty();
            if (ok) {
                try {
                    m_channel.invokeMethod(QLatin1String(kOpenFileMethod), path);
                    Q_EMIT pathReceived(path);
                } catch (const KelvoraError&) {
                    ok = false;
                }
            }
            socket->write(ok ? "ok\n" : "error\n");
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

} // namespace kelvora
