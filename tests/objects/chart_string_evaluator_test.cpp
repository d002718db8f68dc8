/*
 * Checks the texts that the chart string evaluator gives for a key, such as the date, the age or
 * the dasa balance. Most tests build a StringFixture, a small hand-made chart whose results can be
 * worked out on paper, and call it with a key; the call passes the fixture's current inputs to
 * evaluateChartString. To vary the chart, a test usually puts a changed copy of the record or the
 * analysis into those inputs first. The last two tests read the computed Delhi analysis instead,
 * one against swetest and one across the natal, transit and annual families.
 */
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "analysis/current_periods.h"
#include "astro/angle_format.h"
#include "objects/text/chart_string_evaluator.h"
#include "objects/text/chart_string_objects.h"
#include "settings/translation_service.h"
#include "support/chart_fixtures.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

// A made-up chart: Sun 100°, Moon 33.5° (its own nakshatra 6.83° in), born 10:59:59 on
// 01/01/2000 by the record and the day details alike, with one dasa period (Ketu) ending
// `balanceDays` after birth and the eight that follow.
struct StringFixture {
    explicit StringFixture(double balanceDays = 60.0)
    {
        // The record starts as the Delhi chart and only its name, date and time are replaced, so
        // its other fields keep that chart's values.
        auto record = std::make_shared<ChartRecord>(test::delhiChart());
        record->name = QStringLiteral("Asha");
        record->date = QStringLiteral("01/01/2000");
        record->time = QStringLiteral("10:59:59");
        inputs.record = record;

        auto analysis = std::make_shared<ChartAnalysis>();
        std::vector<ChartPoint> points(13);
        // Points get 0°, 10°, 20° and so on up to 120° as filler; the Sun and the Moon are then
        // overwritten with the longitudes the expected texts are worked out from.
        for (int i = 0; i < 13; ++i) {
            points[static_cast<size_t>(i)].index = i;
            points[static_cast<size_t>(i)].longitude = 10.0 * i;
        }
        points[0].longitude = 100.0;
        points[1].longitude = 33.5;
        analysis->natalPoints = std::make_shared<const std::vector<ChartPoint>>(points);
        std::vector<HouseCusp> cusps(12);
        // 215° is 5° into Scorpio, which starts at 210°. The other eleven cusps keep their default
        // values.
        cusps[0].kpCusp = 215.0;
        analysis->natalCusps = std::make_shared<const std::vector<HouseCusp>>(cusps);

        details.name = record->name;
        details.dateText = QStringLiteral("01/01/2000");
        details.weekdayKey = QStringLiteral("saturday");
        details.timeText = QStringLiteral("10:59:59");
        details.placeText = QStringLiteral("Delhi, Delhi, India");
        details.timeZoneText = QStringLiteral("+05:30");
        details.dstText = QStringLiteral("+00:00");
        details.localMoment = momentOfUtc(2000, 1, 1, 10, 59, 59);
        // emplace() has to come first: it creates the optional day that the next two lines write
        // through.
        details.sunriseDay.emplace().localSunrise = momentOfUtc(2000, 1, 1, 7, 0, 0);
        details.sunriseDay->localSunset = momentOfUtc(2000, 1, 1, 17, 30, 0);
        // The next sunrise is 30 seconds later by the clock than that of the birth day, so a night
        // length shows by its seconds which of the two sunrises it was reckoned to.
        details.sunriseDay->nextLocalSunrise = momentOfUtc(2000, 1, 2, 7, 0, 30);
        details.longitude = 77.209;
        analysis->natalDetails = std::make_shared<const ChartDayDetails>(details);

        const Moment birth = momentOfUtc(2000, 1, 1, 10, 59, 59);
        // The balance is cast from fractional days to microseconds, so a balance such as 60.5 days
        // keeps its half day in the period's end.
        const Moment firstEnd = birth
            + std::chrono::duration_cast<Microseconds>(std::chrono::duration<double, std::ratio<86400>>(balanceDays));
        std::vector<VimshottariPeriod> mains;
        // The first period begins 7 × 365 = 2555 days before its end. With a balance of 60 days
        // the birth therefore falls 2495 days into it, and a balance must stay below 2555 days for
        // the birth to lie inside the period.
        Moment start = firstEnd - std::chrono::hours(24 * 365 * 7);
        for (int k = 0; k < 9; ++k) {
            // The later periods last 3650 days each, not the traditional Vimshottari lengths, and
            // each starts exactly where the one before ends. With the default balance the first
            // ends on 1 March 2000, so the fixture's clock in 2025 falls in the fourth (k = 3).
            const Moment end = k == 0 ? firstEnd : start + std::chrono::hours(24 * 365 * 10);
            mains.push_back(VimshottariPeriod {k, start, end, {}});
            start = end;
        }
        analysis->vimshottariPeriods = std::make_shared<const VimshottariTree>(mains, 365.25);
        this->analysis = analysis;
        inputs.analysis = analysis;
        // A fixed clock keeps the age and the current periods the same on whatever day the tests
        // run.
        inputs.localNow = [] { return momentOfUtc(2025, 3, 1, 12, 0, 0); };
    }

