/*
 * Builds reports from a fixture day, with fields overwritten where a case needs them, and compares
 * the finished text, icons and row order. The day goes into a PanchangView, the view into
 * buildPanchangTabs, and a tab is then mostly found by its translated title. The fixture's sunrise
 * reads 06:40 AM local time, so s + 6h must show as 12:40 PM. The later tests skip the report and
 * call the balam and observance helpers directly.
 */
#include <gtest/gtest.h>

#include "panchang/panchang_day_fixture.h"
#include "panchang/panchang_report.h"
#include "panchang/panchang_tab_texts.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Returns a reference into the report, which must outlive it and not be reassigned while it is in
// use. A key that matches no title throws, so the test fails with that key as the message.
const PanchangReportTab& tabTitled(const PanchangReport& report, const char* key)
{
    for (const PanchangReportTab& tab : report.tabs) {
        if (tab.title == translate(QLatin1String(key))) {
            return tab;
        }
    }
    throw std::runtime_error(key);
}

// Keeps the row order, so one comparison checks both which rows exist and their sequence.
QStringList labels(const PanchangReportSection& section)
{
    QStringList list;
    for (const PanchangReportRow& row : section.rows) {
        list << row.label;
    }
    return list;
}

} // namespace

TEST(PanchangReport, SevenTabsWithTheirTitlesAndSubtitles)
{
    const DailyPanchang day = fixtureDay();
    const PanchangReport report = buildPanchangTabs(PanchangView(day, QStringLiteral("Ujjain")));
    QStringList titles;
    for (const PanchangReportTab& tab : report.tabs) {
        titles << tab.title;
        // Comparing the two conditions fails both when the vakya tab lacks its subtitle and when
        // another tab gains one.
        EXPECT_EQ(tab.subtitle.has_value(), tab.title == translate(QStringLiteral("vakyaTab")))
            << tab.title.toStdString();
    }
    // Literal English and not translated keys, so a change of wording fails here too.
    EXPECT_EQ(titles,
        (QStringList {"Daily Panchang", "Calendars", "Muhurtas", "Intervals", "Vakya Panchang",
            "Chandrabalam & Tarabalam", "Festivals & Vratas"}));
    EXPECT_EQ(report.subtitle,
        QStringLiteral("Wednesday, 5 Mar 2025 · Ujjain\n075°47'18.600\" E, 23°10'35.400\" N · Ayanamsa: Lahiri "
                       "24°12'32\" · UTC +05:30"));
    // Same as the report's subtitle but without the ayanamsa.
    EXPECT_EQ(*tabTitled(report, "vakyaTab").subtitle,
        QStringLiteral("Wednesday, 5 Mar 2025 · Ujjain\n075°47'18.600\" E, 23°10'35.400\" N · UTC +05:30"));
    const PanchangReportTab& daily = report.tabs.front();
    EXPECT_TRUE(daily.sections.front().title.isEmpty()); // "calculatedFor" has no heading
    EXPECT_EQ(report.tabs[1].sections.size(), 2u); // no roles: lunar month and other calendars only
}

