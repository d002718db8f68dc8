#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "calculators/panch_pakshi.h"
#include "calculators/view/panch_pakshi_dialog.h"
#include "printing/view/pdf_output.h"
#include "printing/view/pdf_preview_dialog.h"
#include "printing/view/report_pdf_writer.h"

namespace kelvora {

class ScreenRegistry;

// What the Panch Pakshi document prints; every label comes from `labels`, so the builder needs
// no translation service.
struct PakshiReportParams {
    QString methodTerm;
    QString birdTerm;
    QString weekdayTerm;
    QString schedulePaksha; // "Shukla" or "Krishna"
    QString subjectLine; // whose birth bird it is; may be empty
    QString headerText; // the settings' print header, or empty
    QString footerText; // the settings' print footer, or empty
    std::vector<PakshiSchedule> schedules; // the day, then the night
    QHash<QString, QString> labels; // English term to display text (`panchPakshiLabels`)
};

// The display text of a term: its label, else the term itself.
QString pakshiReportLabel(const PakshiReportParams& params, const QString& term);

// The nine cells of a printed row.
QStringList buildPakshiPdfRow(const PakshiReportParams& params, const PakshiSubPeriod& row, bool firstOfYamam);
// The blocks of one period's section (0 day, 1 night): header text, title, method, subject, birth
// bird, Padu and Bharana birds and the table; text is set in the writer's families.
ReportSection buildPakshiPdfPage(
    const PakshiReportParams& params, int period, const PakshiSchedule& schedule, const ReportPdfWriter& writer);
// The footer text of page `page` (from 1) of `pages`.
QString buildPakshiPdfFooter(int page, int pages);

// The document: author "Kelvora Vantel", one section a period on A4 with 24-point margins.
// `fonts` is `loadLocalFonts`' list (regular, bold, script faces); empty: the writer's default face.
QByteArray buildPanchPakshiPdf(const PakshiReportParams& params, const QList<QByteArray>& fonts);

// "Panch-Pakshi-<bird>-<weekday>-<paksha>.pdf".
QString panchPakshiPdfFileName(const QString& birdTerm, const QString& weekdayTerm, const QString& schedulePaksha);
// Whose birth bird it is: the chart with its birth star, or the nakshatra and birth paksha chosen;
// empty for a bird chosen directly.
QString panchPakshiSubtitle(const PanchPakshiSelection& selection, const KeyTranslator& translate);

// Where the Panch Pakshi documents go.
struct PanchPakshiOutputServices {
    std::function<QList<QByteArray>()> loadFonts; // the PDF font set; throws when it cannot be read
    std::function<std::pair<QString, QString>()> printHeaderAndFooter; // none: the settings'
    PdfOutputServices pdf;
    KeyTranslator translate; // none: the process-wide translation
    // The preview; none: `showPdfPreview`.
    std::function<void(QWidget* view, PdfPreviewRequest request)> preview;
};

// Builds the document of a selection and prints it (A4, dynamic layout off) or opens the PDF
// preview (kind "panchPakshi"). Throws what the schedule, the fonts, the writer or the printing
// service throw; a weekday or bird outside its list is handed on as −1.
void outputPanchPakshiPdf(
    QWidget* dialog, const PanchPakshiSelection& selection, bool print, const PanchPakshiOutputServices& services);
PanchPakshiOutputActions panchPakshiOutputActions(PanchPakshiOutputServices services);

// Registers "panchPakshi": the dialog over the window asking, following its main screen's open
// documents, printing and exporting through the actions above.
void registerPanchPakshiScreen(ScreenRegistry& registry, const QString& supportFolder);

} // namespace kelvora
