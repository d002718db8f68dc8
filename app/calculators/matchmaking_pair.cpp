/*
 * Holds the shared matchmaking choice and turns a filled pair sheet into two analysed charts.
 * Confirming raises busy, runs both analyses under the feature guard, then checks again that the
 * sheet is shown before giving the pair.
 */
#include "calculators/matchmaking_pair.h"

#include <QGlobalStatic>

#include "analysis/feature_runner.h"

namespace kelvora {

namespace {
// Created on first use, not at program start.
Q_GLOBAL_STATIC(Observable<std::optional<MatchmakingPair>>, sharedPair)
}

Observable<std::optional<MatchmakingPair>>& matchmakingPair()
{
    return *sharedPair;
}

QString matchmakingSexText(MatchmakingSide side)
{
    return side == MatchmakingSide::boy ? QStringLiteral("Male") : QStringLiteral("Female");
}

MatchmakingChartPairSheet MatchmakingChartPairSheet::withInitialChart(const std::shared_ptr<const ChartRecord>& initial)
{
    MatchmakingChartPairSheet sheet;
    if (initial && initial->sex == matchmakingSexText(MatchmakingSide::boy)) {
        sheet.boyChart = initial;
    } else if (initial && initial->sex == matchmakingSexText(MatchmakingSide::girl)) {
        sheet.girlChart = initial;
    }
    return sheet;
}

std::optional<MatchmakingCharts> confirmMatchmakingPair(MatchmakingChartPairSheet& sheet,
    const std::function<bool()>& sheetShown, const MatchmakingAnalyser& analyse, const KeyTranslator& translate,
    const std::function<void()>& onBusy)
{
    if (!sheet.canConfirm()) {
        return std::nullopt;
    }
    // Busy changes before the callback, so a listener reads the new value.
    const auto setBusy = [&](bool busy) {
        sheet.busy = busy;
        if (onBusy) {
            onBusy();
        }
    };
    sheet.errorText.clear();
    setBusy(true);
    std::optional<MatchmakingCharts> pair;
    bool ran = false;
    try {
        ran = runFeatureAction(sheetShown, FeatureKind::matchmaking, [&] {
            MatchmakingCharts charts {sheet.boyChart, sheet.girlChart, nullptr, nullptr};
            charts.boyAnalysis = analyse(charts.boyChart);
            charts.girlAnalysis = analyse(charts.girlChart);
            // Reached only after both analyses succeed, so a pair is never half filled.
            pair = std::move(charts);
            return sheetShown();
        });
    } catch (const std::exception&) {
        // The throw skips the assignment to ran, which stays false, so the result is none.
        sheet.errorText = translate(QStringLiteral("chartCalculationFailed"));
        pair.reset();
    }
    if (sheetShown()) {
        setBusy(false);
    }
    // Checked again because the busy callback may have closed the sheet.
    if (!ran || !sheetShown()) {
        return std::nullopt;
    }
    return pair;
}

} // namespace kelvora
