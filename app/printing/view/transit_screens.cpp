/*
 * Gives the screen registry two factories, each building its dialog anew when called and opening
 * it without waiting for an answer.
 */
#include "printing/view/transit_screens.h"

#include <QWidget>

#include "common/view/screen_registry.h"
#include "dialogs/view/transit_search_tool.h"
#include "documents/open_documents.h"
#include "printing/view/transit_report_dialog.h"

namespace kelvora {

void installTransitScreens(ScreenRegistry& registry, std::weak_ptr<OpenDocuments> documents, QString supportFolder)
{
    registry.add(QStringLiteral("transits"), [](QWidget* parent) {
        auto* tool = new TransitSearchTool({}, {}, parent ? parent->window() : nullptr);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->open();
    });
    // The factory outlives this call, so it captures its own copies of the weak pointer and the
    // folder.
    registry.add(QStringLiteral("transitPrint"), [documents, supportFolder](QWidget* parent) {
        TransitReportEnvironment environment;
        environment.supportFolder = supportFolder;
        // Looks the chart up when called, not at registration; the lock holds the documents only
        // meanwhile. Expired documents or no active chart give no view.
        environment.chartView = [documents]() -> std::optional<ChartViewState> {
            const std::shared_ptr<OpenDocuments> open = documents.lock();
            const std::shared_ptr<ChartRecord> chart = open ? open->activeChart().value() : nullptr;
            return chart ? std::optional<ChartViewState>(chart->view) : std::nullopt;
        };
        auto* dialog = new TransitReportDialog(std::move(environment), parent ? parent->window() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

} // namespace kelvora
