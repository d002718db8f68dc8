/*
 * Runs the dialog that previews a chart print and saves or prints it as a PDF. A preparation goes
 * from prepareWhenAble() or startPreparation() through prepare() into m_preparations, and its
 * document then appears in a pager, or a message with a retry button takes the page area.
 * outputChartPrint() works on the current document and hands the finished bytes to the save or
 * print helper. Controls are not switched one by one: methods set flags such as m_busy and call
 * refresh(), which derives the controls from them. The free functions at the end pick the
 * controller to print from, gather the chart's inputs and register the dialog.
 */
#include "printing/view/print_preview_panel.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/current_chart_analysis.h"
#include "common/view/help_button.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "design/design_document_controller.h"
#include "dialogs/view/dasa_range_dialog.h"
#include "documents/open_documents.h"
#include "documents/view/main_screen.h"
#include "documents/view/print_layout_designer.h"
#include "drawing/font_service.h"
#include "printing/pdf_fonts.h"
#include "printing/print_layout_label.h"
#include "printing/view/print_page_painter.h"
#include "printing/view/print_preview_pager.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kDialogInset = 24;
constexpr int kMaxDialogWidth = 1100;
constexpr int kMaxDialogHeight = 900;

// These values are indexes into m_area and hold because the constructor adds the two pages in this
// order. The pager comes after them and is selected by pointer, so it needs no value here.
enum AreaPage { waitingPage, messagePage };

} // namespace

