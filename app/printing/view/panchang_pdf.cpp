/*
 * Turns one day's panchang into PDF bytes and sends them to a preview, the printer, the share
 * service or a file. `outputPanchangPdf` drives the run on the screen's thread: it takes the
 * cached bytes or gathers texts, icons and fonts into a report, has a worker lay that out through
 * `buildPanchangPdf`, and waits while events go on. The caller's `PanchangOutputState` carries the
 * busy flag, the error and the cache. Since the screen may close whenever events are handled, the
 * state is written after such a point only once the screen is known to live.
 */
#include "printing/view/panchang_pdf.h"

#include <exception>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "common/errors.h"
#include "common/failure_text.h"
#include "common/number_format.h"
#include "drawing/font_service.h"
#include "printing/pdf_fonts.h"
#include "printing/view/pdf_build_wait.h"
#include "printing/view/pdf_preview_dialog.h"
#include "printing/view/report_pdf_writer.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QColor kInk(36, 55, 70);
const QColor kAccent(49, 93, 98);
const QColor kFooterRule(189, 189, 189);
const QColor kCredit(117, 117, 117);
const QColor kHeadingFill(237, 243, 243);
const QColor kOddRow(250, 250, 250);
const QColor kRowRule(238, 238, 238);

// Texts made here differ only in size, colour and weight; the last value stays 1.2 for all of
// them.
ReportTextStyle style(double size, const QColor& color = kInk, bool bold = false)
{
    return {size, color, bold, 1.2};
}

// Builds the band from top to bottom. The print header brings its own gap of 8, so without one the
// title row starts at the very top. A tab's subtitle replaces the report's whenever it is set,
// even to an empty text, because `value_or` looks only at presence.
std::vector<ReportBandItem> pageHeader(const PanchangReport& report, const PanchangReportTab& tab)
{
    std::vector<ReportBandItem> band;
    if (!report.printHeader.isEmpty()) {
        band.emplace_back(ReportBandText {report.printHeader, style(14), Qt::AlignHCenter});
        band.emplace_back(ReportBandSpace {8});
    }
    band.emplace_back(
        ReportBandRow {{report.title, style(19), Qt::AlignLeft}, {tab.title, style(10, kAccent), Qt::AlignRight}});
    band.emplace_back(ReportBandSpace {5});
    band.emplace_back(ReportBandText {tab.subtitle.value_or(report.subtitle), style(8)});
    band.emplace_back(ReportBandSpace {8});
    band.emplace_back(ReportBandRule {kAccent, 1.2});
    band.emplace_back(ReportBandSpace {12});
    return band;
}

// Like the header, the optional print footer adds its gap only together with its text, so an empty
// one leaves no hole between the rule and the credit row.
std::vector<ReportBandItem> pageFooter(const PanchangReport& report)
{
    std::vector<ReportBandItem> band {ReportBandSpace {10}, ReportBandRule {kFooterRule, 0.4}, ReportBandSpace {6}};
    if (!report.printFooter.isEmpty()) {
        band.emplace_back(ReportBandText {report.printFooter, style(7), Qt::AlignHCenter});
        band.emplace_back(ReportBandSpace {3});
    }
    band.emplace_back(
        ReportBandRow {{report.credit, style(7, kCredit), Qt::AlignLeft}, {QString(), style(8), Qt::AlignRight}, true});
    return band;
}

// Copies labels, values and icon bytes into a table that stands on its own. A row without an icon
// key, or with a key the report has no icon for, gets empty bytes.
ReportLabelledTable sectionTable(const PanchangReportSection& section, const PanchangReport& report,
    const std::shared_ptr<const PanchangIconSegmenter>& segmenter)
{
    ReportLabelledTable table;
    table.title = section.title;
    table.text = style(9);
    table.titleText = style(9, kInk, true);
    table.titleFill = kHeadingFill;
    table.oddFill = kOddRow;
    table.ruleColor = kRowRule;
    for (const PanchangReportRow& row : section.rows) {
        table.rows.push_back({row.label, row.iconKey ? report.icons.value(*row.iconKey) : QByteArray(), row.value});
    }
    // The callback runs after this function has returned, so it holds its own handle on the icons
    // and shares ownership of the segmenter. Copying the hash is cheap: Qt shares its data until
    // one side changes.
    const QHash<QString, QByteArray> icons = report.icons;
    table.runs = [segmenter, icons](const QString& text) {
        std::vector<ReportTextRun> runs;
        IconTextSegments segments = iconTextSegments(*segmenter, text);
        // `next` ends the loop by returning nothing. A segment that names no icon becomes a run
        // with empty icon bytes, as does one whose icon is not in the hash.
        while (const auto segment = segments.next()) {
            runs.push_back({segment->text, segment->iconName ? icons.value(*segment->iconName) : QByteArray()});
        }
        return runs;
    };
    return table;
}

