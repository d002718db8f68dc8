/*
 * Keeps actions of one kind from overlapping and counts the work that holds an indicator up. The
 * guard keeps the running kinds in a set, refuses a kind already there, and clears it when the
 * action returns or throws. Progress holds and busy counts pair each raise with one lowering, and
 * change the count before signalling so listeners read the new value.
 */
#include "analysis/feature_runner.h"

namespace kelvora {

QString featureKindName(FeatureKind kind)
{
    switch (kind) {
    case FeatureKind::newChart:
        return QStringLiteral("newChart");
    case FeatureKind::modifyChart:
        return QStringLiteral("modifyChart");
    case FeatureKind::exportPrint:
        return QStringLiteral("exportPrint");
    case FeatureKind::matchmaking:
        return QStringLiteral("matchmaking");
    }
    return {};
}

FeatureActionGuard& FeatureActionGuard::instance()
{
    static FeatureActionGuard guard;
    return guard;
}

bool FeatureActionGuard::runOncePerKind(FeatureKind kind, const std::function<bool()>& action)
{
    if (!m_running.insert(kind).second) {
        return false;
    }
    bool result = false;
    try {
        result = action();
    } catch (...) {
        m_running.erase(kind);
        throw;
    }
    m_running.erase(kind);
    return result;
}

bool runOncePerKind(FeatureKind kind, const std::function<bool()>& action)
{
    return FeatureActionGuard::instance().runOncePerKind(kind, action);
}

bool runFeatureAction(const std::function<bool()>& screenShown, FeatureKind kind, const std::function<bool()>& action)
{
    // The screen is asked inside the guard, so a refused call never reaches screenShown.
    return runOncePerKind(kind, [&] { return screenShown() && action(); });
}

ProgressHold& ProgressHold::operator=(ProgressHold&& other) noexcept
{
    if (this != &other) {
        // The hold already owned is lowered first; the taken one was counted when it began.
        close();
        m_service = std::exchange(other.m_service, nullptr);
    }
    return *this;
}

void ProgressHold::close()
{
    // Emptying m_service first makes a second close do nothing.
    if (ProgressService* service = std::exchange(m_service, nullptr)) {
        --service->m_holdCount;
        Q_EMIT service->changed();
    }
}

ProgressService& ProgressService::instance()
{
    static ProgressService service;
    return service;
}

ProgressHold beginProgressHold(ProgressService& service)
{
    ++service.m_holdCount;
    Q_EMIT service.changed();
    return ProgressHold(&service);
}

void BusyCount::runWithBusyCount(const std::function<void()>& task, const std::function<bool()>& panelShown)
{
    const auto lower = [&] {
        --m_count;
        // The count drops even when the panel is gone; only the signal is held back.
        if (!panelShown || panelShown()) {
            Q_EMIT countChanged(m_count);
        }
    };
    ++m_count;
    Q_EMIT countChanged(m_count);
    try {
        task();
    } catch (...) {
        lower();
        throw;
    }
    lower();
}

} // namespace kelvora
