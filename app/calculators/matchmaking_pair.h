#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"
#include "common/key_translator.h"
#include "common/observable.h"

namespace kelvora {

// The ids of the two charts chosen for matchmaking, as boy and girl.
struct MatchmakingPair {
    QString boyId;
    QString girlId;
    bool operator==(const MatchmakingPair&) const = default;
};

// The pair the matchmaking screen has chosen, or none; the document tabs show their roles from it.
Observable<std::optional<MatchmakingPair>>& matchmakingPair();

// Two charts ready to be matched: the boy's and the girl's records with their analyses.
struct MatchmakingCharts {
    std::shared_ptr<const ChartRecord> boyChart;
    std::shared_ptr<const ChartRecord> girlChart;
    std::shared_ptr<const ChartAnalysis> boyAnalysis;
    std::shared_ptr<const ChartAnalysis> girlAnalysis;
};

enum class MatchmakingSide { boy, girl };

// "Male" for the boy's side, "Female" for the girl's: the sex field a chart of the side holds.
QString matchmakingSexText(MatchmakingSide side);

// What the pair sheet holds while the user fills its two slots.
struct MatchmakingChartPairSheet {
    std::shared_ptr<const ChartRecord> boyChart;
    std::shared_ptr<const ChartRecord> girlChart;
    bool busy = false;
    QString errorText; // empty: none

    // The initial chart fills the slot its sex field names exactly ("Male", "Female"), else none.
    static MatchmakingChartPairSheet withInitialChart(const std::shared_ptr<const ChartRecord>& initial);

    std::shared_ptr<const ChartRecord>& slot(MatchmakingSide side)
    {
        return side == MatchmakingSide::boy ? boyChart : girlChart;
    }
    // Not busy and both slots filled.
    bool canConfirm() const { return !busy && boyChart && girlChart; }
};

// The analysis of one chart; throws when it cannot be computed.
using MatchmakingAnalyser
    = std::function<std::shared_ptr<const ChartAnalysis>(const std::shared_ptr<const ChartRecord>&)>;

// Computes the boy's analysis, then the girl's, under the guard of the matchmaking kind. Gives the
// pair when the guard ran it and the sheet is still shown; none when it cannot confirm, another
// matchmaking computation runs or the sheet went away. A failure sets the error text to the
// translated "chartCalculationFailed". Busy is up during the computation and cleared after it
// while the sheet is shown. `onBusy` hears every change of busy.
std::optional<MatchmakingCharts> confirmMatchmakingPair(MatchmakingChartPairSheet& sheet,
    const std::function<bool()>& sheetShown, const MatchmakingAnalyser& analyse, const KeyTranslator& translate,
    const std::function<void()>& onBusy = {});

} // namespace kelvora
