/*
 * Checks the observance list that observanceCalendar gives for one day, from the sizes of the
 * festival tables up to two years of stored results. Most tests go through observancesOf, which
 * builds a request for a place and date, asks the context for that day's sunrise, hands both to
 * observanceCalendar and turns the entries into short texts. Tests that look inside an entry also
 * take the entries themselves through the optional out pointer. The same texts are the corpus
 * format, so changing how they are built breaks the comparison with the stored lists.
 */
#include <gtest/gtest.h>

#include "common/json.h"
#include "panchang/observance_calendar.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// Leaves the moment unset, so the caller has to fill it in before building a PanchangContext. The
// offset is 5 h 30 min whatever the longitude; a place in another zone must replace it, as the
// polar test does.
PanchangRequest placeRequest(double latitude, double longitude)
{
    PanchangRequest request;
    request.latitude = latitude;
    request.longitude = longitude;
    request.utcOffset = 5h + 30min;
    request.settings.panchangAyanamsaType = AyanamsaType::lahiri;
    return request;
}

// The list of a local date, as the corpus stores it: key, "/tradition", "/parana".
QStringList observancesOf(
    double latitude, double longitude, sys_days date, std::vector<ObservanceEntry>* full = nullptr)
{
    PanchangRequest request = placeRequest(latitude, longitude);
    // A sys_days value is midnight UTC, so this is 06:00 UTC, or 11:30 at the request's offset:
    // the same local date, far from midnight on either side.
    request.moment = Moment(date.time_since_epoch()) + 6h;
    PanchangContext context(request);
    const auto entries = observanceCalendar(context, context.sunriseOfDay(request.moment));
    QStringList texts;
    // The suffixes have a fixed order, so one Ekadashi reads "ekaNirjala/obsSmarta" on its fast
    // day and "ekaNirjala/obsSmarta/parana" on its parana day. QStringList::contains compares
    // whole texts, so looking for the first does not find the second.
    for (const auto& entry : entries) {
        QString text = entry.key;
        if (entry.tradition) {
            text += QLatin1Char('/') + *entry.tradition;
        }
        if (entry.isParanaDay) {
            text += QStringLiteral("/parana");
        }
        texts << text;
    }
    if (full) {
        *full = entries;
    }
    return texts;
}

QStringList ujjainOn(year_month_day date, std::vector<ObservanceEntry>* full = nullptr)
{
    return observancesOf(23.1765, 75.7885, sys_days(date), full);
}

TEST(ObservanceCalendar, TablesAsListed)
{
    EXPECT_EQ(firstFestivalTable().size(), 30u);
    EXPECT_EQ(secondFestivalTable().size(), 59u);
}

TEST(ObservanceCalendar, NoSunriseOrPolarWeekGivesNothing)
{
    PanchangRequest request = placeRequest(69.65, 18.96); // Tromsø, midnight sun
    request.utcOffset = 2h;
    request.moment = momentOfUtc(2024, 6, 21, 10);
    PanchangContext polar(request);
    // A moment stands in for the sunrise here, so this empty list cannot come from a missing
    // sunrise; the next call covers that case.
    EXPECT_TRUE(observanceCalendar(polar, request.moment).empty());
    EXPECT_TRUE(observanceCalendar(polar, std::nullopt).empty());
}

// Dates of 2024 at Ujjain as the published calendars give them.
TEST(ObservanceCalendar, MajorFestivalsOf2024AtUjjain)
{
    struct Case {
        year_month_day date;
        const char* key;
    };
    const Case cases[] = {
        {2024y / 1 / 15, "obsMakara"},
        {2024y / 1 / 14, "obsLohri"},
        {2024y / 3 / 8, "obsMahaShivaratri"},
        {2024y / 3 / 24, "obsHolika"},
        {2024y / 3 / 25, "obsHoli"},
        {2024y / 4 / 9, "obsUgadi"},
        {2024y / 4 / 9, "obsGhatasthapana"},
        {2024y / 4 / 17, "obsRamaNavami"},
        {2024y / 8 / 19, "obsRakshaBandhan"},
        {2024y / 8 / 26, "obsJanmashtami/obsSmarta"},
        {2024y / 9 / 7, "obsGaneshChaturthi"},
        {2024y / 10 / 3, "obsSharadNavratri"},
        {2024y / 10 / 12, "obsDussehra"},
        {2024y / 10 / 31, "obsDiwali"},
        {2024y / 11 / 3, "obsBhaiDuj"},
    };
    // Other observances on the same date do not matter here; the corpus test compares complete
    // lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(ujjainOn(c.date).contains(c.key)) << ujjainOn(c.date).join(' ').toStdString();
    }
}

