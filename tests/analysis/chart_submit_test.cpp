/*
 * Runs a submission of the chart dialog from typed texts to a stored record, with hooks in place
 * of the window and the chart calculation. The fixture's hooks count their calls, so a test can
 * check an outcome together with what it left behind: the record, the notices, the prepared
 * analysis, the busy flag and the progress holds. The caches, the progress service and the action
 * guard live in the fixture and are shared by all submissions of one test. The remaining tests
 * call the helpers for chart numbers, zone offsets and picked cities directly, with a fixed date
 * for today.
 */
#include <gtest/gtest.h>

#include "analysis/chart_submit.h"
#include "common/errors.h"
#include "support/chart_fixtures.h"

namespace kelvora {
namespace {

// A complete form that casts as it stands with day-first dates. Tests change a field or two of it,
// so a refusal can be put down to that change.
ChartDialogFields delhiFields()
{
    ChartDialogFields fields;
    fields.name = QStringLiteral("Test");
    fields.date = QStringLiteral("15/07/1985");
    fields.time = QStringLiteral("16:00:15");
    fields.latitude = QStringLiteral("28.6139");
    fields.longitude = QStringLiteral("77.209");
    fields.timeZone = QStringLiteral("+05:30");
    fields.dstOffset = QStringLiteral("+00:00");
    return fields;
}

// GoogleTest builds a new fixture object for each test, so the counters start at zero, and the
// hooks may capture this because they are members of the same object.
class ChartSubmitTest : public ::testing::Test {
protected:
    ChartSubmitTest()
    {
        state.fields = delhiFields();
        // A new chart cannot be cast without a picked city; the test that resets this id gets
        // failed before anything is computed.
        state.pickedCityId = 1273294; // Delhi
        hooks.validateFormFields = [this] { ++validations; };
        // The count goes up before the possible throw, so a failed computation is counted too. The
        // failing path first writes to the record it was given, which means a rollback has to undo
        // the calculation's writes as well as those of the dialog fields.
        hooks.compute = [this](const std::shared_ptr<ChartRecord>& record) {
            ++computations;
            if (failCompute) {
                record->view.transitDate = momentOfUtc(2030, 1, 1); // written before the failure
                throw ArgumentError(QStringLiteral("Invalid double"));
            }
            // An empty analysis is enough: the tests ask just whether the caches hold one for a
            // record, never what is in it.
            return std::make_shared<const ChartAnalysis>();
        };
        // Keeps the shared pointer itself, so a test can tell whether the dialog handed on the
        // same record object or another one.
        hooks.complete = [this](const std::shared_ptr<ChartRecord>& record) { completed = record; };
        hooks.close = [this] { ++closes; };
        hooks.notice = [this](const QString& key) { notices.push_back(key); };
    }

    ChartSubmitOutcome submit() { return submitChartDialog(state, hooks, monthFirst, caches, progress, guard); }

