/*
 * Lays out numerology results as PDF pages and connects the calculator dialogs to printing and
 * preview. A dialog action passes its kind and sections to the document builder, which turns each
 * section into blocks and collects them in one writer that produces the bytes. Drawn blocks are
 * closures run when the writer paints, so they hold copies of what they draw. Both actions share
 * one set of services, and the screen registration wraps them so that the platform objects behind
 * those services stay alive.
 */
#include "printing/view/numerology_pdf.h"

#include <algorithm>
#include <memory>

#include <QPainter>
#include <QWidget>

#include "calculators/numerology_calculators.h"
#include "common/errors.h"
#include "common/view/qt_platform.h"
#include "common/view/screen_registry.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "documents/view/main_screen.h"
#include "printing/pdf_fonts.h"
#include "printing/view/pdf_preview_dialog.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr double kBoxHeight = 24;
constexpr double kTitleSize = 18;
const QString kAuthor = QStringLiteral("Kelvora Vantel");

// `text` at `size` points, smaller where it would not fit `box`.
QFont fitted(const QStringList& families, bool bold, double size, const QString& text, const QSizeF& box)
{
    QFont font;
    font.setFamilies(families);
    font.setBold(bold);
    font.setPointSizeF(size);
    const QFontMetricsF metrics(font);
    // The tightest of three limits wins: no enlargement, the width, the height. Text 54 wide in a
    // box 27 wide gives 0.5 if the height allows more, so 12 points become 6. An advance below 1,
    // as for empty text, counts as 1 to avoid dividing by zero.
    const double scale = std::min(
        {1.0, box.width() / std::max(1.0, metrics.horizontalAdvance(text)), box.height() / metrics.height()});
    // Qt accepts only point sizes above zero, so very long text stops shrinking at 0.5.
    font.setPointSizeF(std::max(0.5, size * scale));
    return font;
}

// One centred row of `count` boxes `cell` wide; `paintBox` draws box `i`.
ReportDrawing boxRow(
    std::size_t count, double cell, std::function<void(QPainter&, const QRectF&, std::size_t)> paintBox)
{
    return {kBoxHeight, [count, cell, paintBox](QPainter& painter, const QRectF& rect) {
                // Five boxes of 30 in a width of 547 start 198.5 from the left. A row wider than
                // `rect` would start outside it, so `cell` has to be small enough for the longest
                // row.
                const double left = rect.left() + (rect.width() - cell * double(count)) / 2;
                for (std::size_t i = 0; i < count; ++i) {
                    paintBox(painter, QRectF(left + cell * double(i), rect.top(), cell, kBoxHeight), i);
                }
            }};
}

