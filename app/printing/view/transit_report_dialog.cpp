/*
 * Collects a body, a resolution and a time span, searches the transits in that span on the GUI
 * thread, and turns the rows found into a paged preview, a saved PDF, a print job or a share. In
 * the report dialog calculate() must store rows before output() does anything, and editing an
 * input drops those rows with the header and PDF derived from them. In the preview dialog,
 * goToPage() picks a page, requestOf() slices its rows, a worker builds a PDF of that page, and
 * show() and paintPage() put it on screen. Waits run nested event loops in which a dialog can be
 * destroyed, so code after a wait checks a QPointer or a returned flag before touching members.
 * Both dialogs derive widget states from their members in refresh(), so a state change is followed
 * by a call to it.
 */
#include "printing/view/transit_report_dialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "astro/body_index.h"
#include "common/errors.h"
#include "common/failure_text.h"
#include "common/view/help_button.h"
#include "dialogs/view/transit_search_tool.h"
#include "printing/pdf_fonts.h"
#include "printing/view/pdf_build_wait.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kContentWidth = 600;

// The parent owns the button; the object name is a fixed identifier that does not change with the
// translated text.
QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QToolButton* iconButton(const QString& text, const QString& tip, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setObjectName(name);
    return b;
}

// Lets the screen paint for `ms` milliseconds; false when it went meanwhile.
bool pauseWhileShown(int ms, QWidget* widget)
{
    // QPointer turns null when the widget is destroyed, which the nested loop below can let
    // happen; a raw pointer would give no sign of it.
    const QPointer<QWidget> screen(widget);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return !screen.isNull();
}

// Settings handed in with the environment win over the global ones. The result is a reference, so
// each call reads the values current at that time.
const AppSettings& settingsOf(const TransitReportEnvironment& environment)
{
    return environment.settings ? *environment.settings : globalSettings();
}

} // namespace

