#pragma once

#include <functional>

#include <QWidget>

namespace kelvora {

// What the root shows: the start-up and then the main content. Made once per process.
class RootState : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Begins the first start-up attempt (called once, when the root is first shown).
    virtual void start() = 0;
    // The main content once an attempt succeeded, else null.
    virtual QWidget* content() const = 0;
    // Whether the last attempt failed and none runs: the window may close without content then.
    virtual bool startupFailed() const { return false; }
};

using RootStateFactory = std::function<RootState*()>;

// The root of the user interface: holds the one root state and shows it.
class RootApp : public QWidget {
    Q_OBJECT
public:
    explicit RootApp(RootStateFactory makeState, QWidget* parent = nullptr);

    // Makes the root state and starts it, once (called by the entry after the window is set up).
    void start();
    RootState* state() const { return m_state; }
    QWidget* content() const { return m_state ? m_state->content() : nullptr; }

private:
    RootStateFactory m_makeState;
    RootState* m_state = nullptr;
};

} // namespace kelvora
