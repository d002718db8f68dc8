/*
 * Connects the panchang screen to its PDF output and makes it available through the screen
 * registry. Each opening builds a fresh environment whose output action owns its own state, so
 * cached PDFs are not shared between screens. A preview request travels from that action through
 * `outputPanchangPdf` to the dialog built here.
 */
#include "printing/view/panchang_screen_output.h"

#include "analysis/application_default_place.h"
#include "common/view/screen_registry.h"
#include "printing/view/pdf_preview_dialog.h"

namespace kelvora {

// Replaces the help topic and failure text that `a4PreviewRequest` leaves at their matchmaking
// defaults. Without a screen the dialog has no parent.
std::unique_ptr<PdfPreviewDialog> buildPanchangPreviewDialog(
    QWidget* screen, const QByteArray& bytes, const QString& fileName, PdfOutputServices services)
{
    PdfPreviewRequest request = a4PreviewRequest(bytes, fileName, QStringLiteral("panchang"), std::move(services));
    request.helpTopic = QStringLiteral("panchang");
    request.saveFailedKey = QStringLiteral("panchangPrintFailed");
    auto dialog = std::make_unique<PdfPreviewDialog>(std::move(request), screen ? screen->window() : nullptr);
    dialog->setMaximised(true);
    return dialog;
}

PanchangOutputAction panchangOutputAction(PanchangOutputServices services)
{
    // Held by shared pointer so that copies of the returned action work on one state and one
    // cache.
    auto state = std::make_shared<PanchangOutputState>();
    return [state, services = std::move(services)](
               QWidget* screen, const PanchangOutputRequest& request, const QString& action) {
        state->result = request.day;
        state->placeTitle = request.placeLabel;
        // `outputPanchangPdf` may return early without touching the error; clearing it first keeps
        // an old message from being returned again.
        state->error.clear();
        outputPanchangPdf(screen, *state, action, services);
        return state->error;
    };
}

void registerPanchangScreen(ScreenRegistry& registry, const QString& supportFolder, PlaceSearch search)
{
    registry.add(QStringLiteral("panchang"), [supportFolder, search](QWidget* parent) {
        PanchangScreenEnvironment environment;
        environment.search = search;
        if (const PlaceLookup lookup = applicationPlaceLookup()) {
            environment.defaultCity = lookup(applicationDefaultPlace().cityId);
        }
        environment.now = nowAtApplicationDefaultPlace;
        PanchangOutputServices services;
        services.supportFolder = supportFolder;
        services.preview = [](QWidget* shown, const QByteArray& bytes, const QString& fileName) {
            buildPanchangPreviewDialog(shown, bytes, fileName)->exec();
        };
        environment.output = panchangOutputAction(std::move(services));
        auto* screen = new PanchangScreen(std::move(environment), parent ? parent->window() : nullptr);
        // No one keeps the pointer and `open` returns at once, so the screen deletes itself on
        // closing.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->open();
    });
}

} // namespace kelvora
