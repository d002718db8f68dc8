#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "analysis/chart_analysis.h"
#include "analysis/feature_runner.h"

// The slot holding the analysis of the active chart, which design objects, chakra views and
// popups read, and the home screen's refresh that fills it. A refresh may be overtaken by a newer
// one (the user switched charts while it ran): each carries a generation number, and only the
// latest refresh of the chart that is still active reaches the slot or the error text.

namespace kelvora {

// One per process; readers never write it.
class CurrentChartAnalysis : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static CurrentChartAnalysis& instance();

    const std::shared_ptr<const ChartAnalysis>& analysis() const { return m_analysis; }
    // Emits `changed` only when another analysis (or none) is set.
    void setAnalysis(std::shared_ptr<const ChartAnalysis> analysis);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<const ChartAnalysis> m_analysis;
};

// `CurrentChartAnalysis::instance().analysis()`.
std::shared_ptr<const ChartAnalysis> currentChartAnalysis();

// Translation keys of the two failure texts of a refresh.
inline constexpr const char* kSolarEventUnavailableKey = "solarEventUnavailable";
inline constexpr const char* kChartCalculationFailedKey = "chartCalculationFailed";

// The key a failed computation shows: the solar-event text for a polar day or night, the general
// one for anything else.
QString analysisFailureKey(const std::exception_ptr& failure);

// The home screen's refresh of the slot.
class ChartAnalysisRefresh : public QObject {
    Q_OBJECT
public:
    // Hands the result (an analysis, or the failure) to `done`, now or later.
    using Completion = std::function<void(std::shared_ptr<const ChartAnalysis>, std::exception_ptr)>;
    using AnalysisJob = std::function<void(const std::shared_ptr<ChartRecord>&, const Completion& done)>;

    struct Hooks {
        std::function<std::shared_ptr<ChartRecord>()> activeChart;
        std::function<bool()> screenShown; // always shown when empty
        // Computes an analysis; by default `computeChartAnalysis` with the global settings, at once,
        // keeping the transit moment and annual year it chose in the record's view state.
        AnalysisJob compute;
    };

    explicit ChartAnalysisRefresh(Hooks hooks, CurrentChartAnalysis& slot = CurrentChartAnalysis::instance(),
        ChartAnalysisCaches& caches = chartAnalysisCaches(), ProgressService& progress = ProgressService::instance(),
        QObject* parent = nullptr);

    int analysisGeneration() const { return m_generation; }
    // The translation key of the error the home screen shows, or none.
    const std::optional<QString>& analysisError() const { return m_analysisError; }

    // The session restore's progress, which decides whether a refresh holds the progress indicator.
    void setRestoring(bool restoring) { m_restoringTabs = restoring; }
    void setRestoreTotal(int total) { m_restoreTotal = total; }
    bool restoringTabs() const { return m_restoringTabs; }

    // Starts a refresh of the active chart; its result is applied when it is still the latest.
    void refreshChartAnalysis();
    // The listener of the active chart: empties the slot and, unless tabs are being restored,
    // refreshes.
    void activeChartChanged();

Q_SIGNALS:
    void rebuild();

private:
    bool stillCurrent(int generation, const std::shared_ptr<ChartRecord>& chart) const;

    Hooks m_hooks;
    CurrentChartAnalysis& m_slot;
    ChartAnalysisCaches& m_caches;
    ProgressService& m_progress;
    int m_generation = 0;
    std::optional<QString> m_analysisError;
    bool m_restoringTabs = false;
    int m_restoreTotal = 0;
};

} // namespace kelvora
