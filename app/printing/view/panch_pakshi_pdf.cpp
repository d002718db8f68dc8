/*
 * Builds the Panch Pakshi report as a PDF and sends it to the printer or the preview. A dialog
 * selection is first resolved into plain report parameters: list indices, a day and a night
 * schedule, labels, header and footer. The page builder then reads only those parameters and the
 * writer's fonts, making one section for each schedule. Text blocks are measured when built and
 * painted later, so both steps have to use the same font, width and wrapping. Printing and export
 * share this path and part only once the bytes exist.
 */
#include "printing/view/panch_pakshi_pdf.h"

#include <memory>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "astro/nakshatra.h"
#include "common/view/screen_registry.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "documents/view/main_screen.h"
#include "printing/pdf_fonts.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QString kAuthor = QStringLiteral("Kelvora Vantel");
constexpr double kMargin = 24;
// A4 is 595.2756 points wide (210 mm at 72 points an inch), which leaves 547.2756 between the
// margins. `textBlock` measures its wrapping against this value, so it has to follow the margin
// given to the writer.
constexpr double kTextWidth = 595.2756 - 2 * kMargin;
// The relative widths 1.5 … 0.6 scaled so that every column shares the width (the writer sizes a
// column of weight below 2 to its content).
constexpr std::array<double, 9> kColumnWeights {30, 25, 27, 10, 25, 16, 12, 18, 12};
const QString kPrintSeparator = QStringLiteral(" | ");

// A paragraph at `size` points in the writer's families, as high as it wraps in the text width.
ReportDrawing textBlock(const ReportPdfWriter& writer, const QString& text, double size, bool bold = false)
{
    QFont font;
    QStringList families = writer.families();
    if (bold) {
        // The bold face leads and the regular families remain as fallback for scripts it does not
        // cover.
        families.prepend(writer.boldFamily());
    }
    font.setFamilies(families);
    font.setPointSizeF(size);
    font.setBold(bold);
    // Measured at 72 dpi, as the writer draws: one unit a point.
    QImage device(1, 1, QImage::Format_ARGB32);
    // 72 dots an inch is 72 / 0.0254, about 2835 dots a metre. The image is never painted on; it
    // only gives the metrics their resolution.
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const QFontMetricsF metrics(font, &device);
    // The height of 1e6 leaves room for any number of lines, so only the width limits the text. A
    // quarter of the size is added as space below: 2.25 points for 9-point text.
    const double height
        = metrics.boundingRect(QRectF(0, 0, kTextWidth, 1e6), Qt::TextWordWrap, text).height() + size * 0.25;
    // The block keeps its own font and text, since painting happens after this function has
    // returned. The wrap flag matches the measurement above; a different one could need more lines
    // than the reserved height holds.
    return {height, [font, text](QPainter& painter, const QRectF& rect) {
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
            }};
}

ReportDrawing gap(double height)
{
    return {height, [](QPainter&, const QRectF&) {}};
}

QString translated(const KeyTranslator& translate, const QString& key)
{
    // Qualified because the parameter `translate` hides the function of that name.
    return translate ? translate(key) : kelvora::translate(key);
}

QString pakshaName(bool darkHalf)
{
    return darkHalf ? QStringLiteral("Krishna Paksha") : QStringLiteral("Shukla Paksha");
}

} // namespace

QString pakshiReportLabel(const PakshiReportParams& params, const QString& term)
{
    // A term missing from `labels` prints as it is, so an incomplete table never leaves a gap.
    return params.labels.value(term, term);
}

QStringList buildPakshiPdfRow(const PakshiReportParams& params, const PakshiSubPeriod& row, bool firstOfYamam)
{
    const PakshiCellStyle style {QStringLiteral("-"), QStringLiteral(" - "), QStringLiteral("-")};
    return pakshiRowCells(
        row, firstOfYamam, params.birdTerm, [&params](const QString& term) { return pakshiReportLabel(params, term); },
        style);
}

