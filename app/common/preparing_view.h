#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <QObject>

namespace kelvora {

class PreparingViewTracker;

// A held suppression of the preparing-view overlay (a dialog showing its own busy card). The
// first `release` lifts it; later calls do nothing, and so does the destructor after a release.
class PreparingViewSuppression {
public:
    PreparingViewSuppression() = default;
    explicit PreparingViewSuppression(PreparingViewTracker* tracker)
        : m_tracker(tracker)
    {
    }
    PreparingViewSuppression(PreparingViewSuppression&& other) noexcept
        : m_tracker(std::exchange(other.m_tracker, nullptr))
    {
    }
    PreparingViewSuppression& operator=(PreparingViewSuppression&& other) noexcept;
    PreparingViewSuppression(const PreparingViewSuppression&) = delete;
    PreparingViewSuppression& operator=(const PreparingViewSuppression&) = delete;
    ~PreparingViewSuppression() { release(); }

    void release();

private:
    PreparingViewTracker* m_tracker = nullptr;
};

// The counts behind the preparing-view overlay, a card that page views show while an action that
// rebuilds pages runs. Emits `changed` when the overlay may have to appear or go.
class PreparingViewTracker : public QObject {
    Q_OBJECT
public:
    using FrameWaiter = std::function<void()>;

    using QObject::QObject;

    int runningJobs() const { return m_runningJobs; }
    int suppressors() const { return m_suppressors; }
    int overlayHosts() const { return m_overlayHosts; }
    bool overlayShown() const { return m_runningJobs >= 1 && m_suppressors == 0; }

    // A page view able to show the overlay counts itself while it is shown (no notification).
    void addOverlayHost() { ++m_overlayHosts; }
    void removeOverlayHost() { --m_overlayHosts; }

    [[nodiscard]] PreparingViewSuppression suppressPreparingView();

    // Brings what changed onto the screen before returning; the view layer installs it (the
    // engine alone has nothing to draw).
    void setFrameWaiter(FrameWaiter waiter) { m_frameWaiter = std::move(waiter); }
    void waitForFrame()
    {
        if (m_frameWaiter) {
            m_frameWaiter();
        }
    }

    // Runs the action with the overlay on screen before it starts and until the frame after it
    // ends. Without a host it just runs the action. A failure leaves the counts as they were and
    // reaches the caller unchanged.
    template <typename Action> std::invoke_result_t<Action&> run(Action&& action);

Q_SIGNALS:
    void changed();

private:
    friend class PreparingViewSuppression;

    void beginJob();
    void endJob();
    void liftSuppression();

    int m_runningJobs = 0;
    int m_suppressors = 0;
    int m_overlayHosts = 0;
    FrameWaiter m_frameWaiter;
};

template <typename Action> std::invoke_result_t<Action&> PreparingViewTracker::run(Action&& action)
{
    using Result = std::invoke_result_t<Action&>;
    if (m_overlayHosts == 0) {
        return action();
    }
    beginJob();
    if constexpr (std::is_void_v<Result>) {
        try {
            waitForFrame();
            action();
            waitForFrame();
        } catch (...) {
            endJob();
            throw;
        }
        endJob();
    } else {
        std::optional<Result> result;
        try {
            waitForFrame();
            result.emplace(action());
            waitForFrame();
        } catch (...) {
            endJob();
            throw;
        }
        endJob();
        return std::move(*result);
    }
}

// The process-wide tracker.
PreparingViewTracker& preparingViewTracker();

template <typename Action> std::invoke_result_t<Action&> runWithPreparingView(Action&& action)
{
    return preparingViewTracker().run(std::forward<Action>(action));
}

} // namespace kelvora
