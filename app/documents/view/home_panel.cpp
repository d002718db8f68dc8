/*
 * Builds the start page's widgets and wires them to the functions in HomeActions. The constructors
 * make the fixed frame once, while HomePanel::rebuild() empties the start rows and the recent
 * charts and fills them again from m_actions and m_recent. A click goes from its button through
 * later() into the event queue, so an action that ends in rebuild() does not delete the button
 * whose signal is still running. HomeScreen puts the panel into a scroll area, sets the quote card
 * and the version under it, and passes rebuild() on.
 */
#include "documents/view/home_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include "common/view/screen_registry.h"
#include "documents/recent_charts.h"
#include "documents/view/all_tools_panel.h"
#include "documents/view/quote_of_the_day_card.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QLabel* styledLabel(
    const QString& text, int pixelSize, QWidget* parent, QFont::Weight weight = QFont::Normal, bool italic = false)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    label->setFont(font);
    return label;
}

// takeAt() hands the item over to the caller, so the widget and its layout item are both deleted
// here. The widget goes at once, not through deleteLater(), so this must not run inside a click of
// one of these widgets. An item without a widget gives null, and deleting null does nothing.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Clicks rebuild the panel (a recent chart moves to the top): the action runs after the click ends.
void later(QObject* context, const std::function<void()>& run)
{
    // An unset action is dropped here. With context as the receiver, the queued call is also
    // discarded if that object is destroyed before the event loop reaches it.
    if (run) {
        QMetaObject::invokeMethod(context, run, Qt::QueuedConnection);
    }
}

} // namespace