    // Reads `inputs` at the time of the call, so changes made to them after construction take
    // effect.
    ChartStringValue operator()(const char* key, bool showLabel = true) const
    {
        return evaluateChartString(QLatin1String(key), showLabel, inputs);
    }

    // The editable source of the day details. Changing it alone has no effect on the results,
    // since the analysis holds its own copy; setDetails publishes the change.
    ChartDayDetails details;
    std::shared_ptr<ChartAnalysis> analysis;
    ChartStringInputs inputs;
};

// Edits the fixture's details and publishes them in a fresh copy of `f.analysis`. Edits add up
// over several calls because `f.details` is kept, but the copy is always taken from the fixture's
// first analysis, so another analysis put into the inputs before is replaced.
void setDetails(StringFixture& f, const std::function<void(ChartDayDetails&)>& change)
{
    change(f.details);
    auto copy = std::make_shared<ChartAnalysis>(*f.analysis);
    copy->natalDetails = std::make_shared<const ChartDayDetails>(f.details);
    f.inputs.analysis = copy;
}

// The minutes and seconds within the hour run once through the zodiac: 300 seconds to a sign, 0.1°
// to a second. 59:59 is 3599 s = 11 × 300 + 299, hence the twelfth sign, Pisces, at 29.9° =
// 29°54'. 7:30 is 450 s, one sign and 150 s, hence 15° Taurus.
TEST(ChartStringEvaluator, AarudamCountsFiveMinutesASignAndTenthsOfADegreeASecond)
{
    struct Case {
        int minute, second;
        const char* value;
    };
    for (const Case& c : {Case {59, 59, "29°54'00\" - Pisces"}, Case {0, 0, "00°00'00\" - Aries"},
             Case {7, 30, "15°00'00\" - Taurus"}}) {
        StringFixture f;
        setDetails(f, [&](ChartDayDetails& d) { d.localMoment = momentOfUtc(2000, 1, 1, 10, c.minute, c.second); });
        const ChartStringValue v = f("aarudam");
        EXPECT_EQ(v.label, QStringLiteral("Aarudam:"));
        EXPECT_EQ(v.value, QString::fromUtf8(c.value)) << c.minute << ":" << c.second;
    }
}

