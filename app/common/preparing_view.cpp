/*
 * Keeps the counts of running jobs and held suppressions and emits `changed` after each update, so
 * listeners already read the new numbers. One tracker serves the whole process.
 */
#include "common/preparing_view.h"

#include <QGlobalStatic>

namespace kelvora {

PreparingViewSuppression& PreparingViewSuppression::operator=(PreparingViewSuppression&& other) noexcept
{
    // The suppression held so far is lifted before the other is taken over; self-assignment must
    // not lift it.
    if (this != &other) {
        release();
        m_tracker = std::exchange(other.m_tracker, nullptr);
    }
    return *this;
}

void PreparingViewSuppression::release()
{
    // Cleared before the call, so a release re-entered from a `changed` listener finds null.
    if (auto* tracker = std::exchange(m_tracker, nullptr)) {
        tracker->liftSuppression();
    }
}

PreparingViewSuppression PreparingViewTracker::suppressPreparingView()
{
    ++m_suppressors;
    Q_EMIT changed();
    return PreparingViewSuppression(this);
}

void PreparingViewTracker::liftSuppression()
{
    --m_suppressors;
    Q_EMIT changed();
}

void PreparingViewTracker::beginJob()
{
    ++m_runningJobs;
    Q_EMIT changed();
}

void PreparingViewTracker::endJob()
{
    --m_runningJobs;
    Q_EMIT changed();
}

Q_GLOBAL_STATIC(PreparingViewTracker, processTracker)

PreparingViewTracker& preparingViewTracker()
{
    return *processTracker;
}

} // namespace kelvora
