#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include "common/json.h"

class QLabel;
class QParallelAnimationGroup;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvora {

class CloudChartDownloads;
class FileChooser;
class NotificationInbox;
class OpenDocuments;
class RecentCharts;

// What the notifications button and panel work with. Without `sync` cloud sync counts as not
// connected; without a chooser no download path can be chosen.
struct NotificationsParts {
    NotificationInbox* inbox = nullptr;
    CloudChartDownloads* sync = nullptr;
    FileChooser* chooser = nullptr;
    RecentCharts* recent = nullptr;
    OpenDocuments* documents = nullptr;
    QString documentsFolder;
};

class NotificationsPanel;

// The bell of the menu bar with the number of unread notifications in a badge (only above 0); it
// opens the notifications panel under itself.
class NotificationsButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;
    explicit NotificationsButton(NotificationsParts parts, QWidget* parent = nullptr);

    // The badge's digits; "" while it does not show.
    QString badgeText() const { return m_badge; }
    NotificationsPanel* panel() const { return m_panel; }
    NotificationsPanel* showNotificationsPanel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    NotificationsParts m_parts;
    QString m_badge;
    QPointer<NotificationsPanel> m_panel;
};

// The drop-down list of the inbox's notifications, floating in the window under the button with a
// transparent barrier behind it that closes it on a click outside. Its content is drawn again
// whenever the inbox notifies and whenever its own busy flag or message changes.
class NotificationsPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 180;
    static constexpr int kRadius = 16;

    // `button` in the coordinates of `window`, which the panel and its barrier float over.
    NotificationsPanel(NotificationsParts parts, const QRect& button, QWidget* window);
    ~NotificationsPanel() override;

    bool busy() const { return m_busy; }
    QString message() const { return m_message; }
    int maxHeight() const { return m_maxHeight; }
    QWidget* barrier() const { return m_barrier; }
    QParallelAnimationGroup* transition() const { return m_transition; }
    // The cards shown, in the list's order.
    QList<QFrame*> cards() const;
    QLabel* emptyText() const { return m_empty; }
    QToolButton* closeButton() const { return m_close; }

    void closePanel();
    void dismissNotification(const Json& event);
    // The Download button of a chart-updated notice: the new revision into a chart file.
    void handleCloudRevisionChange(const Json& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void setState(bool busy, const QString& message);
    void fail(const QString& failure);
    void place();
    QFrame* card(const Json& event);
    QPushButton* cardButton(const QString& icon, const QString& key, QWidget* parent);

    NotificationsParts m_parts;
    QRect m_button;
    QPointer<QWidget> m_barrier; // a sibling: the window may delete it first
    QVBoxLayout* m_column;
    QToolButton* m_close;
    QProgressBar* m_progress;
    QLabel* m_messageLabel;
    QScrollArea* m_scroll;
    QWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QParallelAnimationGroup* m_transition = nullptr;
    bool m_busy = false;
    QString m_message;
    int m_maxHeight = 0;
};

} // namespace kelvora