// A month is a twelfth of the chosen year and the days left over are cut to whole ones. For 60
// days, a 365-day year has months of 30.42 days, giving 1 month and 29.58 days; 360 gives exactly
// 2 months of 30; 327 gives 2 months of 27.25 and 5.5 days.
TEST(ChartStringEvaluator, DasaBalanceFollowsTheDasaYearLength)
{
    struct Case {
        DasaYearLength length;
        const char* value;
    };
    for (const Case& c : {Case {DasaYearLength::days365, "Ketu 0 years 1 months 29 days"},
             Case {DasaYearLength::days360, "Ketu 0 years 2 months 0 days"},
             Case {DasaYearLength::days327, "Ketu 0 years 2 months 5 days"}}) {
        StringFixture f(60.5); // 60 whole days; the half day is dropped
        f.inputs.settings.daysInDasa = c.length;
        EXPECT_EQ(f("dasaBalance").value, QLatin1String(c.value));
    }
    // The settings are left at their defaults here, and the result is that of a 365.25-day year:
    // 1135 whole days less 1095.75 leave 39.25, which is one month of 30.4375 days and 8.8 days.
    StringFixture longer(3 * 365.25 + 40);
    EXPECT_EQ(longer("dasaBalance").value, QStringLiteral("Ketu 3 years 1 months 8 days"));
}

// Expects exactly three parts divided by colons; the parts are indexed without a check of their
// number.
int secondsOf(const QString& hms)
{
    const QStringList parts = hms.split(u':');
    return parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
}

// A degree of the Moon's path counts as an hour, so a nakshatra of 13°20' is 13:20:00. The two
// parts must add up to the second: at 200.123456° they are 444.44 s and 47555.56 s, and cutting
// both down would lose one second.
TEST(ChartStringEvaluator, BhayatAndBhabhogMakeUpOneNakshatra)
{
    for (double moon : {0.0, 33.5, 133.3333, 200.123456, 359.99}) {
        StringFixture f;
        auto copy = std::make_shared<ChartAnalysis>(*f.analysis);
        std::vector<ChartPoint> points = *copy->natalPoints;
        points[1].longitude = moon;
        copy->natalPoints = std::make_shared<const std::vector<ChartPoint>>(points);
        f.inputs.analysis = copy;
        EXPECT_EQ(secondsOf(f("bhayat").value) + secondsOf(f("bhabhog").value), 13 * 3600 + 20 * 60) << moon;
    }
    EXPECT_EQ(StringFixture()("bhayat").value, QStringLiteral("06:50:00")); // 33.5 - 26.6667
}

// The age runs from 01/01/2000 to the fixture's clock of 1 March 2025, which makes 25 years and 2
// months. The space at the end belongs to the expected value, in the age itself as well as in the
// name details.
TEST(ChartStringEvaluator, HoraryChartsShowTheirNumberAndNatalChartsTheAge)
{
    StringFixture natal;
    EXPECT_EQ(natal("personName").label, QStringLiteral("Name:"));
    EXPECT_EQ(natal("personName").value, QStringLiteral("Asha"));
    EXPECT_EQ(natal("nameDetails").value,
        QStringLiteral("Asha - 01/01/2000 Saturday 10:59:59, Delhi, Delhi, India. Age: 25 years 2 months "));
    EXPECT_EQ(natal("age").value, QStringLiteral("25 years 2 months "));

    StringFixture horary;
    auto record = std::make_shared<ChartRecord>(*horary.inputs.record);
    record->chartType = ChartKind::horary249;
    record->number = QStringLiteral("117");
    horary.inputs.record = record;
    EXPECT_EQ(horary("personName").label, QStringLiteral("Number:"));
    EXPECT_EQ(horary("personName").value, QStringLiteral("117 - (Asha)"));
    EXPECT_TRUE(horary("nameDetails").value.endsWith(QStringLiteral(". Number: 117")));
}

// By day the span is sunrise to sunset, 07:00:00 to 17:30:00. By night it is sunset to the next
// sunrise, which the fixture's extra 30 seconds make visible.
TEST(ChartStringEvaluator, AkasIsTheDayForADayBirthAndTheNightAfterSunset)
{
    StringFixture f;
    EXPECT_EQ(f("akas").value, QStringLiteral("10:30:00"));
    // The day-birth flag and the moment are set together, because the fixture does not derive one
    // from the other.
    setDetails(f, [](ChartDayDetails& d) {
        d.sunriseDay->isDayBirth = false;
        d.localMoment = momentOfUtc(2000, 1, 1, 20, 0, 0);
    });
    EXPECT_EQ(f("akas").value, QStringLiteral("13:30:30")); // 17:30:00 to 07:00:30
}

