/*
 * Turns a choice of layouts into a fixed list of pages and serves page images and one PDF from it.
 * preparePrintDocument makes the checks, asks for ranges, loads fonts and copies the controller;
 * the document then renders a page by selecting it in that copy. Since all pages share this one
 * selection, requests wait in a queue that runs one task per turn of the event loop.
 * PrintPreparations owns the current document and retires it before preparing the next. Requests
 * still queued when a document closes are answered with the closed error.
 */
#include "printing/print_document.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "design/design_document_controller.h"
#include "documents/chart_files.h"
#include "drawing/font_service.h"
#include "objects/dasa/dasa_print_pages.h"
#include "objects/page_objects.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kImageCacheSize = 3;

QString errorText(const std::exception& error)
{
    // The program's own errors carry their message as a QString; for others the text of what() is
    // read as UTF-8.
    if (const auto* known = dynamic_cast<const KelvoraError*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

} // namespace

QString printPageNumberText(int page, int count)
{
    return QStringLiteral("%1 / %2").arg(page).arg(count);
}

QString printOutputFileName(const QString& bundleName, const QString& chartName)
{
    const QString name = !bundleName.isEmpty() ? bundleName : chartName;
    const QString safe = sanitizeFileName(name);
    return safe.isEmpty() ? QStringLiteral("Kelvora.pdf") : safe + QStringLiteral(".pdf");
}

ObjectThemeColors printObjectColors()
{
    // The palette is indexed in the order of the slots in printColorTheme: 0 canvas, 1 background,
    // 2 foreground, 3 title background, 4 title foreground, 5 border. The foreground goes first
    // here and the canvas colour is left out, so a reordered palette needs both functions changed.
    return ObjectThemeColors {kPrintPalette[2], kPrintPalette[1], kPrintPalette[3], kPrintPalette[4], kPrintPalette[5]};
}

// Works on its own copy of the theme. Each of the six slots is overwritten where it exists and
// appended where it does not, so the result has them all; other colours stay as they were.
ColorTheme printColorTheme(ColorTheme theme)
{
    static const std::array<QString, 6> slots
        = {QStringLiteral("documentObjectCanvasBackground"), QStringLiteral("documentObjectBackground"),
            QStringLiteral("documentObjectForeground"), QStringLiteral("documentObjectTitleBackground"),
            QStringLiteral("documentObjectTitleForeground"), QStringLiteral("documentObjectBorder")};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const auto it = std::find_if(theme.colors.begin(), theme.colors.end(),
            [&](const ThemeColor& color) { return color.name == slots[slot]; });
        if (it != theme.colors.end()) {
            it->argb = kPrintPalette[slot];
        } else {
            theme.colors.push_back({slots[slot], kPrintPalette[slot]});
        }
    }
    return theme;
}

// Derives the variant from the report name alone. A layout without a report, or with a name not
// listed here, gets the default-constructed variant.
DasaPrintVariant dasaVariantOfLayout(const PageLayout& layout)
{
    DasaPrintVariant variant;
    const QString report = layout.fixedReport.value_or(QString());
    if (report == QLatin1String("annualDasa") || report == QLatin1String("ashtottariDasa")) {
        variant.kind = DasaVariantKind::annualOrAshtottari;
        variant.annual = report == QLatin1String("annualDasa");
    } else if (report == QLatin1String("muddhaDasa")) {
        variant.kind = DasaVariantKind::muddha;
    } else if (report == QLatin1String("vimshottariDasa")) {
        variant.kind = DasaVariantKind::vimshottari;
    } else if (report == QLatin1String("jaiminiSthiraDasa")) {
        variant.kind = DasaVariantKind::jaimini;
        variant.sthira = true;
    } else {
        // Report names count from 1 and cycles from 0, so "yoginiDasa2" sets cycle 1.
        for (int cycle = 0; cycle < 3; ++cycle) {
            if (report == QStringLiteral("yoginiDasa%1").arg(cycle + 1)) {
                variant.kind = DasaVariantKind::yogini;
                variant.cycle = cycle;
            } else if (report == QStringLiteral("jaiminiCharaDasa%1").arg(cycle + 1)) {
                variant.kind = DasaVariantKind::jaimini;
                variant.cycle = cycle;
            }
        }
    }
    return variant;
}

std::optional<DasaRangeLevel> rangeLevelOfLayout(const PageLayout& layout)
{
    return layout.fixedReport ? rangeLevelOfFixedReport(*layout.fixedReport) : std::nullopt;
}

