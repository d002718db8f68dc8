/*
 * Lets the user pick a boy's and a girl's chart and turns the two into a pair of analyses. The
 * pair dialog keeps its state in one sheet: a chooser fills a slot of it, confirming works on it,
 * and a refresh after each change carries it to the widgets. Charts come from the open documents,
 * the charts folder or a file, and must match the side's sex. The result is stored before the
 * dialog is accepted, since the accepted handler reads it from there and passes it on.
 */
#include "calculators/view/matchmaking_pair_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "common/platform/file_chooser.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "common/view/tinted_icon.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kPadding = 16;
constexpr int kFaceSize = 32;
const QString kHelpTopic = QStringLiteral("matchmaking");

QString faceIcon(MatchmakingSide side)
{
    return side == MatchmakingSide::boy ? QStringLiteral(":/assets/icons/matchmaking/boy.svg")
                                        : QStringLiteral(":/assets/icons/matchmaking/girl.svg");
}

QString sideKey(MatchmakingSide side)
{
    return side == MatchmakingSide::boy ? QStringLiteral("boy") : QStringLiteral("girl");
}

QToolButton* closeButtonIn(QWidget* parent)
{
    auto* close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoRaise(true);
    setPaletteMaterialIcon(*close, QStringLiteral("close"), 20);
    close->setToolTip(translate(QStringLiteral("close")));
    return close;
}

// A title line: the translated title, the help button and the close button.
QHBoxLayout* headerOf(const QString& titleKey, QToolButton* close)
{
    auto* header = new QHBoxLayout;
    header->addWidget(new TitledHelpRow(translate(titleKey), kHelpTopic), 1);
    header->addWidget(close);
    return header;
}

} // namespace

// The analyser that confirm falls back on when the services bring none. Settings and default place
// are read at each call, so a change made between two confirmations counts.
std::shared_ptr<const ChartAnalysis> programAnalysis(const std::shared_ptr<const ChartRecord>& record)
{
    const AnalysisEnvironment environment {applicationDefaultPlace(), {}, applicationPlaceLookup()};
    return computeChartAnalysis(record, globalSettings(), environment);
}

QList<ChartRecord> matchmakingCandidates(const OpenDocuments& documents)
{
    // A chart open in two tabs is one candidate.
    QList<ChartRecord> open;
    QSet<QString> ids;
    for (const auto& document : documents.openDocuments()) {
        // Tabs without a chart are passed over, and the first tab holding an id supplies the
        // record.
        if (document->chart && !ids.contains(document->chart->id)) {
            ids.insert(document->chart->id);
            open << *document->chart;
        }
    }
    return listLocalCharts(open, documents.chartsFolder());
}

BusyCircle::BusyCircle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("busyCircle"));
    setFixedSize(kSize, kSize);
    // The circle lies on top of the confirm button as its child, so mouse events have to pass
    // through it to the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise. The negated start makes
    // the circle turn clockwise: an angle of 30 starts at −480, and the span of 4320 is three
    // quarters of a circle. The inset of 1 leaves room for half of the pen's width of 2.
    painter.drawArc(QRectF(1, 1, kSize - 2, kSize - 2), -m_angle * 16, 270 * 16);
}

void BusyCircle::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer) {
        // Twelve steps of 30 degrees make a turn, 330 going back to 0; at 80 ms a step that is
        // about one second.
        m_angle = (m_angle + 30) % 360;
        update();
    }
}

// The timer starts with showing and ends in hideEvent, so a hidden circle asks for no repaints.
void BusyCircle::showEvent(QShowEvent*)
{
    m_timer = startTimer(80);
}