// A window of 800 by 600 gives 752 by 552 at (24, 24); one of 1400 by 1000 hits both limits and
// gives 1100 by 900 at (150, 50). The lower bound of 0 keeps a window narrower than two insets
// from producing a negative size.
QRect printDialogRect(QSize window, bool maximised)
{
    if (maximised) {
        return {QPoint(0, 0), window};
    }
    const int width = std::clamp(window.width() - 2 * kDialogInset, 0, kMaxDialogWidth);
    const int height = std::clamp(window.height() - 2 * kDialogInset, 0, kMaxDialogHeight);
    return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

// A translate function supplied with the output services takes precedence over the program's own,
// so the dialog's texts and the output helpers can share one source of translations.
QString PrintPreviewPanel::text(const QString& key) const
{
    return m_inputs.services.translate ? m_inputs.services.translate(key) : translate(key);
}

// Builds the controls from top to bottom, places the dialog, then queues the first preparation.
// refresh() comes last because it touches nearly all the widgets created here.
PrintPreviewPanel::PrintPreviewPanel(
    std::unique_ptr<DesignDocumentController> printCopy, PrintPanelInputs inputs, QWidget* parent)
    : QDialog(parent)
    , m_copy(std::move(printCopy))
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("chart-print-dialog"));
    setModal(true);
    setWindowTitle(text(m_inputs.titleKey));
    auto* column = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    m_title = new QLabel(text(m_inputs.titleKey) + QStringLiteral(" · ") + text(QStringLiteral("preview")), this);
    m_title->setObjectName(QStringLiteral("chart-preview-title"));
    bar->addWidget(m_title, 1);
    bar->addSpacing(16);
    m_save = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogSaveButton), text(QStringLiteral("chartSavePdf")), this);
    m_save->setObjectName(QStringLiteral("chart-preview-save"));
    connect(m_save, &QPushButton::clicked, this, [this] { outputChartPrint(false); });
    m_print = new QPushButton(text(QStringLiteral("print")), this);
    m_print->setObjectName(QStringLiteral("chart-preview-print"));
    connect(m_print, &QPushButton::clicked, this, [this] { outputChartPrint(true); });
    m_maximise = new QToolButton(this);
    m_maximise->setObjectName(QStringLiteral("chart-preview-maximize"));
    connect(m_maximise, &QToolButton::clicked, this, [this] { setMaximised(!m_maximised); });
    m_range = new QPushButton(text(QStringLiteral("dasaRangeTitle")), this);
    m_range->setObjectName(QStringLiteral("chart-preview-range"));
    // The range question is asked during a preparation through the source's askRanges, so this
    // button has nothing to do but start another one.
    connect(m_range, &QPushButton::clicked, this, &PrintPreviewPanel::startPreparation);
    auto* help = new HelpButton(QStringLiteral("printing"), this);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("chart-preview-close"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_close->setToolTip(text(QStringLiteral("close")));
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    // The list order is the order on the toolbar from left to right. The explicit element type is
    // needed because the buttons are of different classes.
    for (QWidget* button : std::initializer_list<QWidget*> {m_save, m_print, m_maximise, m_range, help, m_close}) {
        bar->addWidget(button);
    }
    column->addLayout(bar);

    if (m_inputs.header) {
        // Adding the header to the dialog's layout makes the dialog its parent, so it is destroyed
        // with the dialog. resetInputs() relies on it staying here.
        column->addWidget(m_inputs.header);
    } else if (!m_inputs.layoutIndexes && !m_copy->printLayouts().isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(text(QStringLiteral("chartPrintLayout")) + QStringLiteral(": "), this));
        m_layouts = new QComboBox(this);
        m_layouts->setObjectName(QStringLiteral("chart-preview-layout"));
        for (const PageLayout& layout : m_copy->printLayouts()) {
            m_layouts->addItem(printLayoutLabel(layout, [this](const QString& key) { return text(key); }));
        }
        // The list is not empty in this branch, so the upper bound is at least 0. With three
        // layouts, a stored index of 5 selects entry 2.
        m_layouts->setCurrentIndex(std::clamp(m_copy->currentPrintLayout(), 0, int(m_copy->printLayouts().size()) - 1));
        connect(m_layouts, &QComboBox::activated, this, [this](int index) {
            if (m_busy) {
                return;
            }
            m_copy->selectLayout(index);
            // activated is also emitted when the entry already shown is picked again; comparing
            // with the layout last started avoids preparing the same pages twice. Before the first
            // preparation m_startedLayout is empty and differs from any index.
            if (m_startedLayout != m_copy->currentPrintLayout()) {
                startPreparation();
            }
        });
        row->addWidget(m_layouts, 1);
        column->addLayout(row);
    }

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("chart-preview-progress"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(4);
    m_progress->hide();
    column->addWidget(m_progress);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    m_area = new QStackedWidget(this);
    auto* waiting = new QProgressBar(m_area);
    // An empty range makes the bar a moving busy indicator, as a preparation reports no progress
    // here.
    waiting->setRange(0, 0);
    waiting->setMaximumHeight(4);
    auto* message = new QWidget(m_area);
    auto* messageColumn = new QVBoxLayout(message);
    messageColumn->addStretch();
    m_message = new QLabel(message);
    m_message->setObjectName(QStringLiteral("chart-preview-message"));
    m_message->setAlignment(Qt::AlignCenter);
    messageColumn->addWidget(m_message);
    m_retry = new QPushButton(text(QStringLiteral("chartPrintRetry")), message);
    m_retry->setObjectName(QStringLiteral("chart-preview-retry"));
    connect(m_retry, &QPushButton::clicked, this, &PrintPreviewPanel::startPreparation);
    messageColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageColumn->addStretch();
    // The waiting page has to be added first and the message page second to match AreaPage.
    m_area->addWidget(waiting);
    m_area->addWidget(message);
    column->addWidget(m_area, 1);
    m_notices = new NoticeArea(this);

    if (parent && parent->window()) {
        // The filter lets eventFilter() follow size changes of the window that the dialog covers.
        parent->window()->installEventFilter(this);
    }
    place();
    if (!m_inputs.ready) {
        m_message->setText(text(QStringLiteral("printBundleChoose")));
        m_retry->hide();
        m_area->setCurrentIndex(messagePage);
    }
    // Opened while the chart is still being computed, the panel prepares once its results arrive.
    connect(
        &CurrentChartAnalysis::instance(), &CurrentChartAnalysis::changed, this, &PrintPreviewPanel::prepareWhenAble);
    // The results may already be there, in which case no change signal needs to come; without this
    // direct call such a panel would keep waiting.
    prepareWhenAble();
    refresh();
}

PrintPreviewPanel::~PrintPreviewPanel()
{
    // Closing comes before the members are destroyed, since prepare() may still be on the stack
    // while a question it asked is open.
    m_preparations.close();
}

PrintPreviewPager* PrintPreviewPanel::pager() const
{
    return m_pager;
}

