/*
 * Shows the match tables of two charts, an anchor and a partner, in tabs, and offers them for
 * printing and export. The anchor is set at construction; a partner comes with it or is picked
 * later from the open charts and analysed. Handlers change the state fields and then call rebuild,
 * which derives the buttons, the visible body page and the laid-out table from them. buildUi must
 * run before the first rebuild, which uses its widgets. Loading a partner is guarded by a
 * QPointer, since the screen may be gone when the analysis returns.
 */
#include "objects/view/matchmaking_screen.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/current_chart_analysis.h"
#include "analysis/feature_runner.h"
#include "calculators/view/matchmaking_pair_dialog.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "drawing/design_text_size.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/chakras/dasa_porutham_table.h"
#include "objects/chakras/koota_table.h"
#include "objects/chakras/kp_match_table.h"
#include "objects/chakras/six_by_eight_table.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/theme_colors.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QString kHelpTopic = QStringLiteral("matchmaking");
constexpr double kSectionWidth = 760.0;

// Only the exact text Male counts. Any other value, an empty one included, puts the chart on the
// girl's side when it is the anchor.
bool isMale(const ChartRecord& record)
{
    return record.sex == QLatin1String("Male");
}

} // namespace

std::vector<MatchmakingOpenChart> matchmakingPartnerCandidates(
    const std::vector<MatchmakingOpenChart>& open, const ChartRecord& anchor)
{
    // An anchor that is not Male looks for Male charts, so one with an unset sex is offered those
    // as well.
    const QString wanted = isMale(anchor) ? QStringLiteral("Female") : QStringLiteral("Male");
    std::vector<MatchmakingOpenChart> candidates;
    for (const MatchmakingOpenChart& document : open) {
        // An open document may have no chart, so that is tested before its sex is read. The sex
        // must match exactly, and the candidates keep the order of the open documents.
        if (document.chart && document.id != anchor.id && document.chart->sex == wanted) {
            candidates.push_back(document);
        }
    }
    return candidates;
}

const std::vector<QString>& matchmakingSectionKeys()
{
    // The position of a key is the section number that matchmakingSectionView switches on, so the
    // two must change together. Each key also serves as the translation key of its tab's label and
    // as the end of the tab's object name.
    static const std::vector<QString> keys {QStringLiteral("ashtkoot"), QStringLiteral("dasaPoortham"),
        QStringLiteral("kpdp"), QStringLiteral("sixbyeight")};
    return keys;
}

// The pair must be complete, because the names and analyses are used without null checks. A
// section outside 0 to 3 gives an empty box.
LayoutNode matchmakingSectionView(
    int section, const MatchmakingCharts& pair, Moment localNow, const VedicRenderContext& context)
{
    const QString boy = pair.boyChart->name;
    const QString girl = pair.girlChart->name;
    switch (section) {
    case 0:
    case 1: {
        // The first two tables need just the natal points of both charts, so they share one input,
        // the boy's side first.
        const MatchPair moons {
            boy, girl, pair.boyAnalysis->pointsOf(ChartLayer::natal), pair.girlAnalysis->pointsOf(ChartLayer::natal)};
        return section == 0 ? kootaTable(moons, context) : dasaPoruthamTable(moons, context);
    }
    case 2:
        // This is the one section that is given the current time; the others depend on the charts
        // and the context alone.
        return kpMatchComparisonTable({boy, girl, pair.boyAnalysis, pair.girlAnalysis, localNow}, context);
    case 3:
        return sixByEightTable({boy, girl, pair.boyAnalysis, pair.girlAnalysis, false}, context);
    default:
        return boxNode();
    }
}

QToolButton* matchmakingIconButton(const QString& icon, const QString& tooltip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    setPaletteMaterialIcon(*button, icon, 20);
    button->setToolTip(tooltip);
    return button;
}

