/*
 * Opens the KP popups of a cusp or body, the detailed dialog reached from the body popup, and the
 * ruling planets panel. openKpPopup captures the chart and context, and a DeferredDialogBody shows
 * a busy bar until its timer runs the builder that makes the real content. The contents are layout
 * trees, measured first and then drawn on a LayoutSurface of that size. In the detailed dialog the
 * buttons change the pager, showPager draws its state and schedules computePending, and that
 * stores the rows and calls showPager again. All of it runs on the widgets' own thread, driven by
 * timers and clicks.
 */
#include "objects/kp/view/kp_popups.h"

#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/current_chart_analysis.h"
#include "astro/body_index.h"
#include "astro/kp_lord_chain.h"
#include "charts/transit_search.h"
#include "common/moment.h"
#include "common/view/help_button.h"
#include "common/view/screen_registry.h"
#include "common/view/tool_panel_host.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/view/qt_text.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/kp/view/ruling_planets_view.h"
#include "objects/kp/view/upcoming_transits_panel.h"
#include "objects/vedic_table_frame.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/theme_colors.h"
#include "objects/view/vedic_object_view.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

const QString kHelpTopic = QStringLiteral("kp");
constexpr int kLargeWidth = 800;
constexpr int kLargeHeight = 690;
constexpr int kOuterBodyHeight = 200;
constexpr int kInset = 16;