// Gives the document family first, then the families named by objects in the order they are met,
// each once. Objects whose properties are no map, or whose "fontFamily" is no text, add nothing.
QStringList printFontFamilies(const QString& documentFamily, const QList<PageLayout>& layouts)
{
    QStringList families {documentFamily.isEmpty() ? QStringLiteral("Roboto") : documentFamily};
    for (const PageLayout& layout : layouts) {
        for (const LayoutPage& page : layout.pages) {
            for (const DesignObject& object : page.objects) {
                if (!object.properties.is_object()) {
                    continue;
                }
                const auto it = object.properties.find("fontFamily");
                if (it != object.properties.end() && it->is_string()) {
                    const QString family = QString::fromStdString(it->get<std::string>());
                    if (!families.contains(family)) {
                        families << family;
                    }
                }
            }
        }
    }
    return families;
}

// ---- Preparation -------------------------------------------------------------------------------

std::unique_ptr<PrintDocument> preparePrintDocument(
    PrintSource source, std::optional<std::vector<int>> layoutIndexes, bool bundle)
{
    if (!source.controller) {
        throw StateError(kPrintPreviewClosed);
    }
    const QList<PageLayout>& layouts = source.controller->printLayouts();
    // Without explicit indexes the layout currently selected for printing is taken.
    const std::vector<int> selected
        = layoutIndexes.value_or(std::vector<int> {source.controller->currentPrintLayout()});
    // A layout without pages counts as unavailable too, and a single such layout refuses the whole
    // request.
    const auto unavailable
        = [&](int index) { return index < 0 || index >= layouts.size() || layouts[index].pages.isEmpty(); };
    if (selected.empty() || std::any_of(selected.begin(), selected.end(), unavailable)) {
        throw StateError(QStringLiteral("The selected print layouts are unavailable or have no pages."));
    }

    const DasaPrintInputs inputs = dasaPrintInputsOf(source.analysis, source.record, source.settings, source.translate);
    // These checks come before the question about ranges, so nobody is asked about a print that
    // cannot be made. One Muddha check serves all layouts because it depends on the inputs alone;
    // the check below also depends on the kind of report and so runs for each layout.
    for (int index : selected) {
        if (layouts[index].fixedReport == QStringLiteral("muddhaDasa")) {
            checkMuddhaDasa(inputs);
            break;
        }
    }
    for (int index : selected) {
        const QString report = layouts[index].fixedReport.value_or(QString());
        if (report == QLatin1String("annualDasa") || report == QLatin1String("ashtottariDasa")) {
            checkAshtottariOrAnnualDasa(inputs, report == QLatin1String("annualDasa"));
        }
    }

    // Each level is collected once, so several layouts of the same level share one range and the
    // question is asked a single time for all levels, in sorted order.
    std::vector<DasaRangeLevel> levels;
    for (int index : selected) {
        if (const auto level = rangeLevelOfLayout(layouts[index]);
            level && std::find(levels.begin(), levels.end(), *level) == levels.end()) {
            levels.push_back(*level);
        }
    }
    std::map<DasaRangeLevel, DasaRange> ranges;
    std::shared_ptr<const VimshottariTree> periods;
    if (!levels.empty()) {
        std::sort(levels.begin(), levels.end());
        periods = source.analysis ? source.analysis->vimshottariPeriods : nullptr;
        if (!periods || periods->mainPeriods().empty()) {
            throw StateError(QStringLiteral("Vimshottari periods are unavailable."));
        }
        // No callback and a dismissed question have the same outcome: the print is cancelled.
        auto asked = source.askRanges ? source.askRanges(levels, periods) : std::nullopt;
        if (!asked) {
            throw PrintCancelled();
        }
        ranges = std::move(*asked);
    }

    // Flattens the selection into one run of pages. A range layout contributes as many pages as
    // its range asks for, not its own page count: layout 2 with three pages and range layout 5
    // with two give (2,0), (2,1), (2,2), (5,0), (5,1).
    std::vector<PrintDocument::PageRef> pages;
    std::map<int, std::vector<SelectedDasaPeriod>> rangePeriods;
    for (int index : selected) {
        const auto level = rangeLevelOfLayout(layouts[index]);
        int count = static_cast<int>(layouts[index].pages.size());
        if (level) {
            const auto range = ranges.find(*level);
            if (range == ranges.end()) {
                throw ArgumentError(QStringLiteral("Missing Dasa print range."));
            }
            rangePeriods[index] = selectRangePeriods(periods->mainPeriods(), *level, range->second);
            count = range->second.pages;
        }
        for (int page = 0; page < count; ++page) {
            pages.push_back({index, page});
        }
    }

    QList<PageLayout> printed;
    for (int index : selected) {
        printed << layouts[index];
    }
    // An error thrown while loading a font ends the preparation before any document exists.
    if (source.loadFont) {
        for (const QString& family : printFontFamilies(source.settings.documentFontFamily, printed)) {
            source.loadFont(family);
        }
    }
    // The question and the font loading run callbacks, so the view is asked about afterwards,
    // before the controller is used for the copy.
    if (source.viewAlive && !source.viewAlive()) {
        throw StateError(kPrintPreviewClosed);
    }
    // Printing moves the selection from page to page; on a copy this leaves the view's own
    // selection alone. The copy has to be taken before source is moved into the document below.
    auto controller = DesignDocumentController::copyForPrinting(*source.controller);
    controller->selectLayout(selected.front());
    return std::make_unique<PrintDocument>(
        std::move(source), std::move(controller), std::move(pages), std::move(rangePeriods), std::move(ranges), bundle);
}

