/*
 * Checks the Panch Pakshi calculator against fixed examples and against rules that must hold over
 * a sweep of its inputs. Birds, activities, methods, pakshas, periods and weekdays are passed as
 * zero-based indexes, and times are minutes after midnight. A schedule has 25 rows: five yamams of
 * 144 minutes, each cut into five sub-periods that begin with the chosen bird. The fixed cases pin
 * single table values, while the sweep guards the shape of the schedules. The remaining tests pin
 * the ratings of an activity pair, the argument errors, the birth bird and the text helpers.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "calculators/panch_pakshi.h"
#include "common/errors.h"

namespace kelvora {
namespace {

using Order = std::array<int, kPakshiBirdCount>;

// One expected sub-period. The start is written as clock text, so a table can be compared by eye
// with a printed schedule; the yamam and the main activity are not covered and need their own
// checks.
struct Row {
    int bird;
    int activity;
    const char* start;
    int minutes;
    const char* relation;
};

// Compares consecutive schedule rows, beginning at index `first`, with the expected ones. Rows
// past the end of `rows` are not looked at, so a caller that cares about the length must check it
// separately.
void expectRows(const PakshiSchedule& schedule, std::size_t first, const std::vector<Row>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The trace carries the index in the whole schedule, not the one in the expected table.
        SCOPED_TRACE(first + i);
        // at() throws when the schedule is too short, which fails the test instead of reading past
        // the end.
        const PakshiSubPeriod& r = schedule.rows.at(first + i);
        EXPECT_EQ(r.subBird, rows[i].bird);
        EXPECT_EQ(r.subActivity, rows[i].activity);
        EXPECT_EQ(formatClockMinutes(r.startMinute), QLatin1String(rows[i].start));
        EXPECT_EQ(r.minutes, rows[i].minutes);
        EXPECT_EQ(r.relation, QLatin1String(rows[i].relation));
    }
}

TEST(PanchPakshi, VultureKakathShuklaSundayDay)
{
    EXPECT_EQ(pakshiBirdOrder(0, 0, 0, 0), (Order {0, 1, 2, 3, 4}));
    const PakshiSchedule s = computePanchPakshi(0, 0, 0, 0, 0);
    ASSERT_EQ(s.rows.size(), 25U);
    EXPECT_EQ(s.rows[0].mainActivity, 0);
    // Each start is the previous start plus the previous length: 06:00 plus 36 minutes is 06:36.
    // The five lengths, 36 + 30 + 48 + 18 + 12, fill the 144 minutes of the first yamam.
    expectRows(s, 0,
        {{0, 0, "06:00", 36, "Same"}, {1, 1, "06:36", 30, "Enemy"}, {2, 2, "07:06", 48, "Friend"},
            {3, 3, "07:54", 18, "Friend"}, {4, 4, "08:12", 12, "Enemy"}});
    // Row 5 opens the second yamam: 360 + 144 = 504 minutes, which is 08:24.
    EXPECT_EQ(s.rows[5].yamam, 2);
    EXPECT_EQ(formatClockMinutes(s.rows[5].startMinute), QStringLiteral("08:24"));
    EXPECT_EQ(s.rows[5].mainActivity, 1); // Walk
    EXPECT_EQ(s.rows[5].subActivity, 1);
    EXPECT_EQ(formatClockMinutes(s.rows[24].startMinute), QStringLiteral("17:42"));
    // The last row starts at 1062 and runs 18 minutes, so the schedule closes at 1080, twelve
    // hours after 06:00.
    EXPECT_EQ(s.rows[24].startMinute + s.rows[24].minutes, 1080);
    EXPECT_EQ(s.paduBird, 1); // Owl
    EXPECT_EQ(s.bharanaBird, 2); // Crow
}

// The Saraswati Mahal night of a Krishna Tuesday takes the exception order and its own sequence;
// the night keeps the day's clock times.
TEST(PanchPakshi, SaraswatiKrishnaTuesdayNightException)
{
    // The two functions take their arguments in different orders: here method, weekday, paksha,
    // period, but below bird, method, paksha, period, weekday. Both calls mean method 1, weekday
    // 2, paksha 1, period 1.
    EXPECT_EQ(pakshiBirdOrder(1, 2, 1, 1), (Order {0, 3, 1, 4, 2}));
    const PakshiSchedule s = computePanchPakshi(0, 1, 1, 1, 2);
    std::vector<int> minutes;
    std::vector<int> activities;
    for (std::size_t i = 0; i < 5; ++i) {
        minutes.push_back(s.rows[i].minutes);
        activities.push_back(s.rows[i].subActivity);
    }
    // The lengths differ from the day table above but still add up to one yamam: 42 + 42 + 18 + 18
    // + 24 = 144.
    EXPECT_EQ(minutes, (std::vector<int> {42, 42, 18, 18, 24}));
    EXPECT_EQ(activities, (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(s.paduBird, 3); // Cock
    EXPECT_EQ(s.bharanaBird, 1); // Owl
    EXPECT_EQ(s.rows[0].startMinute, 360);
}

TEST(PanchPakshi, OrderExceptionsAndTables)
{
    struct Case {
        int method, weekday, paksha, period;
        Order order;
    };
    // Neighbouring cases often differ in one argument only, so that a lookup which ignores the
    // method, weekday, paksha or period gives a wrong order for at least one of them.
    const Case cases[] = {
        {3, 1, 1, 0, {4, 2, 0, 3, 1}}, // Agathiyar, Monday, Krishna day
        {0, 1, 1, 0, {4, 1, 3, 0, 2}}, // the same day by table B
        {3, 4, 1, 1, {2, 0, 3, 1, 4}}, // Thursday Krishna night, methods 1 and 3
        {1, 0, 1, 1, {0, 3, 1, 4, 2}},
        {0, 0, 1, 1, {2, 0, 3, 1, 4}}, // Kakath reads table B there
        {2, 0, 1, 1, {0, 4, 3, 2, 1}}, // table A
        {2, 4, 0, 1, {4, 2, 0, 3, 1}},
        {4, 4, 0, 1, {4, 2, 0, 3, 1}}, // method 4 is method 2
        {0, 4, 0, 1, {4, 3, 2, 1, 0}},
        {1, 6, 1, 1, {3, 1, 4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << ' ' << c.weekday << ' ' << c.paksha << ' ' << c.period);
        EXPECT_EQ(pakshiBirdOrder(c.method, c.weekday, c.paksha, c.period), c.order);
    }
}

// Every schedule of every bird, method, paksha, period and weekday.
TEST(PanchPakshi, EverySchedulesShape)
{
    // 5 birds, 4 methods, 2 pakshas, 2 periods and 7 weekdays make 560 schedules. Method 4 is left
    // out of the loop because it is compared with method 2 further down.
    for (int bird = 0; bird < 5; ++bird) {
        for (int method = 0; method < 4; ++method) {
            for (int paksha = 0; paksha < 2; ++paksha) {
                for (int period = 0; period < 2; ++period) {
                    for (int weekday = 0; weekday < 7; ++weekday) {
                        SCOPED_TRACE(testing::Message()
                            << bird << ' ' << method << ' ' << paksha << ' ' << period << ' ' << weekday);
                        const PakshiSchedule s = computePanchPakshi(bird, method, paksha, period, weekday);
                        // An assertion rather than an expectation, since the loop below indexes 25
                        // rows without a bounds check.
                        ASSERT_EQ(s.rows.size(), 25U);
                        int total = 0;
                        for (std::size_t i = 0; i < 25; ++i) {
                            const PakshiSubPeriod& r = s.rows[i];
                            total += r.minutes;
                            // Yamams count from 1 while rows count from 0: row 7 gives 7 / 5 + 1 =
                            // 2.
                            EXPECT_EQ(r.yamam, int(i / 5) + 1);
                            // The first sub-period of a yamam belongs to the chosen bird itself
                            // and repeats the main activity. Row 10, for example, must start at
                            // 360 + 144 * 2 = 648, or 10:48.
                            if (i % 5 == 0) {
                                EXPECT_EQ(r.relation, QStringLiteral("Same"));
                                EXPECT_EQ(r.subBird, bird);
                                EXPECT_EQ(r.subActivity, r.mainActivity);
                                EXPECT_EQ(r.startMinute, 360 + 144 * int(i / 5));
                            } else {
                                // The other four sub-periods belong to other birds, so "Same" may
                                // appear once in a yamam.
                                EXPECT_NE(r.relation, QStringLiteral("Same"));
                            }
                            // The fifth sub-period must end exactly where the next yamam starts.
                            // Together with the start check above this leaves no gap or overlap
                            // between yamams.
                            if (i % 5 == 4) {
                                EXPECT_EQ(r.startMinute + r.minutes, 360 + 144 * (int(i / 5) + 1));
                            }
                        }
                        EXPECT_EQ(total, 720);
                        if (method == 2) {
                            // Compares the whole schedule, not just the order of the birds, so
                            // method 4 may not drift from method 2 in any field that equality
                            // covers.
                            EXPECT_EQ(computePanchPakshi(bird, 4, paksha, period, weekday), s);
                        }
                    }
                }
            }
        }
    }
}

// The Kakath method in Krishna paksha reads the second friend table: the Owl is the Vulture's
// friend there and an enemy otherwise.
TEST(PanchPakshi, KakathKrishnaFriends)
{
    // Looks up how the Vulture, bird 0, relates to another bird on a Sunday by day. The first row
    // of that bird decides; without one the null string matches neither "Friend" nor "Enemy", and
    // the check fails.
    const auto relationOf = [](int method, int paksha, int subBird) {
        const PakshiSchedule s = computePanchPakshi(0, method, paksha, 0, 0);
        for (const PakshiSubPeriod& r : s.rows) {
            if (r.subBird == subBird) {
                return r.relation;
            }
        }
        return QString();
    };
    EXPECT_EQ(relationOf(0, 1, 1), QStringLiteral("Friend"));
    EXPECT_EQ(relationOf(0, 1, 2), QStringLiteral("Enemy"));
    EXPECT_EQ(relationOf(1, 1, 1), QStringLiteral("Enemy"));
    EXPECT_EQ(relationOf(1, 1, 2), QStringLiteral("Friend"));
}

TEST(PanchPakshi, ArgumentsOutOfRangeNameTheArgument)
{
    struct Case {
        int bird, method, paksha, period, weekday;
        const char* name;
    };
    // Apart from the cases that test the order, each case has a single bad value. The last three
    // show that the method is checked before the bird, and the bird before the weekday.
    const Case cases[] = {
        {0, 5, 0, 0, 0, "method"},
        {0, -1, 0, 0, 0, "method"},
        {5, 0, 0, 0, 0, "bird"},
        {0, 0, 0, 0, 7, "weekday"},
        {0, 0, 2, 0, 0, "paksha"},
        {0, 0, 0, -1, 0, "period"},
        {9, 9, 9, 9, 9, "method"}, // checked in order
        {9, 0, 9, 9, -1, "bird"},
        {0, 0, 9, 9, -1, "weekday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            computePanchPakshi(c.bird, c.method, c.paksha, c.period, c.weekday);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // throwing, so the handler below does not swallow it.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            // The parentheses belong to the match, so the name must stand as the marked argument
            // and not merely occur somewhere in the sentence.
            EXPECT_TRUE(e.message().contains(QStringLiteral("(%1)").arg(QLatin1String(c.name))))
                << e.message().toStdString();
        }
    }
    // 27 and 2 are the first values past the valid ranges 0 to 26 and 0 to 1.
    EXPECT_THROW(birthPakshiIndex(27, 0), ArgumentError);
    EXPECT_THROW(birthPakshiIndex(0, 2), ArgumentError);
}

TEST(PanchPakshi, BirthBird)
{
    EXPECT_EQ(birthPakshiIndex(16, 1), 2); // Anuradha, Krishna: Crow
    EXPECT_EQ(birthPakshiIndex(16, 0), 3); // Cock
    // Indexed by the zero-based star. Star 16 falls in the run of 3 here and in the run of 2 in
    // the Krishna table, as the two checks above expect.
    const int shukla[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};
    const int krishna[] = {4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0};
    for (int n = 0; n < 27; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(birthPakshiIndex(n, 0), shukla[n]);
        EXPECT_EQ(birthPakshiIndex(n, 1), krishna[n]);
        EXPECT_NE(birthPakshiIndex(n, 1), 1); // no Owl in Krishna paksha
    }
}

TEST(PanchPakshi, Assessment)
{
    // Stars are optional because some activity pairs have none, which is different from a low
    // count.
    struct Case {
        int main, sub;
        double power;
        const char* effect;
        std::optional<int> stars;
    };
    const Case cases[] = {
        {2, 2, 1.0, "Very Good", 5},
        {0, 0, 0.56, "Good", 4},
        {3, 1, 0.08, "Very Bad", std::nullopt},
        {0, 4, 0.08, "Very Bad", 5}, // stars do not follow the power
        {4, 0, 0.075, "Very Bad", 1}, // not symmetric
        {0, 1, 0.3, "Average", 3},
        {2, 3, 0.2, "Very Bad", 2}, // 0.2 is not above 0.2
        {4, 4, 0.0, "Very Bad", 1},
        {0, 2, 0.75, "Good", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main << ' ' << c.sub);
        // Compared exactly, without a tolerance: the power must be the very double that the
        // literal gives, not the result of a rounding calculation.
        EXPECT_EQ(pakshiPower(c.main, c.sub), c.power);
        EXPECT_EQ(pakshiEffectRating(c.main, c.sub), QLatin1String(c.effect));
        EXPECT_EQ(pakshiStars(c.main, c.sub), c.stars);
    }
    EXPECT_EQ(pakshiStarsText(2, 2, QStringLiteral("-")), QStringLiteral("*****"));
    // A pair without stars yields the caller's placeholder instead of an empty text.
    EXPECT_EQ(pakshiStarsText(3, 1, QStringLiteral("-")), QStringLiteral("-"));
    // Power 1.0 only for Rule with Rule; no rating is "Bad".
    for (int m = 0; m < 5; ++m) {
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(pakshiPower(m, s) == 1.0, m == 2 && s == 2);
            EXPECT_NE(pakshiEffectRating(m, s), QStringLiteral("Bad"));
        }
    }
    // Activities run from 0 to 4, so 5 is the first invalid one.
    EXPECT_THROW(pakshiPower(5, 0), ArgumentError);
}

TEST(PanchPakshi, Texts)
{
    // Two decimals are the minimum and a third appears only when needed: 0.3 becomes "0.30", but
    // 0.075 keeps all its digits.
    const std::pair<double, const char*> powers[]
        = {{0.56, "0.56"}, {0.3, "0.30"}, {1.0, "1.00"}, {0.075, "0.075"}, {0.0, "0.00"}, {0.5, "0.50"}};
    for (const auto& [value, text] : powers) {
        EXPECT_EQ(formatPakshiPower(value), QLatin1String(text));
    }
    EXPECT_EQ(formatClockMinutes(360), QStringLiteral("06:00"));
    EXPECT_EQ(formatClockMinutes(1062), QStringLiteral("17:42"));
    EXPECT_EQ(formatClockMinutes(1500), QStringLiteral("25:00")); // no wrap at 24
}

TEST(PanchPakshi, TermTranslation)
{
    // Wraps the key in angle brackets, so the result shows which keys were looked up and which
    // text was passed through untouched.
    const KeyTranslator marked = [](const QString& key) { return QLatin1Char('<') + key + QLatin1Char('>'); };
    EXPECT_EQ(panchPakshiTerms().size(), 55);
    EXPECT_EQ(translatePakshiTerm(QStringLiteral("Vulture"), marked), QStringLiteral("<ppVulture>"));
    EXPECT_EQ(translatePakshiTerm(QStringLiteral("Min"), marked), QStringLiteral("<minutes>"));
    EXPECT_EQ(translatePakshiTerm(QStringLiteral("Sun"), marked), QStringLiteral("<sunday>"));
    // A paksha phrase is put together from two keys with a space between them, so the brackets
    // appear twice.
    EXPECT_EQ(translatePakshiTerm(QStringLiteral("Krishna Paksha"), marked), QStringLiteral("<krishna> <paksha>"));
    EXPECT_EQ(translatePakshiTerm(QStringLiteral("Shukla Paksha"), marked), QStringLiteral("<shukla> <paksha>"));
    // A text outside the term list comes back as it is, without reaching the translator.
    EXPECT_EQ(translatePakshiTerm(QStringLiteral("Delhi chart"), marked), QStringLiteral("Delhi chart"));
    const QHash<QString, QString> labels = panchPakshiLabels(marked);
    // Both sizes are pinned, so adding or removing a term or label means changing these numbers
    // too.
    EXPECT_EQ(labels.size(), 57);
    EXPECT_EQ(labels.value(QStringLiteral("Shukla Paksha")), QStringLiteral("<shukla> <paksha>"));
    EXPECT_EQ(labels.value(QStringLiteral("Agathiyar Old 1940 Method")), QStringLiteral("<ppAgathiyar>"));
}

} // namespace
} // namespace kelvora
