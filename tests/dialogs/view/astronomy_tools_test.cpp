/*
 * Drives the astronomy tool screens as a user would, with clicks, typed keys and picked dates, and
 * reads back their texts, cards and table rows. Tools supplies settings, a fixed clock and stub
 * pickers through environment(), and the screen under test calls back into that object, so it has
 * to outlive the screen. Where exact figures matter, an EphemerisOverride installs a fixture
 * ephemeris before the screen is built, because the screens already compute while they are
 * constructed. The remaining tests take their expected text from the calculators themselves or run
 * on the program's own ephemeris.
 */
#include <chrono>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "astro/angle_format.h"
#include "calculators/astronomy_calculators.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "dialogs/view/astronomy_calculator_dialogs.h"
#include "dialogs/view/city_search_field.h"
#include "dialogs/view/eclipse_screens.h"
#include "dialogs/view/rising_setting_screen.h"
#include "drawing/time_texts.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "support/counting_ephemeris.h"
#include "support/fixed_sunrise.h"

using namespace kelvora;

namespace {

// The screens open on this moment, so texts such as 01/01/2025 and 10:20:30 in the expectations
// below follow from it.
const LocalDateTime kNow {std::chrono::year(2025) / 1 / 1, 10, 20, 30, 250000};

// Fixed clock, the large layout, and pickers that answer what the test puts in them.
struct Tools {
    AppSettings settings;
    std::optional<std::chrono::year_month_day> pickedDate;
    std::optional<ClockTime> pickedTime;
    std::vector<DatePickerRange> ranges;

    // The result points at settings and its lambdas capture this, so a Tools must stay in place
    // while a screen uses it. No default city or place is set; a test that needs one fills it in
    // on the returned environment.
    AstronomyToolEnvironment environment(bool large = true)
    {
        AstronomyToolEnvironment e;
        e.settings = &settings;
        e.now = [] { return kNow; };
        e.large = large;
        // The offered range is recorded before the answer is given, so a cancelled pick leaves its
        // range behind as well. An empty pickedDate stands for a cancel, and the value is read at
        // each click, so a test may change it between clicks.
        e.pickers.pickDate = [this](QWidget*, DatePickerRange range, std::chrono::year_month_day) {
            ranges.push_back(range);
            return pickedDate;
        };
        e.pickers.pickTime = [this](QWidget*, ClockTime) { return pickedTime; };
        return e;
    }
};

// Longitude comes before latitude in the arguments. State and country are fixed, so the region
// line of such a place reads "State, Country".
Place placeAt(const QString& name, double longitude, double latitude, const QString& zone)
{
    Place place;
    place.city.name = name;
    place.city.longitude = longitude;
    place.city.latitude = latitude;
    place.city.timeZoneId = zone;
    place.state.name = QStringLiteral("State");
    place.country.name = QStringLiteral("Country");
    return place;
}

// Value labels are recognised by their object names; unnamed labels and the heading are passed
// over. The names keep the order findChildren() gives them, so comparing with an expected list
// checks the order of the rows as well as their presence.
QStringList rowKeys(const QFrame* card)
{
    QStringList keys;
    for (const QLabel* value : card->findChildren<QLabel*>()) {
        if (!value->objectName().isEmpty() && value->objectName() != QLatin1String("cardHeading")) {
            keys << value->objectName();
        }
    }
    return keys;
}

// The card must contain a label named cardHeading, since the result of findChild() is used without
// a null check.
QString headingOf(const QFrame* card)
{
    return card->findChild<QLabel*>(QStringLiteral("cardHeading"))->text();
}

bool sameRange(const DatePickerRange& a, const DatePickerRange& b)
{
    return a.first == b.first && a.last == b.last;
}

} // namespace