    ChartDialogState state;
    ChartSubmitHooks hooks;
    bool monthFirst = false;
    bool failCompute = false;
    int validations = 0;
    int computations = 0;
    int closes = 0;
    std::shared_ptr<ChartRecord> completed;
    std::vector<QString> notices;
    ChartAnalysisCaches caches;
    ProgressService progress;
    FeatureActionGuard guard;
};

TEST_F(ChartSubmitTest, ANewChartIsComputedOnceAndItsAnalysisKeptForTheHomeScreen)
{
    // Month first, this is 15 July 1985, and the empty minutes of 16::15 count as zero. The record
    // must come out as 15/07/1985 and 16:00:15.
    state.fields.date = QStringLiteral("7/15/1985");
    state.fields.time = QStringLiteral("16::15");
    monthFirst = true;
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(computations, 1);
    EXPECT_EQ(closes, 1);
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->date, QStringLiteral("15/07/1985")); // records keep day first
    EXPECT_EQ(completed->time, QStringLiteral("16:00:15"));
    EXPECT_EQ(completed->id.size(), 36);
    EXPECT_FALSE(completed->number.has_value());
    // The analysis has to be filed under the very record that the complete hook received, since
    // that is what it is looked up by.
    EXPECT_NE(caches.takePreparedAnalysis(completed), nullptr);
    // A busy flag left set would make the next press ignored, and a hold left over would keep the
    // count above zero.
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(progress.holdCount(), 0);
}

// The overlap is made on one thread by re-entering the submission from its own hooks: first from
// wait, with the same dialog state, then from compute, with a second state whose busy flag is
// clear but which shares the guard.
TEST_F(ChartSubmitTest, PressingCastTwiceComputesOnce)
{
    // A second press while the first waits is refused by the busy flag; one that got past it (a
    // second dialog state) by the guard of the kind.
    ChartDialogState second;
    second.fields = delhiFields();
    // Both start as cast, a value neither may end with, so the test also fails if a hook was not
    // called at all.
    ChartSubmitOutcome pressedAgain = ChartSubmitOutcome::cast;
    ChartSubmitOutcome pastTheBusyFlag = ChartSubmitOutcome::cast;
    hooks.wait = [&](int) { pressedAgain = submit(); };
    hooks.compute = [&](const std::shared_ptr<ChartRecord>&) {
        ++computations;
        // The copy leaves the outer submission's hooks alone. Its wait is cleared because that
        // hook would submit the first state again and overwrite pressedAgain. Had the guard let
        // this call through, its compute would raise computations above 1.
        ChartSubmitHooks inner = hooks;
        inner.wait = {};
        pastTheBusyFlag = submitChartDialog(second, inner, monthFirst, caches, progress, guard);
        return std::make_shared<const ChartAnalysis>();
    };
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(pressedAgain, ChartSubmitOutcome::ignored);
    EXPECT_EQ(pastTheBusyFlag, ChartSubmitOutcome::refused);
    EXPECT_EQ(computations, 1);
}

TEST_F(ChartSubmitTest, AFailedModifyLeavesTheRecordAsItWas)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    record->id = newChartId();
    // The view gets values of its own, so putting the record back must restore these along with
    // the fields the dialog edits.
    record->view.varshphalYear = 7;
    record->view.rotateOn = QStringLiteral("iv");
    const ChartRecord before = *record;
    // The record is compared in two ways, by its JSON text and by its equality operator; both
    // copies are taken before the submission touches it.
    const std::string jsonBefore = chartRecordToJson(*record).dump();
    state.modifying = record;
    state.fields.name = QStringLiteral("Renamed");
    state.fields.time = QStringLiteral("10:00:00");
    failCompute = true;

    EXPECT_EQ(submit(), ChartSubmitOutcome::failed);
    EXPECT_EQ(chartRecordToJson(*record).dump(), jsonBefore);
    EXPECT_EQ(*record, before);
    EXPECT_EQ(notices, std::vector<QString> {QStringLiteral("chartCalculationFailed")});
    EXPECT_EQ(caches.takePreparedAnalysis(record), nullptr);
    EXPECT_EQ(completed, nullptr);
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(progress.holdCount(), 0);
    // A guard still running for this kind would refuse the retry below.
    EXPECT_FALSE(guard.isRunning(FeatureKind::modifyChart));

    // The same state is submitted again with its fields untouched. The new name reaches the record
    // now, which shows that the failure blocked nothing later.
    failCompute = false;
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(record->name, QStringLiteral("Renamed"));
}