QString PrintPreviewPanel::fileName() const
{
    return printOutputFileName(m_inputs.bundleName, m_inputs.chartName);
}

QString PrintPreviewPanel::pageAreaText() const
{
    return m_area->currentIndex() == messagePage ? m_message->text() : QString();
}

// A bundle print looks at its listed layouts, a layout print at the current one alone. Indexes
// outside the copy's list are skipped, so a stale entry in a bundle does no harm here.
bool PrintPreviewPanel::hasRangeLayout() const
{
    const QList<PageLayout>& layouts = m_copy->printLayouts();
    const std::vector<int> printed = m_inputs.layoutIndexes.value_or(std::vector<int> {m_copy->currentPrintLayout()});
    return std::any_of(printed.begin(), printed.end(), [&](int index) {
        return index >= 0 && index < layouts.size() && rangeLevelOfLayout(layouts[index]).has_value();
    });
}

// resultsPending is asked last and may be empty, which counts as nothing pending.
bool PrintPreviewPanel::canPrepare() const
{
    return m_inputs.ready && !m_copy->printLayouts().isEmpty() && m_preparations.isOpen()
        && !(m_inputs.resultsPending && m_inputs.resultsPending());
}

void PrintPreviewPanel::prepareWhenAble()
{
    // The analysis signal can come many times. m_prepareScheduled folds signals that arrive before
    // the timer fires into one preparation, and m_startedLayout stops later ones from replacing a
    // document already prepared or under way.
    if (m_startedLayout || m_prepareScheduled || !canPrepare()) {
        return;
    }
    m_prepareScheduled = true;
    // The constructor runs before the dialog is shown, and viewAlive in prepare() is false for a
    // hidden panel, so the work has to wait for the event loop. Using the panel as the timer's
    // context drops the call if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_prepareScheduled = false;
        // A layout choice may have started a preparation in the meantime. If startPreparation()
        // finds it cannot run after all, m_startedLayout stays empty and the next signal schedules
        // again.
        if (!m_startedLayout) {
            startPreparation();
        }
    });
}

void PrintPreviewPanel::startPreparation()
{
    if (!canPrepare()) {
        return;
    }
    m_startedLayout = m_copy->currentPrintLayout();
    // The pager was built on the document that is about to be replaced. m_pager is a QPointer and
    // becomes null here, which refresh() reads as nothing on show.
    delete m_pager;
    m_preparing = true;
    m_failed = false;
    m_area->setCurrentIndex(waitingPage);
    refresh();
    prepare();
}

// Opening the document can wait for the user's answer to the range question, and during that time
// the panel may be closed, destroyed or told to prepare again. Everything after the call therefore
// checks self and the generation before it touches a member.
void PrintPreviewPanel::prepare()
{
    const QPointer<PrintPreviewPanel> self(this);
    PrintSource source = m_inputs.source ? m_inputs.source() : PrintSource {};
    source.controller = m_copy.get();
    source.viewAlive = [self] { return !self.isNull() && self->isVisible(); };
    QString failure;
    // The count this preparation is expected to have once opened. From 3 it expects 4; if another
    // one starts meanwhile the count is 5, and this one returns without changing the page area.
    const int generation = m_preparations.generation() + 1;
    try {
        m_preparations.openPrintDocument(std::move(source), m_inputs.layoutIndexes);
    } catch (const PrintCancelled&) {
        failure = QStringLiteral("dasaRangeCancelled");
    } catch (const std::exception&) {
        failure = QStringLiteral("chartPrintPreviewFailed");
    }
    // A newer preparation started while this one waited owns the page area.
    if (!self || m_preparations.generation() != generation) {
        return;
    }
    m_preparing = false;
    if (failure.isEmpty()) {
        // After done() has closed the preparations neither a document nor a message should appear,
        // so a failure is shown just while they are open.
        showDocument();
    } else if (m_preparations.isOpen()) {
        showFailure(failure);
    }
    refresh();
}

void PrintPreviewPanel::showDocument()
{
    delete m_pager;
    // The pager starts with the current busy state, and m_area owns it as its parent.
    m_pager = new PrintPreviewPager(m_preparations.current(), m_busy, m_area);
    m_pager->setObjectName(QStringLiteral("chart-preview-pager"));
    m_area->addWidget(m_pager);
    m_area->setCurrentWidget(m_pager);
}