TransitReportDialog::TransitReportDialog(TransitReportEnvironment environment, QWidget* parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("transitReportDialog"));
    setWindowTitle(text(QStringLiteral("transitPrint")));
    const Moment now = m_environment.now ? m_environment.now() : presentInstant();
    const std::optional<ChartViewState> view = m_environment.chartView ? m_environment.chartView() : std::nullopt;
    // The offset is taken once and kept: the same value fills the fields, parses them in
    // calculate() and goes into the report, so a time reads the same in all three places. The
    // pointer into `view` serves this call alone.
    m_zoneOffset = transitZoneOffset(view ? &*view : nullptr, now);
    // The date and time fields get their own copy of this environment part below, so the settings
    // have to be filled in before addRow runs.
    if (!m_environment.fields.settings) {
        m_environment.fields.settings = m_environment.settings;
    }

    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(text(QStringLiteral("transitPrint")), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(18);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new HelpButton(QStringLiteral("transits"), this));
    m_closeIcon = iconButton(QStringLiteral("✕"), text(QStringLiteral("close")), QStringLiteral("transitClose"), this);
    connect(m_closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(m_closeIcon);
    layout->addLayout(titleRow);

    m_body = new QComboBox(this);
    m_body->setObjectName(QStringLiteral("transitBody"));
    // The body's id travels as item data, because the ascendant is appended after the loop and its
    // list position need not equal its id. body() reads the data, not the index.
    for (int b = body::sun; b <= body::ketu; ++b) {
        m_body->addItem(text(transitBodyKey(b)), b);
    }
    m_body->addItem(text(QStringLiteral("ascendant")), body::ascendant);
    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("transitResolution"));
    const KeyTranslator tr = [this](const QString& key) { return text(key); };
    // The level is stored as data in the same way, and resolution() maps it back.
    for (int level = 0; level < kTransitResolutionCount; ++level) {
        m_resolution->addItem(transitResolutionLabel(transitResolutionOfLevel(level), tr), level);
    }
    layout->addWidget(new QLabel(text(QStringLiteral("planet")), this));
    layout->addWidget(m_body);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(text(QStringLiteral("calculationResolution")), this));
    layout->addWidget(m_resolution);
    layout->addSpacing(20);

    const bool monthFirst = settingsOf(m_environment).monthFirstDate;
    // Builds one labelled row and hands the two new fields back through the pointer references.
    // The key also names the fields: "start" gives "startDate" and "startTime".
    const auto addRow = [&](const QString& key, DateTimeTextField*& date, DateTimeTextField*& time, Moment at) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(text(key), this);
        label->setFixedWidth(65);
        row->addWidget(label);
        date = new DateTimeTextField(true, m_environment.fields, this);
        time = new DateTimeTextField(false, m_environment.fields, this);
        date->setObjectName(key + QStringLiteral("Date"));
        time->setObjectName(key + QStringLiteral("Time"));
        date->setText(transitDateText(at, monthFirst, m_zoneOffset));
        time->setText(transitClockText(at, m_zoneOffset));
        row->addWidget(date, 1);
        row->addSpacing(12);
        row->addWidget(time, 1);
        layout->addLayout(row);
    };
    // Fractions of a second are cut off, so 10:15:30.7 starts at 10:15:30. The end is preset
    // exactly 24 hours later, which already satisfies the rule that it lies after the start.
    const Moment start = std::chrono::floor<std::chrono::seconds>(now);
    addRow(QStringLiteral("start"), m_startDate, m_startTime, start);
    layout->addSpacing(16);
    addRow(QStringLiteral("end"), m_endDate, m_endTime, start + std::chrono::days(1));

    auto* note = new QLabel(text(QStringLiteral("transitReportInitialState")), this);
    note->setWordWrap(true);
    note->setEnabled(false);
    layout->addSpacing(12);
    layout->addWidget(note);

    m_progressRow = new QWidget(this);
    auto* progressLayout = new QHBoxLayout(m_progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(m_progressRow);
    // An empty range makes the bar show endless activity; the number of rows to come is not known
    // in advance.
    spinner->setRange(0, 0);
    spinner->setFixedSize(18, 18);
    spinner->setTextVisible(false);
    progressLayout->addWidget(spinner);
    progressLayout->addSpacing(10);
    m_progress = new QLabel(m_progressRow);
    m_progress->setObjectName(QStringLiteral("transitProgress"));
    progressLayout->addWidget(m_progress, 1);
    auto* cancel = button(text(QStringLiteral("cancel")), QStringLiteral("transitCancel"), m_progressRow);
    connect(cancel, &QPushButton::clicked, this, &TransitReportDialog::cancelRun);
    progressLayout->addWidget(cancel);
    layout->addWidget(m_progressRow);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("transitError"));
    m_error->setWordWrap(true);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    m_error->setPalette(errorPalette);
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_close = button(text(QStringLiteral("close")), QStringLiteral("transitCloseButton"), this);
    m_calculate = button(text(QStringLiteral("calculate")), QStringLiteral("transitCalculate"), this);
    m_preview = button(text(QStringLiteral("preview")), QStringLiteral("transitPreview"), this);
    m_pdf = button(text(QStringLiteral("uiPDF")), QStringLiteral("transitPdf"), this);
    m_print = button(text(QStringLiteral("print")), QStringLiteral("transitPrintButton"), this);
    m_share = button(text(QStringLiteral("uiShare")), QStringLiteral("transitShare"), this);
    for (QPushButton* b : {m_close, m_calculate, m_preview, m_pdf, m_print, m_share}) {
        // Push buttons in a QDialog are auto-default otherwise, and Enter in a date field would
        // then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_calculate, &QPushButton::clicked, this, &TransitReportDialog::calculate);
    connect(m_preview, &QPushButton::clicked, this, [this] { output(QStringLiteral("preview")); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("pdf")); });
    connect(m_print, &QPushButton::clicked, this, [this] { output(QStringLiteral("print")); });
    connect(m_share, &QPushButton::clicked, this, [this] { output(QStringLiteral("share")); });

    // Connected after the fields and lists are filled, so presetting them does not call
    // invalidate().
    for (QLineEdit* field : {m_startDate, m_startTime, m_endDate, m_endTime}) {
        connect(static_cast<QLineEdit*>(field), &QLineEdit::textChanged, this, &TransitReportDialog::invalidate);
    }
    connect(m_body, &QComboBox::currentIndexChanged, this, &TransitReportDialog::invalidate);
    connect(m_resolution, &QComboBox::currentIndexChanged, this, &TransitReportDialog::invalidate);
    setMinimumWidth(kContentWidth);
    // Brings the fresh dialog into its idle state: progress row, error and the four output buttons
    // hidden, Calculate enabled.
    refresh();
}