// Here the calculation succeeds, but the dialog is gone when it returns. The outcome is refused
// rather than failed, so no notice is shown, and the analysis is dropped because it was made for
// edits the record no longer has.
TEST_F(ChartSubmitTest, ARefusedModifyPutsTheRecordBack)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    const ChartRecord before = *record;
    state.modifying = record;
    state.fields.name = QStringLiteral("Renamed");
    bool shown = true;
    hooks.dialogShown = [&] { return shown; };
    hooks.compute = [&](const std::shared_ptr<ChartRecord>&) {
        // Changed inside compute, so the dialog still counts as shown up to that point and the
        // closing can be noticed only afterwards.
        shown = false; // closed while computing
        return std::make_shared<const ChartAnalysis>();
    };
    EXPECT_EQ(submit(), ChartSubmitOutcome::refused);
    EXPECT_EQ(*record, before);
    EXPECT_EQ(caches.takePreparedAnalysis(record), nullptr);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ChartSubmitTest, InvalidFieldsShowTheirErrorsAndComputeNothing)
{
    // Each pair has one bad half: 2023 has no 29 February, 25 is no hour, and 1/2/3/4 has a part
    // too many. std::pair deduces const char* for both halves, so texts of different lengths fit
    // in one list.
    for (const auto& [date, time] :
        {std::pair {"29/02/2023", "10:00:00"}, std::pair {"15/07/1985", "25:00"}, std::pair {"1/2/3/4", "10:00:00"}}) {
        SCOPED_TRACE(date);
        state.fields.date = QString::fromUtf8(date);
        state.fields.time = QString::fromUtf8(time);
        EXPECT_EQ(submit(), ChartSubmitOutcome::invalid);
    }
    EXPECT_EQ(validations, 3);
    EXPECT_EQ(computations, 0);

    // The loop leaves an unreadable date behind. With valid fields again, the false from
    // validateForm is the one reason left for invalid.
    state.fields = delhiFields();
    state.kind = ChartKind::jamakol;
    hooks.validateForm = [] { return false; }; // the number field
    EXPECT_EQ(submit(), ChartSubmitOutcome::invalid);
    EXPECT_EQ(computations, 0);
}

