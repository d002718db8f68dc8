/*
 * Shows the Vimshottari table of the active chart in a widget of fixed size and registers the
 * panel around it. All changes end in `refresh`, which follows the current record's navigation,
 * gives it the analysis's periods, builds the whole tree anew and passes tree and taps to the
 * surface. A tap does not redraw anything itself: it moves the navigation, whose `dasaChanged`
 * signal leads back to `refresh`.
 */
#include "objects/dasa/view/vimshottari_dasa_view.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>

#include "analysis/current_chart_analysis.h"
#include "common/view/help_button.h"
#include "common/view/screen_registry.h"
#include "common/view/tool_panel_host.h"
#include "common/view_refresh.h"
#include "drawing/page_taps.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/dasa/dasa_tables.h"
#include "objects/text/chart_string_evaluator.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/theme_colors.h"
#include "objects/view/vedic_object_view.h"
#include "settings/translation_service.h"

namespace kelvora {

VimshottariDasaView::VimshottariDasaView(std::function<std::shared_ptr<ChartRecord>()> activeChart, QWidget* parent)
    : QWidget(parent)
    , m_activeChart(std::move(activeChart))
    , m_surface(new LayoutSurface(this))
{
    setObjectName(QStringLiteral("vimsottariDasaView"));
    setFixedSize(kWidth, kHeight);
    m_surface->setGeometry(rect());
    connect(&CurrentChartAnalysis::instance(), &CurrentChartAnalysis::changed, this, &VimshottariDasaView::refresh);
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &VimshottariDasaView::refresh);
    // The first build has to come after `m_surface` exists, as `refresh` writes to it.
    refresh();
}

VimshottariDasaView::~VimshottariDasaView() = default;

// Keeps one connection at a time, to the navigation of the record shown. Called on each refresh,
// it returns at once while the record is the same, so connections do not pile up.
void VimshottariDasaView::follow(const std::shared_ptr<ChartRecord>& record)
{
    if (record.get() == m_followed) {
        return;
    }
    // Without this the view would go on refreshing for steps taken in the chart it has left. With
    // a null record it ends here, connected to nothing.
    disconnect(m_navigationChanged);
    // The address serves for comparison only, so the view does not keep the record alive.
    m_followed = record.get();
    if (record) {
        m_navigationChanged = connect(
            dasaNavigationOf(record).get(), &DasaNavigation::dasaChanged, this, &VimshottariDasaView::refresh);
    }
}

void VimshottariDasaView::refresh()
{
    const std::shared_ptr<ChartRecord> record = m_activeChart ? m_activeChart() : nullptr;
    follow(record);
    const std::shared_ptr<const ChartAnalysis> analysis = currentChartAnalysis();
    const std::shared_ptr<DasaNavigation> navigation = record ? dasaNavigationOf(record) : nullptr;
    // Both are needed: without a record there is no navigation, and without an analysis there are
    // no periods to hand over.
    if (navigation && analysis) {
        navigation->showPeriods(analysis->vimshottariPeriods);
    }
    ObjectBuildContext build;
    build.colors.foreground = palette().color(QPalette::WindowText).rgba();
    build.colors.background = palette().color(QPalette::Window).rgba();
    VedicObjectSettings frame;
    frame.foregroundColor = build.colors.foreground;
    frame.borderColor = build.colors.foreground;
    frame.width = kWidth;
    frame.height = kHeight;
    DasaTableInputs inputs;
    inputs.analysis = analysis.get();
    inputs.navigation = navigation.get();
    inputs.context = vedicPageContext({}, build);
    inputs.highlightColor = themeAccent(this).rgba();
    inputs.localNow = systemLocalNow();
    m_tree = vimshottariDasaTable(frame, translate(QStringLiteral("vimsottariDasa")), inputs);

    PageTaps taps;
    // The surface keeps the handler beyond this call, so it gets a weak pointer and does not
    // prolong the navigation's life.
    const std::weak_ptr<DasaNavigation> held = navigation;
    taps.handlers[QLatin1String(kDasaActionScheme)] = [held](const QString& key) {
        // The navigation tells the view of a step; nothing to rebuild here.
        if (const std::shared_ptr<DasaNavigation> steps = held.lock()) {
            runDasaAction(*steps, key);
        }
    };
    m_surface->setTaps(std::move(taps));
    m_surface->setTree(m_tree, QSizeF(size()));
}

void VimshottariDasaView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours are copied out of the palette into the tree, so a new palette shows only after a
    // rebuild.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

void registerVimsottariDasaPanel(ScreenRegistry& registry, std::function<std::shared_ptr<ChartRecord>()> activeChart)
{
    registry.add(QStringLiteral("vimsottariDasa"), [activeChart](QWidget* parent) {
        ToolPanelHost* host = toolPanelHostOf(parent);
        // With a host the content starts without a parent and is handed over by `setContent`.
        // Without one it is a dialog that is shown here and deletes itself when closed.
        QWidget* content = host ? new QWidget : new QDialog(parent);
        content->setObjectName(QStringLiteral("vimsottariDasaPanel"));
        auto* column = new QVBoxLayout(content);
        column->addWidget(new HelpButton(QStringLiteral("varshaphala"), content), 0, Qt::AlignRight);
        column->addWidget(new VimshottariDasaView(activeChart, content));
        if (host) {
            host->setContent(content);
            return;
        }
        content->setAttribute(Qt::WA_DeleteOnClose);
        content->show();
    });
}

} // namespace kelvora