// The flag stops a search through its hook and the worker is told to stop, both before the base
// class deletes the child objects.
TransitReportDialog::~TransitReportDialog()
{
    m_cancelled = true;
    if (m_worker) {
        m_worker->cancel();
    }
}

QString TransitReportDialog::text(const QString& key) const
{
    return translate(key);
}

// Failed searches and failed PDF builds share this wording: the translated prefix, a colon, then
// the text of the exception.
QString TransitReportDialog::failedText(const std::exception_ptr& failure) const
{
    return text(QStringLiteral("transitPrintFailed")) + QStringLiteral(": ") + failureText(failure);
}

int TransitReportDialog::body() const
{
    return m_body->currentData().toInt();
}

TransitResolution TransitReportDialog::resolution() const
{
    return transitResolutionOfLevel(m_resolution->currentData().toInt());
}

// Identifies the inputs by the field texts as typed rather than by parsed moments, so it can be
// formed while a date is half edited.
QString TransitReportDialog::signature() const
{
    return transitInputSignature(
        body(), resolution(), m_startDate->text(), m_startTime->text(), m_endDate->text(), m_endTime->text());
}

// The four belong together: the header names the body and resolution, and the PDF is built from
// the rows and that header. Keeping one of them past the others would mix two calculations.
void TransitReportDialog::clearResults()
{
    m_rows.reset();
    m_inputSignature.clear();
    m_header.reset();
    m_pdfBytes.reset();
}

// Runs on every change of an input but acts just when rows exist and the inputs differ from those
// they were calculated with. Returning to the old text afterwards does not bring the rows back;
// they have to be calculated again.
void TransitReportDialog::invalidate()
{
    if (m_rows && signature() != m_inputSignature) {
        clearResults();
        m_errorText.clear();
        refresh();
    }
}

// Sets each widget from m_busy, m_rows and the two texts, so it can be called at any time and
// repeatedly. Inputs are locked during a run, which keeps them in step with the rows or PDF being
// made.
void TransitReportDialog::refresh()
{
    const bool results = m_rows.has_value();
    for (QWidget* input :
        std::initializer_list<QWidget*> {m_body, m_resolution, m_startDate, m_startTime, m_endDate, m_endTime}) {
        input->setEnabled(!m_busy);
    }
    m_progressRow->setVisible(m_busy);
    m_progress->setText(m_progressText);
    m_error->setVisible(!m_errorText.isEmpty());
    m_error->setText(m_errorText);
    m_closeIcon->setEnabled(!m_busy);
    m_close->setEnabled(!m_busy);
    // With results at hand there is nothing new to calculate; changing an input clears them
    // through invalidate() and enables the button again.
    m_calculate->setEnabled(!m_busy && !results);
    for (QPushButton* b : {m_preview, m_pdf, m_print, m_share}) {
        // Visible but disabled while a PDF is being made; hidden during a calculation, since that
        // clears the rows first.
        b->setVisible(results);
        b->setEnabled(!m_busy);
    }
}