// recent is kept as a reference and must outlive the panel; actions is kept by value, so later
// changes to the caller's copy have no effect.
HomePanel::HomePanel(RecentCharts& recent, HomeActions actions, QWidget* parent)
    : QWidget(parent)
    , m_recent(recent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("homePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(100, 100, 100, 100);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row);

    auto* start = new QWidget(this);
    auto* startColumn = new QVBoxLayout(start);
    startColumn->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    auto* logo = new QLabel(start);
    logo->setObjectName(QStringLiteral("homeLogo"));
    logo->setFixedSize(72, 72);
    logo->setPixmap(QIcon(QStringLiteral(":/assets/icons/kelvora.svg")).pixmap(72, 72));
    title->addWidget(logo);
    auto* titleTexts = new QVBoxLayout;
    auto* name = styledLabel(QStringLiteral("Kelvora Vantel"), 34, start, QFont::Bold);
    name->setObjectName(QStringLiteral("homeTitle"));
    titleTexts->addWidget(name);
    auto* tagline
        = styledLabel(translate(QStringLiteral("uiAccurateEffortlessModern")), 16, start, QFont::Normal, true);
    tagline->setObjectName(QStringLiteral("homeTagline"));
    titleTexts->addWidget(tagline);
    title->addLayout(titleTexts);
    title->addStretch(1);
    startColumn->addLayout(title);
    startColumn->addSpacing(24);
    startColumn->addWidget(styledLabel(translate(QStringLiteral("start")), 20, start, QFont::DemiBold));
    // Stays empty until rebuild(); the stretch after it takes the spare height, so the rows stay
    // close under their caption.
    m_start = new QVBoxLayout;
    startColumn->addLayout(m_start);
    startColumn->addStretch(1);

    auto* recentBox = new QWidget(this);
    m_recentColumn = new QVBoxLayout(recentBox);
    m_recentColumn->setContentsMargins(0, 0, 0, 0);

    // The free width goes 1 : 5 : 1 to the space before, the recent column and the space after.
    row->addStretch(1);
    row->addWidget(start, 0, Qt::AlignTop);
    row->addSpacing(50);
    row->addWidget(recentBox, 5, Qt::AlignTop);
    row->addStretch(1);

    column->addSpacing(24);
    m_tools = new AllToolsPanel(m_actions.tools ? *m_actions.tools : screenRegistry(), this);
    column->addWidget(m_tools);
    column->addStretch(1);
    // Fills m_start and m_recentColumn, so it has to come after both are made.
    rebuild();
}

// Makes one start row; key is translated for the text, while objectName stays the same in every
// language. The button begins as a child of the panel and moves to the column's widget when the
// caller adds it to the layout. run is copied into the click handler, which outlives the caller's
// reference.
QWidget* HomePanel::actionRow(
    const QString& objectName, const QString& icon, const QString& key, const std::function<void()>& run, bool enabled)
{
    auto* button = new QPushButton(QIcon::fromTheme(icon), translate(key), this);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
    button->setEnabled(enabled);
    connect(button, &QPushButton::clicked, this, [this, run] { later(this, run); });
    return button;
}

void HomePanel::rebuild()
{
    clear(m_start);
    m_start->addWidget(actionRow(
        QStringLiteral("newChart"), QStringLiteral("document-new"), QStringLiteral("newChart"), m_actions.newChart));
    m_start->addWidget(actionRow(QStringLiteral("openChart"), QStringLiteral("document-open"),
        QStringLiteral("openChart"), m_actions.openChart));
    // Both functions are asked anew at each rebuild, so a change of the sync state shows only
    // after the next one. Ready and busy together make idle false: the cloud rows appear, but
    // disabled. An unset openCloud or bulkImport leaves its row out.
    if (m_actions.syncReady && m_actions.syncReady()) {
        const bool idle = !(m_actions.syncBusy && m_actions.syncBusy());
        if (m_actions.openCloud) {
            m_start->addWidget(actionRow(QStringLiteral("syncOpenCloud"), QStringLiteral("folder-download"),
                QStringLiteral("syncOpenCloud"), m_actions.openCloud, idle));
        }
        if (m_actions.bulkImport) {
            m_start->addWidget(actionRow(QStringLiteral("syncBulkImport"), QStringLiteral("list-add"),
                QStringLiteral("syncBulkImport"), m_actions.bulkImport, idle));
        }
    }
    m_start->addWidget(actionRow(QStringLiteral("currentChart"), QStringLiteral("appointment-new"),
        QStringLiteral("currentChart"), m_actions.quickChart));
    m_start->addWidget(actionRow(QStringLiteral("randomHorary"), QStringLiteral("help-about"),
        QStringLiteral("randomHorary"), m_actions.randomHorary));

    clear(m_recentColumn);
    const auto& entries = m_recent.entries();
    auto* heading
        = styledLabel(translate(entries.isEmpty() ? QStringLiteral("noRecentCharts") : QStringLiteral("recentCharts")),
            20, this, QFont::DemiBold);
    heading->setObjectName(QStringLiteral("recentHeading"));
    m_recentColumn->addWidget(heading);
    for (const RecentChartEntry& entry : entries) {
        auto* item = new QWidget(this);
        item->setObjectName(QStringLiteral("recentChart"));
        auto* line = new QHBoxLayout(item);
        line->setContentsMargins(0, 6, 0, 6);
        auto* icon = new QLabel(item);
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* name = new QPushButton(entry.name, item);
        name->setObjectName(QStringLiteral("recentChartName"));
        name->setFlat(true);
        name->setCursor(Qt::PointingHandCursor);
        name->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold; text-decoration: underline;"));
        // Copied, because the click handler outlives the loop, and the entry may have moved or
        // gone from the list by the time of the click.
        const QString path = entry.path;
        connect(name, &QPushButton::clicked, this, [this, path] {
            // Tested here because the lambda given to later() is never empty, so the test there
            // would let an unset openRecent through.
            if (m_actions.openRecent) {
                later(this, [this, path] { m_actions.openRecent(path); });
            }
        });
        texts->addWidget(name, 0, Qt::AlignLeft);
        auto* where = styledLabel(path, 12, item);
        where->setObjectName(QStringLiteral("recentChartPath"));
        where->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(where);
        line->addLayout(texts, 1);
        m_recentColumn->addWidget(item);
    }
}

// The panel is made without a parent and gets a copy of actions, whose quotes are still read
// below. setWidget() then gives the panel to the scroll area, which owns it from there on.
HomeScreen::HomeScreen(RecentCharts& recent, HomeActions actions, QString version, QWidget* parent)
    : QWidget(parent)
    , m_panel(new HomePanel(recent, actions))
{
    setObjectName(QStringLiteral("homeScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_panel);
    column->addWidget(scroll, 1);
    // The quote of the day goes here; its card keeps 24 from the sides and the bottom.
    auto* quote = new QWidget(this);
    quote->setObjectName(QStringLiteral("quoteCardPlace"));
    auto* quoteColumn = new QVBoxLayout(quote);
    quoteColumn->setContentsMargins(0, 0, 0, 0);
    m_quote = new QuoteOfTheDayCard(actions.quotes ? *actions.quotes : WelcomeCatalog::instance(), quote);
    quoteColumn->addWidget(m_quote);
    column->addWidget(quote);
    auto* versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(12, 0, 12, 8);
    versionRow->addStretch(1);
    auto* label = new QLabel(version, this);
    label->setObjectName(QStringLiteral("versionLabel"));
    versionRow->addWidget(label);
    column->addLayout(versionRow);
}

// Only the panel is refreshed; the quote card and the version label are not touched here.
void HomeScreen::rebuild()
{
    m_panel->rebuild();
}

} // namespace kelvora
