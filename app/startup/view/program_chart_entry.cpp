/*
 * Builds the callable that opens the chart entry dialog for a new or an existing chart. Each call
 * fills a fresh set of dialog services: casting with the program's settings and place lookup,
 * place searches that reach the database through a weak pointer, and, only when no chart is being
 * edited, a default city.
 */
#include "startup/view/program_chart_entry.h"

#include "analysis/application_default_place.h"
#include "charts/tz_database_manager.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "settings/app_settings.h"
#include "startup/startup_places.h"

namespace kelvora {

namespace {

std::shared_ptr<const ChartAnalysis> computeForDialog(const std::shared_ptr<ChartRecord>& record)
{
    const AnalysisEnvironment environment {applicationDefaultPlace(), {}, applicationPlaceLookup()};
    auto analysis = computeChartAnalysis(record, globalSettings(), environment);
    // Runs only after the cast has returned, so a cast that throws never gets as far as the
    // record's view.
    keepChosenViewState(record->view, *analysis);
    return analysis;
}

} // namespace

ChartEntryOpener programChartEntry(std::function<QWidget*()> window, std::function<void(const QString&)> notice)
{
    return [window = std::move(window), notice = std::move(notice)](
               std::shared_ptr<ChartRecord> editing, const std::function<void(std::shared_ptr<ChartRecord>)>& saved) {
        ChartEntryServices services;
        services.compute = computeForDialog;
        services.notice = notice;
        // Weak, so an open dialog does not keep the database alive. Each search locks it anew;
        // once it is gone the answer is an already finished future with an empty list or no place,
        // so the dialog is not left waiting.
        const std::weak_ptr<TzDatabaseManager> places = programPlacesDatabase();
        services.search = [places](const QString& text) {
            const auto database = places.lock();
            return database ? database->searchPlaces(text) : QtFuture::makeReadyFuture(QList<Place> {});
        };
        services.placeById = [places](qint64 id) {
            const auto database = places.lock();
            return database ? database->placeById(id) : QtFuture::makeReadyFuture(std::optional<Place> {});
        };
        if (!editing) {
            // The name and state of the default place come from the database when it answers.
            const DefaultPlace place = applicationDefaultPlace();
            Place city;
            city.city.id = place.cityId;
            city.city.latitude = place.latitude;
            city.city.longitude = place.longitude;
            // Without a zone name the city keeps the time zone that a newly made Place has.
            if (!place.zoneName.isEmpty()) {
                city.city.timeZoneId = place.zoneName;
            }
            services.defaultCity = city;
        }
        showChartEntryDialog(window(), std::move(editing), saved, std::move(services));
    };
}

} // namespace kelvora