// The close buttons, Escape and the window's own close control all arrive here, so this one check
// covers them.
void TransitReportDialog::reject()
{
    // While a run is busy the dialog stays; its cancel button ends the run first.
    if (!m_busy) {
        QDialog::reject();
    }
}

// Only asks for the end: a search sees the flag at its next check, a PDF build is told through its
// worker. calculate() or output() then unwinds and clears m_busy itself.
void TransitReportDialog::cancelRun()
{
    m_cancelled = true;
    if (m_worker) {
        m_worker->cancel();
    }
}

void TransitReportDialog::calculate()
{
    if (m_busy || !validateDateTimeFields(this)) {
        return;
    }
    const bool monthFirst = settingsOf(m_environment).monthFirstDate;
    const std::optional<Moment> start
        = formatTransitDateTime(m_startDate->text(), m_startTime->text(), monthFirst, m_zoneOffset);
    const std::optional<Moment> end
        = formatTransitDateTime(m_endDate->text(), m_endTime->text(), monthFirst, m_zoneOffset);
    if (!start || !end) {
        return;
    }
    // An equal start and end is refused too, as the span would be empty. Earlier results are left
    // in place on this path.
    if (*end <= *start) {
        m_errorText = text(QStringLiteral("transitEndAfterStart"));
        refresh();
        return;
    }
    // Taken before the first wait; from here on the dialog may be gone whenever events have been
    // processed.
    const QPointer<TransitReportDialog> self(this);
    m_busy = true;
    m_cancelled = false;
    m_errorText.clear();
    m_progressText = text(QStringLiteral("calculating"));
    // Cleared before the search, so a cancelled or failed run leaves no rows and Calculate becomes
    // available again.
    clearResults();
    refresh();
    // Inputs are read once, after refresh() has locked them, so the stored signature describes
    // exactly what is searched.
    const QString inputs = signature();
    const int chosenBody = body();
    const TransitResolution chosen = resolution();
    // A short turn of the event loop lets the progress row appear before the search occupies this
    // thread.
    if (!pauseWhileShown(20, this)) {
        return;
    }
    TransitSearchHooks hooks;
    // The pointer is tested first, because m_cancelled cannot be read once the dialog is gone; a
    // missing dialog counts as cancelled.
    hooks.cancelled = [self] { return !self || self->m_cancelled; };
    // Shows the count passed in behind the label, such as "Calculating 12".
    hooks.progress = [self](int rows) {
        if (self) {
            self->m_progressText = self->text(QStringLiteral("calculating")) + QLatin1Char(' ') + QString::number(rows);
            self->refresh();
        }
    };
    // The search runs on this thread, so a click on Cancel and the repaint of the progress text
    // are handled only while events are processed here.
    hooks.yield = [] { QCoreApplication::processEvents(); };
    try {
        std::vector<TransitRow> found = m_environment.search
            ? m_environment.search(chosenBody, *start, *end, chosen, hooks)
            : searchTransitsForBody(
                chosenBody, *start, *end, chosen, programTransitSettings(settingsOf(m_environment)), hooks);
        // Rows, span and signature are stored together or not at all. Output later uses this
        // stored span instead of parsing the fields again.
        if (self && !m_cancelled) {
            m_rows = std::move(found);
            m_reportStart = *start;
            m_reportEnd = *end;
            m_inputSignature = inputs;
        }
    } catch (...) {
        // An exception that follows a cancel is part of stopping and is not shown as an error.
        if (self && !m_cancelled) {
            m_errorText = failedText(std::current_exception());
        }
    }
    // Success, failure and cancel all end here; without it the inputs would stay locked and
    // reject() would keep refusing.
    if (self) {
        m_busy = false;
        m_progressText.clear();
        refresh();
    }
}

