#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

#include "panchang/panchang_report.h"
#include "printing/view/pdf_output.h"

class QWidget;

namespace kelvora {

// The panchang report as PDF pages: one run of A4 pages a tab, with the report's header and
// footer on every page, the page number counted over the whole document. Uses only what the
// report carries, so it runs on any thread.
QByteArray buildPanchangPdf(const PanchangReport& report);

// The same on a worker thread, with its own copy of the report.
QFuture<QByteArray> buildPanchangPdfOnWorker(PanchangReport report);

// "Panchang_yyyy-MM-dd.pdf", the day's local date.
QString panchangPdfFileName(const PanchangView& view);

// What the output of one panchang screen keeps between runs.
struct PanchangOutputState {
    std::shared_ptr<const DailyPanchang> result; // none while the day is being computed
    std::optional<QString> placeTitle;
    bool loading = false;
    bool busy = false;
    QString error;
    // The last PDF, the result it was made from and the key of the texts it was made with.
    QByteArray cachedBytes;
    std::shared_ptr<const DailyPanchang> cachedResult;
    QString cachedKey;
};

// Where a panchang PDF goes and what it is made with. Left empty, each is the program's own.
struct PanchangOutputServices {
    PdfOutputServices pdf;
    QString supportFolder; // where `loadLocalFonts` finds the font files
    std::function<QList<QByteArray>()> loadFonts;
    std::function<QByteArray(const QString& iconName)> loadIcon; // the SVG text of an icon
    std::function<QFuture<QByteArray>(PanchangReport)> build; // none: `buildPanchangPdfOnWorker`
    // The preview; none: `showPdfPreview`.
    std::function<void(QWidget* screen, const QByteArray& bytes, const QString& fileName)> preview;
};

// Font family, language and catalog revision, print header and footer: a change of any makes the
// PDF anew.
QString panchangPdfCacheKey();

// Previews ("preview"), prints ("print"), shares ("share") or saves (any other action) the
// screen's day as a PDF. Does nothing without a result or while loading or busy; the PDF is made
// once for a result and cache key. A failure while the screen is open reads "panchangPrintFailed",
// ": " and the failure in the state's error; a screen closed during the run stops it silently.
void outputPanchangPdf(
    QWidget* screen, PanchangOutputState& state, const QString& action, const PanchangOutputServices& services);

} // namespace kelvora
