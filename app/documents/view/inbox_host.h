#pragma once

#include <QObject>
#include <QPointer>

namespace kelvora {

class NotificationInbox;

// Runs the notifications inbox while the application is in the foreground: started when made,
// switched on and off with the application's state (only the active state counts as resumed), and
// stopped when destroyed.
class InboxHost : public QObject {
    Q_OBJECT
public:
    explicit InboxHost(NotificationInbox& inbox, QObject* parent = nullptr);
    ~InboxHost() override;

    void applicationStateChanged(Qt::ApplicationState state);

private:
    QPointer<NotificationInbox> m_inbox;
};

} // namespace kelvora