QSizeF layoutSizeAtWidth(const LayoutNode& tree, double width)
{
    QtTextMeasurer measurer(fontService());
    // The width may be anything up to `width` and the height is unbounded, so the resulting height
    // is what the tree needs at that width, with nothing painted.
    const LaidOutNode laid = layoutTree(tree, {0, width, 0, Constraints::infinity}, measurer);
    return laid.size;
}

MatchmakingScreen::MatchmakingScreen(MatchmakingScreenServices services, std::optional<MatchmakingCharts> initialPair,
    bool fullScreen, std::function<void()> onClose, std::function<void()> onCollapse, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_fullScreen(fullScreen)
    , m_onClose(std::move(onClose))
    , m_onCollapse(std::move(onCollapse))
{
    setObjectName(QStringLiteral("matchmakingScreen"));
    if (initialPair) {
        // The pair dialog puts the male chart first: it is the anchor.
        m_anchorFromPair = true;
        m_anchorRecord = initialPair->boyChart;
        m_anchorAnalysis = initialPair->boyAnalysis;
        m_partnerRecord = initialPair->girlChart;
        m_partnerAnalysis = initialPair->girlAnalysis;
        if (m_partnerRecord) {
            m_selectedPartnerId = m_partnerRecord->id;
        }
    } else {
        m_anchorRecord = m_services.activeChart ? m_services.activeChart() : nullptr;
        m_anchorAnalysis = m_services.activeAnalysis ? m_services.activeAnalysis() : nullptr;
        // The active chart may still be computing: its analysis is taken when it arrives.
        if (m_services.analysisSlot) {
            // A screen opened with a pair does not connect, so later changes of the active chart
            // leave its anchor alone.
            connect(m_services.analysisSlot, &CurrentChartAnalysis::changed, this,
                &MatchmakingScreen::followActiveAnalysis);
        }
    }
    buildUi();
    rebuild();
}

MatchmakingScreen::~MatchmakingScreen() = default;

bool MatchmakingScreen::anchorIsMale() const
{
    return m_anchorRecord && isMale(*m_anchorRecord);
}

// Returns boy before girl whichever side the anchor is on: a female anchor with a male partner
// comes out partner first. Only the anchor's sex decides this. The result is nullopt until both
// records and both analyses are present.
std::optional<MatchmakingCharts> MatchmakingScreen::pair() const
{
    if (!m_anchorRecord || !m_anchorAnalysis || !m_partnerRecord || !m_partnerAnalysis) {
        return std::nullopt;
    }
    if (anchorIsMale()) {
        return MatchmakingCharts {m_anchorRecord, m_partnerRecord, m_anchorAnalysis, m_partnerAnalysis};
    }
    return MatchmakingCharts {m_partnerRecord, m_anchorRecord, m_partnerAnalysis, m_anchorAnalysis};
}

QString MatchmakingScreen::tr(const QString& key) const
{
    // A translate service given to the screen takes precedence over the application's own
    // translation.
    return m_services.translate ? m_services.translate(key) : translate(key);
}

void MatchmakingScreen::notify(const QString& text)
{
    // Without a notice service the text goes to the notice area found from this widget; if there
    // is none either, it is dropped.
    if (m_services.notice) {
        m_services.notice(text);
    } else if (NoticeArea* area = NoticeArea::of(this)) {
        area->showNotice(text, NoticeArea::kDefaultDuration);
    }
}

void MatchmakingScreen::followActiveAnalysis()
{
    if (m_anchorFromPair || !m_services.activeAnalysis || !m_services.activeChart) {
        return;
    }
    const auto active = m_services.activeChart();
    // Only the anchor's own analysis: the user may have switched to another document meanwhile.
    if (!active || !m_anchorRecord || active->id != m_anchorRecord->id) {
        return;
    }
    // A null analysis, as while the chart is still computing, leaves the anchor's analysis as it
    // was. Comparing the pointers spares a rebuild when the slot signals again with the same one.
    if (auto analysis = m_services.activeAnalysis()) {
        if (analysis != m_anchorAnalysis) {
            m_anchorAnalysis = std::move(analysis);
            rebuild();
        }
    }
}

void MatchmakingScreen::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The contents get this widget as parent: the screen itself on the full-screen page, a rounded
    // frame otherwise.
    QWidget* card = this;
    if (!m_fullScreen) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("matchmakingCard"));
        // The id selector limits the rule to the frame; without it the child widgets would take on
        // the background and radius too.
        frame->setStyleSheet(
            QStringLiteral("#matchmakingCard { border-radius: 16px; background: %1; }").arg(themeSurface(this).name()));
        outer->addWidget(frame);
        card = frame;
    }
    // A widget holds only one layout and `outer` already occupies the screen. On the full-screen
    // page the column is therefore created without a parent and nested in `outer`; in the card it
    // becomes the frame's own layout.
    auto* column = new QVBoxLayout(card == this ? nullptr : card);
    if (card == this) {
        outer->addLayout(column);
    }
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr(QStringLiteral("matchmaking")), card);
    title->setObjectName(QStringLiteral("matchmakingTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(isLargeLayout());
    title->setFont(titleFont);
    header->addWidget(title, 1);
    m_print = matchmakingIconButton(
        QStringLiteral("print"), tr(QStringLiteral("print")), QStringLiteral("matchmakingPrint"), card);
    m_export = m_fullScreen
        ? matchmakingIconButton(
            QStringLiteral("share"), tr(QStringLiteral("uiShare")), QStringLiteral("matchmakingExport"), card)
        : matchmakingIconButton(QStringLiteral("description"), tr(QStringLiteral("export")) + QStringLiteral(" PDF"),
            QStringLiteral("matchmakingExport"), card);
    header->addWidget(m_print);
    header->addWidget(m_export);
    if (m_onCollapse) {
        header->addWidget(new HelpButton(kHelpTopic, card));
    }
    m_collapse = matchmakingIconButton(
        QStringLiteral("remove"), QStringLiteral("Collapse matchmaking"), QStringLiteral("collapse"), card);
    // Without a collapse callback the button keeps its place in the header but cannot be pressed.
    m_collapse->setEnabled(bool(m_onCollapse));
    header->addWidget(m_collapse);
    header->addWidget(new HelpButton(kHelpTopic, card));
    m_closeIcon
        = matchmakingIconButton(QStringLiteral("close"), tr(QStringLiteral("close")), QStringLiteral("close"), card);
    header->addWidget(m_closeIcon);
    column->addLayout(header);
    connect(m_print, &QToolButton::clicked, this, [this] {
        if (m_services.output) {
            // The second argument tells printing (true) from exporting (false).
            m_services.output(*this, true);
        }
    });
    connect(m_export, &QToolButton::clicked, this, [this] {
        if (m_services.output) {
            m_services.output(*this, false);
        }
    });
    connect(m_collapse, &QToolButton::clicked, this, [this] {
        if (m_onCollapse) {
            m_onCollapse();
        }
    });
    connect(m_closeIcon, &QToolButton::clicked, this, &MatchmakingScreen::close);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    // Only the card form has a partner chooser, which is why rebuild tests m_chooser before using
    // it.
    if (!m_fullScreen) {
        m_partnerRow = new QWidget(card);
        m_partnerRow->setObjectName(QStringLiteral("matchmakingPartnerRow"));
        auto* row = new QHBoxLayout(m_partnerRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* label = new QLabel(tr(QStringLiteral("chart")), m_partnerRow);
        label->setFixedWidth(100);
        row->addWidget(label);
        m_chooser = new QToolButton(m_partnerRow);
        m_chooser->setObjectName(QStringLiteral("matchmakingPartnerChooser"));
        m_chooser->setPopupMode(QToolButton::InstantPopup);
        m_chooser->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_chooser->setMenu(new QMenu(m_chooser));
        // The menu is filled just before it opens, so it lists the charts that are open at that
        // moment.
        connect(m_chooser->menu(), &QMenu::aboutToShow, this, &MatchmakingScreen::rebuildChooserMenu);
        row->addWidget(m_chooser, 1);
        column->addSpacing(8);
        column->addWidget(m_partnerRow);
    }

    column->addSpacing(8);
    auto* strip = new QWidget(card);
    strip->setObjectName(QStringLiteral("matchmakingTabs"));
    strip->setFixedHeight(40);
    {
        const QColor text = themeForeground(this);
        QColor selected = text;
        // The checked tab is tinted with the text colour at a tenth of its opacity. The style
        // sheet needs the HexArgb form of the name for this, as the plain name drops the alpha.
        selected.setAlphaF(0.1);
        strip->setStyleSheet(
            QStringLiteral("#matchmakingTabs { background: %1; } #matchmakingTabs QToolButton { color: %2; "
                           "font-size: 14px; padding: 10px 12px; border: none; } "
                           "#matchmakingTabs QToolButton:checked { background: %3; }")
                .arg(themeDivider(this).name(), text.name(), selected.name(QColor::HexArgb)));
    }
    auto* tabs = new QHBoxLayout(strip);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    const auto& keys = matchmakingSectionKeys();
    for (int index = 0; index < static_cast<int>(keys.size()); ++index) {
        auto* tab = new QToolButton(strip);
        tab->setObjectName(QStringLiteral("matchmakingTab_") + keys[static_cast<std::size_t>(index)]);
        tab->setText(tr(keys[static_cast<std::size_t>(index)]));
        tab->setAutoRaise(true);
        // A click toggles the button by itself; rebuild then sets the tabs again from
        // m_selectedTab, so clicking the current tab does not leave it unchecked.
        tab->setCheckable(true);
        connect(tab, &QToolButton::clicked, this, [this, index] { selectTab(index); });
        tabs->addWidget(tab);
        m_tabs.push_back(tab);
    }
    tabs->addStretch(1);
    column->addWidget(strip);

    column->addSpacing(8);
    m_body = new QStackedWidget(card);
    m_empty = new QLabel(tr(QStringLiteral("nochartselected")), m_body);
    m_empty->setObjectName(QStringLiteral("matchmakingNoPartner"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto* progressPage = new QWidget(m_body);
    auto* progressLayout = new QVBoxLayout(progressPage);
    m_progress = new BusyCircle(progressPage);
    progressLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("matchmakingBody"));
    // rebuild gives the surface its full size, and the scroll area must not stretch or shrink it
    // to the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_surface = new LayoutSurface;
    m_surface->setObjectName(QStringLiteral("matchmakingView"));
    // The scroll area takes ownership, so the surface is created without a parent.
    m_scroll->setWidget(m_surface);
    // The order of these three calls fixes the page numbers rebuild uses: 0 for no partner, 1 for
    // busy, 2 for the tables.
    m_body->addWidget(m_empty);
    m_body->addWidget(progressPage);
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    m_closeText = new QPushButton(tr(QStringLiteral("close")), card);
    m_closeText->setObjectName(QStringLiteral("matchmakingClose"));
    m_closeText->setFlat(true);
    connect(m_closeText, &QPushButton::clicked, this, &MatchmakingScreen::close);
    footer->addWidget(m_closeText);
    column->addLayout(footer);
}

// Hides QWidget::close, which is not virtual, so a close through a QWidget pointer does not run
// the callback. With neither a callback nor a parent nothing happens.
void MatchmakingScreen::close()
{
    if (m_onClose) {
        m_onClose();
    } else if (QWidget* host = parentWidget()) {
        // The full-screen page: closing leaves it.
        host->close();
    }
}

std::vector<MatchmakingOpenChart> MatchmakingScreen::partnerCandidates() const
{
    if (!m_anchorRecord || !m_services.openCharts) {
        return {};
    }
    return matchmakingPartnerCandidates(m_services.openCharts(), *m_anchorRecord);
}

void MatchmakingScreen::rebuildChooserMenu()
{
    QMenu* menu = m_chooser->menu();
    // Clearing deletes the menu's earlier actions together with their connections, so reopening it
    // does not double the entries.
    menu->clear();
    // Leaves 32 pixels of the button's width free: 300 gives 268 for the text, and a button
    // narrower than 32 gives 0 instead of a negative width.
    const int width = std::max(0, m_chooser->width() - 32);
    for (const MatchmakingOpenChart& candidate : partnerCandidates()) {
        QAction* item = menu->addAction(fontMetrics().elidedText(candidate.chart->name, Qt::ElideRight, width));
        item->setToolTip(candidate.chart->name);
        item->setData(candidate.id);
        item->setEnabled(!m_loadingPartner && !m_producingOutput);
        // Copied for the lambda, because `candidate` refers into a temporary list that is gone
        // when the loop ends.
        const QString id = candidate.id;
        connect(item, &QAction::triggered, this, [this, id] { selectMatchPartner(id); });
    }
}

void MatchmakingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The full-screen page lays its tables out at the width it has.
    if (m_fullScreen && m_shownTree) {
        // Without a table on show nothing depends on the width, and the card form lays its tables
        // out at a fixed one.
        rebuild();
    }
}

void MatchmakingScreen::selectTab(int tab)
{
    // The number is not checked: one outside the tabs leaves them all unchecked and shows an empty
    // box.
    m_selectedTab = tab;
    rebuild();
}

void MatchmakingScreen::setProducingOutput(bool producing)
{
    // While the flag is set, rebuild disables the output buttons and the chooser, and no new
    // partner is loaded. The comparison spares a new layout and another stateChanged when nothing
    // changes.
    if (m_producingOutput != producing) {
        m_producingOutput = producing;
        rebuild();
    }
}

// Shows the choice at once, then has the partner's chart analysed. The tables change over only
// after a run that went through; otherwise the previous partner's record and analysis stay in
// place.
void MatchmakingScreen::selectMatchPartner(const QString& documentId)
{
    m_selectedPartnerId = documentId;
    rebuild();
    if (m_loadingPartner || m_producingOutput || (m_partnerRecord && m_partnerRecord->id == documentId)) {
        return;
    }
    // Sharing the record keeps it alive even if its document is closed during the analysis.
    std::shared_ptr<const ChartRecord> chart;
    for (const MatchmakingOpenChart& document :
        m_services.openCharts ? m_services.openCharts() : std::vector<MatchmakingOpenChart>()) {
        if (document.id == documentId) {
            chart = document.chart;
            break;
        }
    }
    if (!chart) {
        return;
    }
    // Set before the analysis starts, so the rebuild that follows disables the chooser and the
    // output buttons for its duration.
    m_loadingPartner = true;
    rebuild();
    // The screen may be deleted while the action runs. `shown` lets runFeatureAction ask whether
    // it still exists, and after the call `self` is tested before members are used.
    const QPointer<MatchmakingScreen> self(this);
    const auto shown = [self] { return !self.isNull(); };
    std::shared_ptr<const ChartAnalysis> computed;
    bool ran = false;
    bool failed = false;
    try {
        ran = runFeatureAction(shown, FeatureKind::matchmaking, [&] {
            computed = m_services.analyse ? m_services.analyse(chart) : nullptr;
            // Asks the local guard and no member, since the screen may be gone once the analysis
            // returns.
            return shown();
        });
    } catch (...) {
        // An exception leaves `ran` false, so the partner's record and analysis are not replaced.
        failed = true;
        if (self) {
            // The current exception is available only inside the handler, so the message is chosen
            // here.
            notify(tr(analysisFailureKey(std::current_exception())));
        }
    }
    if (!self) {
        return;
    }
    if (ran) {
        // Record and analysis change together, so one chart's name does not stand over another's
        // values.
        m_partnerRecord = chart;
        m_partnerAnalysis = computed;
        if (computed) {
            // The shared pair is stored boy first, whichever side is the anchor: a female anchor f
            // with partner m is stored as m, f. It is left alone while either side lacks an
            // analysis.
            if (const auto charts = pair()) {
                matchmakingPair().setValue(MatchmakingPair {charts->boyChart->id, charts->girlChart->id});
            }
        }
    }
    if (!ran || failed) {
        // Back to the partner whose tables show, so nothing goes out under another name.
        m_selectedPartnerId = m_partnerRecord ? std::optional<QString>(m_partnerRecord->id) : std::nullopt;
    }
    // Must be cleared before the rebuild, which would otherwise leave the chooser and output
    // buttons disabled.
    m_loadingPartner = false;
    rebuild();
}

void MatchmakingScreen::rebuild()
{
    const bool ready = m_partnerAnalysis && m_anchorAnalysis;
    // While a new partner loads, the earlier tables are still held, so `ready` alone would let
    // them go out under the new name.
    const bool idle = !m_loadingPartner && !m_producingOutput;
    const bool canOutput = ready && idle && bool(m_services.output);
    m_print->setEnabled(canOutput);
    m_export->setEnabled(canOutput);
    if (m_chooser) {
        QString name;
        for (const MatchmakingOpenChart& document :
            m_services.openCharts ? m_services.openCharts() : std::vector<MatchmakingOpenChart>()) {
            // The name is looked up afresh among the open charts, so a renamed chart shows its
            // present name and a closed one the text for no chart.
            if (m_selectedPartnerId && document.id == *m_selectedPartnerId && document.chart) {
                name = document.chart->name;
                break;
            }
        }
        m_chooser->setText(name.isEmpty() ? tr(QStringLiteral("nochartselected")) : name);
        m_chooser->setToolTip(name);
        m_chooser->setEnabled(idle);
    }
    for (int index = 0; index < static_cast<int>(m_tabs.size()); ++index) {
        QToolButton* tab = m_tabs[static_cast<std::size_t>(index)];
        // setChecked emits toggled but not clicked, so this does not lead back into selectTab.
        tab->setChecked(index == m_selectedTab);
        QFont font = tab->font();
        font.setBold(index == m_selectedTab);
        tab->setFont(font);
    }
    // Stays empty unless a table is shown below; resizeEvent relies on that to know whether a new
    // layout is needed.
    m_shownTree.reset();
    if (!m_selectedPartnerId) {
        m_body->setCurrentIndex(0);
    } else if (!ready) {
        // Reached only while an analysis is missing. When one partner replaces another, the
        // earlier tables stay up until the new analysis arrives.
        m_body->setCurrentIndex(1);
    } else {
        const VedicRenderContext context = m_services.context ? m_services.context() : VedicRenderContext {};
        const Moment now = m_services.localNow ? m_services.localNow() : presentInstant();
        // pair() needs both records besides the two analyses tested by `ready`, so code that sets
        // an analysis must have set its record too.
        const MatchmakingCharts charts = *pair();
        LayoutNode tree;
        try {
            tree = matchmakingSectionView(m_selectedTab, charts, now, context);
        } catch (const std::exception&) {
            // A section that cannot be built becomes an empty box, which keeps the exception out
            // of Qt's event handling and leaves the other tabs usable.
            tree = boxNode();
        }
        // The full-screen page uses the viewport's width but at least 320, so a viewport 280 wide
        // still gets a table of 320 and scrolls sideways.
        const double width = m_fullScreen ? std::max(320, m_scroll->viewport()->width()) : kSectionWidth;
        // The height is at least 1, because an empty box may take up none.
        const QSizeF size(width, std::max(1.0, layoutSizeAtWidth(tree, width).height()));
        // The copy has to be made before the tree is moved into the surface on the next line.
        m_shownTree = tree;
        m_surface->setTree(std::move(tree), size);
        m_surface->setFixedSize(size.toSize());
        m_body->setCurrentIndex(2);
    }
    // Each completed rebuild ends here, so listeners are also told when nothing visible has
    // changed.
    Q_EMIT stateChanged();
}

} // namespace kelvora