// Sharad Navratri 2024: the Sun (sidereal Virgo) brings Virgo to rise in the morning window.
TEST(ObservanceCalendar, GhatasthapanaInTheVirgoLagna)
{
    std::vector<ObservanceEntry> entries;
    ujjainOn(2024y / 10 / 3, &entries);
    const auto found = std::find_if(
        entries.begin(), entries.end(), [](const ObservanceEntry& e) { return e.key == "obsGhatasthapana"; });
    ASSERT_NE(found, entries.end());
    EXPECT_EQ(found->ruleKey, "obsGhataLagnaRule");
    const PanchangInterval* lagna = findKeyed(found->details, "obsGhataLagna1");
    const PanchangInterval* window = findKeyed(found->details, "obsGhatasthapanaWindow1");
    // Both lookups return pointers, so they are tested before the comparisons read through them.
    ASSERT_TRUE(lagna && window);
    EXPECT_GE(lagna->start, window->start);
    EXPECT_LE(lagna->end, window->end);
    EXPECT_TRUE(findKeyed(found->details, "obsGhatasthapanaAbhijit"));
}

TEST(ObservanceCalendar, EkadashiIsShownAgainOnItsParanaDay)
{
    std::vector<ObservanceEntry> fastDay;
    EXPECT_TRUE(ujjainOn(2024y / 6 / 17, &fastDay).contains("ekaNirjala/obsSmarta"));
    std::vector<ObservanceEntry> next;
    ujjainOn(2024y / 6 / 18, &next);
    // The key alone would also accept the same Ekadashi listed for another tradition.
    const auto found = std::find_if(next.begin(), next.end(),
        [](const ObservanceEntry& e) { return e.key == "ekaNirjala" && e.tradition == "obsSmarta"; });
    ASSERT_NE(found, next.end());
    EXPECT_TRUE(found->isParanaDay);
    ASSERT_TRUE(found->parana);
    EXPECT_TRUE(found->parana->window);
}

// Adhika Shravana 2023 (18 July to 16 August): no month-bound festival, Navratri, Chhath or
// Shravana weekday entry; the Darsha shraddha and the adhika Ekadashis still appear.
TEST(ObservanceCalendar, AdhikaMonthKeepsOnlyMonthFreeRules)
{
    QStringList everything;
    // Both end dates are included, so 29 daily lists are joined into one.
    for (sys_days day = sys_days(2023y / 7 / 19); day <= sys_days(2023y / 8 / 16); day += days(1)) {
        everything += observancesOf(23.1765, 75.7885, day);
    }
    QStringList monthBound;
    for (const auto* table : {&firstFestivalTable(), &secondFestivalTable()}) {
        for (const auto& row : *table) {
            if (row.month) {
                monthBound << QString::fromLatin1(row.key);
            }
        }
    }
    // The loop above picks up table rows bound to a month, including ones added later; these keys
    // are listed by hand.
    monthBound << "obsShailaputri"
               << "obsGhatasthapana"
               << "obsChhathSandhya"
               << "obsVaralakshmi"
               << "obsMangalaGauri"
               << "obsRakshaBandhan";
    for (const QString& text : everything) {
        // Table keys carry no suffix, so the text is cut at its first slash: "ekaParama/obsSmarta"
        // is looked up as "ekaParama".
        EXPECT_FALSE(monthBound.contains(text.section('/', 0, 0))) << text.toStdString();
    }
    EXPECT_TRUE(everything.contains("obsDarshaShraddha"));
    EXPECT_TRUE(everything.contains("ekaPadmini/obsSmarta"));
    EXPECT_TRUE(everything.contains("ekaParama/obsSmarta"));
}

// The stored lists of every day of 2024 and 2025 at Ujjain and Chennai, as made by the command the
// file names.
TEST(ObservanceCalendar, RegressionCorpus)
{
    const Json corpus = parseJson(test::readFile(test::dataPath("observances/corpus_2024_2025.json")));
    ASSERT_EQ(corpus["command"], "observance-corpus 2024 2025");
    const std::pair<const char*, std::pair<double, double>> places[]
        = {{"Ujjain", {23.1765, 75.7885}}, {"Chennai", {13.0827, 80.2707}}};
    for (const auto& [name, place] : places) {
        const Json& days = corpus["places"][name];
        // 2024 is a leap year: 366 + 365 days.
        ASSERT_EQ(days.size(), 731u);
        for (const auto& [date, list] : days.items()) {
            // The parentheses make a std::string first; without them two C string pointers would
            // be added, which does not compile.
            SCOPED_TRACE(name + (" " + date));
            const int y = std::stoi(date.substr(0, 4));
            const unsigned m = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
            const unsigned d = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
            QStringList stored;
            for (const auto& text : list) {
                stored << QString::fromStdString(text.get<std::string>());
            }
            // List equality also covers order and repeats, so reordering the entries of a day
            // fails here.
            EXPECT_EQ(observancesOf(place.first, place.second, sys_days(year(y) / month(m) / day(d))), stored);
        }
    }
}

} // namespace
} // namespace kelvora