// A day without sunrise or sunset (polar day or night): every value reckoned from the sunrise
// shows the solar-event text, the others are still shown.
TEST(ChartStringEvaluator, ValuesOfADayWithoutSunriseShowTheSolarEventText)
{
    StringFixture f;
    setDetails(f, [](ChartDayDetails& d) { d.sunriseDay.reset(); });
    const QString unavailable = translate(QStringLiteral("solarEventUnavailable"));
    // Makes sure a real text was found; otherwise the comparisons below could match on an
    // untranslated key.
    ASSERT_TRUE(unavailable.startsWith(QStringLiteral("Sunrise or sunset is unavailable")));
    for (const char* key : {"hinduWeekday", "sunrise", "sunset", "nextdaySunrise", "sunriseDegree", "sunsetDegree",
             "mandiRising", "ishtkaal", "akas"}) {
        EXPECT_EQ(f(key).value, unavailable) << key;
    }
    EXPECT_EQ(f("date").value, QStringLiteral("01/01/2000 Saturday"));
    EXPECT_EQ(f("time").value, QStringLiteral("10:59:59"));
    EXPECT_FALSE(f("rashi").value.isEmpty());
}

// A key without a rule gives an empty label and value but still passes the show-label flag
// through. A known key without a chart keeps its label and loses only its value.
TEST(ChartStringEvaluator, KeysWithoutARuleAndWithoutAChartAreEmpty)
{
    StringFixture f;
    EXPECT_EQ(f("tamilDate"), (ChartStringValue {QString(), QString(), true}));
    EXPECT_EQ(f("noSuchKey", false), (ChartStringValue {QString(), QString(), false}));

    ChartStringInputs none;
    const ChartStringValue date = evaluateChartString(QStringLiteral("date"), true, none);
    EXPECT_EQ(date.label, QStringLiteral("Date:"));
    EXPECT_TRUE(date.value.isEmpty());
    f.inputs.record.reset();
    EXPECT_TRUE(f("age").value.isEmpty());
    EXPECT_EQ(f("date").value, QStringLiteral("01/01/2000 Saturday")); // needs no record
}

// The record now says 29/11/1990 while the day details still say 01/01/2000, so the results show
// which date is read. Day 29 gives 2 + 9 = 11 and then 2; the digits of the whole date add up to
// 32 and then 5, Mercury's number.
TEST(ChartStringEvaluator, NumerologyKeysReadTheNatalBirthDate)
{
    StringFixture f;
    auto record = std::make_shared<ChartRecord>(*f.inputs.record);
    record->date = QStringLiteral("29/11/1990");
    f.inputs.record = record;
    EXPECT_EQ(f("numBirthNumber"), (ChartStringValue {QStringLiteral("Ruling Number (Mulank):"), "2", true}));
    EXPECT_EQ(f("numDestinyPlanet").value, QStringLiteral("Mercury"));
    // The personal cycles are those of the chart's transit date.
    EXPECT_EQ(f("numPersonalYear").value, test::englishText(QStringLiteral("numSelectTransitDate")));
    // The inputs share this record, so the change is seen without assigning it again. By the usual
    // reduction the year is 2 + 2 + 8 = 12, so 3; month 6 makes 9; day 15 makes 24, so 6.
    record->view.transitDate = momentOfUtc(2024, 6, 15, 9, 0, 0);
    EXPECT_EQ(f("numPersonalDay").value, QStringLiteral("6"));

    const QString natalRequired = test::englishText(QStringLiteral("numNatalRequired"));
    record->chartType = ChartKind::horary249;
    EXPECT_EQ(f("numBirthNumber").value, natalRequired);
    f.inputs.record.reset();
    EXPECT_EQ(f("numLifePath").value, natalRequired);
}