// ---- Document ----------------------------------------------------------------------------------

PrintDocument::PrintDocument(PrintSource source, std::unique_ptr<DesignDocumentController> controller,
    std::vector<PageRef> pages, std::map<int, std::vector<SelectedDasaPeriod>> rangePeriods,
    std::map<DasaRangeLevel, DasaRange> ranges, bool bundle)
    : m_source(std::move(source))
    , m_controller(std::move(controller))
    , m_pages(std::move(pages))
    , m_rangePeriods(std::move(rangePeriods))
    , m_ranges(std::move(ranges))
    , m_bundle(bundle)
{
}

PrintDocument::~PrintDocument() = default;

// Throws the same error whether the document was closed or its view has gone. Queued work calls it
// when it starts, and again after painting or encoding, because either can happen in between.
void PrintDocument::checkOpen() const
{
    if (m_closed || (m_source.viewAlive && !m_source.viewAlive())) {
        throw StateError(kPrintPreviewClosed);
    }
}

// Describes what the Dasa on a page shows. Without a range level the report name decides; with
// one, the variant gets that page's slice of the selected periods and the date of the range.
DasaPrintVariant PrintDocument::variantOfPage(int page) const
{
    const PageRef ref = m_pages.at(static_cast<std::size_t>(page));
    const PageLayout& layout = m_controller->printLayouts().at(ref.layout);
    const auto level = rangeLevelOfLayout(layout);
    if (!level) {
        return dasaVariantOfLayout(layout);
    }
    DasaPrintVariant variant;
    variant.kind = DasaVariantKind::vimshottari;
    variant.level = dasaRangeDepth(*level);
    // Both lookups with at() rely on preparePrintDocument having stored periods and a range for
    // every range layout it put into the page list.
    const auto& selected = m_rangePeriods.at(ref.layout);
    const auto slice = rangePageSlice(selected, ref.page);
    variant.periods.assign(slice.begin(), slice.end());
    const DasaRange& range = m_ranges.at(*level);
    variant.rangeDate = std::chrono::sys_days(range.date);
    return variant;
}

// Builds the drawing of one page, counted from 0 over the whole document. It moves the shared
// controller's selection, so two calls must not interleave; going through the queue ensures that.
LayoutNode PrintDocument::pageTree(int page)
{
    const PageRef ref = m_pages.at(static_cast<std::size_t>(page));
    // The layout is selected first, since the page number is counted within that layout.
    m_controller->selectLayout(ref.layout);
    m_controller->selectPage(ref.page);
    const PageLayout& layout = m_controller->printLayouts().at(ref.layout);
    // The free function needs its namespace here, because the variable being declared hides its
    // name.
    const KeyTranslator translate = m_source.translate
        ? m_source.translate
        : KeyTranslator([](const QString& key) { return kelvora::translate(key); });
    if (layout.fixedReport && isFixedDasaReport(*layout.fixedReport)) {
        const DasaPrintVariant variant = variantOfPage(page);
        const DasaPrintInputs inputs
            = dasaPrintInputsOf(m_source.analysis, m_source.record, m_source.settings, translate);
        // A report that yields no tree falls through to the ordinary page below.
        if (auto tree = dasaPrintPageFor(*layout.fixedReport, inputs, variant.periods, variant.rangeDate)) {
            return std::move(*tree);
        }
    }
    const ObjectKindRegistry& registry = m_source.registry ? *m_source.registry : objectKindRegistry();
    // The context is copied for each page, so the changes below do not carry over to the next one.
    ObjectBuildContext context = m_source.context;
    context.font = documentFontOf(m_source.settings);
    if (!context.translate) {
        context.translate = translate;
    }
    context.colors = printObjectColors();
    // The page sources may be shared with others, so a fresh copy is altered. This keeps the print
    // colours, the copied controller and the missing sky out of the original.
    auto sources = std::make_shared<PageSources>(context.page ? *context.page : PageSources {});
    sources->controller = m_controller.get();
    // The captures are by value, so these callbacks do not refer back to the document.
    sources->analysis = [analysis = m_source.analysis] { return analysis; };
    sources->record = [record = m_source.record] { return record; };
    if (sources->theme) {
        sources->theme = std::make_shared<const ColorTheme>(printColorTheme(*sources->theme));
    }
    sources->sky.reset(); // paper shows the sky as drawn, with nothing to drive it
    context.page = std::move(sources);
    const PrintedPageTexts texts = printedPageTexts(*m_controller, m_source.settings.chartType,
        m_source.settings.printHeader, m_source.settings.printFooter, translate);
    return buildPrintedPage(texts, {}, std::nullopt, registry, context);
}

