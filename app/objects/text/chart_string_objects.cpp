/*
 * Connects the string evaluator to its users. Sources are optional callbacks that are resolved
 * into plain inputs for each evaluation; the same evaluation serves single items on a page and a
 * JSON dump of every key in the three families.
 */
#include "objects/text/chart_string_objects.h"

#include "analysis/current_chart_analysis.h"
#include "design/design_enums.h"

namespace kelvora {

// Analysis and settings fall back to the current globals, but the record has no fallback and stays
// null. An empty clock or translator is passed on, as evaluateChartString supplies those defaults.
ChartStringInputs chartStringInputs(const ChartStringSources& sources)
{
    ChartStringInputs inputs;
    inputs.analysis = sources.analysis ? sources.analysis() : currentChartAnalysis();
    if (sources.record) {
        inputs.record = sources.record();
    }
    inputs.settings = sources.settings ? sources.settings() : globalSettings();
    inputs.localNow = sources.localNow;
    inputs.translate = sources.translate;
    return inputs;
}

// The returned function owns its sources and calls them anew for every item, so it follows changes
// of chart or settings.
std::function<StringItem(const QString&, const QString&, bool)> chartStringItemEvaluator(ChartStringSources sources)
{
    return [sources = std::move(sources)](const QString& typeName, const QString& member, bool showTitle) {
        const ChartStringValue value
            = evaluateChartString(member, showTitle, chartStringInputs(sources), chartStringFamilyOf(typeName));
        return StringItem {value.label, value.value, value.showLabel};
    };
}

namespace {

// Casting the index requires members numbered from 0 without gaps. A member without a rule still
// appears, with empty texts.
template <typename E> Json familyJson(const ChartStringInputs& inputs, ChartStringFamily family)
{
    Json members = Json::object();
    for (int i = 0; i < memberCount<E>(); ++i) {
        const QString key = memberName(static_cast<E>(i));
        const ChartStringValue value = evaluateChartString(key, true, inputs, family);
        members[key.toStdString()] = Json {{"label", value.label.toStdString()}, {"value", value.value.toStdString()}};
    }
    return members;
}

} // namespace

Json chartStringsJson(const ChartStringInputs& inputs)
{
    return Json {{"natal", familyJson<ChartStrings>(inputs, ChartStringFamily::natal)},
        {"transit", familyJson<TransitStrings>(inputs, ChartStringFamily::transit)},
        {"annual", familyJson<VarshphalaStrings>(inputs, ChartStringFamily::annual)}};
}

} // namespace kelvora