// The Moon is 6.83° into Krittika, and with padas of 3.33° that is past the second, which ends at
// 6.67°.
TEST(ChartStringEvaluator, MoonAndPanchangKeysOfTheFixture)
{
    StringFixture f;
    // Sun 100°, Moon 33.5°: elongation 293.5° is the 25th tithi (Krishna Dasami), Moon in
    // Taurus (Krittika pada 3), Sun + Moon 133.5° the 11th yoga (Vriddhi).
    EXPECT_EQ(f("tithi").value, QStringLiteral("Krishna Dasami"));
    EXPECT_EQ(f("rashi").value, QStringLiteral("Taurus"));
    EXPECT_EQ(f("rashish").value, QStringLiteral("Venus"));
    EXPECT_EQ(f("nakshatra").value, QStringLiteral("Krittika 3"));
    EXPECT_EQ(f("yoga").value, QStringLiteral("Vriddhi"));
    EXPECT_EQ(f("ascendant").value, QStringLiteral("05°00'00\" Scorpio"));
    // Standard time 5:30 less 77.209° / 15 = 5h08m50s: 0h21m10s, so 10:59:59 is 10:38:49 LMT.
    EXPECT_EQ(f("lmtCorrection").value, QStringLiteral("00:21:10"));
    EXPECT_EQ(f("lmt").value, QStringLiteral("10:38:49"));
    EXPECT_EQ(f("longitude").value, QStringLiteral("077°12'32\"E"));
    EXPECT_EQ(f("sunset").value, QStringLiteral("17:30:00"));
}

// A period runs from just after its start up to and including its end, so at a shared boundary
// exactly one of two neighbours is current. Depth 0 is the main period and depth 4 the pran.
TEST(CurrentPeriods, WalkTheFiveLevelsAndAPeriodStartingNowIsNotRunning)
{
    StringFixture f;
    const ChartAnalysis& chart = *f.analysis;
    const Moment now = momentOfUtc(2025, 3, 1, 12, 0, 0);
    const VimshottariPeriod* pran = currentPranPeriod(chart, now);
    ASSERT_TRUE(pran);
    const VimshottariPeriod* level = nullptr;
    for (int depth = 0; depth <= 4; ++depth) {
        const VimshottariPeriod* p = currentVimshottariPeriod(chart, depth, now);
        ASSERT_TRUE(p) << depth;
        EXPECT_LT(p->start, now);
        EXPECT_GE(p->end, now);
        if (level) {
            // The returned pointers lead into the tree itself, so the address shows that a period
            // belongs to the sub-periods of the one found a level higher.
            EXPECT_TRUE(p >= level->subPeriods.data() && p < level->subPeriods.data() + level->subPeriods.size());
        }
        level = p;
    }
    EXPECT_EQ(level, pran);
    const QString text = f("currentPran").value;
    // Chart moments carry local clock time as if it were UTC, so the end is formatted in UTC to
    // avoid shifting the date by the machine's time zone.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" - ")
        + QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(pran->end.time_since_epoch()).count(),
            QTimeZone::utc())
              .toString(QStringLiteral("dd/MM/yyyy"))))
        << text.toStdString();
    EXPECT_EQ(f("currentPran").label, QStringLiteral("Pran:"));

    // At the very start of the running pran the one before it is still running.
    const VimshottariPeriod* before = currentPranPeriod(chart, pran->start);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->end, pran->start);
    // At the start of the first period there is no earlier one to be current, hence null.
    EXPECT_EQ(currentDasaPeriod(chart, chart.vimshottariPeriods->front().start), nullptr);
}

using test::delhiAnalysis;

ChartStringInputs delhiInputs()
{
    ChartStringInputs inputs;
    inputs.analysis = delhiAnalysis();
    inputs.record = std::make_shared<ChartRecord>(test::delhiChart());
    // The clock is tied to the transit moment of the analysis, so values that depend on the
    // present do not change with the day of the run.
    inputs.localNow = [] { return delhiAnalysis()->transit.wall; };
    return inputs;
}