void PrintDocument::enqueue(Task task)
{
    m_queue.push_back(std::move(task));
    runNext();
}

// Starts the next task unless one is under way. m_running is set when the timer is armed, not when
// the task begins, so a request arriving in between just joins the queue.
void PrintDocument::runNext()
{
    if (m_running) {
        return;
    }
    if (m_queue.empty()) {
        // A closed document keeps its controller until the queue has drained, as tasks may still
        // be waiting; an idle one lets it go in closePrintDocument.
        if (m_closed) {
            m_controller.reset();
        }
        return;
    }
    m_running = true;
    // One turn of the event loop before each request, so that the interface paints.
    QTimer::singleShot(0, this, [this] {
        // The task is taken out of the queue before it runs and held as a local, so its failure
        // callback remains usable even if the run deletes the document.
        Task task = std::move(m_queue.front());
        m_queue.pop_front();
        const QPointer<PrintDocument> alive(this);
        try {
            task.run();
        } catch (const std::exception& e) {
            const QString error = errorText(e);
            if (alive) {
                m_running = false;
            }
            if (task.failed) {
                task.failed(error);
            }
        }
        // A callback may have deleted the document.
        if (alive) {
            m_running = false;
            runNext();
        }
    });
}

// Requests the image of one page, counted from 0. A number out of range throws at once; later
// errors, a closed document among them, arrive through the callback with no image.
void PrintDocument::printPageImage(int page, ImageCallback done)
{
    if (page < 0 || page >= pageCount()) {
        throw ArgumentError(QStringLiteral("Page number %1 is outside 0 to %2.").arg(page).arg(pageCount() - 1));
    }
    // Shared because the task and its failure handler both need the one callback.
    auto callback = std::make_shared<ImageCallback>(std::move(done));
    enqueue({[this, page, callback] {
                 checkOpen();
                 const auto hit = std::find_if(
                     m_cache.begin(), m_cache.end(), [page](const auto& entry) { return entry.first == page; });
                 QByteArray png;
                 if (hit != m_cache.end()) {
                     png = hit->second;
                     m_cache.erase(hit);
                 } else {
                     png = m_source.painter->pageImage(pageTree(page));
                     // Checked again so that an image finished after closing does not refill the
                     // cache that closing emptied.
                     checkOpen();
                 }
                 // A hit was erased above, so appending makes the page the most recent and the
                 // front the one longest unused. With 0, 1, 2 cached, asking for 0 and then 3
                 // drops 1.
                 m_cache.emplace_back(page, png);
                 while (m_cache.size() > kImageCacheSize) {
                     m_cache.pop_front();
                 }
                 (*callback)(png, QString());
             },
        [callback](const QString& error) { (*callback)(std::nullopt, error); }});
}

