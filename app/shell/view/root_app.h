#pragma once

#include <functional>

#include <QWidget>

class QStackedLayout;

namespace kelvora {

// Progress of the start-up sequence: a fraction in [0, 1] and a translated message.
using StartupProgress = std::function<void(double fraction, const QString& message)>;
// The start action: runs the start-up sequence and returns the main content.
using StartAction = std::function<QWidget*(const StartupProgress&)>;

// The root of the user interface: runs the start action and then shows what it returned.
class RootApp : public QWidget {
    Q_OBJECT
public:
    explicit RootApp(StartAction startAction, QWidget* parent = nullptr);

    // Runs the start action once (called by the entry after the window is set up).
    void start();
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void started();

private:
    StartAction m_startAction;
    QStackedLayout* m_layout;
    QWidget* m_content = nullptr;
    bool m_started = false;
};

// The content shown until the start-up sequence exists: an empty workspace.
QWidget* emptyWorkspace(const StartupProgress& progress);

} // namespace kelvora
