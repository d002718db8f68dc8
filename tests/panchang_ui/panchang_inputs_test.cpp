/*
 * Drives PanchangInputs without any widgets: tests set or edit the date, place and offset texts,
 * then check which request reaches the runner and what comes back in day, busy and errorText. The
 * computation runs off the test's thread, so the recorded requests are guarded by a mutex and
 * results are awaited by processing events. Stepping the day or choosing a place starts a
 * computation by itself, while a direct write to a field starts none.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include <QCoreApplication>
#include <QSemaphore>

#include <gtest/gtest.h>

#include "panchang_ui/panchang_inputs.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

Place placeIn(const QString& name, const QString& zone)
{
    Place place;
    place.city.id = 7;
    place.city.name = name;
    place.city.latitude = 40.71;
    place.city.longitude = -74.01;
    place.city.timeZoneId = zone;
    place.state.name = QStringLiteral("New York");
    place.country.name = QStringLiteral("United States");
    return place;
}

// ASSERT_TRUE needs a function returning void, so helpers that return a value wait through this
// one. After a timeout it leaves only this function, and the caller goes on with its next line.
void waitUntil(const std::function<bool()>& done)
{
    ASSERT_TRUE(test::processEventsUntil(done));
}

// The inputs over a runner whose computation records each request and answers with its moment.
struct Inputs : ::testing::Test {
    // Members are destroyed in reverse order, so inputs goes before the runner it refers to, the
    // runner before the mutex and requests its computation writes, and the application last.
    std::unique_ptr<QCoreApplication> app;
    AppSettings settings;
    std::mutex mutex;
    std::vector<PanchangRequest> requests;
    std::vector<QString> searches;
    std::unique_ptr<DailyPanchangRunner> runner;
    std::unique_ptr<PanchangInputs> inputs;
    // Runs on the computing thread before the mutex is taken, so a hook that blocks does not block
    // requestCount(). Set it before starting the request it is meant for.
    std::function<void(const PanchangRequest&)> duringComputation;

    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so they are static and outlive
            // this function.
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        // The request is recorded only after the hook returns: one that is held back there is not
        // yet counted.
        runner = std::make_unique<DailyPanchangRunner>([this](const PanchangRequest& request, const AnnualRolesCache&) {
            if (duringComputation) {
                duringComputation(request);
            }
            const std::lock_guard lock(mutex);
            requests.push_back(request);
            DailyPanchang panchang;
            panchang.moment = request.moment;
            return panchang;
        });
        const auto search = [this](const QString& text) {
            searches.push_back(text);
            return QtFuture::makeReadyFuture(QList<Place> {placeIn(QStringLiteral("Chennai"), {})});
        };
        inputs = std::make_unique<PanchangInputs>(&settings, search, translationService(), *runner);
        inputs->dateText = QStringLiteral("15/01/2024");
    }

    std::size_t requestCount()
    {
        const std::lock_guard lock(mutex);
        return requests.size();
    }

    // Waits until nothing is busy, as the newest request may not be recorded before that. At least
    // one computation must have been started, since back() needs a non-empty list.
    PanchangRequest lastRequest()
    {
        waitUntil([this] { return !inputs->busy; });
        const std::lock_guard lock(mutex);
        return requests.back();
    }
};

TEST_F(Inputs, DayStepsCarryOverMonthAndYearEndsWithinYears1To9999)
{
    struct Case {
        const char* date;
        int delta;
        const char* shown;
    };
    // Covers a leap day, a year's end, both limits, where the date stays put, and an unreadable
    // date, which is left as typed.
    const Case cases[] = {
        {"01/03/2024", -1, "29/02/2024"}, {"31/12/2024", 1, "01/01/2025"}, {"01/01/0001", -1, "01/01/0001"},
        {"31/12/9999", 1, "31/12/9999"}, {"31/02/2024", 1, "31/02/2024"}, // a date that does not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        inputs->dateText = QString::fromLatin1(c.date);
        stepPanchangDay(*inputs, c.delta);
        EXPECT_EQ(inputs->dateText.toStdString(), c.shown);
    }
    settings.monthFirstDate = true;
    inputs->dateText = QStringLiteral("03/01/2024");
    stepPanchangDay(*inputs, -1);
    EXPECT_EQ(inputs->dateText, QStringLiteral("02/29/2024"));
    // The day is taken at 12:00 local time, which is where the moments expected in the tests below
    // come from.
    EXPECT_EQ(panchangDay(*inputs), (LocalDateTime {std::chrono::year {2024} / 2 / 29, 12, 0, 0, 0}));
}

TEST_F(Inputs, StepWaitsForTheScreensFieldsToValidate)
{
    bool valid = false;
    inputs->validateFields = [&] { return valid; };
    stepPanchangDay(*inputs, 1);
    EXPECT_EQ(inputs->dateText, QStringLiteral("15/01/2024"));
    valid = true;
    stepPanchangDay(*inputs, 1);
    EXPECT_EQ(inputs->dateText, QStringLiteral("16/01/2024"));
}

TEST_F(Inputs, TypingOverTheChosenCityClearsItAndTheNextComputationAsksForAPlace)
{
    inputs->choosePlace(placeIn(QStringLiteral("New York"), QStringLiteral("America/New_York")));
    EXPECT_EQ(inputs->placeText, QStringLiteral("New York"));
    EXPECT_EQ(inputs->utcText, QStringLiteral("-05:00"));
    lastRequest();
    EXPECT_EQ(inputs->placeLabel, QStringLiteral("New York"));
    ASSERT_TRUE(inputs->day.has_value());

    inputs->placeTextEdited(QStringLiteral("New York")); // the same name keeps the choice
    EXPECT_TRUE(inputs->selectedPlace.has_value());
    inputs->placeTextEdited(QStringLiteral("New Yor"));
    EXPECT_FALSE(inputs->selectedPlace.has_value());
    EXPECT_EQ(inputs->placeText, QStringLiteral("New Yor"));

    // The count is compared later to show that the refused calculation never reached the runner.
    const std::size_t before = requestCount();
    inputs->recalculatePanchang();
    EXPECT_EQ(inputs->errorText, QStringLiteral("Select a place"));
    EXPECT_FALSE(inputs->busy);
    EXPECT_EQ(requestCount(), before);
    EXPECT_TRUE(inputs->day.has_value()); // the old day stays shown
}

TEST_F(Inputs, ATypedOffsetSurvivesDateChangesUntilTheNextPlaceChoice)
{
    const Place newYork = placeIn(QStringLiteral("New York"), QStringLiteral("America/New_York"));
    inputs->choosePlace(newYork);
    PanchangRequest request = lastRequest();
    EXPECT_EQ(request.timeZoneName, QStringLiteral("America/New_York"));
    EXPECT_EQ(request.utcOffset, -5h);
    // Noon at -05:00 is 17:00 UTC.
    EXPECT_EQ(request.moment, momentOfUtc(2024, 1, 15, 17));
    EXPECT_TRUE(request.sunriseDay);

    inputs->utcTextEdited(QStringLiteral("+04:00"));
    // A summer date, so that the zone's offset read at the end, -04:00, differs from January's
    // -05:00.
    inputs->dateText = QStringLiteral("14/07/2024");
    // Steps to 15 July, whose noon at +04:00 is 08:00 UTC. The request carries no zone name, as
    // the typed offset replaces the zone.
    stepPanchangDay(*inputs, 1);
    request = lastRequest();
    EXPECT_EQ(inputs->utcText, QStringLiteral("+04:00"));
    EXPECT_FALSE(request.timeZoneName.has_value());
    EXPECT_EQ(request.utcOffset, 4h);
    EXPECT_EQ(request.moment, momentOfUtc(2024, 7, 15, 8));

    // Choosing the same place again is enough to drop the typed offset and return to the zone.
    inputs->choosePlace(newYork);
    EXPECT_FALSE(inputs->utcEditedManually);
    EXPECT_EQ(inputs->utcText, QStringLiteral("-04:00")); // the zone's summer offset of the typed day
    EXPECT_EQ(lastRequest().timeZoneName, QStringLiteral("America/New_York"));
}

TEST_F(Inputs, AnOffsetThatDoesNotReadIsTheErrorAndComputesNothing)
{
    inputs->utcText = QStringLiteral("+05:30");
    inputs->choosePlace(placeIn(QStringLiteral("Nowhere"), {}));
    lastRequest();
    const std::size_t before = requestCount();
    // Lacks both the sign and the two-digit hour that the format needs.
    inputs->utcTextEdited(QStringLiteral("5:30"));
    inputs->recalculatePanchang();
    EXPECT_EQ(inputs->errorText, QStringLiteral("Invalid offset format, expected \"+HH:MM\" or \"-HH:MM\": 5:30"));
    EXPECT_FALSE(inputs->busy);
    EXPECT_EQ(requestCount(), before);
}

TEST_F(Inputs, OnlyTheLatestRequestWritesItsOutcome)
{
    // Starts with no permits, so the first computation blocks in acquire() until the test releases
    // it.
    QSemaphore firstMayEnd;
    std::atomic<bool> firstStarted = false;
    duringComputation = [&](const PanchangRequest& request) {
        if (request.moment == momentOfUtc(2024, 1, 16, 17)) {
            firstStarted = true;
            firstMayEnd.acquire();
        }
    };
    const Place newYork = placeIn(QStringLiteral("New York"), QStringLiteral("America/New_York"));
    // Set directly because choosePlace would start a computation for the 15th and upset the count
    // of two.
    inputs->selectedPlace = newYork;
    inputs->placeText = newYork.city.name;
    stepPanchangDay(*inputs, 1); // the 16th, held back
    // The first computation must be inside the hook before the second is requested, or it might
    // not overlap with it.
    waitUntil([&] { return firstStarted.load(); });
    stepPanchangDay(*inputs, 1); // the 17th
    waitUntil([&] { return inputs->day.has_value(); });
    EXPECT_EQ(inputs->day->moment, momentOfUtc(2024, 1, 17, 17));
    EXPECT_FALSE(inputs->busy);
    firstMayEnd.release();
    // The count reaches two only once the held computation has gone on. Its late result for the
    // 16th must not replace the 17th.
    waitUntil([&] { return requestCount() == 2; });
    QCoreApplication::processEvents();
    EXPECT_EQ(inputs->day->moment, momentOfUtc(2024, 1, 17, 17));
}

TEST_F(Inputs, SuggestionsOnlyFromTheThirdCharacter)
{
    // Two characters give an empty result at once, without calling the search.
    EXPECT_TRUE(inputs->placeSuggestions(QStringLiteral("Ch")).result().isEmpty());
    EXPECT_TRUE(searches.empty());
    EXPECT_EQ(inputs->placeSuggestions(QStringLiteral("Che")).result().size(), 1);
    EXPECT_EQ(searches, std::vector<QString> {QStringLiteral("Che")});
}

} // namespace
} // namespace kelvora