TEST(PanchangReport, ElementRowsSpellOutTheDayWithIcons)
{
    DailyPanchang day = fixtureDay();
    const Moment s = kFixtureSunrise;
    day.transitions = {{QStringLiteral("tithi"), {valueSpan(5, s - 3h, s + 6h), valueSpan(6, s + 6h, s + 30h)}}};
    // Padas are numbered through the whole circle, four to a nakshatra: 77 = 4 x 19 + 1 is the
    // second pada of nakshatra 19, which the icon nakshatra_19 below confirms.
    day.astronomy = {{QStringLiteral("moonPada"), {valueSpan(77, s - 2h, s + 4h), valueSpan(78, s + 4h, s + 30h)}}};
    const PanchangReport report = buildPanchangTabs(PanchangView(day));
    // Returns a copy of the first row with that label in the first tab. An absent label gives an
    // empty row, so the comparison fails instead of reading through a null pointer.
    const auto find = [&](const char* key) {
        for (const PanchangReportSection& section : report.tabs.front().sections) {
            for (const PanchangReportRow& row : section.rows) {
                if (row.label == translate(QLatin1String(key))) {
                    return row;
                }
            }
        }
        return PanchangReportRow {};
    };
    // The second span ends at s + 30h, beyond the day, so its line carries no end time.
    EXPECT_EQ(find("tithi").value, QStringLiteral("Shukla Sashti Upto 12:40 PM\nShukla Saptami"));
    EXPECT_EQ(find("tithi").iconKey, QStringLiteral("tithi_5"));
    EXPECT_EQ(find("nakshatra").value, QStringLiteral("Purva Ashadha 2 Pada Upto 10:40 AM\nPurva Ashadha 3 Pada"));
    EXPECT_EQ(find("nakshatra").iconKey, QStringLiteral("nakshatra_19"));
    EXPECT_EQ(find("paksha").iconKey, QStringLiteral("paksha_shukla"));
    EXPECT_EQ(find("karana").value, QStringLiteral("Balava Upto 08:40 AM")); // no spans: the value at sunrise
    EXPECT_EQ(find("karana").iconKey, QStringLiteral("clock"));
    EXPECT_EQ(find("yoga").iconKey, QStringLiteral("yoga"));

    const std::set<QString> icons = reportIconKeys(report);
    EXPECT_TRUE(icons.contains(QStringLiteral("tithi_5"))); // a row's icon
    EXPECT_TRUE(icons.contains(QStringLiteral("tithi_6"))); // "Shukla Saptami" inside a value
    EXPECT_TRUE(icons.contains(QStringLiteral("sign_0"))); // "Aries" in the solar month row
}

TEST(PanchangReport, IntervalsWithoutRisingSignsAndPushkaraBhagaAtSpanEdges)
{
    DailyPanchang day = fixtureDay();
    PanchangReport report = buildPanchangTabs(PanchangView(day));
    const PanchangReportTab& empty = tabTitled(report, "intervalsTab");
    // Without rising sign spans both rows remain and carry explanatory text as their value.
    EXPECT_EQ(labels(empty.sections[0]), (QStringList {"Udaya Lagna", "Pushkara Bhaga"}));
    EXPECT_EQ(empty.sections[0].rows[0].value, translate(QStringLiteral("lagnaUnavailable")));
    EXPECT_EQ(empty.sections[0].rows[1].value, translate(QStringLiteral("pushkaraConventionNote")));

    const Moment s = kFixtureSunrise;
    day.astronomy = {{QStringLiteral("udayaLagna"), {valueSpan(11, s - 1h, s + 1h), valueSpan(0, s + 1h, s + 3h)}},
        // Both at the moment one sign gives way to the next: the bhaga belongs to the span it opens.
        {QStringLiteral("pushkaraBhaga"), {valueSpan(11, s + 1h, s + 1h), valueSpan(0, s + 1h, s + 1h)}}};
    day.labelledPeriods = {{QStringLiteral("panchakaRahita"), {{{s, s + 1h}, QStringLiteral("rogaPanchaka")}}}};
    report = buildPanchangTabs(PanchangView(day));
    // Looked up again because assigning the new report replaced the tabs that the earlier
    // reference was taken from.
    const PanchangReportTab& intervals = tabTitled(report, "intervalsTab");
    ASSERT_EQ(intervals.sections[0].rows.size(), 3u);
    const PanchangReportRow& pisces = intervals.sections[0].rows[0];
    const PanchangReportRow& aries = intervals.sections[0].rows[1];
    EXPECT_EQ(pisces.label, QStringLiteral("Pisces"));
    EXPECT_EQ(pisces.iconKey, QStringLiteral("sign_11"));
    // The span keeps its start an hour before sunrise; it is not clipped to the day.
    EXPECT_EQ(pisces.value, QStringLiteral("05:40 AM – Upto 07:40 AM"));
    // A single bhaga line, although both entries fall at 07:40.
    EXPECT_EQ(aries.value, QStringLiteral("07:40 AM – Upto 09:40 AM\nPushkara Bhaga: 07:40 AM"));
    const PanchangReportSection& rahita = intervals.sections[1];
    EXPECT_EQ(rahita.rows[0].label,
        translate(QStringLiteral("rogaPanchaka")) + " · " + translate(QStringLiteral("rogaPanchakaMeaning")));
    EXPECT_EQ(rahita.rows[0].iconKey, QStringLiteral("clock"));
    EXPECT_EQ(rahita.rows.back().value, translate(QStringLiteral("panchakaScheduleNote")));
}