// Built on first use and kept until clearResults(), so the reference it returns is valid only that
// long. The header is completed in a local first: if loading the fonts throws, m_header stays
// empty and the next call tries again.
const TransitReportHeader& TransitReportDialog::header()
{
    if (!m_header) {
        const KeyTranslator tr = [this](const QString& key) { return text(key); };
        TransitReportHeader built
            = buildTransitReportHeader(resolution(), body(), tr, settingsOf(m_environment).monthFirstDate);
        built.fonts = m_environment.loadFonts
            ? m_environment.loadFonts()
            : loadLocalFonts(m_environment.supportFolder, settingsOf(m_environment).documentFontFamily);
        m_header = std::move(built);
    }
    return *m_header;
}

// Needs rows from calculate(). "preview", "print" and "share" are told apart by name; any other
// action, such as "pdf", saves to a file.
void TransitReportDialog::output(const QString& action)
{
    if (m_busy || !m_rows) {
        return;
    }
    const QPointer<TransitReportDialog> self(this);
    m_busy = true;
    m_cancelled = false;
    m_errorText.clear();
    m_progressText = text(QStringLiteral("generatingPdf"));
    refresh();
    // Paints the progress row before the fonts load. A cancel can arrive here as well, which is
    // why m_cancelled is tested right after header().
    QCoreApplication::processEvents();
    if (!self) {
        return;
    }
    try {
        // The reference stays good through the waits below, because the busy flag keeps
        // calculate() out and the inputs locked, so nothing clears the header.
        const TransitReportHeader& labels = header();
        if (!m_cancelled) {
            if (action == QLatin1String("preview")) {
                const TransitPreviewInput input {
                    *m_rows, body(), resolution(), m_reportStart, m_reportEnd, m_zoneOffset, labels};
                if (m_environment.preview) {
                    m_environment.preview(this, input);
                } else {
                    // Owned by this dialog too: going with it while shown must not free it twice.
                    const QPointer<TransitPreviewDialog> preview(
                        new TransitPreviewDialog(input, m_environment.spawn, m_environment.pdf, this));
                    // exec() returns when the preview is closed, and this dialog counts as busy
                    // until then.
                    preview->exec();
                    delete preview.data();
                }
            } else {
                // The PDF is built once per set of results: after saving, a print or share reuses
                // the same bytes.
                if (!m_pdfBytes) {
                    auto* worker = new TransitPdfWorker(m_environment.spawn, this);
                    m_worker = worker;
                    // The whole report goes into one document, hence page offset 0 and no total
                    // given; requestOf() fills both for a single page.
                    const QFuture<QByteArray> built = worker->start({*m_rows, body(), resolution(), m_reportStart,
                        m_reportEnd, m_zoneOffset, labels, 0, std::nullopt});
                    // On false the method leaves without touching another member, skipping even
                    // the reset at the end.
                    if (!awaitWhileShown(built, this)) {
                        return;
                    }
                    worker->deleteLater();
                    // result() throws again here what the build threw, which leads to the error
                    // text below.
                    const QByteArray bytes = built.result();
                    if (!m_cancelled) {
                        m_pdfBytes = bytes;
                    }
                }
                if (m_pdfBytes && !m_cancelled) {
                    // A copy of its own shares the data cheaply and stays valid if the dialog goes
                    // while a print or save window is open.
                    const QByteArray bytes = *m_pdfBytes;
                    if (action == QLatin1String("print")) {
                        printOrExportDocument(this, bytes, fileName(), a4PrintPageLayout(), true, m_environment.pdf);
                    } else if (action == QLatin1String("share")) {
                        sharePdfDocument(this, bytes, fileName(), m_environment.pdf);
                    } else {
                        savePdfFile(this, bytes, fileName(), m_environment.pdf);
                    }
                }
            }
        }
    } catch (...) {
        if (self && !m_cancelled) {
            m_errorText = failedText(std::current_exception());
        }
    }
    if (self) {
        // The worker is finished with by now; a later cancelRun() must not reach it.
        m_worker = nullptr;
        m_busy = false;
        m_progressText.clear();
        refresh();
    }
}