void PrintPreviewPanel::showFailure(const QString& key)
{
    m_failed = true;
    m_message->setText(text(key));
    // The message page is shared with the request to choose a bundle, which hides this button.
    m_retry->show();
    m_area->setCurrentIndex(messagePage);
}

void PrintPreviewPanel::refresh()
{
    // Both tests are needed: resetInputs() deletes the pager without touching m_preparations,
    // which may still hold the earlier document.
    const bool shown = m_preparations.current() && m_pager;
    m_save->setEnabled(shown && !m_busy);
    m_print->setEnabled(shown && !m_busy);
    m_close->setEnabled(!m_busy);
    if (m_layouts) {
        m_layouts->setEnabled(!m_busy);
    }
    m_range->setVisible(m_inputs.ready && !m_copy->printLayouts().isEmpty() && hasRangeLayout());
    m_range->setEnabled(!m_busy && !m_preparing);
    m_progress->setVisible(m_busy);
    m_maximise->setIcon(
        style()->standardIcon(m_maximised ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    m_maximise->setToolTip(text(m_maximised ? QStringLiteral("restoreWindow") : QStringLiteral("maximizeWindow")));
    if (m_pager) {
        m_pager->setBusy(m_busy);
    }
}

// The flag changes before busyChanged is called, so isBusy() already gives the new state inside
// the callback. The progress bar goes back to 0 at the start of an output, not at its end.
void PrintPreviewPanel::setBusy(bool busy)
{
    m_busy = busy;
    if (busy) {
        m_progress->setValue(0);
    }
    if (m_inputs.busyChanged) {
        m_inputs.busyChanged(busy);
    }
    refresh();
}

// The panel stays busy from here until the bytes are saved or printed, so done() refuses to close
// it during a save question too. A missing PDF and an exception from the helper end in the same
// notice.
void PrintPreviewPanel::outputChartPrint(bool print)
{
    PrintDocument* document = m_preparations.current();
    if (m_busy || !document) {
        return;
    }
    setBusy(true);
    const QPointer<PrintPreviewPanel> self(this);
    document->printDocumentPdf(
        [self](double progress) {
            if (self) {
                // The bar runs from 0 to 1000, so a progress of 0.42 sets 420.
                self->m_progress->setValue(qRound(progress * 1000));
            }
        },
        [self, print](std::optional<QByteArray> pdf, const QString&) {
            if (!self) {
                return;
            }
            bool failed = !pdf;
            if (pdf) {
                try {
                    if (print) {
                        printOrExportDocument(
                            self, *pdf, self->fileName(), a4PrintPageLayout(), false, self->m_inputs.services);
                    } else {
                        savePdfFile(self, *pdf, self->fileName(), self->m_inputs.services);
                    }
                } catch (const std::exception&) {
                    failed = true;
                }
            }
            // Saving or printing may have waited for the user, so the panel is checked a second
            // time before its members are used.
            if (!self) {
                return;
            }
            if (failed) {
                self->m_notices->showNotice(self->text(QStringLiteral("chartPrintOutputFailed")));
            }
            self->setBusy(false);
        });
}

void PrintPreviewPanel::setMaximised(bool maximised)
{
    m_maximised = maximised;
    place();
    refresh();
}

void PrintPreviewPanel::resetInputs(PrintPanelInputs inputs)
{
    // The header widget already sits in the dialog's layout, so the old pointer is kept and one in
    // the new inputs is ignored.
    QWidget* header = m_inputs.header;
    m_inputs = std::move(inputs);
    m_inputs.header = header;
    // Clearing this lets prepareWhenAble() schedule again. A timer still pending from before reads
    // the new inputs when it fires.
    m_startedLayout.reset();
    delete m_pager;
    m_preparing = false;
    m_failed = false;
    if (!m_inputs.ready) {
        m_message->setText(text(QStringLiteral("printBundleChoose")));
        m_retry->hide();
        m_area->setCurrentIndex(messagePage);
    } else {
        m_area->setCurrentIndex(waitingPage);
        prepareWhenAble();
    }
    refresh();
}

// The dialog is a window of its own, so the box is turned from the parent window's coordinates
// into screen coordinates. Without a parent, Qt's own placement stands.
void PrintPreviewPanel::place()
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window) {
        return;
    }
    const QRect box = printDialogRect(window->size(), m_maximised);
    setGeometry(QRect(window->mapToGlobal(box.topLeft()), box.size()));
}