void addPyramid(ReportSection& content, const NamePyramid& pyramid, const ReportPdfWriter& writer)
{
    const std::vector<LetterValue>& letters = pyramid.analysis().letters;
    // The letter count sets the width for the number rows too, so all boxes of a pyramid have one
    // size.
    const double cell = numerologyPyramidCellWidth(letters.size());
    const QStringList families = writer.families();
    QStringList boldFamilies = families;
    // The bold face is tried first; the other families stay behind it for letters it lacks.
    boldFamilies.prepend(writer.boldFamily());
    content.blocks.emplace_back(
        boxRow(letters.size(), cell, [letters, boldFamilies](QPainter& p, const QRectF& box, std::size_t i) {
            p.setPen(Qt::black);
            p.setFont(fitted(boldFamilies, true, 12, letters[i].letter, box.size() * 0.9));
            p.drawText(box, Qt::AlignCenter, letters[i].letter);
        }));
    const PyramidRows& rows = pyramidRows(pyramid);
    const std::optional<int> middle = pyramidMiddleNumber(pyramid);
    const std::size_t middleRow = rows.size() / 2;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Copied because the drawing below outlives this loop.
        const std::vector<int> row = rows[r];
        // Only the presence of `middle` matters here; the number printed comes from the row.
        // Integer division finds the centre: nine rows give row index 4, and a row of five gives
        // box 2.
        const std::optional<std::size_t> filled
            = middle && r == middleRow ? std::optional(row.size() / 2) : std::nullopt;
        content.blocks.emplace_back(
            boxRow(row.size(), cell, [row, filled, families](QPainter& p, const QRectF& box, std::size_t i) {
                // An empty `filled` equals no index, so other rows get no grey box. The fill comes
                // before the outline, which would otherwise be painted over.
                if (filled == i) {
                    p.fillRect(box, QColor(224, 224, 224));
                }
                p.setPen(QPen(QColor(158, 158, 158), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
                const QString value = QString::number(row[i]);
                p.setPen(Qt::black);
                p.setFont(fitted(families, false, 11, value, box.size() * 0.9));
                p.drawText(box, Qt::AlignCenter, value);
            }));
    }
}

// `gridLayout` must hold a value; the caller checks it first.
ReportTable gridTable(const NumerologySection& section)
{
    ReportTable table;
    table.centred = true;
    table.minRowHeight = 70;
    // Equal weights give equal columns; 2 is the least weight the writer does not size to the
    // cell's content.
    table.columnWeights = {2, 2, 2};
    const std::array<int, 9>& layout = *section.gridLayout;
    for (std::size_t r = 0; r < 3; ++r) {
        QStringList cells;
        for (std::size_t c = 0; c < 3; ++c) {
            // The layout is read row by row: row 1, column 2 is entry 5. The digit found there,
            // not its position, indexes `digitCounts`.
            const int digit = layout[3 * r + c];
            const int count = section.digitCounts ? (*section.digitCounts)[std::size_t(digit)] : 0;
            QStringList repeated;
            for (int i = 0; i < count; ++i) {
                repeated << QString::number(digit);
            }
            // A digit counted three times, say 4, prints as "4 4 4". A count of zero, or a section
            // without counts, still adds an empty cell so that the columns stay in place.
            cells << repeated.join(QLatin1Char(' '));
        }
        table.rows.append(cells);
    }
    return table;
}

QString translated(const NumerologyOutputServices& services, const QString& key)
{
    return services.translate ? services.translate(key) : translate(key);
}

} // namespace

double numerologyPyramidCellWidth(std::size_t letters)
{
    // Up to 18 letters keep the full 30 points (547 / 18 is 30.4); 19 letters get about 28.8 each.
    // Zero letters count as one, which avoids a division by zero.
    return std::min(30.0, kNumerologyPdfTextWidth / double(std::max<std::size_t>(1, letters)));
}

ReportSection buildSectionPdfContent(const NumerologySection& section, const ReportPdfWriter& writer)
{
    ReportSection content;
    content.blocks.emplace_back(ReportHeading {section.title, kTitleSize});
    content.blocks.emplace_back(ReportDrawing {4, [](QPainter&, const QRectF&) {}}); // 12 below the title
    // Each part below is optional and independent, and the order of the checks is the order on the
    // page.
    if (section.pyramid) {
        addPyramid(content, *section.pyramid, writer);
        content.blocks.emplace_back(ReportDrawing {8, [](QPainter&, const QRectF&) {}});
    }
    if (section.gridLayout) {
        content.blocks.emplace_back(gridTable(section));
    }
    // The header decides whether there is a table: rows without a header are not printed.
    if (!section.header.isEmpty()) {
        ReportTable table;
        table.header = section.header;
        for (const QStringList& row : section.rows) {
            table.rows.append(row);
        }
        table.columnWeights = section.columnWeights;
        content.blocks.emplace_back(std::move(table));
    }
    for (const QString& note : section.notes) {
        content.blocks.emplace_back(ReportParagraph {note});
    }
    return content;
}

