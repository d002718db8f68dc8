#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/method_channel.h"
#include "shell/file_open_channel.h"

namespace kelvora {

namespace {

// More connections than a few starts at once are an attack; they are closed unread, so that
// they never use up the descriptors that an accept needs.
constexpr int kMaxOpenConnections = 16;

#ifdef Q_OS_UNIX

bool isPrivateFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat info { };
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    return (info.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

#endif

// True when the process at the other end of `socket` runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
#if defined(Q_OS_LINUX)
    struct ucred peer { };
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(socket.socketDescriptor()), &uid, &gid) == 0 && uid == ::geteuid();
#else
    // The pipe itself admits this user only (QLocalServer::UserAccessOption).
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

QString fileHandOverSocketName()
{
#ifdef Q_OS_UNIX
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !isPrivateFolder(folder)) {
        return {};
    }
    return folder + QStringLiteral("/kelvora-files");
#else
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("kelvora-files-")
        + QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
#endif
}

bool isHandOverPath(const QString& path)
{
    return QDir::isAbsolutePath(path) && !path.contains(QChar(0));
}

namespace {

// Sends one line to this user's running program and reads its answer.
HandOverAnswer sendToRunningInstance(const QByteArray& line, const QString& socketName, int timeoutMs)
{
    if (socketName.isEmpty()) {
        return HandOverAnswer::noProgram;
    }
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs)) {
        return HandOverAnswer::noProgram; // a stale socket refuses the connection at once
    }
    if (!peerIsThisUser(socket)) {
        socket.abort();
        return HandOverAnswer::noProgram;
    }
    if (line.size() > kMaxHandOverLineBytes) {
        socket.abort();
        return HandOverAnswer::refused;
    }
    socket.write(line + '\n');
    // The running program answers once it has taken the path; a busy one may take a while.
    if (!socket.waitForBytesWritten(timeoutMs) || !socket.waitForReadyRead(timeoutMs)) {
        return HandOverAnswer::refused;
    }
    return socket.readAll().startsWith("ok") ? HandOverAnswer::taken : HandOverAnswer::refused;
}

} // namespace

HandOverAnswer handPathToRunningInstance(const QString& path, const QString& socketName, int timeoutMs)
{
    // An empty line asks for the window only.
    return path.isEmpty() ? HandOverAnswer::refused : sendToRunningInstance(path.toUtf8(), socketName, timeoutMs);
}

HandOverAnswer activateRunningInstance(const QString& socketName, int timeoutMs)
{
    return sendToRunningInstance({}, socketName, timeoutMs);
}

FileHandOverServer::FileHandOverServer(MethodChannel& channel, QObject* parent)
    : QObject(parent)
    , m_channel(channel)
    , m_server(new QLocalServer(this))
    , m_watch(new QTimer(this))
{
#ifdef Q_OS_UNIX
    // The runtime folder keeps others out. With access options Qt would bind elsewhere and rename
    // the socket over the name, taking it from a program that still listens.
    m_server->setSocketOptions(QLocalServer::NoOptions);
#else
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
#endif
    m_watch->setInterval(std::chrono::seconds(1));
    connect(m_server, &QLocalServer::newConnection, this, &FileHandOverServer::acceptConnection);
    connect(m_watch, &QTimer::timeout, this, &FileHandOverServer::keepListening);
}

FileHandOverServer::~FileHandOverServer() = default;

void FileHandOverServer::setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds watch)
{
    m_idleTimeout = idle;
    m_watch->setInterval(watch);
}

bool FileHandOverServer::listen(const QString& socketName)
{
    m_name = socketName;
    m_problem.clear();
    if (m_name.isEmpty()) {
        return false;
    }
    if (!clearSocketPath()) {
        return false;
    }
    m_watch->start();
    return listenOnName();
}

bool FileHandOverServer::clearSocketPath()
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(m_name);
    struct stat info { };
    if (::lstat(path.constData(), &info) != 0) {
        return true; // nothing there
    }
    const bool ours = info.st_uid == ::geteuid();
    if (S_ISSOCK(info.st_mode)) {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(200)) {
            // The same check as the listener's: a program of another user is no running Kelvora.
            const bool same = peerIsThisUser(probe);
            probe.abort();
            m_watch->stop();
            if (!same) {
                m_problem = QStringLiteral("Another user listens at %1").arg(m_name);
            }
            m_name.clear(); // a start of this user listens already: it keeps the name
            return false;
        }
    }
    // Left behind by a program that ended without closing it, or made by mistake.
    if (ours && (S_ISDIR(info.st_mode) ? ::rmdir(path.constData()) == 0 : ::unlink(path.constData()) == 0)) {
        return true;
    }
    m_problem = S_ISDIR(info.st_mode) ? QStringLiteral("A folder that cannot be removed stands at %1").arg(m_name)
        : ours                        ? QStringLiteral("Cannot remove %1").arg(m_name)
                                      : QStringLiteral("Another user's file stands at %1").arg(m_name);
    m_watch->stop();
    m_name.clear();
    return false;
#else
    return true;
#endif
}

bool FileHandOverServer::listenOnName()
{
    if (m_server->listen(m_name)) {
        return true;
    }
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
        return false; // tried again by the watch
    }
#ifdef Q_OS_UNIX
    return clearSocketPath() && m_server->listen(m_name);
#else
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(200)) {
        // Another start of this user listens already: it keeps the name.
        probe.abort();
        m_watch->stop();
        m_name.clear();
        return false;
    }
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
#endif
}

void FileHandOverServer::keepListening()
{
    if (m_name.isEmpty()) {
        return;
    }
    // Qt closes the server (and removes its socket) when an accept fails, say for want of
    // descriptors; a socket removed from outside leaves it deaf as well.
    bool listening = m_server->isListening() && m_server->socketDescriptor() != -1;
#ifdef Q_OS_UNIX
    listening = listening && QFileInfo::exists(m_server->fullServerName());
#endif
    if (listening) {
        return;
    }
    m_server->close();
    listenOnName();
}

void FileHandOverServer::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_openConnections >= kMaxOpenConnections || !peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A line that trickles in counts as idle: the whole line must arrive in time.
        QTimer::singleShot(m_idleTimeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->setReadBufferSize(kMaxHandOverLineBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
    }
}

void FileHandOverServer::readLine(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxHandOverLineBytes) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxHandOverLineBytes + 2);
    bool ok = false;
    if (line.endsWith('\n') && line.size() <= kMaxHandOverLineBytes + 1) {
        line.chop(1);
        // The handler reaches into the documents: whatever it throws must not end the program.
        try {
            const QString path = QString::fromUtf8(line);
            if (line.isEmpty()) {
                ok = true; // a start without a path
            } else if (isHandOverPath(path)) {
                m_channel.invokeMethod(QLatin1String(kOpenFileMethod), path);
                Q_EMIT pathReceived(path);
                ok = true;
            }
        } catch (...) {
            ok = false;
        }
    }
    if (ok) {
        Q_EMIT activationRequested();
    }
    socket->write(ok ? "ok\n" : "error\n");
    socket->flush();
    socket->disconnectFromServer();
    // Nothing more is read from it.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
}

} // namespace kelvora
