/*
 * Builds the keyed rows of each tab from an altered fixture day and checks their values, then how
 * sectionPanchangRows groups them. Tabs and rows are looked up by key and not by translated text,
 * so two keys may read alike without being confused. The checks keep apart a row that is absent,
 * one that shows a dash and one with an empty value.
 */
#include <gtest/gtest.h>

#include "panchang/panchang_day_fixture.h"
#include "panchang/panchang_rows.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The tab must exist, since the lookup is dereferenced. The result refers into tabs, so a caller
// that keeps it must keep tabs alive as well.
const PanchangRows& tabRows(const PanchangTabRows& tabs, const char* tab)
{
    return *findKeyed(tabs, QLatin1String(tab));
}

// Returns nullptr for an absent key, which lets a test check that a row was left out. The pointer
// is valid only as long as the rows are.
const PanchangRow* rowOf(const PanchangRows& rows, const char* key)
{
    for (const PanchangRow& row : rows) {
        if (row.key == QLatin1String(key)) {
            return &row;
        }
    }
    return nullptr;
}

// Returns a copy, so it can be called on a temporary set of tabs. The marker for an absent row
// differs from both the dash and an empty value.
QString valueOf(const PanchangTabRows& tabs, const char* tab, const char* key)
{
    const PanchangRow* row = rowOf(tabRows(tabs, tab), key);
    return row ? row->value : QStringLiteral("<none>");
}

LabelledInterval period(const char* name, Moment start, Moment end)
{
    LabelledInterval p;
    p.start = start;
    p.end = end;
    p.label = QLatin1String(name);
    return p;
}

} // namespace

TEST(PanchangRows, TabsInOrderAndAPolarDayWithoutSunrise)
{
    DailyPanchang day = fixtureDay();
    day.sunrise.reset();
    day.sunset.reset();
    day.nextSunrise.reset();
    // A day without sunrise has no weekday either; 0 lies outside 1 to 7 and must show as a dash
    // in the vara row.
    day.weekday = 0;
    const PanchangTabRows tabs = buildPanchangRows(PanchangView(day));
    QStringList keys;
    for (const auto& [key, rows] : tabs) {
        keys << key;
    }
    // Every tab is present and in order even when it has no rows, as the two checks below show.
    EXPECT_EQ(keys, panchangTabKeys());
    EXPECT_TRUE(tabRows(tabs, "personalTab").empty());
    EXPECT_TRUE(tabRows(tabs, "observancesTab").empty());
    for (const char* key : {"vara", "dayLength", "nightLength", "sunrise"}) {
        EXPECT_EQ(valueOf(tabs, "dailyPanchang", key), QStringLiteral("—")) << key;
    }
}

TEST(PanchangRows, CalculatedForWithAndWithoutAPlace)
{
    const DailyPanchang day = fixtureDay();
    const QString where = QStringLiteral("075°47'18.600\" E, 23°10'35.400\" N");
    EXPECT_EQ(valueOf(buildPanchangRows(PanchangView(day, QStringLiteral("Ujjain"))), "dailyPanchang", "calculatedFor"),
        QStringLiteral("05/03/2025 06:40:00 AM at Ujjain (") + where + QLatin1Char(')'));
    EXPECT_EQ(valueOf(buildPanchangRows(PanchangView(day)), "dailyPanchang", "calculatedFor"),
        QStringLiteral("05/03/2025 06:40:00 AM at ") + where);
}

