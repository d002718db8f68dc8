#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace kelvora {

class MethodChannel;

// The name of this user's file hand-over socket.
QString fileHandOverSocketName();

// Sends `path` to a running Kelvora of this user; true when one took it.
bool handPathToRunningInstance(
    const QString& path, const QString& socketName = fileHandOverSocketName(), int timeoutMs = 1500);

// Listens for paths from later starts (a socket only this user can open) and passes each to the
// "openFile" method of the file channel.
class FileHandOverServer : public QObject {
    Q_OBJECT
public:
    FileHandOverServer(MethodChannel& channel, QObject* parent = nullptr);
    ~FileHandOverServer() override;
    bool listen(const QString& socketName = fileHandOverSocketName());

Q_SIGNALS:
    void pathReceived(const QString& path);

private:
    void acceptConnection();
    MethodChannel& m_channel;
    QLocalServer* m_server;
};

} // namespace kelvora