TEST(ChartStringEvaluator, SiderealTimeOfDelhiAgreesWithSwetest)
{
    // 16:00:15 at +05:30 is 10:30:15 UT; swetest's ARMC there is the local sidereal time in degrees:
    //   swetest -b15.7.1985 -ut10:30:15 -p0 -house77.209,28.6139,P -eswe
    //   ARMC 167°59'34.2073 → 11.1995224 h = 11h11m58.28s
    const std::string output = test::runSwetest({QStringLiteral("-b15.7.1985"), QStringLiteral("-ut10:30:15"),
        QStringLiteral("-p0"), QStringLiteral("-house77.209,28.6139,P"), QStringLiteral("-eswe")});
    const QRegularExpression armc(QStringLiteral("ARMC +(\\d+)°\\s*(\\d+)'\\s*([\\d.]+)"));
    const auto match = armc.match(QString::fromStdString(output));
    ASSERT_TRUE(match.hasMatch()) << output;
    // ARMC is an angle, and 15° of it make one sidereal hour. The result is in seconds of time.
    const double oracleSeconds
        = (match.captured(1).toDouble() + match.captured(2).toDouble() / 60 + match.captured(3).toDouble() / 3600) / 15
        * 3600;
    EXPECT_NEAR(oracleSeconds, 11 * 3600 + 11 * 60 + 58.28, 0.01);

    const ChartStringValue value = evaluateChartString(QStringLiteral("siderealTime"), true, delhiInputs());
    EXPECT_EQ(value.label, QStringLiteral("Sidereal Time:"));
    // The hours stand in the three-digit degree field, so 11h11m58s is matched as 011°11'58". The
    // shown value has whole seconds only, which is why the comparison below allows one second.
    const QRegularExpression hms(QStringLiteral("^(\\d{3})°(\\d{2})'(\\d{2})\"$"));
    const auto shown = hms.match(value.value);
    ASSERT_TRUE(shown.hasMatch()) << value.value.toStdString();
    const int seconds = shown.captured(1).toInt() * 3600 + shown.captured(2).toInt() * 60 + shown.captured(3).toInt();
    EXPECT_NEAR(seconds, oracleSeconds, 1.0);
}

TEST(ChartStringEvaluator, TransitAndAnnualObjectsReadTheirOwnLayer)
{
    const ChartStringInputs inputs = delhiInputs();
    const ChartAnalysis& chart = *inputs.analysis;
    const auto of = [&](const char* key, ChartStringFamily family) {
        return evaluateChartString(QLatin1String(key), true, inputs, family).value;
    };
    EXPECT_EQ(of("date", ChartStringFamily::natal), QStringLiteral("15/07/1985 Monday"));
    EXPECT_EQ(of("date", ChartStringFamily::transit), chart.transitDetails->dateText + QStringLiteral(" Wednesday"));
    EXPECT_TRUE(of("date", ChartStringFamily::transit).startsWith(QStringLiteral("01/01/2025"))); // 12:00 at Chennai
    EXPECT_TRUE(of("date", ChartStringFamily::annual).startsWith(chart.annualDetails->dateText + u' '));
    // The Sun returns to its birth position close to the birthday but not always on the same
    // calendar date, so the day before and the day after are accepted too.
    EXPECT_TRUE(of("date", ChartStringFamily::annual).startsWith(QStringLiteral("15/07/2024"))
        || of("date", ChartStringFamily::annual).startsWith(QStringLiteral("14/07/2024"))
        || of("date", ChartStringFamily::annual).startsWith(QStringLiteral("16/07/2024")));

    const double transitAscendant = chart.transitCusps->at(0).kpCusp;
    const double natalAscendant = chart.natalCusps->at(0).kpCusp;
    // The two ascendants must clearly differ, or the comparison of their texts would say nothing
    // about which layer was read.
    ASSERT_GT(std::abs(transitAscendant - natalAscendant), 1.0);
    const QString transitText = of("ascendant", ChartStringFamily::transit);
    EXPECT_NE(transitText, of("ascendant", ChartStringFamily::natal));
    EXPECT_TRUE(transitText.startsWith(formatAngleDms(transitAscendant, false, false))) << transitText.toStdString();
}

} // namespace
} // namespace kelvora