TEST(PanchangReport, ObservancesWithAndWithoutSunrise)
{
    DailyPanchang day = fixtureDay();
    ObservanceEntry upakarma;
    upakarma.key = QStringLiteral("obsYajurUpakarma");
    upakarma.school = QStringLiteral("obsApastamba");
    upakarma.rulingTransition = valueSpan(14, kFixtureSunrise - 2h, kFixtureSunrise + 3h);
    day.observances = {upakarma};
    PanchangReport report = buildPanchangTabs(PanchangView(day));
    // One entry gives two rows, its own and one for the school.
    EXPECT_EQ(labels(tabTitled(report, "observancesTab").sections[0]),
        (QStringList {translate(QStringLiteral("obsYajurUpakarma")), translate(QStringLiteral("obsUpakarmaSchool"))}));

    // The entry stays in the day, so the single row below shows that a missing sunrise takes
    // precedence over the list.
    day.sunrise.reset();
    report = buildPanchangTabs(PanchangView(day));
    const PanchangReportSection& none = tabTitled(report, "observancesTab").sections[0];
    ASSERT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(none.rows[0].value, translate(QStringLiteral("obsSunriseUnavailable")));

    day = fixtureDay();
    report = buildPanchangTabs(PanchangView(day));
    EXPECT_EQ(tabTitled(report, "observancesTab").sections[0].rows[0].value, translate(QStringLiteral("obsNone")));
}

TEST(PanchangBalam, StatusesTarasAndAshtamaPadas)
{
    PanchangTransition aries;
    aries.index = 0;
    // With the Moon in sign 0, the result lists birth signs. Counted from sign 7, Aries is the
    // sixth (0 - 7 + 12 = 5, plus 1), which is favourable; from sign 9 it is the fourth, which is
    // not. The three lists together hold each of the twelve signs once.
    EXPECT_EQ(balamStatusIndexes(true, aries, QStringLiteral("favorable")), (std::vector<int> {0, 2, 3, 6, 7, 10}));
    EXPECT_EQ(balamStatusIndexes(true, aries, QStringLiteral("pujaNeeded")), (std::vector<int> {4, 8, 11}));
    EXPECT_EQ(balamStatusIndexes(true, aries, QStringLiteral("unfavorable")), (std::vector<int> {1, 5, 9}));
    EXPECT_TRUE(balamStatusIndexes(false, aries, QStringLiteral("pujaNeeded")).empty());
    // With false the indexes are nakshatras. Birth star 9 gives (0 - 9 + 27) mod 9 = 0, the Janma
    // tara, which is listed; 26 gives 1, Sampat, which is not.
    const std::vector<int> unfavourable = balamStatusIndexes(false, aries, QStringLiteral("unfavorable"));
    EXPECT_TRUE(std::ranges::find(unfavourable, 9) != unfavourable.end());
    EXPECT_TRUE(std::ranges::find(unfavourable, 26) == unfavourable.end());
    EXPECT_EQ(taraKey(9, 0), QStringLiteral("Janma"));
    // The Moon's nakshatra comes first and the birth star second: (4 - 5 + 27) mod 9 = 8, the last
    // of the nine taras. Swapped arguments would give 1, Sampat.
    EXPECT_EQ(taraKey(4, 5), QStringLiteral("Parama Mitra"));
    EXPECT_EQ(taraKey(0, 26), QStringLiteral("Sampat"));
    // Sign 7 is the eighth from sign 0, so the result is the nine padas of Aries: 4 + 4 + 1.
    EXPECT_EQ(ashtamaChandraPadas(7),
        QStringLiteral("Ashwini (Pada 1, 2, 3, 4) · Bharani (Pada 1, 2, 3, 4) · Krittika (Pada 1)"));
}

