#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "documents/tour_progress.h"

class QLabel;
class QPushButton;

namespace kelvora {

class Preferences;
class ScreenRegistry;
class TourHost;

// Marks a control as the target of a tour step; the nearest host finds it when its tour starts.
class TourTarget {
public:
    static void attach(QWidget* control, const QString& stepKey);
    static QString stepOf(const QWidget* control);
};

// The dimmed window with a hole at the step's target, and the bubble with the step's title, text
// and the Skip, Back and Next buttons.
class TourOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDimOpacity = 0.45;

    TourOverlay(TourHost& host, QList<QPointer<QWidget>> targets, QStringList steps, QWidget* window);
    int step() const { return m_step; }
    QRect hole() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }

    void next();
    void back();
    void skip();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStep();

    TourHost& m_host;
    QList<QPointer<QWidget>> m_targets;
    QStringList m_steps;
    int m_step = 0;
    QWidget* m_bubble;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_skip;
    QPushButton* m_back;
    QPushButton* m_next;
};

// A screen that hosts a tour: 800 ms after it is first shown it runs the steps on screen that
// the user has not seen, in the tour order; "tourReplay" runs them all again.
class TourHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 800;

    // `enabled` none: always.
    TourHost(QString tourName, QWidget* screen, Preferences* preferences, std::function<bool()> enabled = {});
    ~TourHost() override;

    // The host of `widget` or of its nearest ancestor; none when no screen around it hosts one.
    static TourHost* enclosing(QWidget* widget);
    // The one host whose tour runs, or none.
    static TourHost* active();

    // Tries to start; tells whether the tour runs now.
    bool startGuidedTour(bool force = false);
    void finishGuidedTour();

    const QString& tourName() const { return m_tourName; }
    bool running() const { return m_running; }
    const QStringList& runSteps() const { return m_steps; }
    TourOverlay* overlay() const { return m_overlay; }
    const std::optional<TourProgress>& progress() const { return m_progress; }
    const QTimer& startTimer() const { return m_timer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_tourName;
    QPointer<QWidget> m_screen;
    Preferences* m_preferences;
    std::function<bool()> m_enabled;
    std::optional<TourProgress> m_progress;
    bool m_shownOnce = false;
    bool m_running = false;
    QStringList m_steps;
    QTimer m_timer;
    QPointer<TourOverlay> m_overlay;
};

// Replays the tour of the host around `context`, or of the one host in its window.
void replayGuidedTour(QWidget* context);

// Registers "tourReplay" for the Help menus.
void installGuidedTourReplay(ScreenRegistry& registry);

} // namespace kelvora
