#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>

#include "calculators/numerology.h"
#include "calculators/view/numerology_calculator_dialog.h"
#include "printing/view/pdf_output.h"
#include "printing/view/pdf_preview_dialog.h"
#include "printing/view/report_pdf_writer.h"

namespace kelvora {

class ScreenRegistry;

// The numerology document: A4 with 24-point margins, so the text width is 547 points.
inline constexpr double kNumerologyPdfMargin = 24;
inline constexpr double kNumerologyPdfTextWidth = 547;

// A pyramid box's width for a name of `letters` letters: the text width shared out, at most 30
// points. There is no lower bound, so the widest row always fits the page.
double numerologyPyramidCellWidth(std::size_t letters);

// The page blocks of one result section: its title (18 points, bold), the pyramid's letters and
// rows of boxes 24 high with the middle box filled, the 3×3 grid, the data table with the section's
// column weights, and the notes. Text is drawn in the writer's families.
ReportSection buildSectionPdfContent(const NumerologySection& section, const ReportPdfWriter& writer);

// The document of a calculator's sections: author "Kelvora Vantel", title `title`, one section a
// page run, footer "Kelvora Vantel | n/N" over the whole document. `fonts` is `loadLocalFonts`'
// list (regular, bold, script faces); an empty list draws in the writer's default face.
QByteArray buildNumerologyPdf(
    const std::vector<NumerologySection>& sections, const QList<QByteArray>& fonts, const QString& title);

// The file and job name of a calculator's document: its translated title made safe, ".pdf".
QString numerologyPdfFileName(const QString& translatedTitle);

// Where the numerology documents go.
struct NumerologyOutputServices {
    std::function<QList<QByteArray>()> loadFonts; // the PDF font set; throws when it cannot be read
    PdfOutputServices pdf;
    KeyTranslator translate; // none: the process-wide translation
    // The preview; none: `showPdfPreview`.
    std::function<void(QWidget* view, PdfPreviewRequest request)> preview;
};

// The print and export actions of the dialog: print hands the document to the printing service
// under its file name (A4 with 2 cm margins, dynamic layout off); export opens the PDF preview.
NumerologyOutputActions numerologyOutputActions(NumerologyOutputServices services);

// Registers the six calculator kinds, each opening its dialog over the window asking, for the
// active chart of its main screen, printing and exporting through the actions above.
void registerNumerologyScreens(ScreenRegistry& registry, const QString& supportFolder);

} // namespace kelvora