TransitPreviewDialog::TransitPreviewDialog(
    TransitPreviewInput input, TransitPdfWorker::Spawn spawn, PdfOutputServices pdf, QWidget* parent)
    : QDialog(parent)
    , m_input(std::move(input))
    , m_spawn(std::move(spawn))
    , m_pdf(std::move(pdf))
{
    setObjectName(QStringLiteral("transitPreview"));
    setWindowTitle(translate(QStringLiteral("transitPrint")));
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addSpacing(16);
    titleRow->addWidget(new QLabel(translate(QStringLiteral("transitPrint")), this), 1);
    m_printButton = button(translate(QStringLiteral("print")), QStringLiteral("transitPreviewPrint"), this);
    m_printButton->setToolTip(translate(QStringLiteral("print")));
    connect(m_printButton, &QPushButton::clicked, this, &TransitPreviewDialog::printReport);
    m_printProgress = new QProgressBar(this);
    m_printProgress->setRange(0, 0);
    m_printProgress->setFixedSize(16, 16);
    m_printProgress->setTextVisible(false);
    m_cancelPrint = button(translate(QStringLiteral("cancel")), QStringLiteral("transitPreviewCancel"), this);
    connect(m_cancelPrint, &QPushButton::clicked, this, &TransitPreviewDialog::cancelPrint);
    auto* close = iconButton(
        QStringLiteral("✕"), translate(QStringLiteral("close")), QStringLiteral("transitPreviewClose"), this);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    for (QWidget* w : std::initializer_list<QWidget*> {m_printButton, m_printProgress, m_cancelPrint}) {
        titleRow->addWidget(w);
    }
    titleRow->addWidget(new HelpButton(QStringLiteral("transits"), this));
    titleRow->addWidget(close);
    layout->addLayout(titleRow);

    auto* controls = new QHBoxLayout;
    controls->addStretch(1);
    m_first = iconButton(QStringLiteral("⏮"), QString(), QStringLiteral("transitFirstPage"), this);
    m_previous = iconButton(QStringLiteral("◀"), QString(), QStringLiteral("transitPreviousPage"), this);
    m_pageField = new QLineEdit(QStringLiteral("1"), this);
    m_pageField->setObjectName(QStringLiteral("transitPageField"));
    m_pageField->setFixedWidth(80);
    m_pageField->setAlignment(Qt::AlignCenter);
    m_total = new QLabel(this);
    m_next = iconButton(QStringLiteral("▶"), QString(), QStringLiteral("transitNextPage"), this);
    m_last = iconButton(QStringLiteral("⏭"), QString(), QStringLiteral("transitLastPage"), this);
    for (QWidget* w : std::initializer_list<QWidget*> {m_first, m_previous, m_pageField, m_total, m_next, m_last}) {
        controls->addWidget(w);
    }
    controls->addStretch(1);
    layout->addLayout(controls);
    connect(m_first, &QToolButton::clicked, this, [this] { goToPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { goToPage(pageCount() - 1); });
    // The field counts from 1 and the code from 0: "3" goes to index 2. Text that is no number
    // goes to the current page, which just writes the right number back.
    connect(m_pageField, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const int typed = m_pageField->text().trimmed().toInt(&ok);
        goToPage(ok ? typed - 1 : m_page);
    });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("transitPreviewError"));
    QFont bold = m_error->font();
    bold.setBold(true);
    m_error->setFont(bold);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    m_error->setPalette(errorPalette);
    layout->addWidget(m_error);

    // The document reads from the buffer, so both are members that live as long as the dialog, not
    // locals of show().
    m_buffer = new QBuffer(this);
    m_document = new QPdfDocument(this);
    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("transitPageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumSize(300, 400);
    layout->addWidget(m_view, 1);
    // Loading reports through this signal and show() also paints directly; paintPage() does
    // nothing until the document is ready, so the order of the two does not matter.
    connect(m_document, &QPdfDocument::statusChanged, this, &TransitPreviewDialog::paintPage);
    if (parent) {
        resize(parent->window()->size());
    }
    // Comes last because a page that is ready is shown at once through the buffer, the document
    // and the view created above.
    m_pageBytes = renderPage(0);
    refresh();
}