ReportSection buildPakshiPdfPage(
    const PakshiReportParams& params, int period, const PakshiSchedule& schedule, const ReportPdfWriter& writer)
{
    // Holds `params` by reference, which is fine only because it is used while the page is being
    // built; the blocks keep the finished strings.
    const auto label = [&params](const QString& term) { return pakshiReportLabel(params, term); };
    const QStringList& birds = pakshiBirdTerms();
    ReportSection section;
    if (!params.headerText.isEmpty()) {
        section.blocks.emplace_back(textBlock(writer, params.headerText, 9));
    }
    // `value` returns an empty string for an index outside the list, so an unknown period yields a
    // title without a period name instead of a failed access. The bird names below behave the same
    // way.
    section.blocks.emplace_back(textBlock(writer,
        label(QStringLiteral("Panch Pakshi")) + QStringLiteral(" - ") + label(pakshiPeriodTerms().value(period)), 17,
        true));
    section.blocks.emplace_back(gap(6));
    section.blocks.emplace_back(textBlock(writer, label(params.methodTerm), 11));
    if (!params.subjectLine.isEmpty()) {
        section.blocks.emplace_back(textBlock(writer, params.subjectLine, 9));
    }
    // The label key is put together from the stored short form: "Shukla" is looked up as "Shukla
    // Paksha".
    section.blocks.emplace_back(textBlock(writer,
        label(QStringLiteral("Birth Pakshi")) + QStringLiteral(": ") + label(params.birdTerm) + kPrintSeparator
            + label(params.weekdayTerm) + kPrintSeparator + label(params.schedulePaksha + QStringLiteral(" Paksha")),
        9));
    section.blocks.emplace_back(textBlock(writer,
        label(QStringLiteral("Padu Pakshi")) + QStringLiteral(": ") + label(birds.value(schedule.paduBird))
            + kPrintSeparator + label(QStringLiteral("Bharana Pakshi")) + QStringLiteral(": ")
            + label(birds.value(schedule.bharanaBird)),
        9));
    section.blocks.emplace_back(gap(10));
    ReportTable table;
    // Nine titles, in the order of the cells from `buildPakshiPdfRow` and of `kColumnWeights`; a
    // column added or moved has to change in all three.
    for (const char* title :
        {"Yamam / Time", "Main bird job", "Apahara", "Min", "Time", "Relation", "Power", "Effect", "Rating"}) {
        table.header << label(QLatin1String(title));
    }
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        // Rows come in groups of five, one group a yamam, so rows 0, 5, 10 and so on are marked as
        // the first of theirs.
        table.rows << buildPakshiPdfRow(params, schedule.rows[i], i % 5 == 0);
    }
    table.columnWeights.assign(kColumnWeights.begin(), kColumnWeights.end());
    table.textSize = 8;
    section.blocks.emplace_back(std::move(table));
    return section;
}

QString buildPakshiPdfFooter(int page, int pages)
{
    return kAuthor + QStringLiteral(" | %1/%2").arg(page).arg(pages);
}

QByteArray buildPanchPakshiPdf(const PakshiReportParams& params, const QList<QByteArray>& fonts)
{
    ReportPdfWriter writer(fonts);
    writer.setAuthor(kAuthor);
    writer.setTitle(pakshiReportLabel(params, QStringLiteral("Panch Pakshi")));
    writer.setMargin(kMargin);
    writer.setFooter(params.footerText);
    writer.setPageFooter(buildPakshiPdfFooter);
    // The position in `schedules` is the period number, so the order of the vector decides which
    // page is titled day and which night.
    for (std::size_t period = 0; period < params.schedules.size(); ++period) {
        writer.addSection(buildPakshiPdfPage(params, int(period), params.schedules[period], writer));
    }
    return writer.write();
}

QString panchPakshiPdfFileName(const QString& birdTerm, const QString& weekdayTerm, const QString& schedulePaksha)
{
    // The three-argument `arg` fills all places in one pass, so a "%1" inside a term would not be
    // replaced again. The suffix is added after the cleaning and is not altered by it.
    return sanitizeFileName(QStringLiteral("Panch-Pakshi-%1-%2-%3").arg(birdTerm, weekdayTerm, schedulePaksha))
        + QStringLiteral(".pdf");
}

QString panchPakshiSubtitle(const PanchPakshiSelection& selection, const KeyTranslator& translate)
{
    const auto term = [&translate](const QString& english) { return translatePakshiTerm(english, translate); };
    // The star is translated through its own key, the paksha words through the Pakshi terms, hence
    // the two helpers.
    const auto birthPart = [&](const BirthStarAndPaksha& birth) {
        return translated(translate, nakshatraKey(birth.nakshatra)) + kPrintSeparator
            + term(QStringLiteral("Birth Paksha")) + QStringLiteral(": ") + term(pakshaName(birth.darkHalf));
    };
    // Both the source and its data must be present. A chart source without a chart matches neither
    // branch and gives an empty line, which the page builder leaves out.
    if (selection.source == PakshiInput::chart && selection.chart) {
        const ChartRecord& chart = *selection.chart;
        QString line = chart.name + kPrintSeparator + chart.date + QLatin1Char(' ') + chart.time
            + QStringLiteral(" | UTC ") + chart.timeZone + QStringLiteral(" | DST ") + chart.dstOffset;
        if (selection.birth) {
            line += kPrintSeparator + birthPart(*selection.birth);
        }
        return line;
    }
    if (selection.source == PakshiInput::nakshatra && selection.birth) {
        return birthPart(*selection.birth);
    }
    return {};
}