void BusyCircle::hideEvent(QHideEvent*)
{
    // Zero means that no timer is running.
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

// The services are kept by reference, so they must outlive the chooser. The pair dialog passes its
// own member and is the chooser's parent.
MatchmakingChartChooser::MatchmakingChartChooser(
    MatchmakingSide side, const MatchmakingDialogServices& services, QWidget* parent)
    : QDialog(parent)
    , m_side(side)
    , m_services(services)
{
    setObjectName(QStringLiteral("matchmakingChooser"));
    setWindowTitle(translate(sideKey(side)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    QToolButton* close = closeButtonIn(this);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(headerOf(sideKey(side), close));

    m_openChart = new QPushButton(translate(QStringLiteral("openChart")), this);
    m_openChart->setObjectName(QStringLiteral("openChart"));
    m_openChart->setFlat(true);
    m_openChart->setIcon(materialIcon(QStringLiteral("folder_open"), palette().color(QPalette::Text), 20));
    m_openChart->setEnabled(m_services.fileChooser != nullptr);
    connect(m_openChart, &QPushButton::clicked, this, &MatchmakingChartChooser::openChartFromChooser);
    layout->addWidget(m_openChart, 0, Qt::AlignLeft);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("candidates"));
    m_list->setIconSize({kFaceSize, kFaceSize});
    m_list->setWordWrap(true);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty, 1);

    const QString sex = matchmakingSexText(side);
    // Gathering the candidates may throw. The chooser still opens then, with the failure text in
    // place of the list, and a chart file can still be opened if there is a file chooser.
    try {
        for (const ChartRecord& chart : m_services.candidates ? m_services.candidates() : QList<ChartRecord>()) {
            if (chart.sex == sex) {
                m_candidates << chart;
            }
        }
        m_empty->setText(translate(QStringLiteral("nochartselected")));
    } catch (const std::exception&) {
        // Drops whatever was gathered, as the label with the failure text is shown only when the
        // list is empty.
        m_candidates.clear();
        m_empty->setText(translate(QStringLiteral("chartCalculationFailed")));
    }
    const QIcon face = tintedSvgIcon(faceIcon(side), kFaceSize, palette().color(QPalette::Highlight));
    for (const ChartRecord& chart : m_candidates) {
        // Items are added in the order of m_candidates, because a click finds its chart by row
        // number. Sorting or filtering the list widget alone would choose the wrong chart.
        auto* item = new QListWidgetItem(
            face, chart.name + QLatin1Char('\n') + chart.date + QStringLiteral("  ") + chart.time, m_list);
        item->setToolTip(chart.name);
    }
    m_list->setVisible(!m_candidates.isEmpty());
    m_empty->setVisible(m_candidates.isEmpty());
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The record is copied into shared ownership, so the choice stays valid after the chooser
        // and its candidates are gone.
        m_chosen = std::make_shared<const ChartRecord>(m_candidates.at(m_list->row(item)));
        accept();
    });
    // Half the width, but at least 360, and three quarters of the height of the parent's window:
    // 1000 by 800 gives 500 by 600, while a width of 600 gives 360.
    if (parent && parent->window()) {
        resize(std::max(360, parent->window()->width() / 2), parent->window()->height() * 3 / 4);
    }
}

void MatchmakingChartChooser::openChartFromChooser()
{
    if (!m_services.fileChooser) {
        return;
    }
    FileChooserRequest request;
    request.title = translate(QStringLiteral("openChart"));
    request.filters = {chartFileType(translate(QStringLiteral("uiKelvoraChart")))};
    const std::optional<QString> path = m_services.fileChooser->openFile(request);
    // No path or an empty one means nothing was chosen, and the chooser stays open without a
    // notice.
    if (path && !path->isEmpty()) {
        openChartFile(*path);
    }
}

// The choice is set only after the file has been read, parsed and found to be of the side's sex. A
// failure in reading or parsing arrives as an exception and ends in a notice, with the chooser
// still open and no choice made.
void MatchmakingChartChooser::openChartFile(const QString& path)
{
    try {
        auto chart = std::make_shared<const ChartRecord>(chartRecordFromJson(readChartFile(path)));
        const QString sex = matchmakingSexText(m_side);
        if (chart->sex != sex) {
            notify(QStringLiteral("Select a ") + sex + QStringLiteral(" chart."));
            return;
        }
        m_chosen = std::move(chart);
        accept();
    } catch (const std::exception&) {
        notify(translate(QStringLiteral("chartCalculationFailed")));
    }
}

