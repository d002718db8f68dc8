#pragma once

#include <chrono>

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace kelvora {

// The window's notice host: a short text at the bottom centre of its host widget for a few
// seconds. A newer notice takes the place of the one showing, so a burst ends with the latest.
class NoticeArea : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration {4000};
    static constexpr int kBottomMargin = 16;
    static constexpr int kMaximumWidth = 600;

    // Floats over `host`, which should fill the window.
    explicit NoticeArea(QWidget* host);

    void showNotice(const QString& text, std::chrono::milliseconds duration = kDefaultDuration);
    // The text on screen, empty when none shows.
    QString text() const;

    // The notice host of the window `widget` is in; none before the window has one.
    static NoticeArea* of(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_host;
    QLabel* m_label;
    QTimer m_timer;
};

} // namespace kelvora
