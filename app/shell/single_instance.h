#pragma once

#include <chrono>

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace kelvora {

class MethodChannel;

// The longest line a later start may hand over: one path in UTF-8, without its line break.
inline constexpr int kMaxHandOverLineBytes = 4096;

// This user's file hand-over socket: "kelvora-files" in the user's runtime folder, which only the
// user can enter. Empty when there is no such folder; no start then hands over or listens.
QString fileHandOverSocketName();

// What a later start learns from the running Kelvora of this user.
enum class HandOverAnswer {
    noProgram, // none listens (or another user's program does): this start runs on its own
    taken, // the running program took the path or the request to come forward
    refused, // one runs but did not take it in time: a second window must not open beside it
};

// Sends `path` to a running Kelvora of this user. A socket on which another user listens is left
// at once, before anything is sent.
HandOverAnswer handPathToRunningInstance(
    const QString& path, const QString& socketName = fileHandOverSocketName(), int timeoutMs = 5000);

// Asks a running Kelvora of this user to come to the front, as a later start without a path does.
// Another user's listener is left at once, as above.
HandOverAnswer activateRunningInstance(const QString& socketName = fileHandOverSocketName(), int timeoutMs = 5000);

// True for what a later start may hand over: an absolute path without NUL characters. Whether a
// chart file stands there is for the running program to find out and tell its user.
bool isHandOverPath(const QString& path);

// Listens for paths from later starts of the same user and passes each to the "openFile" method of
// the file channel. A connection may send one line holding an `isHandOverPath` path, or an empty
// line that asks the window to the front, within the idle timeout; anything else is dropped.
// Before it listens, what stands at the socket path is looked at: a socket where this user's
// program answers keeps the name for that program; a stale socket, file or empty folder of this
// user is removed; anything else (another user's listener or leftover, a folder with contents) is
// kept and named in `problem`. The server listens again when its socket goes away (an
// accept that fails makes Qt close it), and no failure of the channel escapes.
class FileHandOverServer : public QObject {
    Q_OBJECT
public:
    FileHandOverServer(MethodChannel& channel, QObject* parent = nullptr);
    ~FileHandOverServer() override;
    bool listen(const QString& socketName = fileHandOverSocketName());

    // How long a connection may take to deliver its line (2 s), and how often the server checks
    // that it still listens (1 s); tests make both short.
    void setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds watch);

    // Why the server does not listen on its name although no program of this user does; empty
    // otherwise.
    QString problem() const { return m_problem; }

Q_SIGNALS:
    void pathReceived(const QString& path);
    // A later start handed something over: the window comes to the front.
    void activationRequested();

private:
    // False when the name cannot be taken: this user's program listens there, or `problem` says why.
    bool clearSocketPath();
    bool listenOnName();
    void keepListening();
    void acceptConnection();
    void readLine(QLocalSocket* socket);
    MethodChannel& m_channel;
    QLocalServer* m_server;
    QTimer* m_watch;
    QString m_name;
    QString m_problem;
    std::chrono::milliseconds m_idleTimeout {2000};
    int m_openConnections = 0;
};

} // namespace kelvora