// Answers at once from a finished PDF, joins a build under way or starts one. In the first case,
// and when the document is closed, done runs before this function returns.
void PrintDocument::printDocumentPdf(std::function<void(double)> progress, PdfCallback done)
{
    try {
        checkOpen();
    } catch (const StateError& e) {
        done(std::nullopt, e.message());
        return;
    }
    if (m_pdf) {
        done(m_pdf, QString());
        return;
    }
    // The caller is listed before the test for a running build, so latecomers share that build and
    // finishPdf answers everyone together.
    m_pdfWaiters.push_back(std::move(done));
    if (progress) {
        m_progress.push_back(std::move(progress));
    }
    if (m_pdfBuilding) {
        return;
    }
    m_pdfBuilding = true;
    // Shared by all page tasks of this build. They run in queue order, so plain appending gives
    // the page order, even with image requests queued among them.
    auto recordings = std::make_shared<QList<QByteArray>>();
    const int count = pageCount();
    for (int page = 0; page < count; ++page) {
        enqueue({[this, page, count, recordings, build = m_pdfBuild] {
                     if (build != m_pdfBuild) {
                         return;
                     }
                     checkOpen();
                     recordings->append(m_source.painter->pageRecording(pageTree(page)));
                     for (const auto& report : m_progress) {
                         // The extra step in the divisor stands for the encoding. Four pages
                         // report 0.2, 0.4, 0.6 and 0.8, and finishPdf reports 1.0.
                         report(double(page + 1) / double(count + 1));
                     }
                     if (page + 1 < count) {
                         return;
                     }
                     // Encoding runs on a worker; the interface thread only lays out and records.
                     auto* watcher = new QFutureWatcher<QByteArray>(this);
                     // Connected before the future is set, so that a fast worker's signal is not
                     // missed.
                     connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [this, watcher] {
                         watcher->deleteLater();
                         try {
                             // An exception thrown on the worker comes out of result() here and
                             // becomes the error the waiters get.
                             QByteArray bytes = watcher->result();
                             checkOpen();
                             finishPdf(std::move(bytes), QString());
                         } catch (const std::exception& e) {
                             finishPdf(std::nullopt, errorText(e));
                         }
                     });
                     // pdfAssembly is called here on the interface thread; what it returns is the
                     // work that runs on the worker.
                     watcher->setFuture(QtConcurrent::run(m_source.painter->pdfAssembly(*recordings, m_bundle)));
                 },
            [this, build = m_pdfBuild](const QString& error) {
                if (build == m_pdfBuild) {
                    finishPdf(std::nullopt, error);
                }
            }});
    }
}

// Ends a build with either a PDF or an error and answers all waiters. A call outside a build does
// nothing, so a build is concluded once.
void PrintDocument::finishPdf(std::optional<QByteArray> pdf, const QString& error)
{
    if (!m_pdfBuilding) {
        return;
    }
    m_pdfBuilding = false;
    ++m_pdfBuild; // the pages still queued for this build do nothing
    if (pdf) {
        for (const auto& report : m_progress) {
            report(1.0);
        }
        m_pdf = pdf;
    }
    m_progress.clear();
    // The list is emptied before the callbacks run, so a waiter that asks for the PDF again joins
    // a new list, not the one being walked. No member is touched after the loop.
    const auto waiters = std::exchange(m_pdfWaiters, {});
    for (const auto& waiter : waiters) {
        waiter(pdf, error);
    }
}

// Drops the cached images and the PDF at once. The controller goes too if nothing is running or
// queued; otherwise runNext releases it after the last task. Further calls do nothing.
void PrintDocument::closePrintDocument()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_cache.clear();
    m_pdf.reset();
    if (!m_running && m_queue.empty()) {
        m_controller.reset();
    }
}

// ---- Preparations ------------------------------------------------------------------------------

PrintPreparations::~PrintPreparations()
{
    close();
}

void PrintPreparations::dropCurrent()
{
    if (m_current) {
        m_current->closePrintDocument();
        // A request of the old document may still be on the stack; it ends at the next turn.
        m_current.release()->deleteLater();
    }
}

PrintDocument* PrintPreparations::openPrintDocument(PrintSource source, std::optional<std::vector<int>> layoutIndexes)
{
    if (!m_open || (source.viewAlive && !source.viewAlive())) {
        throw StateError(kPrintPreviewClosed);
    }
    // Preparing may wait for an answer about ranges, during which another open or a close can
    // happen. The number tells whether this call is still the latest: if it holds 4 and a second
    // open makes it 5, the first one's document is discarded and its caller gets the closed error.
    const int generation = ++m_generation;
    // The old document goes before the new one is prepared, so a failed preparation leaves no
    // current document.
    dropCurrent();
    // Read before layoutIndexes is moved away. An explicit list counts as a bundle even with a
    // single layout in it.
    const bool bundle = layoutIndexes.has_value();
    std::unique_ptr<PrintDocument> document = preparePrintDocument(std::move(source), std::move(layoutIndexes), bundle);
    if (!m_open || generation != m_generation) {
        document->closePrintDocument();
        document.release()->deleteLater();
        throw StateError(kPrintPreviewClosed);
    }
    m_current = std::move(document);
    // Ownership stays here; the caller may use the pointer until the next open or close.
    return m_current.get();
}

void PrintPreparations::close()
{
    m_open = false;
    // Makes an open that is still preparing find itself outdated when it resumes.
    ++m_generation;
    dropCurrent();
}

} // namespace kelvora
