/*
 * Keeps a feature from starting again while it runs, and counts running tasks for a busy display.
 * An action's kind is held in a shared set from before its start until it returns or throws.
 */
#include "calculators/feature_runner.h"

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
    // A failed insert means this kind is already running, perhaps further up the call stack; other
    // kinds are not blocked.
    if (!m_running.insert(kind).second) {
        return false;
    }
    bool result = false;
    try {
        result = action();
    } catch (...) {
        // Without this erase a throwing action would block its kind for good.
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
    // The screen is checked after the kind is taken.
    return runOncePerKind(kind, [&] { return screenShown() && action(); });
}

void BusyCount::runWithBusyCount(const std::function<void()>& task, const std::function<bool()>& panelShown)
{
    const auto lower = [&] {
        --m_count;
        // The count drops even when the panel is gone; only the signal is withheld.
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