// Page and print builds run independently, so both may be under way and each is cancelled.
TransitPreviewDialog::~TransitPreviewDialog()
{
    if (m_pageWorker) {
        m_pageWorker->cancel();
    }
    if (m_printWorker) {
        m_printWorker->cancel();
    }
}

int TransitPreviewDialog::pageCount() const
{
    return transitPageCount(static_cast<int>(m_input.rows.size()), m_input.resolution);
}

// Lists the pages from the oldest entry to the newest; the first is the next to be dropped.
std::vector<int> TransitPreviewDialog::cachedPages() const
{
    std::vector<int> pages;
    for (const auto& entry : m_cache) {
        pages.push_back(entry.first);
    }
    return pages;
}

// A negative index asks for the whole report, another one for the rows of that page alone. With 40
// rows a page and 95 rows, index 2 takes rows 80 to 94.
TransitPdfRequest TransitPreviewDialog::requestOf(int index) const
{
    TransitPdfRequest request {
        {}, m_input.body, m_input.resolution, m_input.start, m_input.end, m_input.zoneOffset, m_input.header, 0, {}};
    if (index < 0) {
        request.rows = m_input.rows;
        return request;
    }
    const auto perPage = std::size_t(transitRowsPerPage(m_input.resolution));
    // Both bounds are capped at the row count, so a short last page ends at the last row and an
    // index past the end gives an empty slice.
    const std::size_t first = std::min(m_input.rows.size(), std::size_t(index) * perPage);
    const std::size_t last = std::min(m_input.rows.size(), first + perPage);
    request.rows.assign(m_input.rows.begin() + std::ptrdiff_t(first), m_input.rows.begin() + std::ptrdiff_t(last));
    // The slice is a document of one page; offset and total tell where that page stands in the
    // full report.
    request.pageOffset = index;
    request.totalPages = pageCount();
    return request;
}

// Shows a cached page at once and returns a finished future; otherwise starts a worker and shows
// the page when it is done. The returned future carries the bytes, or the failure, either way.
QFuture<QByteArray> TransitPreviewDialog::renderPage(int index)
{
    for (const auto& [page, bytes] : m_cache) {
        if (page == index) {
            show(index, bytes);
            return QtFuture::makeReadyFuture(bytes);
        }
    }
    auto* worker = new TransitPdfWorker(m_spawn, this);
    m_pageWorker = worker;
    QFuture<QByteArray> built = worker->start(requestOf(index));
    // With the dialog as context the continuation runs on its thread, where widgets may be
    // touched, and does not run once it is destroyed. Taking the future instead of the bytes makes
    // it run after a failure too, so the worker is still released.
    built.then(this, [this, index, worker](QFuture<QByteArray> finished) {
        // goToPage() may have started another worker by now, whose pointer must be kept.
        if (m_pageWorker == worker) {
            m_pageWorker = nullptr;
        }
        worker->deleteLater();
        try {
            const QByteArray bytes = finished.result();
            // Holds three pages at most and drops the one added first: after pages 0, 1, 2 and 3
            // it keeps 1, 2 and 3. Showing a cached page does not renew its place.
            if (m_cache.size() >= 3) {
                m_cache.pop_front();
            }
            m_cache.emplace_back(index, bytes);
            show(index, bytes);
        } catch (...) {
            // A page that failed (or was left for another) stays unshown, without a message.
        }
    });
    return built;
}

void TransitPreviewDialog::show(int index, const QByteArray& bytes)
{
    // A page that arrives after the user has moved on is not shown, though renderPage() has cached
    // it.
    if (index != m_page) {
        return;
    }
    // The order matters: the document lets go of the buffer first, and QBuffer ignores setData()
    // while it is open.
    m_document->close();
    m_buffer->close();
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    paintPage();
}