QLabel* titleLabel(const QString& text, const QString& name, int weight, QColor colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Bodies without a colour of their own fall back to the style's text colour. fromRgba keeps the
// alpha part, which the plain QColor constructor from a QRgb would ignore.
QColor bodyQColor(int body, const KpLordCellStyle& style)
{
    return QColor::fromRgba(vedicBodyColor(body, style.context).value_or(style.textColor));
}

QToolButton* closeButton(QWidget* owner, bool large)
{
    auto* close = new QToolButton(owner);
    close->setObjectName(QStringLiteral("kpPopupClose"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(translate(QStringLiteral("close")));
    close->setAutoRaise(true);
    if (!large) {
        close->setIconSize(QSize(22, 22));
    }
    // Closes the top-level window and not just owner: a popup sits inside a DeferredDialogBody,
    // which would otherwise stay open around nothing. window() is looked up at the click, when the
    // popup already has its final place.
    QObject::connect(close, &QToolButton::clicked, owner, [owner] { owner->window()->close(); });
    return close;
}

// The tree drawn at the content width, as high as it needs, scrolling inside the popup.
LayoutSurface* addSurface(QVBoxLayout* layout, const LayoutNode& tree, int width, QWidget* owner)
{
    // Equal minimum and maximum widths force the tree to exactly this width, and the unbounded
    // height lets the layout report how tall it becomes.
    QtTextMeasurer measurer(fontService());
    const LaidOutNode laid
        = layoutTree(tree, Constraints {double(width), double(width), 0, Constraints::infinity}, measurer);
    // At least 1 high, so that a tree without height still gives the surface a valid area.
    const QSizeF size(width, std::max(laid.size.height(), 1.0));
    auto* scroll = new QScrollArea(owner);
    scroll->setObjectName(QStringLiteral("kpPopupScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* surface = new LayoutSurface;
    surface->setObjectName(QStringLiteral("kpPopupBody"));
    surface->setTree(tree, size);
    surface->setFixedSize(size.toSize());
    // The scroll area takes ownership here, which is why the surface is created without a parent.
    scroll->setWidget(surface);
    layout->addWidget(scroll, 1);
    return surface;
}

// Width at which the trees are laid out. Large: 800 − 2 × 16 = 768. Otherwise the width of the
// parent's window less 20, but at least 320: a window 390 wide gives 370, one 330 wide gives 320.
// Without a parent 400 is assumed, which gives 380.
int contentWidth(bool large, const QWidget* parent)
{
    if (large) {
        return kLargeWidth - 2 * kInset;
    }
    const QWidget* window = parent ? parent->window() : nullptr;
    return std::max(320, (window ? window->width() : 400) - 2 * 10);
}

} // namespace

// Shows only the waiting area and starts the timer. The builder is not called here, so whatever it
// captures has to stay valid until the event loop reaches it.
DeferredDialogBody::DeferredDialogBody(
    QWidget* parent, Builder build, QString errorKey, std::chrono::milliseconds delay)
    : QDialog(parent)
    , m_build(std::move(build))
    , m_errorKey(std::move(errorKey))
{
    setObjectName(QStringLiteral("deferredDialogBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_waiting = new QWidget(this);
    m_waiting->setObjectName(QStringLiteral("deferredDialogWaiting"));
    m_waiting->setFixedSize(200, 100);
    auto* waitLayout = new QVBoxLayout(m_waiting);
    auto* busy = new QProgressBar(m_waiting);
    // An empty range makes the bar show a moving busy indicator instead of a percentage.
    busy->setRange(0, 0);
    waitLayout->addWidget(busy, 0, Qt::AlignCenter);
    layout->addWidget(m_waiting);
    // With this as the context object, a dialog destroyed before the delay ends is never called
    // back.
    QTimer::singleShot(delay, this, &DeferredDialogBody::showContent);
}

// Replaces the waiting area with the built widget or, when building fails, with an error label. An
// absent builder or one that returns null takes the error path too, with an empty failure text.
void DeferredDialogBody::showContent()
{
    QWidget* built = nullptr;
    QString failure;
    try {
        // The dialog passes itself as host, which becomes the content's parent. If the content's
        // constructor throws, C++ destroys its QWidget base along with the children added so far,
        // so no half-built popup remains in the dialog.
        built = m_build ? m_build(this) : nullptr;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Deleting a widget also takes it out of its layout, so adjustSize below measures the new
    // content alone and the dialog leaves its initial 200 × 100.
    delete m_waiting;
    m_waiting = nullptr;
    if (built) {
        m_content = built;
        layout()->addWidget(built);
    } else {
        m_error = new QLabel(translateWithArgs(m_errorKey, {failure}), this);
        m_error->setObjectName(QStringLiteral("deferredDialogError"));
        m_error->setWordWrap(true);
        m_error->setContentsMargins(16, 16, 16, 16);
        layout()->addWidget(m_error);
    }
    adjustSize();
}

// Takes the text and border colours from the theme of the given widget. The openers therefore call
// it inside their builders, where the hosting dialog exists.
KpLordCellStyle kpPopupStyle(const QWidget* widget, VedicRenderContext context)
{
    KpLordCellStyle style;
    style.context = std::move(context);
    style.textColor = themeForeground(widget).rgba();
    style.borderColor = themeDivider(widget).rgba();
    return style;
}

// The house counts from 0, so the first cusp is 0 and the twelfth 11. The same number indexes the
// cusp list, selects the label and is added to transit_point::firstCusp. data is moved into m_data
// before the body runs; use the member from there on. Its analysis must not be null, which
// openKpPopup checks beforehand.
KpCuspPopup::KpCuspPopup(KpPopupData data, int house, KpLordCellStyle style, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_house(house)
{
    setObjectName(QStringLiteral("kpCuspPopup"));
    const bool large = style.context.largeScreen;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    auto* title = new QHBoxLayout;
    const int weight = large ? 500 : 700;
    if (large) {
        title->addWidget(titleLabel(style.context.tr(QStringLiteral("cuspAnalysis")) + QLatin1Char(':'),
            QStringLiteral("kpCuspHeading"), 700, QColor::fromRgba(style.textColor), this));
        title->addSpacing(8);
    }
    // Cusp indexes fall outside the palette and take the ascendant's colour.
    title->addWidget(titleLabel(style.context.tr(cuspLabel(house)), QStringLiteral("kpCuspNumeral"), weight,
        bodyQColor(body::ascendant, style), this));
    title->addSpacing(4);
    // The sub lord is read from the natal cusps and only decides the colour here; the text beside
    // it comes from kpCuspSubLordTitle.
    const int subLord = cuspSubLord(kpKindCusps(*m_data.analysis, KpChartKind::natal).at(static_cast<size_t>(house)));
    title->addWidget(titleLabel(
        kpCuspSubLordTitle(m_data, house), QStringLiteral("kpCuspSubLord"), weight, bodyQColor(subLord, style), this));
    title->addStretch(1);
    m_help = new HelpButton(kHelpTopic, this);
    title->addWidget(m_help);
    title->addWidget(closeButton(this, large));
    layout->addLayout(title);
    m_tree = kpCuspPopupContent(m_data, house, style);
    m_surface = addSurface(layout, m_tree, contentWidth(large, parent), this);
    // The upcoming transits of the cusp take this area once they are computed.
    auto* transits = new QWidget(this);
    transits->setObjectName(QStringLiteral("kpUpcomingTransitsArea"));
    fillUpcomingTransitsArea(transits, transit_point::firstCusp + house, style);
    layout->addWidget(transits);
    // Only the large layout has a fixed size. On a small screen the popup follows the sizes of its
    // contents.
    if (large) {
        setFixedSize(kLargeWidth, kLargeHeight);
    }
}

// Same build-up as the cusp popup, with two parts that depend on the case: the button for detailed
// information appears only on large screens, and the transits area only for indexes below
// kKpGrahaCount.
KpBodyPopup::KpBodyPopup(KpPopupData data, int body, KpLordCellStyle style, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_body(body)
{
    setObjectName(QStringLiteral("kpBodyPopup"));
    const bool large = style.context.largeScreen;
    // Decides both the transits area and the height of the large popup: 690 with the area, 200
    // without it.
    const bool graha = body >= 0 && body < kKpGrahaCount;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    auto* title = new QHBoxLayout;
    if (large) {
        title->addWidget(titleLabel(style.context.tr(QStringLiteral("planetAnalysis")) + QLatin1Char(':'),
            QStringLiteral("kpBodyHeading"), 700, QColor::fromRgba(style.textColor), this));
        title->addSpacing(8);
    }
    title->addWidget(titleLabel(kpBodyTitleText(m_data, body, style.context), QStringLiteral("kpBodyTitle"),
        large ? 500 : 700, bodyQColor(body, style), this));
    if (large) {
        title->addSpacing(8);
        m_detailedInfo = new QPushButton(style.context.tr(QStringLiteral("detailedInfo")), this);
        m_detailedInfo->setObjectName(QStringLiteral("kpDetailedInfo"));
        // The popup only announces the request along with its body. openKpPopup connects the
        // signal to the detailed dialog, so this class needs neither the lord change sources nor
        // the delay.
        connect(m_detailedInfo, &QPushButton::clicked, this, [this] { Q_EMIT detailedInfoRequested(m_body); });
        title->addWidget(m_detailedInfo);
    }
    title->addStretch(1);
    title->addWidget(new HelpButton(kHelpTopic, this));
    title->addWidget(closeButton(this, large));
    layout->addLayout(title);
    m_tree = kpBodyPopupContent(m_data, body, style);
    m_surface = addSurface(layout, m_tree, contentWidth(large, parent), this);
    if (graha) {
        auto* transits = new QWidget(this);
        transits->setObjectName(QStringLiteral("kpUpcomingTransitsArea"));
        fillUpcomingTransitsArea(transits, body, style);
        layout->addWidget(transits);
    }
    if (large) {
        setFixedSize(kLargeWidth, graha ? kLargeHeight : kOuterBodyHeight);
    }
}

// Returns null and opens nothing when the kind is neither a cusp nor a body up to fortuna, or when
// there is no analysis. Otherwise it returns at once with the waiting dialog, and the popup itself
// follows after the delay.
DeferredDialogBody* openKpPopup(QWidget* parent, BodyKind kind, const KpPopupSources& sources)
{
    const int index = static_cast<int>(kind);
    // Relies on the twelve cusps being consecutive in BodyKind. Cusps are recognised first, so the
    // upper limit of fortuna applies to bodies only.
    const bool cusp = kind >= BodyKind::cusp1 && kind <= BodyKind::cusp12;
    if (!cusp && (index < 0 || index > static_cast<int>(BodyKind::fortuna))) {
        return nullptr;
    }
    // Fetched now and captured by the builder: the popup shows the chart that was current at the
    // tap, even if another one is opened during the delay.
    std::shared_ptr<const ChartAnalysis> analysis = sources.analysis ? sources.analysis() : currentChartAnalysis();
    if (!analysis) {
        return nullptr;
    }
    const std::shared_ptr<const ChartRecord> record = sources.record ? sources.record() : nullptr;
    VedicRenderContext context = sources.context ? sources.context() : vedicPageContext({}, {});
    QString kindKey = record ? chartSourceKind(*record) : QStringLiteral("natal");
    // Copied because sources is a reference that may be gone by the time the builder or a later
    // click runs.
    const LordChangeSources lordChanges = sources.lordChanges;
    const std::chrono::milliseconds delay = sources.delay;
    DeferredDialogBody::Builder build
        = [analysis, kindKey, context, cusp, index, lordChanges, delay](QWidget* host) -> QWidget* {
        KpPopupData data = kpPopupDataOf(analysis, kindKey);
        const KpLordCellStyle style = kpPopupStyle(host, context);
        if (cusp) {
            // Turns the kind into a house counted from 0: cusp1 gives 0, and the kind six places
            // after it gives 6.
            return new KpCuspPopup(std::move(data), index - static_cast<int>(BodyKind::cusp1), style, host);
        }
        // data is copied here and not moved, since the connection below needs it again when the
        // detailed dialog is opened.
        auto* popup = new KpBodyPopup(data, index, style, host);
        // The popup is both sender and context, so the connection and the raw pointer captured in
        // it end together with the popup.
        QObject::connect(
            popup, &KpBodyPopup::detailedInfoRequested, popup, [popup, data, context, lordChanges, delay](int body) {
                openDetailedInfo(popup->window(), data, body, context, lordChanges, delay);
            });
        return popup;
    };
    auto* dialog = new DeferredDialogBody(parent, std::move(build),
        cusp ? QStringLiteral("uiErrorLoadingCuspData0") : QStringLiteral("uiErrorLoadingPlanetData0"), sources.delay);
    // Closing deletes the dialog, so the returned pointer is good only until then; a caller that
    // keeps it needs a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

namespace {

constexpr int kFortuna = 12;

// Default for the compute source. The settings are read anew for each page, so a page computed
// after a settings change already follows it.
std::vector<LordChangeRow> computeWithSettings(int body, Moment start, int levelCount)
{
    BodyTransitCalculator calculator(body, transitSettingsOf(globalSettings()));
    return computeLordChangePage(calculator, start, levelCount);
}

} // namespace

// Builds the dialog from top to bottom: title, position and level tables, then the paged lord
// changes with their veil and buttons. Fortuna stops after the tables with a notice. For other
// bodies the first page is requested at the very end.
DetailedInfoDialog::DetailedInfoDialog(
    KpPopupData data, int body, KpLordCellStyle style, LordChangeSources sources, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_body(body)
    , m_style(std::move(style))
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("detailedInfoDialog"));
    // Both sources get a default here, so the handlers and computePending can call them without a
    // check.
    if (!m_sources.compute) {
        m_sources.compute = computeWithSettings;
    }
    if (!m_sources.now) {
        m_sources.now = presentInstant;
    }
    const VedicRenderContext& context = m_style.context;
    const bool large = context.largeScreen;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    auto* title = new QHBoxLayout;
    title->addWidget(titleLabel(context.tr(QStringLiteral("detailedInfo")) + QLatin1Char(':'),
        QStringLiteral("detailedInfoHeading"), large ? 700 : 400, QColor::fromRgba(m_style.textColor), this));
    title->addSpacing(8);
    title->addWidget(titleLabel(kpBodyTitleText(m_data, body, context), QStringLiteral("detailedInfoBody"), 500,
        bodyQColor(body, m_style), this));
    title->addStretch(1);
    title->addWidget(new HelpButton(kHelpTopic, this));
    title->addWidget(closeButton(this, large));
    layout->addLayout(title);

    std::vector<LayoutNode> items;
    items.push_back(kpPositionSummaryTable(m_data, body, m_style));
    items.push_back(sizedNode(std::nullopt, 4.0));
    TextStyle heading;
    heading.color = m_style.textColor;
    heading.fontSize = 15.0;
    heading.fontWeight = large ? 700 : 400;
    items.push_back(textNode(context.tr(QStringLiteral("level10Info")), heading, TextAlign::left));
    items.push_back(nineLevelLordTable(m_data, body, m_style));
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    m_tree = std::move(column);
    // The inner width of the fixed 1300 dialog: 1300 − 2 × 16 = 1268.
    const int width = 1300 - 2 * kInset;
    QtTextMeasurer measurer(fontService());
    const LaidOutNode laid
        = layoutTree(m_tree, Constraints {double(width), double(width), 0, Constraints::infinity}, measurer);
    auto* positions = new LayoutSurface(this);
    positions->setObjectName(QStringLiteral("detailedInfoPositions"));
    positions->setTree(m_tree, QSizeF(width, laid.size.height()));
    // Rounded up so that a fraction of a pixel is not cut off: 210.2 becomes 211.
    positions->setFixedSize(width, static_cast<int>(std::ceil(laid.size.height())));
    layout->addWidget(positions);
    layout->addSpacing(4);

    auto* levelRow = new QHBoxLayout;
    auto* levelTitle = new QLabel(context.tr(QStringLiteral("level10Transit")), this);
    QFont font = levelTitle->font();
    font.setPixelSize(15);
    font.setBold(large);
    levelTitle->setFont(font);
    levelRow->addWidget(levelTitle);
    levelRow->addSpacing(8);
    // This branch returns before the level box, table, veil and buttons are created and before the
    // pager starts. showPager uses all of them, so it must not be reached for this body.
    if (body == kFortuna) {
        // Fortuna has no ephemeris body of its own: a table of the Sun's moments would mislead.
        auto* unavailable = new QLabel(context.tr(QStringLiteral("lordChangesUnavailable")), this);
        unavailable->setObjectName(QStringLiteral("lordChangesUnavailable"));
        levelRow->addWidget(unavailable, 1);
        layout->addLayout(levelRow);
        layout->addStretch(1);
        setFixedSize(1300, 750);
        return;
    }
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("lordChangeLevel"));
    for (int level = kLordChangeMinLevels; level <= kLordChangeMaxLevels; ++level) {
        // Levels are added in ascending order without gaps; showPager relies on this when it
        // computes the index from the level. The item data carries the number back to the handler.
        m_level->addItem(QString::number(level), level);
    }
    levelRow->addWidget(m_level);
    levelRow->addStretch(1);
    layout->addLayout(levelRow);

    auto* area = new QWidget(this);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The surface keeps the fixed size that showPager gives it, and the area scrolls over it
    // instead of stretching it.
    scroll->setWidgetResizable(false);
    m_table = new LayoutSurface;
    m_table->setObjectName(QStringLiteral("lordChangeTable"));
    scroll->setWidget(m_table);
    stack->addWidget(scroll, 0, 0);
    // The veil covers the table and takes the pointer while a page is computed.
    m_veil = new QWidget(area);
    m_veil->setObjectName(QStringLiteral("lordChangeVeil"));
    m_veil->setAutoFillBackground(true);
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addStretch(1);
    auto* spinner = new QProgressBar(m_veil);
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(160);
    veilLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    m_veilText = new QLabel(m_veil);
    m_veilText->setAlignment(Qt::AlignCenter);
    veilLayout->addWidget(m_veilText);
    veilLayout->addStretch(1);
    // Goes into the same grid cell as the scroll area. Being created later, it is stacked on top,
    // and hiding it uncovers the table without moving anything.
    stack->addWidget(m_veil, 0, 0);
    layout->addWidget(area, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_previous = new QPushButton(QStringLiteral("<<"), this);
    m_previous->setObjectName(QStringLiteral("lordChangePrevious"));
    m_next = new QPushButton(QStringLiteral(">>"), this);
    m_next->setObjectName(QStringLiteral("lordChangeNext"));
    buttons->addWidget(m_previous);
    buttons->addSpacing(8);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);

    // Each handler changes the pager first and calls showPager afterwards, which draws the new
    // state and schedules any page the change left to compute.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        m_pager.previous();
        showPager();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_pager.next(m_sources.now());
        showPager();
    });
    // activated fires only for a choice by the user, unlike currentIndexChanged. setCurrentIndex
    // in showPager therefore does not lead back here and restart the pager.
    connect(m_level, &QComboBox::activated, this, [this](int index) {
        m_pager.changeLevel(m_level->itemData(index).toInt(), m_sources.now());
        showPager();
    });
    setFixedSize(1300, 750);
    // Has to come last, as showPager touches the table, level box, veil and buttons created above.
    m_pager.start(m_sources.now());
    showPager();
}

// Brings all widgets in line with the pager and, if a page is still to be computed, schedules that
// computation. Every change to the pager has to be followed by this call, or the screen and the
// pending work fall behind.
void DetailedInfoDialog::showPager()
{
    m_lordChangeTree = lordChangeTable(m_pager, m_style);
    // 1300 − 32 − 20 = 1248. The extra 20 stay free beside the table, which matters because
    // horizontal scrolling is switched off.
    const int width = 1300 - 2 * kInset - 20;
    QtTextMeasurer measurer(fontService());
    const LaidOutNode laid
        = layoutTree(m_lordChangeTree, Constraints {double(width), double(width), 0, Constraints::infinity}, measurer);
    // An empty or very low table still gets 40 pixels of height.
    const double height = std::max(laid.size.height(), 40.0);
    m_table->setTree(m_lordChangeTree, QSizeF(width, height));
    m_table->setFixedSize(width, static_cast<int>(std::ceil(height)));
    // The box starts at kLordChangeMinLevels, so that level has index 0 and each further level one
    // more.
    m_level->setCurrentIndex(m_pager.levelCount() - kLordChangeMinLevels);
    // The first page has index 0 and nothing before it.
    m_previous->setEnabled(m_pager.currentIndex() >= 1);
    m_veilText->setText(lordChangeVeilText(m_pager.levelCount(), m_style.context));
    m_veil->setVisible(m_pager.calculating());
    if (m_pager.calculating()) {
        // Computed once the veil has been drawn; a dialog closed meanwhile is never touched.
        QPointer<DetailedInfoDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->computePending();
            }
        });
    }
}

// Computes the pending page and hands its start back to the pager with either the rows or the
// error text. If showPager ran twice while a page was pending, two timers are queued: once the
// first has settled the page, the second finds nothing pending and returns.
void DetailedInfoDialog::computePending()
{
    const std::optional<Moment> start = m_pager.pending();
    if (!start) {
        return;
    }
    const int levels = m_pager.levelCount();
    // Counted before the call, so failed computations are included.
    ++m_computations;
    try {
        std::vector<LordChangeRow> rows = m_sources.compute(m_body, *start, levels);
        m_pager.finish(*start, std::move(rows));
    } catch (const std::exception& error) {
        m_pager.fail(*start, QString::fromUtf8(error.what()));
    }
    // Draws the rows or the failure. It schedules another round only if the pager still reports
    // that it is calculating, so finish and fail have to end that state for this cycle to stop.
    showPager();
}

// Opens the detailed dialog by the same deferred route as the popups, so an exception while it is
// built appears as the error label.
DeferredDialogBody* openDetailedInfo(QWidget* parent, KpPopupData data, int body, VedicRenderContext context,
    LordChangeSources sources, std::chrono::milliseconds delay)
{
    DeferredDialogBody::Builder build = [data = std::move(data), body, context = std::move(context),
                                            sources = std::move(sources)](QWidget* host) -> QWidget* {
        // The captures of this lambda are const, so the dialog receives its own copies of the data
        // and sources.
        return new DetailedInfoDialog(data, body, kpPopupStyle(host, context), sources, host);
    };
    auto* dialog = new DeferredDialogBody(parent, std::move(build), QStringLiteral("uiErrorLoadingPlanetData0"), delay);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show, because a change of modality does not affect a window that is already
    // visible. The popup underneath takes no input until this dialog is closed.
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

// The opener keeps the bare parent pointer, so it must not be called after that widget is gone.
// The result of openKpPopup is dropped; the dialog deletes itself on closing.
ChartDetailsOpener kpChartDetailsOpener(QWidget* parent, KpPopupSources sources)
{
    return [parent, sources = std::move(sources)](BodyKind kind) { openKpPopup(parent, kind, sources); };
}

// Replaces any opener that taps already had.
void addKpPopupTaps(PageTaps& taps, QWidget* parent, KpPopupSources sources)
{
    taps.opener = kpChartDetailsOpener(parent, std::move(sources));
}

// Registers one opener for both settings: whether the panel goes into a host or becomes a dialog
// is decided from the parent each time it is opened.
void registerRulingPlanetsPanel(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("rulingPlanets"), [](QWidget* parent) {
        // In the toolbar's popup or sheet the host holds it; else a dialog of its own.
        ToolPanelHost* host = toolPanelHostOf(parent);
        QWidget* content = host ? new QWidget : new QDialog(parent);
        content->setObjectName(QStringLiteral("rulingPlanetsPanel"));
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(new TitledHelpRow(translate(QStringLiteral("rulingPlanets")), kHelpTopic, content));
        // The view follows the open chart and draws its lords legible on the panel's own background.
        layout->addWidget(new RulingPlanetsView(
                              {}, [] { return currentChartAnalysis(); }, {}, content),
            1);
        // The steps after this branch, deletion on close, size and show, apply only to the panel's
        // own dialog.
        if (host) {
            host->setContent(content);
            return;
        }
        content->setAttribute(Qt::WA_DeleteOnClose);
        // Wide enough for the natal and transit tables side by side: a narrower panel cuts the
        // transit lords off.
        content->resize(content->sizeHint().expandedTo(QSize(520, 420)));
        content->show();
    });
}

} // namespace kelvora