TEST(AyanamsaCalculatorScreen, OpensOnKrishnamurtiNowAndFollowsItsPickers)
{
    Tools tools;
    // Yukteshwar is neither of the two kinds this test shows. A calculation that left its own
    // sidereal mode set would therefore be noticed by the comparison at the end of the test.
    const SiderealMode before = siderealModeOf(AyanamsaType::yukteshwar);
    const SiderealModeGuard outer(before);
    AyanamsaCalculator screen(tools.environment());
    // The expected text comes from the same calculator the screen relies on, so the test covers
    // the choice of kind, the moment and the formatting, not the astronomical value itself.
    const auto shown = [](AyanamsaType kind, const LocalDateTime& at) {
        return formatAngleDms(computeAyanamsaValue(kind, at), false, false);
    };
    EXPECT_EQ(screen.kindName(), QStringLiteral("Krishnamurti"));
    EXPECT_EQ(screen.valueText(), shown(AyanamsaType::krishnamurtiRefined, kNow));
    EXPECT_EQ(screen.kindBox()->currentText(), QStringLiteral("Krishnamurti"));

    tools.pickedDate = std::chrono::year(2000) / 3 / 15;
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_EQ(screen.dateButton()->text(), QStringLiteral("15/03/2000"));
    // This screen keeps its time when a date is picked, unlike the sidereal time screen, which
    // goes back to midnight.
    EXPECT_EQ(screen.timeButton()->text(), QStringLiteral("10:20:30"));
    ASSERT_EQ(tools.ranges.size(), 1u);
    EXPECT_TRUE(sameRange(tools.ranges[0], siderealTimePickerRange()));

    tools.pickedTime = ClockTime {7, 5, 0};
    QTest::mouseClick(screen.timeButton(), Qt::LeftButton);
    EXPECT_EQ(screen.timeButton()->text(), QStringLiteral("07:05:00"));

    screen.kindBox()->setCurrentIndex(2);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the signal
    // is sent by hand to stand for the user's pick.
    Q_EMIT screen.kindBox()->activated(2);
    EXPECT_EQ(screen.kindName(), QStringLiteral("Lahiri"));
    // By now dateTime() holds both picks, 15 March 2000 at 07:05:00, so changing the kind must not
    // have reset the moment.
    EXPECT_EQ(screen.valueText(), shown(AyanamsaType::lahiri, screen.dateTime()));

    // A cancelled pick changes nothing; "now" takes the clock again.
    tools.pickedDate.reset();
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_EQ(screen.dateButton()->text(), QStringLiteral("15/03/2000"));
    QTest::mouseClick(screen.nowButton(), Qt::LeftButton);
    EXPECT_EQ(screen.dateButton()->text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(ephemeris().siderealMode(), before);
}

TEST(GhatiCalculatorScreen, TypedGhatisAreClampedAndCountedFromTheSunrise)
{
    // Declared before the override and the screen, and so destroyed after both, because they use
    // its ephemeris.
    test::FixedSunrise sunrise;
    const EphemerisOverride use(sunrise.ephemeris);
    Tools tools;
    AstronomyToolEnvironment environment = tools.environment(false);
    environment.defaultCity = placeAt(QStringLiteral("Chennai"), 80.27, 13.08, QStringLiteral("Asia/Kolkata"));
    GhatiCalculator screen(std::move(environment));
    EXPECT_EQ(screen.cityField()->text(), QStringLiteral("Chennai"));
    // The default city alone is enough for a first result. It is the sunrise itself, 06:12:40, and
    // the cases below count from it.
    EXPECT_EQ(screen.resultText(), QStringLiteral("01/01/2025 06:12:40"));

    struct Case {
        const char* typed;
        const char* field;
        const char* result;
    };
    // Sixty ghatis make a day, so one lasts 24 minutes, and its sixtieth parts last 24 seconds and
    // 0.4 seconds. 15:30:00 is 372 minutes, and 06:12:40 plus 6 h 12 min gives 12:24:40. "75" is
    // cut to 59 ghatis, 23 h 36 min, which runs into the next day. "12:3" is 288 minutes and 72
    // seconds. Three of the smallest parts make 1.2 seconds, shown as one second more.
    const Case cases[] = {{"153000", "15:30:00", "01/01/2025 12:24:40"}, {"75", "59:", "02/01/2025 05:48:40"},
        {"123", "12:3", "01/01/2025 11:01:52"}, {"000003", "00:00:03", "01/01/2025 06:12:41"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        screen.ghatiField()->clear();
        // Sent key by key, so the colons and the clamping must come from the field while the user
        // types: after "75" it already reads "59:".
        QTest::keyClicks(screen.ghatiField(), QLatin1String(c.typed));
        EXPECT_EQ(screen.ghatiField()->text(), QLatin1String(c.field));
        EXPECT_EQ(screen.resultText(), QLatin1String(c.result));
    }

    tools.pickedDate = std::chrono::year(2025) / 3 / 10;
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_EQ(screen.dateButton()->text(), QStringLiteral("10/03/2025"));
    EXPECT_TRUE(sameRange(tools.ranges.at(0), siderealTimePickerRange()));
    // The field still holds 00:00:03 from the last case, hence 06:12:41 and not the bare sunrise
    // at 06:12:40. The date pick recalculates without touching the typed ghatis.
    EXPECT_EQ(screen.resultText(), QStringLiteral("10/03/2025 06:12:41"));

    // Set before the city is chosen, because choosing it is what makes the screen ask for a
    // sunrise again.
    sunrise.polar = true;
    screen.chooseCity(placeAt(QStringLiteral("Longyearbyen"), 15.6, 78.2, QStringLiteral("Arctic/Longyearbyen")));
    EXPECT_EQ(screen.resultText(), translate(QStringLiteral("solarEventUnavailable")));
}

TEST(SiderealTimeCalculatorScreen, ShowsTheCitysSiderealTimeAndADatePickStartsTheDay)
{
    Tools tools;
    SiderealTimeCalculator screen(tools.environment());
    EXPECT_TRUE(screen.resultText().isEmpty()); // no city yet
    screen.chooseCity(placeAt(QStringLiteral("Mirzapur"), 82.5, 25.1, QStringLiteral("Asia/Kolkata")));
    // Reads the screen's moment anew at each call, so the same lambda serves before and after the
    // picks.
    const auto expected = [&] {
        return formatHoursHms(computeLocalSiderealTime(screen.dateTime(), QStringLiteral("Asia/Kolkata"), 82.5), false);
    };
    EXPECT_EQ(screen.resultText(), expected());
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("cityRegion"))->text(), QStringLiteral("State, Country"));

    // A time is picked first so that the 00:00:00 checked below can come from nothing but the date
    // pick that follows.
    tools.pickedTime = ClockTime {5, 30, 0};
    QTest::mouseClick(screen.timeButton(), Qt::LeftButton);
    tools.pickedDate = std::chrono::year(2025) / 6 / 21;
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_EQ(screen.timeButton()->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(screen.resultText(), expected());
}

namespace {

// Lunar and global eclipses of a fixture: every search finds one ten days on, of `kind`.
struct FixedEclipses {
    CountingEphemeris ephemeris {nullptr};
    int kind = eclipse_type::penumbral;
    std::array<bool, 6> phases {};
    FixedEclipses()
    {
        // The lambda captures this and reads kind and phases at each search, so a test can change
        // them between screens, but the fixture must not be moved. One lambda serves lunar and
        // solar searches alike.
        const auto answer = [this](double julianDay, int, int) -> std::optional<GlobalEclipse> {
            GlobalEclipse eclipse;
            eclipse.flags = kind;
            eclipse.times[0] = julianDay + 10;
            for (std::size_t i = 0; i < phases.size(); ++i) {
                // Index 0 holds the maximum, and the six phase times go to indexes 2 to 7. A time
                // of 0 means that the eclipse has no such phase; the others fall between 9.90 and
                // 9.95 days after the start, shortly before the maximum.
                eclipse.times[i + 2] = phases[i] ? julianDay + 9.9 + 0.01 * static_cast<double>(i) : 0;
            }
            return eclipse;
        };
        ephemeris.globalLunarEclipseAnswer = answer;
        ephemeris.globalSolarEclipseAnswer = answer;
    }
};

} // namespace

TEST(EclipseScreens, TheCountFieldBoundsTheListAndLettersKeepIt)
{
    FixedEclipses fixture;
    const EphemerisOverride use(fixture.ephemeris);
    Tools tools;
    EclipseListScreen screen(EclipseList::lunar, tools.environment());
    EXPECT_EQ(screen.cards().size(), 5);
    struct Case {
        const char* text;
        int cards;
    };
    // The order matters: "2" leaves two cards, and the unreadable texts after it must keep those
    // two. Numbers are clamped instead, so "-3" gives no cards and "1000" gives 100.
    const Case cases[] = {{"0", 0}, {"-3", 0}, {"2", 2}, {"abc", 2}, {"", 2}, {"-", 2}, {"1000", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        screen.countField()->setText(QLatin1String(c.text));
        EXPECT_EQ(screen.cards().size(), c.cards);
    }
    tools.pickedDate = std::chrono::year(1999) / 8 / 11;
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_TRUE(sameRange(tools.ranges.at(0), eclipsePickerRange()));
    EXPECT_EQ(screen.dateButton()->text(), QStringLiteral("11/08/1999"));
    // Ten days after 0 h UT of the day, in UTC (some tenths of a second from UT in 1999).
    EXPECT_LE(std::chrono::abs(screen.eclipses().front().maximum - momentOfUtc(1999, 8, 21)), std::chrono::seconds(1));
}

TEST(EclipseScreens, CardsShowOnlyThePhasesTheEclipseHas)
{
    FixedEclipses fixture;
    const EphemerisOverride use(fixture.ephemeris);
    Tools tools;
    struct Case {
        EclipseList list;
        int kind;
        std::array<bool, 6> phases;
        const char* heading;
        QStringList rows;
    };
    // The flags work in pairs that share one row: with just the last two set a lunar card adds
    // "penumbral", and with just the first two a solar card adds "begin". Flags left out of a list
    // are false. The central and noncentral bits do not change the heading.
    const Case cases[] = {
        {EclipseList::lunar, eclipse_type::penumbral, {false, false, false, false, true, true}, "Penumbral Eclipse",
            {"maximum", "penumbral"}},
        {EclipseList::lunar, eclipse_type::total, {true, true, true, true, true, true}, "Total Eclipse",
            {"maximum", "partial", "total", "penumbral"}},
        {EclipseList::globalSolar, eclipse_type::partial | eclipse_type::noncentral, {true, true}, "Partial Eclipse",
            {"maximum", "begin"}},
        {EclipseList::globalSolar, eclipse_type::total | eclipse_type::central, {true, true, true, true, true, true},
            "Total Eclipse", {"maximum", "begin", "total", "centerLine"}},
        {EclipseList::globalSolar, eclipse_type::annularTotal | eclipse_type::central, {true, true},
            "Annual Total Eclipse", {"maximum", "begin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // Both values have to be in place before the screen is built, because it fills its cards
        // during construction.
        fixture.kind = c.kind;
        fixture.phases = c.phases;
        EclipseListScreen screen(c.list, tools.environment());
        ASSERT_EQ(screen.cards().size(), 5);
        EXPECT_EQ(headingOf(screen.cards()[0]), QLatin1String(c.heading));
        EXPECT_EQ(rowKeys(screen.cards()[0]), c.rows);
    }
}

TEST(EclipseScreens, TheLocalListWaitsForACityAndLeavesOutContactsNotSeen)
{
    CountingEphemeris fake(nullptr);
    fake.solarEclipseAnswer = [](double julianDay, int, const GeoPosition&) -> std::optional<LocalEclipse> {
        LocalEclipse eclipse;
        eclipse.flags = eclipse_type::partial | eclipse_type::visible;
        // The two zeros stand for the second and third contacts, which a partial eclipse lacks, so
        // the card must have rows for contact1 and contact4 and none for the two between them.
        eclipse.times = {julianDay + 30, julianDay + 29.9, 0, 0, julianDay + 30.1};
        // The values differ so that a row reading the wrong index is noticed. The Sun's altitude,
        // for example, must come from the -1.5 and not from the 2 beside it, and -1.5 degrees
        // reads -001°30'00".
        eclipse.attributes = {0.5, 1.0, 0.25, -120.5, 0, -1.5, 2, 0.75};
        return eclipse;
    };
    const EphemerisOverride use(fake);
    Tools tools;
    EclipseListScreen screen(EclipseList::localSolar, tools.environment(false));
    screen.countField()->setText(QStringLiteral("3"));
    // Without a city even a change of the count must not start a search, which the call counter
    // confirms. The count of 3 is kept and used once a city is chosen.
    EXPECT_TRUE(screen.cards().isEmpty());
    EXPECT_EQ(fake.eclipseCalls(), 0);
    screen.chooseCity(placeAt(QStringLiteral("New Delhi"), 77.209, 28.6139, QStringLiteral("Asia/Kolkata")));
    EXPECT_EQ(screen.cityField()->text(), QStringLiteral("New Delhi, State, Country"));
    ASSERT_EQ(screen.cards().size(), 3);
    const QFrame* card = screen.cards()[0];
    EXPECT_EQ(rowKeys(card),
        (QStringList {"visible", "maximum", "contact1", "contact4", "magnitude", "ratio", "obstruction", "diaOfShadow",
            "altitudeOfSun", "elongationOfMoon"}));
    const auto value = [&](const char* key) { return card->findChild<QLabel*>(QLatin1String(key))->text(); };
    EXPECT_EQ(value("visible"), QStringLiteral("Yes"));
    EXPECT_EQ(value("ratio"), QStringLiteral("1.0"));
    EXPECT_EQ(value("diaOfShadow"), QStringLiteral("-120.5 km"));
    EXPECT_EQ(value("altitudeOfSun"), QStringLiteral("-001°30'00\""));
    EXPECT_EQ(value("elongationOfMoon"), QStringLiteral("000°45'00\""));
}

TEST(EclipseScreens, AnOutOfRangeStartShowsTheMessageAndTheScreenGoesOn)
{
    // No override is installed here, so the searches run on the program's own ephemeris, which has
    // a limited range of years.
    Tools tools;
    EclipseListScreen screen(EclipseList::globalSolar, tools.environment());
    screen.countField()->setText(QStringLiteral("1"));
    ASSERT_EQ(screen.cards().size(), 1);
    EXPECT_TRUE(screen.failureText().isEmpty());
    tools.pickedDate = std::chrono::year(5000) / 1 / 1;
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_EQ(screen.failureText(), QLatin1String(kOutsideEphemerisRangeMessage));
    // A failed search empties the list, so cards of the earlier date do not stay beside the
    // message.
    EXPECT_TRUE(screen.cards().isEmpty());
    tools.pickedDate = std::chrono::year(2025) / 1 / 1;
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_TRUE(screen.failureText().isEmpty());
    // The next valid date removes the message and fills the list again with the count typed before
    // the failure.
    EXPECT_EQ(screen.cards().size(), 1);
}

TEST(RisingSettingScreen, SevenRowsWithDashesWhereTheSunDoesNotRise)
{
    Tools tools;
    AstronomyToolEnvironment environment = tools.environment();
    environment.defaultPlace = [] { return GeoPosition {15.6, 78.2, 0}; }; // Svalbard in the polar night
    tools.pickedDate = std::chrono::year(2025) / 12 / 21;
    // A mode set by the test itself, compared again at the end to show that filling the table
    // restores whatever was active.
    const SiderealMode before = siderealModeOf(AyanamsaType::raman);
    const SiderealModeGuard outer(before);
    RisingSettingScreen screen(std::move(environment));
    QTest::mouseClick(screen.dateButton(), Qt::LeftButton);
    EXPECT_TRUE(sameRange(tools.ranges.at(0), eclipsePickerRange()));
    auto* table = screen.findChild<QTableWidget*>(QStringLiteral("riseSetTable"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 7);
    const QStringList bodies {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Saturn", "Rahu"};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(table->item(row, 0)->text(), bodies[row]);
    }
    // Column 0 holds the body's name. With neither a rise nor a set, the five columns derived from
    // them must all show a dash.
    for (int column = 1; column < 6; ++column) {
        EXPECT_EQ(table->item(0, column)->text(), QStringLiteral("—")) << column;
    }
    EXPECT_EQ(ephemeris().siderealMode(), before);
}

TEST(RisingSettingScreen, AkasIsShownInTheDegreePlace)
{
    // The Moon of a fixture rises at 18:00 UT and sets at 06:30 UT the next day (a hair later, so
    // that the cut clock reads the whole seconds).
    const double day = julianDayOfDate(2025, 1, 1, 0) + 1e-9;
    CountingEphemeris fake(nullptr);
    fake.riseTransitAnswer = [&](double from, int, int, int event) -> std::optional<double> {
        // A rise has a fixed time, while a set is counted from the start of its search. The
        // expected 06:30 the next day comes out only if that search starts at the rise: 18:00 plus
        // 12.5 hours. A search from midnight would give 12:30 on the same day.
        return (event & rise_event::rise) != 0 ? day + 0.75 : from + 12.5 / 24;
    };
    // 45.5 degrees lies 15.5 degrees into its 30-degree sign, which gives the 15°30'00" expected
    // for both the rise and the set.
    fake.calcBodyAnswer = [](int, int, double) { return BodyPosition {45.5}; };
    const EphemerisOverride use(fake);
    Tools tools;
    RisingSettingScreen screen(tools.environment(false));
    // Row 1 is the Moon. The 12.5 hours from rise to set appear in the last column as 012°30'00",
    // with the hours where degrees would stand.
    EXPECT_EQ(screen.rowTexts(1),
        (QStringList {
            "Moon", "01/01/2025 18:00:00", "15°30'00\"", "02/01/2025 06:30:00", "15°30'00\"", "012°30'00\""}));
}