TEST(PanchangRows, AyanaGolaRituAndPakshaBoundaries)
{
    struct Case {
        double tropical;
        const char* key;
        const char* text;
    };
    // A boundary belongs to the stretch it opens: 330.0 is already vasanta and 329.9 still
    // shishira, and 180.0 is already dakshin.
    for (const Case& c : {Case {330.0, "drikRitu", "vasanta"}, Case {329.9, "drikRitu", "shishira"},
             Case {90.0, "drikAyana", "dakshinayan"}, Case {270.0, "drikAyana", "uttarayan"},
             Case {180.0, "gola", "dakshin"}, Case {179.9, "gola", "uttar"}}) {
        DailyPanchang day = fixtureDay();
        day.sunTropical = c.tropical;
        SCOPED_TRACE(c.tropical);
        EXPECT_EQ(
            valueOf(buildPanchangRows(PanchangView(day)), "dailyPanchang", c.key), translate(QLatin1String(c.text)));
    }
    // Tithis count from 0, so 14 is the last of the bright half and 15 the first of the dark half.
    for (const auto& [tithi, paksha] : {std::pair {15, "krishna"}, {14, "shukla"}}) {
        DailyPanchang day = fixtureDay();
        // Relies on the fixture keeping the tithi first in its values.
        day.values[0].second.index = tithi;
        EXPECT_EQ(valueOf(buildPanchangRows(PanchangView(day)), "dailyPanchang", "paksha"), translate(paksha));
    }
}

TEST(PanchangRows, PeriodRowsKeepOnlyWhatHasSpans)
{
    DailyPanchang day = fixtureDay();
    const Moment s = kFixtureSunrise;
    day.muhurtaLists = {{QStringLiteral("amritKalam"), {}}, {QStringLiteral("varjyam"), {{s + 1h, s + 2h}}}};
    day.labelledPeriods = {{QStringLiteral("baana"), {period("baanaNone", s, s + 5h)}}};
    PanchangTabRows tabs = buildPanchangRows(PanchangView(day));
    // An empty list, a missing list and a list holding nothing but baanaNone each leave the row
    // out, whereas anandadiYoga keeps its row and shows a dash.
    EXPECT_FALSE(rowOf(tabRows(tabs, "periodsTab"), "amritKalam"));
    EXPECT_FALSE(rowOf(tabRows(tabs, "periodsTab"), "durmuhurta"));
    EXPECT_FALSE(rowOf(tabRows(tabs, "periodsTab"), "baana"));
    EXPECT_EQ(valueOf(tabs, "periodsTab", "varjyam"), QStringLiteral("07:40 AM – Upto 08:40 AM"));
    EXPECT_EQ(valueOf(tabs, "periodsTab", "anandadiYoga"), QStringLiteral("—"));

    day.labelledPeriods = {{QStringLiteral("baana"), {period("baanaNone", s, s + 5h), period("roga", s + 5h, s + 6h)}},
        {QStringLiteral("panchakaRahita"), {}}};
    tabs = buildPanchangRows(PanchangView(day));
    // The baanaNone span is skipped and only roga is printed, from s + 5h (11:40 AM) to s + 6h.
    EXPECT_EQ(valueOf(tabs, "periodsTab", "baana"), translate(QStringLiteral("roga")) + " · 11:40 AM – Upto 12:40 PM");
    // An empty panchaka-free list leaves the row empty; only a missing one reads "—".
    EXPECT_EQ(valueOf(tabs, "intervalsTab", "panchakaRahita"), QString());
}