TEST(PanchangBalam, DaySpansAreClippedToTheSunriseDay)
{
    DailyPanchang day = fixtureDay();
    const Moment s = kFixtureSunrise;
    const Moment next = *day.nextSunrise;
    day.astronomy = {{QStringLiteral("moonSign"),
        {valueSpan(1, s - 20h, s), valueSpan(2, s - 10h, s + 5h), valueSpan(3, s + 5h, next + 9h)}}};
    const std::vector<PanchangTransition> spans = balamDaySpans(day, true);
    ASSERT_EQ(spans.size(), 2u); // the span ending at sunrise is dropped
    EXPECT_EQ(spans[0], valueSpan(2, s, s + 5h));
    EXPECT_EQ(spans[1], valueSpan(3, s + 5h, next));
    EXPECT_TRUE(balamDaySpans(day, false).empty()); // no nakshatra transitions

    // Without either sunrise the day falls back to local midnight to midnight, and the 80-hour
    // span is cut to those 24 hours.
    day.sunrise.reset();
    day.nextSunrise.reset();
    day.astronomy = {{QStringLiteral("moonSign"), {valueSpan(4, s - 40h, s + 40h)}}};
    const Moment midnight = momentOfUtc(2025, 3, 4, 18, 30); // 5 March 00:00 at +05:30
    EXPECT_EQ(balamDaySpans(day, true), (std::vector {valueSpan(4, midnight, midnight + 24h)}));
}

TEST(PanchangObservanceLines, AnchorFallbackAndParana)
{
    const DailyPanchang day = fixtureDay();
    const PanchangView view(day);
    // Both lambdas hold the view by reference, so it must live as long as they are called.
    const MomentFormatter moment = [&](std::optional<Moment> m) { return view.formatPanchangMoment(m); };
    const UptoFormatter upto = [&](const PanchangInterval& span) { return view.formatUptoEnd(span); };
    const Moment s = kFixtureSunrise;
    ObservanceEntry entry;
    entry.key = QStringLiteral("obsEkadashi");
    entry.anchor = DayAnchor::madhyahna;
    entry.rulingTransition = valueSpan(10, s - 2h, s + 4h);
    EXPECT_EQ(observanceDetailLines(entry, moment, upto),
        (QStringList {"Tithi: Shukla Ekadasi · Upto 10:40 AM", translate(QStringLiteral("obsAnchormadhyahna")),
            translate(QStringLiteral("obsKalaFallback"))}));

    // The rule's line now takes the place of the anchor and fallback lines, although the anchor is
    // still set.
    entry.ruleKey = QStringLiteral("obsUpakarmaConsult");
    // Start and end are the same instant, so the line shows one time and not a range.
    entry.details = {{QStringLiteral("obsKutup"), {s + 5h, s + 5h}}};
    ParanaResult parana;
    // Only the two limits are set, so the parana line itself shows a dash. s + 20h falls on the
    // next calendar date, hence the date after 02:40 AM.
    parana.hariVasaraEnd = s + 1h;
    parana.dwadashiEnd = s + 20h;
    entry.parana = parana;
    EXPECT_EQ(observanceDetailLines(entry, moment, upto),
        (QStringList {"Tithi: Shukla Ekadasi · Upto 10:40 AM", translate(QStringLiteral("obsUpakarmaConsult")),
            translate(QStringLiteral("obsKutup")) + ": 11:40 AM", translate(QStringLiteral("obsParana")) + ": —",
            "Hari Vasara ends: 07:40 AM", "Dwadashi ends: 02:40 AM, 6th Mar"}));
}
