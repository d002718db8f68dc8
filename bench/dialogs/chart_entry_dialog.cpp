// The chart entry dialog on the offscreen platform: Ctrl+N pressed on a window whose shortcut
// runs the documents' new-chart command, to the dialog shown with its initial state; and the
// third letter of a city typed, to the suggestions of the shipped places database shown.
#include "dialogs/view/chart_entry_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "charts/tz_database_manager.h"
#include "dialogs/view/city_search_field.h"
#include "support/chart_fixtures.h"
#include "support/shipped_places.h"

using namespace kelvora;

namespace {

// Extracts the shipped places database into a temporary folder and opens a manager on it. A failed
// extraction leaves `manager` null, which both benchmarks test before they use it. The folder is
// declared first because members are destroyed in reverse order: the manager is gone before
// QTemporaryDir removes the files under it.
struct PlacesDatabase {
    QTemporaryDir folder;
    std::unique_ptr<TzDatabaseManager> manager;
    PlacesDatabase()
    {
        if (!test::extractShippedPlacesDatabase(folder.path())) {
            return;
        }
        manager = std::make_unique<TzDatabaseManager>(folder.path());
        // Blocks until the initialisation has finished, so none of it runs into the timed loops.
        manager->init().waitForFinished();
    }
};

// The two lambdas keep a reference to `places`, not a copy, so the database must outlive every
// dialog that holds these services.
ChartEntryServices servicesOn(TzDatabaseManager& places)
{
    ChartEntryServices services;
    services.search = [&places](const QString& text) { return places.searchPlaces(text); };
    services.placeById = [&places](qint64 id) { return places.placeById(id); };
    services.defaultCity = test::chennaiPlace();
    return services;
}

void BM_CtrlNToChartEntryDialogShown(benchmark::State& state)
{
    offscreenApplication();
    PlacesDatabase places;
    if (!places.manager) {
        state.SkipWithError("no places database");
        return;
    }
    QWidget window;
    window.resize(1280, 720);
    // QPointer becomes null by itself when the dialog is deleted, so each round starts with no
    // dialog and the wait below cannot pass on the previous one.
    QPointer<ChartEntryDialog> dialog;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&] {
        dialog = showChartEntryDialog(
            &window, nullptr, [](std::shared_ptr<ChartRecord>) {}, servicesOn(*places.manager));
    });
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    for (auto _ : state) {
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        // Needs both a dialog created by the shortcut and that dialog visible; events are
        // processed until then, and that time counts.
        while (!dialog || !dialog->isVisible()) {
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(dialog->nameField()->text());
        state.PauseTiming();
        delete dialog;
        // The shortcut works in the active window only.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        state.ResumeTiming();
    }
}
// Measured by wall clock, since time spent waiting for events would not show up as CPU time.
BENCHMARK(BM_CtrlNToChartEntryDialogShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThirdCityLetterToSuggestionsShown(benchmark::State& state)
{
    offscreenApplication();
    PlacesDatabase places;
    if (!places.manager) {
        state.SkipWithError("no places database");
        return;
    }
    ChartEntryDialog dialog(
        nullptr, [](std::shared_ptr<ChartRecord>) {}, servicesOn(*places.manager));
    dialog.show();
    dialog.activateWindow();
    (void)QTest::qWaitForWindowActive(&dialog);
    CitySearchField* city = dialog.cityField();
    city->setFocus();
    city->clear();
    // Typed before the loop, so each timed keystroke is the third letter, turning "Ch" into "Che".
    QTest::keyClicks(city, QStringLiteral("Ch"));
    for (auto _ : state) {
        QTest::keyClick(city, Qt::Key_E);
        // Suggestions may be present before their list is on screen, so the round ends only when
        // both hold.
        while (city->suggestions().isEmpty() || !city->suggestionList()->isVisible()) {
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(city->suggestions().size());
        state.PauseTiming();
        // Back to two letters: the list empties and closes.
        city->setFocus();
        QTest::keyClick(city, Qt::Key_Backspace);
        // Lets the list close while the timer is paused. If the old suggestions were still showing
        // in the next round, its wait could end at once on them.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThirdCityLetterToSuggestionsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