TEST(PanchangRows, RoutingAndSectionsGoByKeyWhenTwoKeysTranslateAlike)
{
    DailyPanchang day = fixtureDay();
    const Moment s = kFixtureSunrise;
    day.periods
        = {{QStringLiteral("rahuKalam"), {s + 6h, s + 7h + 30min}}, {QStringLiteral("abhijit"), {s + 5h, s + 6h}}};
    // Pada 83 = 4 x 20 + 3 is the fourth pada of nakshatra 20, so it agrees with the sunNakshatra
    // span below, whose row it later replaces.
    day.astronomy = {{QStringLiteral("sunPada"), {valueSpan(83, s - 30h, s + 40h)}},
        {QStringLiteral("sunNakshatra"), {valueSpan(20, s - 90h, s + 40h)}},
        {QStringLiteral("moonPada"), {valueSpan(77, s - 2h, s + 4h)}}};
    day.transitions = {{QStringLiteral("tithi"), {valueSpan(5, s - 3h, s + 6h)}}};
    // Gives rahuKalam the same text as sunrise. It must come before the rows are built, or the two
    // labels would still differ and routing by text could pass unnoticed.
    const TextOverride alike({{QStringLiteral("rahuKalam"), translate(QStringLiteral("sunrise"))}});
    const PanchangTabRows tabs = buildPanchangRows(PanchangView(day));
    EXPECT_TRUE(rowOf(tabRows(tabs, "periodsTab"), "rahuKalam"));
    EXPECT_TRUE(rowOf(tabRows(tabs, "dailyPanchang"), "sunrise"));
    EXPECT_FALSE(rowOf(tabRows(tabs, "dailyPanchang"), "rahuKalam"));

    const PanchangTabRows daily
        = sectionPanchangRows(QStringLiteral("dailyPanchang"), tabRows(tabs, "dailyPanchang"), day);
    QStringList sections;
    for (const auto& [key, rows] : daily) {
        sections << key;
        for (const PanchangRow& row : rows) {
            // The pada rows serve as input to the grouping and must not survive it under their own
            // keys.
            EXPECT_NE(row.key, QStringLiteral("dailyTransitions"));
            EXPECT_NE(row.key, QStringLiteral("moonPada"));
            EXPECT_NE(row.key, QStringLiteral("sunPada"));
        }
    }
    EXPECT_EQ(sections, (QStringList {"calculatedFor", "sectionSunriseMoonrise", "panchang", "sectionRituAyana"}));
    const PanchangRows& panchang = *findKeyed(daily, QStringLiteral("panchang"));
    const PanchangRow* sun = rowOf(panchang, "sunNakshatra");
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->value, QStringLiteral("Uttara Ashadha 4 Pada")); // the pada row stands in
    // The pada row takes over the sunNakshatra key, so the plain row has to go; keeping both would
    // show the Sun's nakshatra twice.
    EXPECT_EQ(
        std::count_if(panchang.begin(), panchang.end(), [](const auto& r) { return r.key == "sunNakshatra"; }), 1);

    const PanchangTabRows periods = sectionPanchangRows(QStringLiteral("periodsTab"), tabRows(tabs, "periodsTab"), day);
    QStringList periodSections;
    for (const auto& [key, rows] : periods) {
        periodSections << key;
    }
    EXPECT_EQ(
        periodSections, (QStringList {"sectionAuspicious", "sectionInauspicious", "sectionAnandadiTamil", "nivasTab"}));
    // Index 1 is sectionInauspicious, as the order checked above fixes.
    EXPECT_TRUE(rowOf(periods[1].second, "rahuKalam"));
}

TEST(PanchangRows, AnnualRolesAndCalendarRows)
{
    DailyPanchang day = fixtureDay();
    AnnualRole raja;
    raja.key = QStringLiteral("annualRaja");
    raja.event = kFixtureSunrise;
    raja.decidingSunrise = kFixtureSunrise;
    raja.weekday = 7;
    // The copy keeps the event and deciding sunrise, so only the key and weekday differ between
    // the two roles.
    AnnualRole megha = raja;
    megha.key = QStringLiteral("annualMeghadhipati");
    megha.weekday = 0;
    day.annualRoles.roles = {raja, megha};
    const PanchangTabRows tabs = buildPanchangRows(PanchangView(day));
    // Weekday 7 gives both the ruling planet and the day name. The event and the deciding sunrise
    // are the same moment here, so both lines end in 06:40 AM.
    EXPECT_EQ(valueOf(tabs, "calendarsTab", "annualRaja"),
        "Sun · Sunday · " + translate(QStringLiteral("annualRajaMeaning"))
            + "\nChaitra Shukla Pratipad · 06:40 AM\nRuling sunrise: 06:40 AM");
    // Weekday 0 names no ruler; the row stays, with a dash where the planet would be.
    EXPECT_TRUE(valueOf(tabs, "calendarsTab", "annualMeghadhipati").startsWith("— · "));
    EXPECT_EQ(valueOf(tabs, "calendarsTab", "vikramChaitradi"), QStringLiteral("2081 · Pingala"));
    EXPECT_EQ(valueOf(tabs, "calendarsTab", "kaliyugaYear"), QStringLiteral("3179"));
    EXPECT_EQ(valueOf(tabs, "dailyPanchang", "ayanamsa"), QStringLiteral("Lahiri · 24°12'32\""));
    EXPECT_EQ(valueOf(tabs, "dailyPanchang", "lunarRitu"), QStringLiteral("Shishira"));
}
