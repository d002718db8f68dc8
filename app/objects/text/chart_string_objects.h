#pragma once

#include <functional>
#include <memory>

#include "common/json.h"
#include "objects/object_kinds.h"
#include "objects/text/chart_string_evaluator.h"

namespace kelvora {

// Where the string objects of a page read their chart, read anew at every build: a host rebuilds
// its objects when the current analysis or the active record changes.
struct ChartStringSources {
    std::function<std::shared_ptr<const ChartAnalysis>()> analysis; // none: the current analysis
    std::function<std::shared_ptr<const ChartRecord>()> record; // none: no record (record keys stay empty)
    std::function<AppSettings()> settings; // none: the global settings
    std::function<Moment()> localNow; // none: this computer's clock
    KeyTranslator translate; // none: the process-wide translation
};

// The inputs of one evaluation, taken from the sources now.
ChartStringInputs chartStringInputs(const ChartStringSources& sources);

// The `ObjectBuildContext::evaluateStringItem` of a page: each of the three string kinds is
// evaluated over its own chart (natal, transit, annual).
std::function<StringItem(const QString& typeName, const QString& member, bool showTitle)> chartStringItemEvaluator(
    ChartStringSources sources);

// Every member of the natal, transit and annual string enumerations in stored order, each with its
// label and value (labels shown): {"natal": {"aarudam": {"label": …, "value": …}, …}, "transit": …,
// "annual": …}.
Json chartStringsJson(const ChartStringInputs& inputs);

} // namespace kelvora