void outputPanchPakshiPdf(
    QWidget* dialog, const PanchPakshiSelection& selection, bool print, const PanchPakshiOutputServices& services)
{
    const int bird = pakshiTermIndex(pakshiBirdTerms(), selection.birdTerm);
    const int method = pakshiTermIndex(pakshiMethodTerms(), selection.methodTerm);
    const int weekday = pakshiTermIndex(pakshiWeekdayTerms(), selection.weekdayTerm);
    // Only the exact text "Shukla" selects 0; any other value counts as the dark half, 1.
    const int paksha = selection.schedulePaksha != QLatin1String("Shukla") ? 1 : 0;
    PakshiReportParams params;
    params.methodTerm = selection.methodTerm;
    params.birdTerm = selection.birdTerm;
    params.weekdayTerm = selection.weekdayTerm;
    params.schedulePaksha = selection.schedulePaksha;
    params.subjectLine = panchPakshiSubtitle(selection, services.translate);
    // Header and footer are taken together from one source: a supplied function replaces both
    // settings, even if it returns empty texts.
    const auto [header, footer] = services.printHeaderAndFooter
        ? services.printHeaderAndFooter()
        : std::pair(globalSettings().printHeader, globalSettings().printFooter);
    params.headerText = header;
    params.footerText = footer;
    // The fourth argument is the period, 0 for day and 1 for night. It has to agree with the
    // position in the list, which the page titles rely on.
    params.schedules
        = {computePanchPakshi(bird, method, paksha, 0, weekday), computePanchPakshi(bird, method, paksha, 1, weekday)};
    params.labels = panchPakshiLabels(services.translate);
    const QString name = panchPakshiPdfFileName(selection.birdTerm, selection.weekdayTerm, selection.schedulePaksha);
    const QList<QByteArray> fonts = services.loadFonts ? services.loadFonts() : QList<QByteArray>();
    // The document is complete before any output starts, so a failure in the schedule, the fonts
    // or the writer opens neither printing nor preview.
    const QByteArray bytes = buildPanchPakshiPdf(params, fonts);
    if (print) {
        printOrExportDocument(dialog, bytes, name, a4PrintPageLayout(), false, services.pdf);
        return;
    }
    PdfPreviewRequest request = a4PreviewRequest(bytes, name, QStringLiteral("panchPakshi"), services.pdf);
    if (services.preview) {
        services.preview(dialog, std::move(request));
    } else {
        showPdfPreview(dialog, std::move(request));
    }
}

PanchPakshiOutputActions panchPakshiOutputActions(PanchPakshiOutputServices services)
{
    // One shared copy serves both actions, which differ only in the `print` flag.
    auto shared = std::make_shared<PanchPakshiOutputServices>(std::move(services));
    PanchPakshiOutputActions actions;
    actions.print = [shared](QWidget* dialog, const PanchPakshiSelection& selection) {
        outputPanchPakshiPdf(dialog, selection, true, *shared);
    };
    actions.exportPdf = [shared](QWidget* dialog, const PanchPakshiSelection& selection) {
        outputPanchPakshiPdf(dialog, selection, false, *shared);
    };
    return actions;
}

void registerPanchPakshiScreen(ScreenRegistry& registry, const QString& supportFolder)
{
    registry.add(QStringLiteral("panchPakshi"), [supportFolder](QWidget* parent) {
        QWidget* window = parent ? parent->window() : nullptr;
        auto* main = window ? window->findChild<MainScreen*>() : nullptr;
        PanchPakshiDialogEnvironment environment;
        if (main) {
            // A pointer to the main screen's own documents, not a copy, so the dialog can follow
            // later changes. It stays unset when no main screen is found.
            environment.documents = &main->documents();
        }
        PanchPakshiOutputServices services;
        // The font setting is read when a document is made, so a change while the dialog is open
        // applies to the next one. Translation, preview, header and footer are not set here and
        // take their defaults.
        services.loadFonts
            = [supportFolder] { return loadLocalFonts(supportFolder, globalSettings().documentFontFamily); };
        environment.actions = panchPakshiOutputActions(std::move(services));
        auto* dialog = new PanchPakshiDialog(std::move(environment), window);
        // The dialog is shown without blocking and deletes itself when closed, so nothing here may
        // keep the pointer.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

} // namespace kelvora
