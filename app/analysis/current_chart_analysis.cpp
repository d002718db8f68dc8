/*
 * Holds the active chart's analysis and refreshes it when that chart changes. A change empties the
 * slot, then a refresh takes a generation number, uses a prepared analysis if the caches have one,
 * and otherwise starts the compute hook. The completion may run at once or much later, so it
 * checks generation, chart and screen before it touches the slot or the error.
 */
#include "analysis/current_chart_analysis.h"

#include <QDebug>

#include "analysis/application_default_place.h"
#include "charts/solar_events.h"

namespace kelvora {

CurrentChartAnalysis& CurrentChartAnalysis::instance()
{
    static CurrentChartAnalysis slot;
    return slot;
}

void CurrentChartAnalysis::setAnalysis(std::shared_ptr<const ChartAnalysis> analysis)
{
    // Compares pointers, not contents: a recomputed analysis with equal values still emits
    // `changed`.
    if (analysis == m_analysis) {
        return;
    }
    m_analysis = std::move(analysis);
    Q_EMIT changed();
}

std::shared_ptr<const ChartAnalysis> currentChartAnalysis()
{
    return CurrentChartAnalysis::instance().analysis();
}

// The exception is rethrown so that its type can select the key. `failure` must not be null, which
// `std::rethrow_exception` does not allow; the refresh calls this only after testing it.
QString analysisFailureKey(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SolarEventUnavailableError&) {
        return QString::fromLatin1(kSolarEventUnavailableKey);
    } catch (...) {
        return QString::fromLatin1(kChartCalculationFailedKey);
    }
}

namespace {

QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

ChartAnalysisRefresh::ChartAnalysisRefresh(
    Hooks hooks, CurrentChartAnalysis& slot, ChartAnalysisCaches& caches, ProgressService& progress, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_slot(slot)
    , m_caches(caches)
    , m_progress(progress)
{
    if (!m_hooks.compute) {
        m_hooks.compute = [&caches](const std::shared_ptr<ChartRecord>& record, const Completion& done) {
            std::shared_ptr<const ChartAnalysis> analysis;
            try {
                const AnalysisEnvironment environment {applicationDefaultPlace(), {}, applicationPlaceLookup()};
                analysis = computeChartAnalysis(record, globalSettings(), environment, caches);
                keepChosenViewState(record->view, *analysis);
            } catch (...) {
                done(nullptr, std::current_exception());
                return;
            }
            // Outside the `try`, so an exception thrown by `done` itself is not caught above and
            // `done` is not called a second time.
            done(analysis, nullptr);
        };
    }
}

bool ChartAnalysisRefresh::stillCurrent(int generation, const std::shared_ptr<ChartRecord>& chart) const
{
    const bool shown = !m_hooks.screenShown || m_hooks.screenShown();
    // `activeChart` is called without a test and has to be set. Comparing the chart as well as the
    // generation matters while tabs are restored, when the active chart can change without a new
    // refresh.
    return shown && generation == m_generation && m_hooks.activeChart() == chart;
}

void ChartAnalysisRefresh::activeChartChanged()
{
    // Emptied first, so that readers do not see the previous chart's analysis while the new one is
    // computed.
    m_slot.setAnalysis(nullptr);
    Q_EMIT rebuild();
    if (!m_restoringTabs) {
        refreshChartAnalysis();
    }
}

void ChartAnalysisRefresh::refreshChartAnalysis()
{
    const std::shared_ptr<ChartRecord> chart = m_hooks.activeChart();
    // Counted up even when no chart is active: if refresh 4 is running when the last chart closes,
    // the number becomes 5 and the late result is dropped.
    const int generation = ++m_generation;
    if (!chart) {
        return;
    }
    m_analysisError.reset();
    Q_EMIT rebuild();
    // While a restore runs (or has tabs to restore) the indicator stays up across its analyses.
    auto hold = std::make_shared<ProgressHold>();
    if (m_restoringTabs || m_restoreTotal >= 1) {
        *hold = beginProgressHold(m_progress);
    }

    // An analysis that `submitChartDialog` kept for this record is used here and spares a second
    // computation.
    if (auto prepared = m_caches.takePreparedAnalysis(chart)) {
        if (stillCurrent(generation, chart)) {
            m_slot.setAnalysis(std::move(prepared));
            Q_EMIT rebuild();
        }
        return;
    }
    // Becomes null if this object is destroyed before the completion runs.
    QPointer<ChartAnalysisRefresh> self(this);
    m_hooks.compute(chart,
        [self, generation, chart, hold](std::shared_ptr<const ChartAnalysis> analysis, std::exception_ptr failure) {
            if (self && self->stillCurrent(generation, chart)) {
                if (failure) {
                    self->m_analysisError = analysisFailureKey(failure);
                    Q_EMIT self->rebuild();
                    qDebug().noquote() << "Chart calculation failed: " + failureText(failure);
                } else {
                    self->m_slot.setAnalysis(std::move(analysis));
                    Q_EMIT self->rebuild();
                }
            }
            // Closed for outdated results too, or the indicator would stay up after an overtaken
            // refresh.
            hold->close();
        });
}

} // namespace kelvora
