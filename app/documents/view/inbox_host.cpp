/*
 * Ties the inbox's start, active state and stop to this object's lifetime and to Qt's application
 * state signal.
 */
#include "documents/view/inbox_host.h"

#include <QGuiApplication>

#include "documents/notification_inbox.h"

namespace kelvora {

InboxHost::InboxHost(NotificationInbox& inbox, QObject* parent)
    : QObject(parent)
    , m_inbox(&inbox)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &InboxHost::applicationStateChanged);
    inbox.startNotificationInbox();
}

InboxHost::~InboxHost()
{
    disconnect(qGuiApp, nullptr, this, nullptr);
    // Null once the inbox has been destroyed, so an inbox that goes first is not called.
    if (m_inbox) {
        m_inbox->stopNotificationInbox();
    }
}

void InboxHost::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_inbox) {
        m_inbox->setNotificationsActive(state == Qt::ApplicationActive);
    }
}

} // namespace kelvora