TEST_F(ChartSubmitTest, CoordinatesOutsideTheirLimitsStopTheCastBeforeAnyComputation)
{
    // A record with such a coordinate could be saved but never read back.
    struct Case {
        const char* longitude;
        const char* latitude;
        bool casts;
    };
    // Longitude runs from -180 to 180 and latitude from -90 to 90, limits included. The nan row
    // matters because nan compares false with both limits: a check that looks for values beyond
    // them would let it through, while one that asks for a value inside them does not.
    const Case cases[] = {
        {"772", "28.6139", false},
        {"-180.0001", "28.6139", false},
        {"77.209", "91", false},
        {"77.209", "nan", false},
        {"inf", "28.6139", false},
        {"77° E", "28.6139", false}, // no number: the calculation could only fail
        {"", "28.6139", false},
        {" -180 ", "90", true}, // the limits themselves, blanks around
        {"180", "-90.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.longitude) + " / " + c.latitude);
        state.fields = delhiFields();
        state.fields.longitude = QString::fromUtf8(c.longitude);
        state.fields.latitude = QString::fromUtf8(c.latitude);
        // The counters run on through the loop, so each case looks at the difference. A cast adds
        // one computation and no field validation; a refusal adds the reverse.
        const int computedBefore = computations;
        const int validatedBefore = validations;
        EXPECT_EQ(submit(), c.casts ? ChartSubmitOutcome::cast : ChartSubmitOutcome::invalid);
        EXPECT_EQ(computations - computedBefore, c.casts ? 1 : 0);
        EXPECT_EQ(validations - validatedBefore, c.casts ? 0 : 1);
    }
    EXPECT_EQ(progress.holdCount(), 0);
}

TEST_F(ChartSubmitTest, TheFieldsAreWrittenTrimmedWithTheDateDayFirst)
{
    state.fields.name = QStringLiteral("  Asha Rao \t");
    state.fields.date = QStringLiteral("12/31/1990");
    state.fields.time = QStringLiteral("16:00:15");
    state.fields.sex = QStringLiteral("Female");
    // Trimming takes the blanks at the ends, while the line break inside the address stays.
    state.fields.address = QStringLiteral("  12 Park Street\nKolkata  ");
    // The dialog's fax text is stored in the record's whatsapp field.
    state.fields.fax = QStringLiteral(" +91 33 1234 ");
    // A text of blanks alone becomes an absent value, not an empty string.
    state.fields.phone = QStringLiteral("   ");
    state.fields.inGhatis = true;
    monthFirst = true;
    // ASSERT ends the test here on a failure; the lines below would otherwise dereference a null
    // completed.
    ASSERT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(completed->name, QStringLiteral("Asha Rao"));
    EXPECT_EQ(completed->date, QStringLiteral("31/12/1990"));
    EXPECT_EQ(completed->time, QStringLiteral("16:00:15"));
    EXPECT_EQ(completed->sex, QStringLiteral("Female"));
    EXPECT_EQ(completed->address, QStringLiteral("12 Park Street\nKolkata"));
    EXPECT_EQ(completed->whatsapp, QStringLiteral("+91 33 1234"));
    EXPECT_EQ(completed->phone, std::nullopt);
    EXPECT_TRUE(completed->inGhatis);
    EXPECT_EQ(completed->cityId, 1273294);
    EXPECT_FALSE(completed->cloudMatch->is_null());
}

TEST_F(ChartSubmitTest, ANewChartNeedsACityWhileAModifiedOneKeepsItsOwn)
{
    // A missing city is reported as failed with a notice, before the calculation is reached. The
    // id stays unset for the second half, so the modified record can take its city from nowhere
    // but itself.
    state.pickedCityId.reset();
    EXPECT_EQ(submit(), ChartSubmitOutcome::failed);
    EXPECT_EQ(computations, 0);
    EXPECT_EQ(notices, std::vector<QString> {QStringLiteral("chartCalculationFailed")});
    EXPECT_EQ(completed, nullptr);

    // A chart from another computer whose city this database lacks: its city id and the typed
    // coordinates stay, and so do its identity and cloud fields.
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    record->id = newChartId();
    record->cityId = 99999999;
    record->cloudGuid = QStringLiteral("guid-1");
    record->cloudRevision = QStringLiteral("7");
    record->cloudScope = QStringLiteral("mine");
    record->cloudMatch = birthDataMap(*record);
    const ChartRecord before = *record;
    state.modifying = record;
    state.fields.latitude = QStringLiteral("28.7");
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    // The same object comes back: a modified chart is written in place, so other holders of the
    // pointer see the new values.
    EXPECT_EQ(completed, record);
    EXPECT_EQ(record->id, before.id);
    EXPECT_EQ(record->cityId, 99999999);
    EXPECT_EQ(record->latitude, QStringLiteral("28.7"));
    EXPECT_EQ(record->cloudGuid, before.cloudGuid);
    EXPECT_EQ(record->cloudRevision, before.cloudRevision);
    EXPECT_EQ(record->cloudScope, before.cloudScope);
    // The stored match is still the one built before the edit; casting a modified chart does not
    // renew it for the changed latitude.
    EXPECT_EQ(record->cloudMatch, before.cloudMatch);
}

// A valid number lies between 1 and the kind's maximum, both included, after blanks are trimmed:
// for jamakol 108 passes and 109 does not. A maximum of 0 means the kind takes no number, so even
// 1 is invalid for natal.
TEST(ChartNumber, RangesOfTheKindsAndTheirChecks)
{
    EXPECT_EQ(chartNumberRangeMax(ChartKind::natal), 0);
    EXPECT_EQ(chartNumberRangeMax(ChartKind::horary249), 249);
    EXPECT_EQ(chartNumberRangeMax(ChartKind::horary2193), 2193);
    EXPECT_EQ(chartNumberRangeMax(ChartKind::horary19689), 19689);
    EXPECT_EQ(chartNumberRangeMax(ChartKind::jamakol), 108);
    struct Case {
        const char* text;
        ChartKind kind;
        bool valid;
    };
    const Case cases[] = {{"0", ChartKind::jamakol, false}, {"109", ChartKind::jamakol, false},
        {"abc", ChartKind::jamakol, false}, {"", ChartKind::jamakol, false}, {"108", ChartKind::jamakol, true},
        {" 1 ", ChartKind::jamakol, true}, {"2193", ChartKind::horary2193, true},
        {"2194", ChartKind::horary2193, false}, {"1", ChartKind::natal, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(chartNumberValid(QString::fromUtf8(c.text), c.kind), c.valid);
    }
}

// Passed in as today instead of reading the clock, so the fallback for unreadable dates gives the
// same offsets whenever the tests run.
constexpr std::chrono::year_month_day kToday {std::chrono::year {2025}, std::chrono::month {4}, std::chrono::day {3}};

TEST(ZoneOffsetTexts, TheZoneAtTheEnteredMomentOrMidnightOrToday)
{
    struct Case {
        const char* zone;
        const char* date;
        const char* time;
        bool monthFirst;
        const char* timeZone;
        const char* dst;
    };
    // The offset is split in two: timeZone holds the standard offset and dstOffset the summer time
    // added to it. New York on 4 July is -05:00 plus +01:00, four hours behind UTC in all; its
    // empty time is read as midnight.
    const Case cases[] = {
        {"Asia/Kolkata", "15/08/1947", "05:30:00", false, "+05:30", "+00:00"},
        {"Australia/Sydney", "15/07/2024", "10:00:00", false, "+10:00", "+00:00"},
        {"Australia/Sydney", "15/01/2025", "10:00:00", false, "+10:00", "+01:00"},
        {"Australia/Sydney", "01/15/2025", "10:00:00", true, "+10:00", "+01:00"},
        // Summer time began at 02:00 on 6 October 2024: a bad time is read as midnight, before it.
        {"Australia/Sydney", "06/10/2024", "12:00:00", false, "+10:00", "+01:00"},
        {"Australia/Sydney", "06/10/2024", "25:00:00", false, "+10:00", "+00:00"},
        // A date that does not read is today, 3 April 2025, still in Sydney's summer time.
        {"Australia/Sydney", "31/02/2025", "10:00:00", false, "+10:00", "+01:00"},
        {"America/New_York", "04/07/2024", "", false, "-05:00", "+01:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.date + " " + c.time);
        const auto texts = zoneOffsetTextsFor(
            QString::fromUtf8(c.zone), QString::fromUtf8(c.date), QString::fromUtf8(c.time), c.monthFirst, kToday);
        // Reading an empty optional is undefined behaviour, so the test stops here if the zone was
        // not found.
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(texts->timeZone, QString::fromUtf8(c.timeZone));
        EXPECT_EQ(texts->dstOffset, QString::fromUtf8(c.dst));
    }
    // A zone name that is not known gives no texts at all, rather than a zero offset that could
    // pass for a real one.
    EXPECT_FALSE(zoneOffsetTextsFor(
        QStringLiteral("Mars/Olympus"), QStringLiteral("15/07/2024"), QStringLiteral("10:00:00"), false, kToday)
                     .has_value());
}

// The latitude comes before the longitude in City, the reverse of the order in which the test
// below checks the fields.
Place sydney()
{
    Place place;
    place.city
        = City {2147714, QStringLiteral("Sydney"), 4952, -33.86785, 151.20732, QStringLiteral("Australia/Sydney")};
    return place;
}

TEST_F(ChartSubmitTest, ThePickedCitysOffsetsFollowTheDateUnlessOneWasTyped)
{
    state.fields.date = QStringLiteral("15/07/2024");
    state.fields.time = QStringLiteral("10:00:00");
    applyPickedCity(state, sydney(), false, kToday);
    EXPECT_EQ(state.fields.place, QStringLiteral("Sydney"));
    EXPECT_EQ(state.fields.longitude, QStringLiteral("151.20732"));
    EXPECT_EQ(state.fields.latitude, QStringLiteral("-33.86785"));
    EXPECT_EQ(state.fields.timeZone, QStringLiteral("+10:00"));
    EXPECT_EQ(state.fields.dstOffset, QStringLiteral("+00:00"));
    EXPECT_EQ(state.pickedCityId, 2147714);

    // The date moves into summer time without a new city choice, so the form still shows +00:00
    // from July. The cast has to look the offset up again to store +01:00.
    state.fields.date = QStringLiteral("15/01/2025");
    ASSERT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(completed->timeZone, QStringLiteral("+10:00"));
    EXPECT_EQ(completed->dstOffset, QStringLiteral("+01:00"));

    // A typed offset is kept, until the next city choice.
    state.busy = false;
    // Half an hour is neither of the offsets Sydney gets in this test, so finding it in the record
    // proves the typed text was kept.
    state.fields.dstOffset = QStringLiteral("+00:30");
    state.offsetTyped = true;
    ASSERT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(completed->dstOffset, QStringLiteral("+00:30"));
    // Choosing the city again clears the typed mark and takes the offset from the date in the
    // form, still 15 January 2025, hence +01:00.
    applyPickedCity(state, sydney(), false, kToday);
    EXPECT_FALSE(state.offsetTyped);
    EXPECT_EQ(state.fields.dstOffset, QStringLiteral("+01:00"));
}

} // namespace
} // namespace kelvora