QByteArray buildNumerologyPdf(
    const std::vector<NumerologySection>& sections, const QList<QByteArray>& fonts, const QString& title)
{
    // Created before the sections because their blocks take the font families from it.
    ReportPdfWriter writer(fonts);
    writer.setTitle(title);
    writer.setAuthor(kAuthor);
    writer.setMargin(kNumerologyPdfMargin);
    writer.setPageFooter([](int page, int pages) { return kAuthor + QStringLiteral(" | %1/%2").arg(page).arg(pages); });
    for (const NumerologySection& section : sections) {
        writer.addSection(buildSectionPdfContent(section, writer));
    }
    return writer.write();
}

QString numerologyPdfFileName(const QString& translatedTitle)
{
    return sanitizeFileName(translatedTitle) + QStringLiteral(".pdf");
}

NumerologyOutputActions numerologyOutputActions(NumerologyOutputServices services)
{
    // Shared by both actions and their copies, so the services last until the last copy is gone.
    auto shared = std::make_shared<NumerologyOutputServices>(std::move(services));
    const auto document = [shared](const QString& kind, const std::vector<NumerologySection>& sections) {
        const QString title = translated(*shared, kind);
        // Loaded anew for each document; an exception from the loader reaches whoever ran the
        // action, before anything is printed or previewed.
        const QList<QByteArray> fonts = shared->loadFonts ? shared->loadFonts() : QList<QByteArray>();
        return std::pair(buildNumerologyPdf(sections, fonts, title), numerologyPdfFileName(title));
    };
    NumerologyOutputActions actions;
    actions.print
        = [shared, document](QWidget* dialog, const QString& kind, const std::vector<NumerologySection>& sections) {
              const auto [bytes, name] = document(kind, sections);
              printOrExportDocument(dialog, bytes, name, a4PrintPageLayout(), false, shared->pdf);
          };
    actions.exportPdf
        = [shared, document](QWidget* dialog, const QString& kind, const std::vector<NumerologySection>& sections) {
              const auto [bytes, name] = document(kind, sections);
              // The preview gets the untranslated `kind` as its identifier, while the file name
              // comes from the translated title.
              PdfPreviewRequest request = a4PreviewRequest(bytes, name, kind, shared->pdf);
              if (shared->preview) {
                  shared->preview(dialog, std::move(request));
              } else {
                  showPdfPreview(dialog, std::move(request));
              }
          };
    return actions;
}

void registerNumerologyScreens(ScreenRegistry& registry, const QString& supportFolder)
{
    for (const QString& kind : numerologyCalculatorKinds()) {
        // Runs each time the screen is opened, so every dialog gets its own services. Without a
        // parent there is no window, and the dialog opens without a chart set here.
        registry.add(kind, [kind, supportFolder](QWidget* parent) {
            QWidget* window = parent ? parent->window() : nullptr;
            auto* main = window ? window->findChild<MainScreen*>() : nullptr;
            NumerologyDialogEnvironment environment;
            if (main) {
                environment.chart = main->documents().activeChart().value();
            }
            auto chooser = std::make_shared<QtFileChooser>(window);
            auto printing = std::make_shared<QtPrintingService>(window);
            NumerologyOutputServices services;
            services.loadFonts
                = [supportFolder] { return loadLocalFonts(supportFolder, globalSettings().documentFontFamily); };
            // `services.pdf` holds plain pointers and owns nothing; `keep` below supplies the
            // ownership.
            services.pdf.chooser = chooser.get();
            services.pdf.printing = printing.get();
            NumerologyOutputActions actions = numerologyOutputActions(std::move(services));
            // The platform services live as long as the actions that use them.
            const auto keep = [chooser, printing](const NumerologyOutputActions::Action& action) {
                return [chooser, printing, action](QWidget* dialog, const QString& k,
                           const std::vector<NumerologySection>& sections) { action(dialog, k, sections); };
            };
            environment.actions.print = keep(actions.print);
            environment.actions.exportPdf = keep(actions.exportPdf);
            auto* dialog = new NumerologyCalculatorDialog(kind, std::move(environment), window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            // `open` returns at once, so whatever the dialog needs later must be owned by it or
            // its actions, not by this function.
            dialog->open();
        });
    }
}

} // namespace kelvora