// The services' own notice function goes first. Otherwise the notice area is looked up from the
// parent, not from the chooser itself.
void MatchmakingChartChooser::notify(const QString& text)
{
    if (m_services.notice) {
        m_services.notice(text);
    } else if (NoticeArea* area = NoticeArea::of(parentWidget())) {
        area->showNotice(text);
    }
}

// The sheet is created from the initial chart before any widget exists. The constructor builds the
// rows and buttons without their changing texts, which the closing refresh fills in from the
// sheet.
MatchmakingPairDialog::MatchmakingPairDialog(
    MatchmakingDialogServices services, const std::shared_ptr<const ChartRecord>& initialChart, QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , m_sheet(MatchmakingChartPairSheet::withInitialChart(initialChart))
{
    setObjectName(QStringLiteral("matchmakingPairDialog"));
    setWindowTitle(translate(QStringLiteral("matchmaking")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_close = closeButtonIn(this);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(headerOf(QStringLiteral("matchmaking"), m_close));

    for (const MatchmakingSide side : {MatchmakingSide::boy, MatchmakingSide::girl}) {
        auto* row = new QToolButton(this);
        row->setObjectName(side == MatchmakingSide::boy ? QStringLiteral("boyRow") : QStringLiteral("girlRow"));
        row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->setAutoRaise(true);
        row->setIcon(tintedSvgIcon(faceIcon(side), kFaceSize, palette().color(QPalette::Highlight)));
        row->setIconSize({kFaceSize, kFaceSize});
        connect(row, &QToolButton::clicked, this, [this, side] { pickChart(side); });
        auto* line = new QHBoxLayout;
        line->addWidget(row, 1);
        line->addWidget(new HelpButton(kHelpTopic, this));
        layout->addLayout(line);
        (side == MatchmakingSide::boy ? m_boyRow : m_girlRow) = row;
    }

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setWordWrap(true);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xB3, 0x26, 0x1E));
    m_error->setPalette(errorPalette);
    layout->addWidget(m_error);
    layout->addSpacing(kPadding);

    m_confirm = new QPushButton(this);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    // Makes Enter in the dialog press this button.
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &MatchmakingPairDialog::confirm);
    // The circle is in no layout; refresh places it by hand over the button.
    m_busy = new BusyCircle(m_confirm);
    layout->addWidget(m_confirm);
    refresh();
}

// Derives texts, enabled states and visibility from the sheet alone, so it must run after every
// change to the sheet. While the sheet is busy the rows and the close button are disabled.
void MatchmakingPairDialog::refresh()
{
    for (const MatchmakingSide side : {MatchmakingSide::boy, MatchmakingSide::girl}) {
        const auto& chart = m_sheet.slot(side);
        QToolButton* button = row(side);
        const QString name = chart ? chart->name : translate(QStringLiteral("nochartselected"));
        button->setText(translate(sideKey(side)) + QLatin1Char('\n') + name);
        button->setToolTip(name);
        button->setEnabled(!m_sheet.busy);
    }
    m_close->setEnabled(!m_sheet.busy);
    m_confirm->setEnabled(m_sheet.canConfirm());
    // Text and icon are cleared while busy, so that the circle stands alone on the button.
    m_confirm->setText(m_sheet.busy ? QString() : translate(QStringLiteral("matchmaking")));
    m_confirm->setIcon(m_sheet.busy ? QIcon()
                                    : tintedSvgIcon(QStringLiteral(":/assets/icons/matchmaking/heart.svg"), 18,
                                        palette().color(QPalette::ButtonText)));
    // Centres the circle for the button's present size: a width of 200 puts it at (200 − 18) / 2 =
    // 91.
    m_busy->move((m_confirm->width() - BusyCircle::kSize) / 2, (m_confirm->height() - BusyCircle::kSize) / 2);
    m_busy->setVisible(m_sheet.busy);
    m_error->setText(m_sheet.errorText);
    m_error->setVisible(!m_sheet.errorText.isEmpty());
}

