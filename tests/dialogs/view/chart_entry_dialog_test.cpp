/*
 * Exercises the chart entry dialog from opening to cast: how fields are filled, which input is
 * refused, how a city's offsets are taken, and what remains after a failure or a close. The Dialog
 * fixture replaces the dialog's services with stubs that answer at once and count or record their
 * calls. A test sets the fixture's members, calls open(), edits fields and presses cast; the
 * finished record then arrives in cast, which stays null if nothing was completed. The record to
 * modify, the translations and the looked-up city must be set before open(), while the computation
 * switches are read when a cast runs.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "analysis/chart_analysis.h"
#include "common/errors.h"
#include "common/moment.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "dialogs/view/city_search_field.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "support/chart_fixtures.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {
namespace {

using test::chennaiPlace;

// City takes latitude before longitude. The zone has summer time in the southern summer, so a July
// date and a January date give different offsets in the tests below.
Place sydney()
{
    Place place;
    place.city
        = City {2147714, QStringLiteral("Sydney"), 4952, -33.86785, 151.20732, QStringLiteral("Australia/Sydney")};
    place.state = State {4952, QStringLiteral("New South Wales")};
    place.country.name = QStringLiteral("Australia");
    return place;
}

Place mexicoCity()
{
    Place place;
    place.city = City {
        108000, QStringLiteral("Mexico City"), 2900, 19.42847, -99.12766, QStringLiteral("America/Mexico_City")};
    place.state = State {2900, QStringLiteral("Mexico City")};
    place.country.name = QStringLiteral("Mexico");
    return place;
}

// 09:05:07 on 3 April 2025.
LocalDateTime fixedNow()
{
    // Day 3 and month 4 are valid either way round, so 03/04/2025 and 04/03/2025 reveal which
    // order a field uses.
    return LocalDateTime {
        std::chrono::year_month_day {std::chrono::year {2025}, std::chrono::month {4}, std::chrono::day {3}}, 9, 5, 7};
}

// A dialog over a places list of Chennai and Sydney, a fixed clock and its own caches and guard;
// computations are counted and may be made to fail or to run the real analysis.
struct Dialog {
    AppSettings settings = newSettings();
    TranslationService* translations = &translationService();
    // Null opens the dialog for a new chart; a record set before open() makes it a modification of
    // that record.
    std::shared_ptr<ChartRecord> chart;
    // Filled by the dialog's completion callback, so a null value after a cast means that the cast
    // was refused, failed or was abandoned. After a modification it is the same object as chart.
    std::shared_ptr<ChartRecord> cast;
    int computations = 0;
    bool realComputation = false;
    bool failingComputation = false; // the computation fails as the engine does on a bad chart
    bool programClock = false; // the dialog's own "now" rather than the fixed clock
    // Runs inside the computation, while the dialog is busy, which lets a test click or close in
    // the middle of a cast.
    std::function<void()> duringComputation;
    std::vector<QString> notices;
    std::optional<Place> found; // the answer of the lookup by city id
    ChartAnalysisCaches caches;
    ProgressService progress;
    FeatureActionGuard guard;
    // Declared last and so destroyed first: the dialog holds pointers to the settings, caches,
    // progress and guard above it.
    std::unique_ptr<ChartEntryDialog> dialog;

    void open(bool monthFirst = false)
    {
        settings.monthFirstDate = monthFirst;
        ChartEntryServices services;
        services.settings = &settings;
        services.translations = translations;
        // Matches the start of the name without regard to case, so "Syd" and "Mex" each leave one
        // suggestion, at row 0.
        services.search = [](const QString& text) {
            QList<Place> places;
            for (const Place& place : {chennaiPlace(), sydney(), mexicoCity()}) {
                if (place.city.name.startsWith(text, Qt::CaseInsensitive)) {
                    places.append(place);
                }
            }
            return QtFuture::makeReadyFuture(places);
        };
        // The id is ignored: whatever found holds is the answer, and an empty value stands for a
        // city the database does not have.
        services.placeById = [this](qint64) { return QtFuture::makeReadyFuture(std::optional<Place>(found)); };
        services.defaultCity = chennaiPlace();
        if (!programClock) {
            services.now = fixedNow;
        }
        services.compute = [this](const std::shared_ptr<ChartRecord>& record) -> std::shared_ptr<const ChartAnalysis> {
            // Counted before the hook and before a failure, so computations tells how many casts
            // got past the field checks, not how many succeeded.
            ++computations;
            if (duringComputation) {
                duringComputation();
            }
            if (failingComputation) {
                throw StateError(QStringLiteral("Natal positions are unavailable."));
            }
            if (realComputation) {
                const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1); }};
                return computeChartAnalysis(record, settings, environment, caches);
            }
            // An empty analysis is enough, because the tests ask whether one was handed over and
            // not what it contains.
            return std::make_shared<const ChartAnalysis>();
        };
        services.notice = [this](const QString& text) { notices.push_back(text); };
        // Runs pending events instead of pausing, so the busy card can appear without slowing the
        // tests.
        services.wait = [](int) { QApplication::processEvents(); };
        services.caches = &caches;
        services.progress = &progress;
        services.guard = &guard;
        dialog = std::make_unique<ChartEntryDialog>(
            chart, [this](std::shared_ptr<ChartRecord> record) { cast = std::move(record); }, std::move(services));
        dialog->show();
        // Tests read the focus and the looked-up city directly after open(), so events posted
        // while the dialog opens are run first.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Sends real keys, because setText() does not emit the textEdited signal that typing does. The
    // event loop then gets a few turns for the suggestions to arrive before chooseCity() reads
    // them.
    void typeCity(const QString& text)
    {
        dialog->cityField()->clear();
        QTest::keyClicks(dialog->cityField(), text);
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    void chooseCity(int row)
    {
        // A failed ASSERT leaves this helper but not the calling test, which would then go on with
        // the city it had before.
        ASSERT_GT(dialog->cityField()->suggestions().size(), row);
        dialog->cityField()->choose(dialog->cityField()->suggestions()[row]);
        QApplication::processEvents();
    }
    void pressCast()
    {
        QTest::mouseClick(dialog->castButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST(ChartEntryDialog, ANewChartIsNamedDayFirstWhileItsDateFollowsTheUsersOrder)
{
    Dialog d;
    d.open(true);
    EXPECT_EQ(d.dialog->title(), QStringLiteral("New Chart"));
    EXPECT_EQ(d.dialog->nameField()->text(), QStringLiteral("03/04/2025 09:05:07"));
    // The whole name is selected and focused, so the first key the user types replaces the
    // suggestion.
    EXPECT_EQ(d.dialog->nameField()->selectedText(), QStringLiteral("03/04/2025 09:05:07"));
    EXPECT_EQ(QApplication::focusWidget(), d.dialog->nameField());
    EXPECT_EQ(d.dialog->dateField()->text(), QStringLiteral("04/03/2025"));
    EXPECT_EQ(d.dialog->timeField()->text(), QStringLiteral("09:05:07"));
    EXPECT_EQ(d.dialog->genderChoice()->currentText(), QStringLiteral("Male"));
    EXPECT_TRUE(d.dialog->kindChoice(ChartKind::natal)->isChecked());
    EXPECT_FALSE(d.dialog->numberField()->isVisible());
    // The default place with its coordinates and offsets.
    EXPECT_EQ(d.dialog->cityField()->text(), QStringLiteral("Chennai"));
    EXPECT_EQ(d.dialog->cityLine()->text(), QStringLiteral("Tamil Nadu, India"));
    EXPECT_EQ(d.dialog->longitudeField()->text(), QStringLiteral("80.2707"));
    EXPECT_EQ(d.dialog->latitudeField()->text(), QStringLiteral("13.0827"));
    EXPECT_EQ(d.dialog->timeZoneField()->text(), QStringLiteral("+05:30"));
    EXPECT_EQ(d.dialog->dstField()->text(), QStringLiteral("+00:00"));
    EXPECT_EQ(d.dialog->tabs()->tabText(0), QStringLiteral("Charting Information"));
    EXPECT_EQ(d.dialog->tabs()->tabText(1), QStringLiteral("Other Information"));

    // Typing replaces the selected name; the month-first date is stored day first.
    QTest::keyClicks(d.dialog->nameField(), QStringLiteral("  Asha  "));
    d.dialog->dateField()->setText(QStringLiteral("12/31/1990"));
    d.dialog->faxField()->setText(QStringLiteral("+91 44 5555"));
    d.pressCast();
    ASSERT_NE(d.cast, nullptr);
    EXPECT_EQ(d.cast->name, QStringLiteral("Asha"));
    EXPECT_EQ(d.cast->date, QStringLiteral("31/12/1990"));
    EXPECT_EQ(d.cast->sex, QStringLiteral("Male"));
    EXPECT_EQ(d.cast->cityId, 133210);
    EXPECT_EQ(d.cast->whatsapp, QStringLiteral("+91 44 5555"));
    // A new record gets its id at the cast, in the 36-character form of a UUID without braces. It
    // has no cloud id yet.
    EXPECT_EQ(d.cast->id.size(), 36);
    EXPECT_FALSE(d.cast->cloudGuid.has_value());
    EXPECT_FALSE(d.dialog->isVisible());
    // The analysis computed during the cast is left in the caches under the new record, so whoever
    // opens the chart can take it without computing again.
    EXPECT_NE(d.caches.takePreparedAnalysis(d.cast), nullptr);
}

TEST(ChartEntryDialog, NowIsThePresentInstantOnTheDefaultPlacesClock)
{
    // 2027-01-01 19:14 UTC is 00:44 the next day in Chennai, the default place, whatever the
    // computer's own zone.
    fixPresentInstant(momentOfUtc(2027, 1, 1, 19, 14, 0));
    // The fixed instant is global state. The scope guard clears it even if an ASSERT ends the test
    // early, so later tests see the real clock.
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    ASSERT_EQ(applicationDefaultPlace().zoneName, QStringLiteral("Asia/Kolkata"));
    Dialog d;
    // Has to be set before open(), which otherwise hands the dialog the fixed clock of 3 April
    // 2025.
    d.programClock = true;
    d.open(true);
    QTest::mouseClick(d.dialog->nowButton(), Qt::LeftButton);
    EXPECT_EQ(d.dialog->dateField()->text(), QStringLiteral("01/02/2027")); // the settings' month-first order
    EXPECT_EQ(d.dialog->timeField()->text(), QStringLiteral("00:44:00"));
    EXPECT_EQ(d.dialog->timeZoneField()->text(), QStringLiteral("+05:30"));
}

TEST(ChartEntryDialog, TheJamakolNumberIsCheckedAgainstItsRange)
{
    Dialog d;
    d.open();
    QTest::mouseClick(d.dialog->kindChoice(ChartKind::jamakol), Qt::LeftButton);
    EXPECT_EQ(d.dialog->chartKind(), ChartKind::jamakol);
    EXPECT_TRUE(d.dialog->numberField()->isVisible());
    EXPECT_EQ(d.dialog->numberField()->placeholderText(), QStringLiteral("1\u2013108"));
    // 0 and 109 lie just outside the range, and "abc" is no number at all. setText() gets the
    // letters into a field that refuses them from the keyboard. The dialog stays open after each
    // refusal, so one instance serves the three cases.
    for (const char* number : {"0", "109", "abc"}) {
        SCOPED_TRACE(number);
        d.dialog->numberField()->setText(QString::fromLatin1(number));
        d.pressCast();
        EXPECT_EQ(d.dialog->numberError(), QStringLiteral("Enter a number from 1 to 108"));
        EXPECT_EQ(d.computations, 0);
    }
    // The field takes digits only.
    d.dialog->numberField()->clear();
    QTest::keyClicks(d.dialog->numberField(), QStringLiteral("1x0"));
    EXPECT_EQ(d.dialog->numberField()->text(), QStringLiteral("10"));

    // Repeated because the number is random: each draw has to stay within 1 to 108, both ends
    // included, and leave no error showing.
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(d.dialog->randomButton(), Qt::LeftButton);
        const int number = d.dialog->numberField()->text().toInt();
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 108);
        EXPECT_TRUE(d.dialog->numberError().isEmpty());
    }
    // The upper end itself is accepted. The record keeps the number as text.
    d.dialog->numberField()->setText(QStringLiteral("108"));
    d.pressCast();
    ASSERT_NE(d.cast, nullptr);
    EXPECT_EQ(d.cast->chartType, ChartKind::jamakol);
    EXPECT_EQ(d.cast->number, QStringLiteral("108"));
}

TEST(ChartEntryDialog, ACoordinateOutOfRangeShowsItsFieldsErrorAndCastsNothing)
{
    Dialog d;
    d.open();
    // Chennai's longitude is already in the field, and typed keys would be added to it.
    d.dialog->longitudeField()->clear();
    QTest::keyClicks(d.dialog->longitudeField(), QStringLiteral("772"));
    d.pressCast();
    EXPECT_EQ(d.dialog->longitudeError(), QStringLiteral("Enter a longitude from -180 to 180 degrees"));
    EXPECT_TRUE(d.dialog->latitudeError().isEmpty());
    EXPECT_EQ(d.computations, 0);
    EXPECT_EQ(d.cast, nullptr);
    EXPECT_TRUE(d.dialog->isVisible());

    // Typing into the field takes its message away; a latitude beyond the pole gets its own.
    QTest::keyClick(d.dialog->longitudeField(), Qt::Key_Backspace);
    EXPECT_TRUE(d.dialog->longitudeError().isEmpty());
    d.dialog->longitudeField()->setText(QStringLiteral("77.2"));
    d.dialog->latitudeField()->setText(QStringLiteral("-91"));
    // Return in a field tries to cast just as the button does, so it runs the same range checks.
    QTest::keyClick(d.dialog->latitudeField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d.dialog->latitudeError(), QStringLiteral("Enter a latitude from -90 to 90 degrees"));
    EXPECT_EQ(d.computations, 0);

    // A city chosen puts its own coordinates in and clears the messages.
    d.typeCity(QStringLiteral("Syd"));
    d.chooseCity(0);
    EXPECT_TRUE(d.dialog->latitudeError().isEmpty());
    d.pressCast();
    ASSERT_NE(d.cast, nullptr);
    // The chosen city's coordinates have replaced the refused -91, and they are stored with their
    // full digits.
    EXPECT_EQ(d.cast->latitude, QStringLiteral("-33.86785"));
    // The two refused attempts never reached the computation, so this is the first.
    EXPECT_EQ(d.computations, 1);
}

TEST(ChartEntryDialog, AModifiedChartShowsItsOwnTextsAndPlaceAndKeepsItsKind)
{
    Dialog d;
    d.chart = std::make_shared<ChartRecord>(test::delhiChart());
    d.chart->id = newChartId();
    d.chart->chartType = ChartKind::horary2193;
    // Valid for the range of 1 to 2193 but not for 1 to 108, so the limit has to follow the
    // chart's kind.
    d.chart->number = QStringLiteral("1500");
    d.chart->date = QStringLiteral("03/02/2026");
    // The id is Chennai's while the coordinates remain Delhi's. If the lookup overwrote the
    // chart's own values, the longitude field would read 80.2707 instead of 77.209.
    d.chart->cityId = 133210;
    d.chart->address = QStringLiteral("Mylapore");
    d.chart->whatsapp = QStringLiteral("123");
    d.chart->inGhatis = true;
    d.chart->cloudGuid = QStringLiteral("guid-1");
    d.chart->cloudRevision = QStringLiteral("4");
    d.found = chennaiPlace();
    const QString id = d.chart->id;
    d.open(true);
    EXPECT_EQ(d.dialog->title(), QStringLiteral("Modify Chart"));
    // No button exists for these kinds while a chart is modified, so its kind cannot be changed.
    EXPECT_EQ(d.dialog->kindChoice(ChartKind::natal), nullptr);
    EXPECT_EQ(d.dialog->kindChoice(ChartKind::jamakol), nullptr);
    EXPECT_EQ(d.dialog->numberField()->placeholderText(), QStringLiteral("1\u20132193"));
    EXPECT_EQ(d.dialog->numberField()->text(), QStringLiteral("1500"));
    EXPECT_EQ(d.dialog->nameField()->text(), QStringLiteral("Test"));
    EXPECT_EQ(d.dialog->dateField()->text(), QStringLiteral("02/03/2026"));
    EXPECT_EQ(d.dialog->timeField()->text(), QStringLiteral("16:00:15"));
    EXPECT_EQ(d.dialog->longitudeField()->text(), QStringLiteral("77.209")); // the chart's, not the city's
    EXPECT_EQ(d.dialog->timeZoneField()->text(), QStringLiteral("+05:30"));
    EXPECT_EQ(d.dialog->addressField()->toPlainText(), QStringLiteral("Mylapore"));
    EXPECT_EQ(d.dialog->faxField()->text(), QStringLiteral("123"));
    EXPECT_EQ(d.dialog->cityField()->text(), QStringLiteral("Chennai")); // the lookup answered
    EXPECT_EQ(d.dialog->pickedCityId(), 133210);

    d.pressCast();
    // The record is updated in place, so the caller's pointer stays valid and keeps its id and
    // cloud fields. The date, shown month first as 02/03/2026, goes back to its stored day-first
    // form.
    ASSERT_EQ(d.cast, d.chart);
    EXPECT_EQ(d.chart->id, id);
    EXPECT_EQ(d.chart->cloudGuid, QStringLiteral("guid-1"));
    EXPECT_EQ(d.chart->cloudRevision, QStringLiteral("4"));
    EXPECT_EQ(d.chart->date, QStringLiteral("03/02/2026"));
    EXPECT_EQ(d.chart->number, QStringLiteral("1500"));
    EXPECT_TRUE(d.chart->inGhatis);
}

TEST(ChartEntryDialog, AChartWhoseCityTheDatabaseLacksKeepsItsCityAndCoordinatesAndCasts)
{
    Dialog d;
    d.chart = std::make_shared<ChartRecord>(test::delhiChart());
    // found stays empty, so the lookup for this id has no answer. The id must survive the cast all
    // the same, with no notice shown.
    d.chart->cityId = 99999999;
    d.open();
    EXPECT_TRUE(d.dialog->cityField()->text().isEmpty());
    EXPECT_EQ(d.dialog->latitudeField()->text(), QStringLiteral("28.6139"));
    d.pressCast();
    ASSERT_EQ(d.cast, d.chart);
    EXPECT_EQ(d.chart->cityId, 99999999);
    EXPECT_EQ(d.chart->latitude, QStringLiteral("28.6139"));
    EXPECT_TRUE(d.notices.empty());
}

TEST(ChartEntryDialog, ChoosingACityTakesItsOffsetsForTheEnteredMoment)
{
    Dialog d;
    d.open();
    // A time that does not read is taken as midnight for the offsets; the cast stops at it.
    d.dialog->dateField()->setText(QStringLiteral("06/10/2024"));
    d.dialog->timeField()->setText(QStringLiteral("25:00:00"));
    d.typeCity(QStringLiteral("Syd"));
    d.chooseCity(0);
    EXPECT_EQ(d.dialog->cityField()->text(), QStringLiteral("Sydney"));
    EXPECT_EQ(d.dialog->cityLine()->text(), QStringLiteral("New South Wales, Australia"));
    EXPECT_EQ(d.dialog->longitudeField()->text(), QStringLiteral("151.20732"));
    EXPECT_EQ(d.dialog->latitudeField()->text(), QStringLiteral("-33.86785"));
    EXPECT_EQ(d.dialog->timeZoneField()->text(), QStringLiteral("+10:00"));
    EXPECT_EQ(d.dialog->dstField()->text(), QStringLiteral("+00:00")); // before 02:00, when summer time began
    EXPECT_EQ(QApplication::focusWidget(), d.dialog->longitudeField());
    d.pressCast();
    EXPECT_EQ(d.computations, 0);
    EXPECT_TRUE(d.dialog->timeField()->errorMessageShown());

    // Winter, then the date moved into summer before the cast.
    d.dialog->dateField()->setText(QStringLiteral("15/07/2024"));
    d.dialog->timeField()->setText(QStringLiteral("10:00:00"));
    d.typeCity(QStringLiteral("Syd"));
    d.chooseCity(0);
    EXPECT_EQ(d.dialog->timeZoneField()->text(), QStringLiteral("+10:00"));
    EXPECT_EQ(d.dialog->dstField()->text(), QStringLiteral("+00:00"));
    // The city is not chosen again after this change. The offsets for January must therefore be
    // worked out at the cast itself, giving one hour of summer time on top of an unchanged +10:00.
    d.dialog->dateField()->setText(QStringLiteral("15/01/2025"));
    d.pressCast();
    ASSERT_NE(d.cast, nullptr);
    EXPECT_EQ(d.cast->timeZone, QStringLiteral("+10:00"));
    EXPECT_EQ(d.cast->dstOffset, QStringLiteral("+01:00"));
    EXPECT_EQ(d.cast->cityId, 2147714);
}

// Mexico City has kept -06:00 all year since October 2022; zone rules older than that read -05:00
// for a summer birth.
TEST(ChartEntryDialog, AMexicoCityBirthTakesTheClocksOffsetAndIsCastAtItsUniversalTime)
{
    Dialog d;
    d.open();
    d.dialog->nameField()->setText(QStringLiteral("Mexico"));
    d.dialog->dateField()->setText(QStringLiteral("15/07/2023"));
    d.dialog->timeField()->setText(QStringLiteral("12:00:00"));
    d.typeCity(QStringLiteral("Mex"));
    d.chooseCity(0);
    EXPECT_EQ(d.dialog->timeZoneField()->text(), QStringLiteral("-06:00"));
    EXPECT_EQ(d.dialog->dstField()->text(), QStringLiteral("+00:00"));
    d.pressCast();
    ASSERT_NE(d.cast, nullptr);
    EXPECT_EQ(d.cast->timeZone, QStringLiteral("-06:00"));
    EXPECT_EQ(d.cast->dstOffset, QStringLiteral("+00:00"));
    // Noon at -06:00 with no summer time is 18:00 UTC. An offset one hour off would show here as
    // 17:00 or 19:00.
    EXPECT_EQ(isoUtcText(chartBirthOf(*d.cast).universal), QStringLiteral("2023-07-15T18:00:00Z"));
}

TEST(ChartEntryDialog, ATypedOffsetIsKeptAtTheCast)
{
    Dialog d;
    d.open();
    d.dialog->dateField()->setText(QStringLiteral("15/07/2024"));
    d.typeCity(QStringLiteral("Syd"));
    d.chooseCity(0);
    d.dialog->dateField()->setText(QStringLiteral("15/01/2025"));
    d.dialog->dstField()->clear();
    // The typed text equals what July had put there, yet January would bring +01:00 at the cast.
    // Typing alone, even of the same value, marks the offset as the user's own.
    QTest::keyClicks(d.dialog->dstField(), QStringLiteral("+00:00"));
    d.pressCast();
    ASSERT_NE(d.cast, nullptr);
    EXPECT_EQ(d.cast->dstOffset, QStringLiteral("+00:00"));
}

// The looked-up city of a modified chart gives the offsets again at the cast, like a picked one,
// unless the chart's offsets are not its zone's at its own date (typed by hand: they stay).
TEST(ChartEntryDialog, AModifiedChartsCityRefreshesItsOffsetsUnlessTheyWereTyped)
{
    // In the first two cases the stored offsets are Sydney's for 15 July 2024, so the cast takes
    // them from the zone again and the January date gains +01:00. In the third, +10:05 is not
    // Sydney's offset, so it counts as typed and survives the new date.
    const struct {
        const char* what;
        const char* zone;
        const char* dst;
        const char* newDate;
        const char* castZone;
        const char* castDst;
    } cases[] = {
        {"winter moved into summer", "+10:00", "+00:00", "15/01/2025", "+10:00", "+01:00"},
        {"date kept", "+10:00", "+00:00", "15/07/2024", "+10:00", "+00:00"},
        {"typed offset, date moved", "+10:05", "+00:00", "15/01/2025", "+10:05", "+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog d;
        d.chart = std::make_shared<ChartRecord>(test::delhiChart());
        d.chart->cityId = sydney().city.id;
        d.chart->date = QStringLiteral("15/07/2024");
        d.chart->time = QStringLiteral("10:00:00");
        d.chart->timeZone = QLatin1String(c.zone);
        d.chart->dstOffset = QLatin1String(c.dst);
        d.found = sydney();
        d.open();
        // The lookup must have answered before the date is changed; without a picked city there
        // would be no zone to take offsets from.
        ASSERT_EQ(d.dialog->pickedCityId(), sydney().city.id);
        EXPECT_EQ(d.dialog->dstField()->text(), QLatin1String(c.dst)); // shown as the chart has them
        d.dialog->dateField()->setText(QLatin1String(c.newDate));
        d.pressCast();
        ASSERT_EQ(d.cast, d.chart);
        EXPECT_EQ(d.chart->timeZone, QLatin1String(c.castZone));
        EXPECT_EQ(d.chart->dstOffset, QLatin1String(c.castDst));
    }
}

TEST(ChartEntryDialog, AFailedModifyShowsItsNoticeStaysOpenAndLeavesTheRecordAsItWas)
{
    Dialog d;
    d.chart = std::make_shared<ChartRecord>(test::delhiChart());
    d.chart->id = newChartId();
    // A copy by value, because the dialog works on the record behind the shared pointer and the
    // comparison needs its earlier state.
    const ChartRecord copy = *d.chart;
    d.failingComputation = true;
    d.open();
    d.dialog->nameField()->setText(QStringLiteral("Pole"));
    d.dialog->dateField()->setText(QStringLiteral("21/06/2024"));
    // Still within -90 to 90, so the field check passes and the failure comes from the
    // computation.
    d.dialog->latitudeField()->setText(QStringLiteral("89"));
    d.pressCast();
    EXPECT_EQ(d.computations, 1);
    EXPECT_EQ(d.notices,
        std::vector<QString> {
            QStringLiteral("Unable to calculate this chart. Please check its date, time and location.")});
    EXPECT_TRUE(d.dialog->isVisible());
    EXPECT_FALSE(d.dialog->busy());
    EXPECT_TRUE(d.dialog->closeButton()->isEnabled());
    EXPECT_EQ(d.cast, nullptr);
    EXPECT_EQ(*d.chart, copy);
    // The progress hold taken for the cast has to be released on failure too, or the program would
    // go on looking busy.
    EXPECT_EQ(d.progress.holdCount(), 0);
    // The fields keep what was typed, for another try.
    EXPECT_EQ(d.dialog->latitudeField()->text(), QStringLiteral("89"));
}

TEST(ChartEntryDialog, ClosingDuringTheComputationCallsNoCompletionAndRestoresTheRecord)
{
    Dialog d;
    d.chart = std::make_shared<ChartRecord>(test::delhiChart());
    const ChartRecord copy = *d.chart;
    d.open();
    // Both flags start with the opposite of what is expected, so the test also fails if the hook
    // is never run.
    bool busyCardShown = false;
    bool closeEnabled = true;
    d.duringComputation = [&] {
        busyCardShown = d.dialog->busyCard()->isVisible();
        closeEnabled = d.dialog->closeButton()->isEnabled();
        // reject() is what Escape leads to in a QDialog, and it must do nothing during a
        // computation. done() ends the dialog regardless, which leaves the running cast without a
        // window to report to.
        d.dialog->reject(); // refused while busy
        EXPECT_TRUE(d.dialog->isVisible());
        d.dialog->done(QDialog::Rejected); // the window went away
    };
    d.dialog->nameField()->setText(QStringLiteral("Renamed"));
    d.pressCast();
    EXPECT_TRUE(busyCardShown);
    EXPECT_FALSE(closeEnabled);
    EXPECT_EQ(d.computations, 1);
    EXPECT_EQ(d.cast, nullptr);
    // The computation succeeds here, yet the new name must not remain in the record, and no
    // prepared analysis may be left behind for it.
    EXPECT_EQ(*d.chart, copy);
    EXPECT_TRUE(d.notices.empty());
    EXPECT_EQ(d.caches.takePreparedAnalysis(d.chart), nullptr);
    EXPECT_EQ(d.progress.holdCount(), 0);
}

TEST(ChartEntryDialog, PressingCastTwiceComputesOnce)
{
    Dialog d;
    d.open();
    // The second click arrives while the first cast is still computing. If it were accepted, the
    // hook would click again from inside each new computation.
    d.duringComputation = [&] { QTest::mouseClick(d.dialog->castButton(), Qt::LeftButton); };
    d.pressCast();
    EXPECT_EQ(d.computations, 1);
    EXPECT_NE(d.cast, nullptr);
}

TEST(ChartEntryDialog, EnterCastsOnlyFromAFilledEntry)
{
    Dialog d;
    d.open();
    d.dialog->nameField()->clear();
    // With the name empty, Return must not cast, whichever field it is pressed in, and the focus
    // stays where it was.
    QTest::keyClick(d.dialog->nameField(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.dialog->nameField());
    d.dialog->timeField()->setFocus();
    QTest::keyClick(d.dialog->timeField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.dialog->timeField());
    EXPECT_EQ(d.computations, 0);

    d.dialog->nameField()->setText(QStringLiteral("Ravi"));
    QTest::keyClick(d.dialog->timeField(), Qt::Key_Return);
    // No events are processed after the key press, so the cast has to be complete by the time
    // keyClick() returns.
    ASSERT_NE(d.cast, nullptr);
    EXPECT_EQ(d.cast->name, QStringLiteral("Ravi"));
}

TEST(ChartEntryDialog, TheGenderIsStoredInEnglishAndAnotherStoredWordIsKept)
{
    TranslationService tamil;
    // Replacing the built-in words makes the shown gender differ from the English word that is
    // stored. The service is declared outside both blocks because each dialog keeps a pointer to
    // it.
    tamil.builtInEnglish().translations.insert(QStringLiteral("male"), QStringLiteral("ஆண்"));
    tamil.builtInEnglish().translations.insert(QStringLiteral("female"), QStringLiteral("பெண்"));
    {
        Dialog d;
        d.translations = &tamil;
        d.open();
        EXPECT_EQ(d.dialog->genderChoice()->itemText(1), QStringLiteral("பெண்"));
        d.dialog->genderChoice()->setCurrentIndex(1);
        d.pressCast();
        ASSERT_NE(d.cast, nullptr);
        EXPECT_EQ(d.cast->sex, QStringLiteral("Female"));
    }
    {
        Dialog d;
        d.translations = &tamil;
        d.chart = std::make_shared<ChartRecord>(test::delhiChart());
        // The stored word is the translated label, not "Female". It is shown as it stands, and a
        // cast that leaves the choice alone must not turn it into English.
        d.chart->sex = QStringLiteral("பெண்");
        d.open();
        EXPECT_EQ(d.dialog->genderChoice()->currentText(), QStringLiteral("பெண்"));
        d.pressCast();
        ASSERT_NE(d.cast, nullptr);
        EXPECT_EQ(d.cast->sex, QStringLiteral("பெண்"));
    }
}

} // namespace
} // namespace kelvora