void TransitPreviewDialog::paintPage()
{
    if (m_document->status() != QPdfDocument::Status::Ready || m_document->pageCount() < 1) {
        return;
    }
    // The one page of the shown document, as large as the view allows.
    const QSizeF points = m_document->pagePointSize(0);
    // The view can be smaller than its minimum before the first layout; the floor keeps the scale
    // usable.
    const QSize room = m_view->size().expandedTo(QSize(300, 400));
    // The smaller ratio fits the page whole. A page of 600 by 800 points in a view of 900 by 1000
    // gives 1.5 and 1.25, so it is drawn 750 by 1000, and at a device ratio of 2 rendered as 1500
    // by 2000 pixels.
    const double scale = std::min(room.width() / points.width(), room.height() / points.height());
    const QSize pixels = (points * scale * devicePixelRatioF()).toSize();
    QImage image = m_document->render(0, pixels);
    // Tells the label that the extra pixels are for sharpness; otherwise the page would appear
    // larger than the view on a dense screen.
    image.setDevicePixelRatio(devicePixelRatioF());
    m_view->setPixmap(QPixmap::fromImage(image));
}

void TransitPreviewDialog::goToPage(int index)
{
    // Out-of-range requests end at the first or last page: 99 in a report of five pages goes to
    // index 4.
    const int target = std::clamp(index, 0, pageCount() - 1);
    if (target != m_page) {
        // Drops the build of the page being left. Its continuation still runs and frees the
        // worker, so it is not deleted here.
        if (m_pageWorker) {
            m_pageWorker->cancel();
            m_pageWorker = nullptr;
        }
        // Set before renderPage(), since show() compares against it and a cached page is shown
        // within that call.
        m_page = target;
        m_pageBytes = renderPage(target);
    }
    // Also runs when the page stays the same, to replace whatever was typed in the field.
    refresh();
}

void TransitPreviewDialog::refresh()
{
    m_pageField->setText(QString::number(m_page + 1));
    m_total->setText(QStringLiteral(" / ") + QString::number(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pageCount() - 1);
    m_last->setEnabled(m_page < pageCount() - 1);
    m_printButton->setVisible(!m_printing);
    m_printProgress->setVisible(m_printing);
    m_cancelPrint->setVisible(m_printing);
    m_error->setVisible(!m_errorText.isEmpty());
    m_error->setText(m_errorText);
}

// Builds the full report anew instead of joining the cached pages, each of which is a separate
// document. m_printing keeps a second print from starting until this one has ended.
void TransitPreviewDialog::printReport()
{
    if (m_printing) {
        return;
    }
    const QPointer<TransitPreviewDialog> self(this);
    m_printing = true;
    m_errorText.clear();
    refresh();
    auto* worker = new TransitPdfWorker(m_spawn, this);
    m_printWorker = worker;
    const QFuture<QByteArray> built = worker->start(requestOf(-1));
    if (!awaitWhileShown(built, this)) {
        return;
    }
    worker->deleteLater();
    try {
        printOrExportDocument(this, built.result(), QStringLiteral("Transit.pdf"), a4PrintPageLayout(), true, m_pdf);
    } catch (...) {
        // cancelPrint() clears the pointer, so a mismatch means the user stopped the build and no
        // error is shown.
        if (m_printWorker == worker) {
            m_errorText = failureText(std::current_exception());
        }
    }
    m_printWorker = nullptr;
    m_printing = false;
    refresh();
}

void TransitPreviewDialog::cancelPrint()
{
    if (m_printWorker) {
        TransitPdfWorker* worker = m_printWorker;
        // Cleared before the cancel, so that printReport() already finds the mark when its wait
        // ends. m_printing is left for printReport() to reset.
        m_printWorker = nullptr;
        worker->cancel();
    }
}

} // namespace kelvora