// Gives empty bytes instead of an error when the icon cannot be opened, so one absent icon does
// not stop the PDF.
QByteArray resourceIcon(const QString& name)
{
    QFile file(panchangIconPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QByteArray buildPanchangPdf(const PanchangReport& report)
{
    ReportPdfWriter writer(report.fonts);
    writer.setTitle(report.title);
    writer.setSubject(report.subtitle);
    writer.setAuthor(QStringLiteral("Kelvora Vantel"));
    writer.setMargins(QMarginsF(36, 30, 36, 30));
    // Made once from the report's icon names and shared by the tables of all tabs.
    const auto segmenter = std::make_shared<const PanchangIconSegmenter>(report.iconNames);
    for (const PanchangReportTab& tab : report.tabs) {
        ReportSection pages;
        pages.header = pageHeader(report, tab);
        pages.footer = pageFooter(report);
        for (const PanchangReportSection& section : tab.sections) {
            // Each section adds a break, its table and a drawing, in this order. The drawing
            // paints nothing and serves only as a gap below the table.
            pages.blocks.emplace_back(ReportPageBreak {80});
            pages.blocks.emplace_back(sectionTable(section, report, segmenter));
            pages.blocks.emplace_back(ReportDrawing {10, [](QPainter&, const QRectF&) {}});
        }
        writer.addSection(std::move(pages));
    }
    return writer.write();
}

// The report is moved into the task, so the caller may drop its own at once. An exception thrown
// while building is kept in the future and comes out when the result is read.
QFuture<QByteArray> buildPanchangPdfOnWorker(PanchangReport report)
{
    return QtConcurrent::run([report = std::move(report)] { return buildPanchangPdf(report); });
}

// Zero padding keeps the names sortable by date: 5 March 2024 gives "Panchang_2024-03-05.pdf".
QString panchangPdfFileName(const PanchangView& view)
{
    const std::chrono::year_month_day date = view.dayLocalTime().date;
    return QStringLiteral("Panchang_") + padded(int(date.year()), 4) + QLatin1Char('-')
        + padded(unsigned(date.month()), 2) + QLatin1Char('-') + padded(unsigned(date.day()), 2)
        + QStringLiteral(".pdf");
}

// The revision stands beside the language code so that changed texts within the same language also
// give a new key.
QString panchangPdfCacheKey()
{
    const TranslationService& translations = translationService();
    return currentFontFamily() + QLatin1Char('|') + translations.currentRecord().code + QLatin1Char(':')
        + QString::number(translations.revision()) + QLatin1Char('|') + globalSettings().printHeader + QLatin1Char('|')
        + globalSettings().printFooter;
}

void outputPanchangPdf(
    QWidget* screen, PanchangOutputState& state, const QString& action, const PanchangOutputServices& services)
{
    // The run handles events while it works, so a second click can arrive here before the first
    // run ends; `busy` turns it away.
    if (!state.result || state.loading || state.busy) {
        return;
    }
    // The result is held locally because `state.result` can be replaced while events are handled;
    // the cache must name the result the bytes were really made from.
    const QPointer<QWidget> shown(screen);
    const std::shared_ptr<const DailyPanchang> result = state.result;
    const QString key = panchangPdfCacheKey();
    state.busy = true;
    state.error.clear();
    // Lets waiting events, such as repaints, through before the work holds up this thread. They
    // may also close the screen, hence the check that follows.
    QCoreApplication::processEvents();
    try {
        if (!shown) {
            return;
        }
        const PanchangView view(*result, state.placeTitle);
        QByteArray bytes;
        // Results are compared by pointer, not by content. Holding `cachedResult` keeps that
        // object alive, so a later result cannot turn up at the same address and match by
        // accident. Empty bytes never count as a hit, so a build that gave nothing is tried again.
        if (state.cachedResult == result && state.cachedKey == key && !state.cachedBytes.isEmpty()) {
            bytes = state.cachedBytes;
        } else {
            // Texts, icons and fonts are all collected here, before the worker starts, so that the
            // report carries everything the layout needs.
            PanchangReport report = buildPanchangTabs(view);
            QHash<QString, QByteArray> icons;
            for (const QString& name : reportIconKeys(report)) {
                icons.insert(name, services.loadIcon ? services.loadIcon(name) : resourceIcon(name));
            }
            const QList<QByteArray> fonts = services.loadFonts
                ? services.loadFonts()
                : loadLocalFonts(services.supportFolder, currentFontFamily());
            report = withFontsAndIcons(std::move(report), fonts, std::move(icons));
            const QFuture<QByteArray> built
                = services.build ? services.build(std::move(report)) : buildPanchangPdfOnWorker(std::move(report));
            // False means the screen went during the wait: the bytes are dropped and the state is
            // left alone. The worker is not cancelled.
            if (!awaitWhileShown(built, shown)) {
                return;
            }
            // Reading the result rethrows a failed build, so it comes before the cache is written;
            // a failure leaves the previous entry whole.
            bytes = built.result();
            state.cachedBytes = bytes;
            state.cachedResult = result;
            state.cachedKey = key;
        }
        if (bytes.isEmpty()) {
            throw StateError(QStringLiteral("No PDF was made."));
        }
        const QString fileName = panchangPdfFileName(view);
        if (action == QLatin1String("preview")) {
            // The program's own preview returns only when it is closed, so the screen stops being
            // busy before it opens.
            state.busy = false;
            if (services.preview) {
                services.preview(screen, bytes, fileName);
            } else {
                showPdfPreview(screen, a4PreviewRequest(bytes, fileName, QStringLiteral("panchang"), services.pdf));
            }
        } else if (action == QLatin1String("print")) {
            printOrExportDocument(screen, bytes, fileName, a4PrintPageLayout(), false, services.pdf);
        } else if (action == QLatin1String("share")) {
            sharePdfDocument(screen, bytes, fileName, services.pdf);
        } else {
            savePdfFile(screen, bytes, fileName, services.pdf);
        }
    } catch (...) {
        // Failures of building, printing, sharing and saving all end here. A cancelled output
        // merely returns false, which is ignored, so it leaves no error.
        if (shown) {
            state.error = translate(QStringLiteral("panchangPrintFailed")) + QStringLiteral(": ")
                + failureText(std::current_exception());
        }
    }
    if (shown) {
        state.busy = false;
    }
}

} // namespace kelvora
