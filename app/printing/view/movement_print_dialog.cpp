/*
 * Runs a dialog that collects a start date and a number of days, works out the movement moments of
 * those days and saves them as a PDF. One print is cut into short steps linked by zero-delay
 * timers, so the event loop gets a turn between them and the status line can change. calculateDay
 * and computeDay alternate until the days are done, then preparePage and renderPage alternate over
 * the pages, then finish saves and closes. The steps share one Run held in m_run; emptying m_run
 * ends the print, and an exception thrown in a step reaches fail through runStep.
 */
#include "printing/view/movement_print_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "calculators/astronomy_calculators.h"
#include "common/errors.h"
#include "common/view/help_button.h"
#include "common/view/screen_registry.h"
#include "design/design_document_controller.h"
#include "drawing/font_service.h"
#include "drawing/theme_palettes.h"
#include "objects/kp/movement_print_objects.h"
#include "objects/page_sources.h"
#include "printing/view/print_page_painter.h"
#include "printing/view/print_preview_panel.h"
#include "settings/translation_service.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {

namespace {

// The 16 px margins inside the form leave 468 px for its rows; with the dialog's own 24 px margins
// the window needs at least 548 px.
constexpr int kColumnWidth = 500;

// The weight is cast straight to QFont::Weight, so callers pass values on that enum's scale, such
// as 500 or 700. The size is in pixels, not points.
QLabel* styledLabel(const QString& text, int pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

quint32 themeCanvasBackground()
{
    // Without attached theme colours the result is 0xFFFFFFFF, the same value Run::background
    // starts with.
    const ThemeColorSets* sets = attachedThemeColorSets();
    return sets ? sets->documentObjects.canvasBackground : 0xFFFFFFFF;
}

} // namespace

// What one run keeps between its steps.
struct MovementPrintDialog::Run {
    // The source, place and background are read once when the print starts, so all pages of one
    // print use the same ones.
    PrintSource source;
    DefaultPlace place;
    quint32 background = 0xFFFFFFFF;
    std::chrono::year_month_day firstDay;
    int days = 0;
    // Index of the next day to compute, from 0; the days are done when it equals `days`.
    int day = 0;
    std::vector<MovementMoment> moments;
    // Filled once, after the last day. renderPage hands out pointers to its elements, so it must
    // not change while pages are being drawn.
    std::vector<MovementSlots> pages;
    std::size_t page = 0;
    // One recording per drawn page, in page order.
    QList<QByteArray> recordings;
    // Ties queued timer steps to the run that queued them; see later().
    int generation = 0;
};

MovementPrintDialog::MovementPrintDialog(MovementPrintInputs inputs, QWidget* parent)
    : QDialog(parent)
    , m_inputs(std::move(inputs))
    , m_date(m_inputs.today ? *m_inputs.today : nowAtApplicationDefaultPlace().date)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("movementPrintDialog"));
    setWindowTitle(title());
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(24, 24, 24, 24);
    frame->addWidget(m_stack);

    // The busy indicator, alone on the page's background, while there is no print document.
    auto* waiting = new QWidget(m_stack);
    waiting->setObjectName(QStringLiteral("movement-print-busy"));
    waiting->setAutoFillBackground(true);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->setContentsMargins(10, 10, 10, 10);
    auto* spinner = new QProgressBar(waiting);
    // An empty range makes QProgressBar show endless activity instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    waitingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The order of the two addWidget calls on m_stack matters: refresh() selects the waiting page
    // as index 0 and the form as index 1.
    m_stack->addWidget(waiting);

    auto* form = new QWidget(m_stack);
    form->setObjectName(QStringLiteral("movement-print-form"));
    form->setFixedWidth(kColumnWidth);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 16);

    auto* titleRow = new QHBoxLayout;
    m_title = styledLabel(title(), 18, 700, form);
    m_title->setObjectName(QStringLiteral("movement-print-title"));
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(new HelpButton(QStringLiteral("getting-started"), form));
    auto* closeIcon = new QToolButton(form);
    closeIcon->setObjectName(QStringLiteral("movement-print-close-icon"));
    closeIcon->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeIcon->setAutoRaise(true);
    connect(closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(closeIcon);
    column->addLayout(titleRow);
    column->addWidget(divider(form));

    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(styledLabel(text(QStringLiteral("date")) + u':', 14, 500, form));
    m_dateButton = new QPushButton(form);
    m_dateButton->setObjectName(QStringLiteral("movement-print-date"));
    m_dateButton->setFlat(true);
    connect(m_dateButton, &QPushButton::clicked, this, &MovementPrintDialog::pickMovementPrintDate);
    inputRow->addWidget(m_dateButton);
    inputRow->addWidget(styledLabel(text(QStringLiteral("days")) + u':', 16, 700, form));
    m_daysField = new QLineEdit(QString::number(m_days), form);
    m_daysField->setObjectName(QStringLiteral("movement-print-days"));
    m_daysField->setFixedWidth(60);
    m_daysField->setInputMethodHints(Qt::ImhDigitsOnly);
    // Connected after the field got its first text, so the handler cannot call refresh() before
    // the status line and print button exist.
    connect(m_daysField, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_days = movementDaysOfText(typed);
        refresh();
    });
    inputRow->addWidget(m_daysField);
    inputRow->addStretch(1);
    column->addLayout(inputRow);

    m_statusLine = styledLabel(QString(), 14, 500, form);
    m_statusLine->setObjectName(QStringLiteral("movement-print-status"));
    m_statusLine->setWordWrap(true);
    column->addWidget(m_statusLine);
    column->addWidget(divider(form));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_print = new QPushButton(text(QStringLiteral("print")), form);
    m_print->setObjectName(QStringLiteral("movement-print-print"));
    connect(m_print, &QPushButton::clicked, this, &MovementPrintDialog::printMovementChart);
    buttons->addWidget(m_print);
    auto* close = new QPushButton(text(QStringLiteral("close")), form);
    close->setObjectName(QStringLiteral("movement-print-close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    column->addLayout(buttons);
    m_stack->addWidget(form);

    if (m_inputs.printCopy) {
        connect(m_inputs.printCopy.get(), &DesignDocumentController::changed, this, &MovementPrintDialog::refresh);
    }
    // Must stay after all widgets are created, because refresh() uses the date button, status line
    // and print button without checking them.
    refresh();
}

MovementPrintDialog::~MovementPrintDialog() = default;

QString MovementPrintDialog::text(const QString& key) const
{
    return m_inputs.translate ? m_inputs.translate(key) : translate(key);
}

QString MovementPrintDialog::title() const
{
    return movementPrintTitle([this](const QString& key) { return text(key); });
}

void MovementPrintDialog::refresh()
{
    m_stack->setCurrentIndex(m_inputs.printCopy ? 1 : 0);
    m_dateButton->setText(toolDateText(m_date));
    m_statusLine->setText(m_status);
    m_print->setEnabled(!isBusy());
}

void MovementPrintDialog::setStatus(const QString& status)
{
    m_status = status;
    refresh();
}

void MovementPrintDialog::pickMovementPrintDate()
{
    const auto pick = m_inputs.pickDate ? m_inputs.pickDate : DateTimePickers::dialogs().pickDate;
    // An empty answer from the picker keeps the current date.
    if (const auto picked = pick(this, siderealTimePickerRange(), m_date)) {
        m_date = *picked;
        refresh();
    }
}

void MovementPrintDialog::printMovementChart()
{
    if (isBusy() || !m_inputs.printCopy) {
        return;
    }
    // No moments would save an empty document as if it were the print.
    if (m_days < 1) {
        setStatus(text(QStringLiteral("uiMovementPrintNeedsADay")));
        return;
    }
    auto run = std::make_shared<Run>();
    // These callbacks run outside runStep, so their exceptions are caught here. m_run is still
    // unset at this point, so a failure leaves no half-started run behind.
    try {
        run->source = m_inputs.source ? m_inputs.source() : PrintSource {};
        if (!run->source.painter) {
            run->source.painter = std::make_shared<QtPrintPagePainter>();
        }
        run->place = m_inputs.place ? m_inputs.place() : applicationDefaultPlace();
        run->background = m_inputs.pageBackground ? m_inputs.pageBackground() : themeCanvasBackground();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // The date and day count are copied into the run, so editing the form while it works does not
    // alter the print under way.
    run->firstDay = m_date;
    run->generation = ++m_generation;
    run->days = m_days;
    // Has to come before runStep, as the steps read m_run without a null check.
    m_run = std::move(run);
    refresh();
    runStep(&MovementPrintDialog::calculateDay);
}

void MovementPrintDialog::later(void (MovementPrintDialog::*step)())
{
    // Example: run 1 queues a step and the dialog is closed, then run 2 starts before the timer
    // fires. The step carries generation 1, m_run has 2, and the step is dropped. Using `this` as
    // the timer's context also cancels the call if the dialog is destroyed.
    const int generation = m_run->generation;
    QTimer::singleShot(0, this, [this, generation, step] {
        // A run that ended (the dialog closed, or it failed) takes no further step.
        if (!m_run || m_run->generation != generation) {
            return;
        }
        runStep(step);
    });
}

void MovementPrintDialog::runStep(void (MovementPrintDialog::*step)())
{
    // A step may empty m_run while it still holds a reference to the Run. This copy keeps the
    // object alive until the step returns, which also makes the address comparisons in renderPage
    // and finish reliable.
    const std::shared_ptr<Run> keep = m_run;
    try {
        (this->*step)();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void MovementPrintDialog::calculateDay()
{
    Run& run = *m_run;
    // With 2 days, computeDay runs for day 0 and day 1; the next call finds day 2 and moves on to
    // the pages.
    if (run.day >= run.days) {
        run.pages = movementPages(run.moments);
        preparePage();
        return;
    }
    const Moment first = movementDayInstants(run.firstDay, run.day, run.place.zoneName).front();
    // The date of the day's first moment: the label's "dd/MM/yyyy".
    const QString date = movementMomentLabel(first, run.place.zoneName).left(10);
    setStatus(fillTranslationArgs(text(QStringLiteral("uiCalculating0")), {date}));
    // Computing waits for the next timer turn so that the status set above can be shown first.
    later(&MovementPrintDialog::computeDay);
}

void MovementPrintDialog::computeDay()
{
    Run& run = *m_run;
    for (MovementMoment& moment : movementMomentsOfDay(run.firstDay, run.day, run.place, run.source.settings)) {
        run.moments.push_back(std::move(moment));
    }
    ++run.day;
    calculateDay();
}

void MovementPrintDialog::preparePage()
{
    // With 3 pages, renderPage handles indexes 0, 1 and 2, and index 3 leads to finish. No pages
    // at all lead there directly.
    if (m_run->page >= m_run->pages.size()) {
        setStatus(QStringLiteral("Finalizing....."));
        later(&MovementPrintDialog::finish);
        return;
    }
    setStatus(QStringLiteral("Preparing....."));
    later(&MovementPrintDialog::renderPage);
}

void MovementPrintDialog::renderPage()
{
    Run& run = *m_run;
    const MovementSlots* slots = &run.pages[run.page];
    const PrintSource& source = run.source;
    // The screen's page assembly with the print document and this page's moments; the tables
    // keep the colours of the colour theme.
    ObjectBuildContext context = source.context;
    context.font = documentFontOf(source.settings);
    // Order of choice: the context's own translation, then the source's, then the dialog's text().
    if (!context.translate) {
        context.translate
            = source.translate ? source.translate : KeyTranslator([this](const QString& key) { return text(key); });
    }
    // Copied as well, because the original PageSources may be shared; only the copy is pointed at
    // the print document and this page's slots.
    auto page = std::make_shared<PageSources>(context.page ? *context.page : PageSources {});
    page->controller = m_inputs.printCopy.get();
    page->analysis = [analysis = source.analysis] { return analysis; };
    page->record = [record = source.record] { return record; };
    page->movementSlots = [slots] { return slots; };
    page->sky.reset(); // paper shows the sky as drawn
    context.page = std::move(page);
    const ObjectKindRegistry& registry = source.registry ? *source.registry : objectKindRegistry();
    const LayoutNode tree = movementPrintPage(buildMovementPrintObjects(static_cast<int>(slots->titles.size())),
        run.background, source.settings.chartType, registry, context);
    run.recordings.append(source.painter->pageRecording(tree));
    // Checked before preparePage, which would otherwise dereference an empty m_run.
    if (m_run.get() != &run) {
        return; // the dialog closed meanwhile
    }
    ++run.page;
    preparePage();
}

void MovementPrintDialog::finish()
{
    const QByteArray pdf
        = assembleRecordedPdf(m_run->recordings, false, QSizeF(PrintGeometry::pageWidth, PrintGeometry::pageHeight));
    // Remembered before saving, since the dialog can be closed during the save. Without the
    // comparison below, accept() would run again on a dialog that already has its result.
    const Run* run = m_run.get();
    // A cancelled choice or a refused overwrite ends the print as well.
    savePdfFile(this, pdf, printOutputFileName(QString(), QString()), m_inputs.services);
    if (m_run.get() != run) {
        return; // the dialog closed meanwhile
    }
    m_run.reset();
    accept();
}

void MovementPrintDialog::fail(const QString& message)
{
    // Emptied before setStatus, whose refresh() asks isBusy() to decide whether printing is
    // enabled again.
    m_run.reset();
    setStatus(message);
}

// accept() and reject() both end here, so the close buttons stop a print too: queued steps find
// m_run empty, and a step still running notices it through its own comparison.
void MovementPrintDialog::done(int result)
{
    // A run still going ends with the dialog.
    m_run.reset();
    QDialog::done(result);
}

void registerMovementPrintScreen(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("movementPrint"), [](QWidget* parent) {
        QWidget* window = parent ? parent->window() : nullptr;
        const DesignDocumentController* source = printSourceController(parent);
        // Without a source document there is nothing to print, and no dialog opens.
        if (!source) {
            return;
        }
        MovementPrintInputs inputs;
        inputs.printCopy = DesignDocumentController::copyForPrinting(*source);
        // Stored as a callable and called at each press of the print button, not when the dialog
        // opens.
        inputs.source = mainWindowPrintInputs(window, *source).source;
        MovementPrintDialog dialog(std::move(inputs), window);
        dialog.exec();
    });
}

} // namespace kelvora