// Returns null while the sheet is busy, so a slot can't be changed under a running confirmation.
// The returned chooser deletes itself on closing and must not be kept beyond that.
MatchmakingChartChooser* MatchmakingPairDialog::pickChart(MatchmakingSide side)
{
    if (m_sheet.busy) {
        return nullptr;
    }
    auto* chooser = new MatchmakingChartChooser(side, m_services, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // Qt defers the deletion on close to the event loop, so the chooser can still be read here.
    connect(chooser, &QDialog::accepted, this, [this, chooser, side] {
        if (chooser->chosen()) {
            m_sheet.slot(side) = chooser->chosen();
            // An earlier error spoke of the former pair, so it goes when a slot changes.
            m_sheet.errorText.clear();
            refresh();
        }
    });
    chooser->open();
    return chooser;
}

// Runs the confirmation on the sheet and accepts only if it yields a pair; otherwise the dialog
// stays open with the error text the sheet holds. The guard pointer covers a dialog deleted while
// the confirmation runs: the callbacks test it, and no member is touched afterwards once it is
// null.
void MatchmakingPairDialog::confirm()
{
    const QPointer<MatchmakingPairDialog> self(this);
    // Also false for a dialog that still exists but is hidden, such as one that was closed
    // meanwhile.
    const auto shown = [self] { return !self.isNull() && self->isVisible(); };
    const MatchmakingAnalyser analyse = m_services.analyse ? m_services.analyse : programAnalysis;
    std::optional<MatchmakingCharts> pair = confirmMatchmakingPair(m_sheet, shown, analyse, translate, [self] {
        if (self) {
            self->refresh();
        }
    });
    if (!self) {
        return;
    }
    refresh();
    if (pair) {
        // Stored before accept, because accept emits the signal whose handler reads pair().
        m_pair = std::move(pair);
        accept();
    }
}

// The dialog is opened without blocking and deletes itself on closing, so the returned pointer is
// good only until then. The reference given to onPair points into the dialog; a receiver that
// needs the pair for longer must copy it.
MatchmakingPairDialog* openMatchmaking(QWidget* parent, const std::shared_ptr<const ChartRecord>& initialChart,
    MatchmakingDialogServices services, std::function<void(const MatchmakingCharts&)> onPair)
{
    auto* dialog = new MatchmakingPairDialog(std::move(services), initialChart, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, onPair = std::move(onPair)] {
        if (dialog->pair() && onPair) {
            onPair(*dialog->pair());
        }
    });
    dialog->open();
    return dialog;
}

// The registered function holds the documents weakly, so the registry doesn't keep them alive. The
// file chooser is held as a plain pointer and must last as long as the screen can be opened.
void registerMatchmakingScreen(ScreenRegistry& registry, std::weak_ptr<const OpenDocuments> documents,
    FileChooser* fileChooser, std::function<void(QWidget* parent, const MatchmakingCharts& pair)> openPage)
{
    registry.add(QLatin1String(kOpenMatchmakingKey),
        [documents = std::move(documents), fileChooser, openPage = std::move(openPage)](QWidget* parent) {
            MatchmakingDialogServices services;
            services.candidates = [documents] {
                // Locked anew each time a chooser asks, so each one lists the charts open at that
                // moment.
                const auto open = documents.lock();
                return open ? matchmakingCandidates(*open) : QList<ChartRecord>();
            };
            services.fileChooser = fileChooser;
            // The asking window may close before the pair is confirmed; the pointer then turns
            // null and no page is opened.
            const QPointer<QWidget> home(parent);
            openMatchmaking(parent, nullptr, std::move(services), [home, openPage](const MatchmakingCharts& pair) {
                if (home && openPage) {
                    openPage(home, pair);
                }
            });
        });
}

} // namespace kelvora