bool PrintPreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && parentWidget() && watched == parentWidget()->window()) {
        place();
    }
    // The base class decides the result, so the watched window still gets its resize event.
    return QDialog::eventFilter(watched, event);
}

// Escape, the close button and closing the window all reach this through reject(), so refusing
// here while busy covers each of them.
void PrintPreviewPanel::done(int result)
{
    if (m_busy) {
        return;
    }
    // A preparation still waiting discards its result; the document goes with the dialog.
    m_preparations.close();
    delete m_pager;
    QDialog::done(result);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// Climbs from the asking widget's window through the windows that own it, because a print may be
// asked from a dialog above the main window. Null when parent is null or no window on the way
// holds a MainScreen.
MainScreen* mainScreenOf(QWidget* parent)
{
    for (QWidget* window = parent ? parent->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* main = window->findChild<MainScreen*>()) {
            return main;
        }
    }
    return nullptr;
}

} // namespace

const DesignDocumentController* printSourceController(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    MainScreen* main = mainScreenOf(parent);
    // An open panel is a child of the window it was opened from, so searching the window's
    // children prevents a second print dialog over the first.
    if (!main || qobject_cast<PrintPreviewPanel*>(window) || (window && window->findChild<PrintPreviewPanel*>())) {
        return nullptr;
    }
    if (auto* designer = qobject_cast<PrintLayoutDesigner*>(window)) {
        return &designer->workingController();
    }
    return &main->controller();
}

PrintPanelInputs mainWindowPrintInputs(QWidget* window, const DesignDocumentController& source)
{
    MainScreen* main = mainScreenOf(window);
    std::shared_ptr<ChartRecord> chart = main ? main->documents().activeChart().value() : nullptr;
    PrintPanelInputs inputs;
    inputs.chartName = chart ? chart->name : QString();
    // The callbacks hold the chart record by shared pointer, so it outlives a change of the active
    // chart. Without a chart nothing is pending and the print goes ahead.
    inputs.resultsPending = [chart] { return chart && !currentChartAnalysis(); };
    // The objects print from what the screen builds its pages with; the document prints them in
    // print mode and in the print palette. The services stay empty: the program's own.
    ObjectBuildContext screen = main ? main->pageContext() : ObjectBuildContext {};
    const auto theme = source.selectedTheme();
    screen.designTheme = theme ? *theme : defaultDesignTheme({});
    // Called anew for a preparation, so settings and analysis are those of that moment, while
    // chart, context and theme were fixed when the inputs were made. The window is held as a plain
    // pointer and must outlive the panel.
    inputs.source = [chart, screen, window]() {
        PrintSource s;
        // Read when the preparation runs: a dialog opened before the results waits for them.
        s.analysis = chart ? currentChartAnalysis() : nullptr;
        s.record = chart;
        s.settings = globalSettings();
        s.context = screen;
        s.painter = std::make_shared<QtPrintPagePainter>();
        s.askRanges = [window](std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree> periods) {
            return showDasaRangeDialog(window, std::move(levels), std::move(periods));
        };
        s.loadFont = [](const QString& family) { loadPdfFont(fontService(), family); };
        return s;
    };
    return inputs;
}

void registerPrintLayoutsScreen(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("printLayouts"), [](QWidget* parent) {
        QWidget* window = parent ? parent->window() : nullptr;
        const DesignDocumentController* source = printSourceController(parent);
        if (!source || source->printLayouts().isEmpty()) {
            return;
        }
        // The panel owns its print copy, so a layout chosen in it is selected there. exec()
        // returns after the dialog closes, which lets the panel live on the stack.
        PrintPreviewPanel panel(
            DesignDocumentController::copyForPrintLayouts(*source), mainWindowPrintInputs(window, *source), window);
        panel.exec();
    });
}

} // namespace kelvora
