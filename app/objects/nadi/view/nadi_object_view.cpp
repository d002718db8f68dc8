/*
 * Ties the Nadi objects of a page to their data. One half registers a builder that turns a stored
 * object into a layout tree whenever it is called; the other answers taps on such a tree by
 * opening an analysis dialog. Both capture the sources and ask them for the page values on each
 * run, so neither holds on to an older analysis.
 */
#include "objects/nadi/view/nadi_object_view.h"

#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/nadi/view/nadi_analysis_dialog.h"

namespace kelvora {

ObjectViewBuilder nadiObjectViewBuilder(KpObjectSources sources, std::shared_ptr<TextMeasurer> measurer)
{
    return [sources = std::move(sources), measurer = std::move(measurer)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        const NadiObjectState state = nadiObjectStateOf(object, build);
        const VedicPageValues page = vedicPageValues(sources.page, build);
        const std::shared_ptr<const ChartRecord> record = kpSourceRecord(sources, build);
        NadiObjectInputs inputs;
        // The inputs carry bare pointers; page, record and the measurer below must live until
        // buildNadiObjectView() returns.
        inputs.analysis = page.analysis.get();
        inputs.record = record.get();
        inputs.chartStyle = page.chartStyle;
        inputs.context = page.context;
        inputs.chartDiagram = page.chartDiagram;
        // Declared outside the branch so that a measurer made here outlives it and is still there
        // for the build.
        std::unique_ptr<QtTextMeasurer> own;
        if (measurer) {
            inputs.measurer = measurer.get();
        } else {
            own = std::make_unique<QtTextMeasurer>(fontService());
            inputs.measurer = own.get();
        }
        return buildNadiObjectView(state, inputs);
    };
}

void installNadiObjectView(
    ObjectKindRegistry& registry, KpObjectSources sources, std::shared_ptr<TextMeasurer> measurer)
{
    const auto* entry = registry.find(QStringLiteral("NadiWidget"));
    // Copied before registering, which overwrites the entry in place.
    const QString label = entry ? entry->labelKey : QStringLiteral("uiNadiObject");
    registry.registerObjectKind(
        QStringLiteral("NadiWidget"), label, nadiObjectViewBuilder(std::move(sources), std::move(measurer)));
}

void addNadiTaps(PageTaps& taps, QWidget* parent, KpObjectSources sources)
{
    taps.handlers[QLatin1String(kNadiActionScheme)] = [parent, sources = std::move(sources)](const QString& key) {
        const std::optional<NadiAction> action = nadiActionOf(key);
        if (!action) {
            return;
        }
        // A tap arrives without the context of a page build, so a default one is passed.
        const ObjectBuildContext build;
        const VedicPageValues page = vedicPageValues(sources.page, build);
        const NadiAnalysisData data
            = nadiAnalysisDataOf(action->source, nadiSourceData(action->source, page.analysis.get()));
        // An analysis without rows opens no dialog.
        if (data.rows.empty()) {
            return;
        }
        // The same index field counts cusps or bodies, depending on this flag.
        if (action->cusp) {
            showNadiCuspAnalysis(parent, page.context, data, action->index);
        } else {
            showNadiAnalysis(parent, page.context, data, action->index);
        }
    };
}

} // namespace kelvora
