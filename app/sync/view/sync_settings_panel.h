#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvora {

class ChartSyncService;
class SettingsPageRegistry;

// Asks the user to confirm a sync action: an alert titled with the translated key, "cancel" and a
// default "ok". True only for "ok"; closing it any other way is cancel.
bool confirmSyncAction(QWidget* parent, const QString& titleKey);

// How the panel asks before an action; tests answer without a dialog.
using SyncConfirmation = std::function<bool(QWidget* parent, const QString& titleKey)>;

// The review of the pending uploads: one row per pending item, each resolved by keeping the cloud
// copy or the local one after a confirmation. Follows the service while open; deleted when closed.
QDialog* showPendingReview(QWidget* parent, ChartSyncService& service, SyncConfirmation confirm = confirmSyncAction);

// The "syncTitle" page of the settings: the state of the chart sync and its actions. Rebuilt from
// the service whenever it notifies; holds no state of its own. Every control is disabled while the
// service is busy or importing.
class SyncSettingsPanel : public QWidget {
    Q_OBJECT
public:
    SyncSettingsPanel(std::shared_ptr<ChartSyncService> service, SyncConfirmation confirm, QWidget* parent = nullptr);

    // Rebuilds the content from the service.
    void rebuild();

private:
    void connectGoogle();
    void disconnectProvider();
    void openScreen(const QString& key);

    std::shared_ptr<ChartSyncService> m_service;
    SyncConfirmation m_confirm;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
};

// Registers the panel as the settings page "syncTitle". It takes nothing from the settings form.
void installSyncSettingsPanel(SettingsPageRegistry& pages, std::shared_ptr<ChartSyncService> service,
    SyncConfirmation confirm = confirmSyncAction);

} // namespace kelvora
