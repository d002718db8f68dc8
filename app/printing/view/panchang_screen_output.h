#pragma once

#include <memory>

#include <QString>

#include "dialogs/place_search.h"
#include "panchang_ui/view/panchang_screen.h"
#include "printing/view/panchang_pdf.h"

namespace kelvora {

class PdfPreviewDialog;
class ScreenRegistry;

// The full-window preview of a panchang PDF over the screen: "A4" and "Letter", titled "panchang",
// with the panchang's help.
std::unique_ptr<PdfPreviewDialog> buildPanchangPreviewDialog(
    QWidget* screen, const QByteArray& bytes, const QString& fileName, PdfOutputServices services = {});

// The output action of one panchang screen over `outputPanchangPdf`, keeping that screen's last
// PDF between runs.
PanchangOutputAction panchangOutputAction(PanchangOutputServices services);

// Registers "panchang": the panchang screen over the asking window, at the default city, its
// place field searching with `search`.
void registerPanchangScreen(ScreenRegistry& registry, const QString& supportFolder, PlaceSearch search);

} // namespace kelvora
