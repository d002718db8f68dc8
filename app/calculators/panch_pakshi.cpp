/*
 * Computes the bird's timetable for one day or night: five yamams of five sub-periods each, hence
 * 25 rows. computePanchPakshi checks its arguments, takes a bird order and an activity sequence
 * from constant tables, and walks both in step from the bird's own position. The activities of a
 * row then index the power and star tables, and pakshiRowCells turns the row into display texts.
 * Birds, activities, weekdays and methods are plain indices whose English terms sit at the same
 * positions in the term lists; translation comes last, by looking up the English term.
 */
#include "calculators/panch_pakshi.h"

#include <algorithm>
#include <utility>

#include "common/errors.h"
#include "common/number_format.h"
#include "settings/translation_service.h"

// The tables follow the Tamil almanac tradition of the four methods as the calculator offers
// them; they are data, not formulas (the power table is not even symmetric).

namespace kelvora {

namespace {

using Order = std::array<int, kPakshiBirdCount>;

// The values index kPower, kStars and pakshiActivityTerms, so all four must keep the same order.
// The enum is unscoped so that its members convert to int without casts.
enum Activity { eat, walk, rule, sleep, die };

// One activity sequence with the minutes belonging to its positions; the minutes sum to 144.
struct Sequence {
    // Each activity must occur exactly once: the schedule looks up walk and rule by position. The
    // minutes at an index belong to the activity at the same index.
    std::array<int, 5> activities;
    std::array<int, 5> minutes;
};

// [weekday][paksha * 2 + period]
using OrderTable = std::array<std::array<Order, 4>, 7>;

// Method 2 ("Romarishi / Pogar").
constexpr OrderTable kOrderA {{
    {{{0, 1, 2, 3, 4}, {2, 0, 3, 1, 4}, {3, 1, 4, 2, 0}, {0, 4, 3, 2, 1}}},
    {{{1, 2, 3, 4, 0}, {3, 1, 4, 2, 0}, {4, 2, 0, 3, 1}, {3, 2, 1, 0, 4}}},
    {{{0, 1, 2, 3, 4}, {2, 0, 3, 1, 4}, {3, 1, 4, 2, 0}, {0, 4, 3, 2, 1}}},
    {{{1, 2, 3, 4, 0}, {3, 1, 4, 2, 0}, {2, 0, 3, 1, 4}, {1, 0, 4, 3, 2}}},
    {{{2, 3, 4, 0, 1}, {4, 2, 0, 3, 1}, {1, 4, 2, 0, 3}, {2, 1, 0, 4, 3}}},
    {{{3, 4, 0, 1, 2}, {0, 3, 1, 4, 2}, {0, 3, 1, 4, 2}, {4, 3, 2, 1, 0}}},
    {{{4, 0, 1, 2, 3}, {1, 4, 2, 0, 3}, {4, 2, 0, 3, 1}, {3, 2, 1, 0, 4}}},
}};

// Methods 0, 1 and 3.
constexpr OrderTable kOrderB {{
    {{{0, 1, 2, 3, 4}, {2, 1, 0, 4, 3}, {3, 0, 2, 4, 1}, {2, 0, 3, 1, 4}}},
    {{{1, 2, 3, 4, 0}, {3, 2, 1, 0, 4}, {4, 1, 3, 0, 2}, {3, 1, 4, 2, 0}}},
    {{{0, 1, 2, 3, 4}, {2, 1, 0, 4, 3}, {3, 0, 2, 4, 1}, {2, 0, 3, 1, 4}}},
    {{{1, 2, 3, 4, 0}, {3, 2, 1, 0, 4}, {2, 4, 1, 3, 0}, {1, 4, 2, 0, 3}}},
    {{{2, 3, 4, 0, 1}, {4, 3, 2, 1, 0}, {1, 3, 0, 2, 4}, {0, 3, 1, 4, 2}}},
    {{{3, 4, 0, 1, 2}, {0, 4, 3, 2, 1}, {0, 2, 4, 1, 3}, {4, 2, 0, 3, 1}}},
    {{{4, 0, 1, 2, 3}, {1, 0, 4, 3, 2}, {4, 1, 3, 0, 2}, {3, 1, 4, 2, 0}}},
}};

// [paksha * 2 + period] for methods 0 and 2, method 1 and method 3.
constexpr std::array<Sequence, 4> kSequencesKakath {{
    {{eat, walk, rule, sleep, die}, {36, 30, 48, 18, 12}},
    {{eat, rule, die, walk, sleep}, {30, 24, 36, 30, 24}},
    {{eat, die, sleep, rule, walk}, {48, 30, 12, 18, 36}},
    {{eat, sleep, walk, die, rule}, {42, 18, 42, 24, 18}},
}};
// The two middle rows equal those of kSequencesKakath. The first swaps the minutes of eat and
// walk, and the last has its own order and minutes.
constexpr std::array<Sequence, 4> kSequencesSaraswati {{
    {{eat, walk, rule, sleep, die}, {30, 36, 48, 18, 12}},
    {{eat, rule, die, walk, sleep}, {30, 24, 36, 30, 24}},
    {{eat, die, sleep, rule, walk}, {48, 30, 12, 18, 36}},
    {{eat, walk, rule, sleep, die}, {42, 42, 18, 18, 24}},
}};
// In this method an activity keeps its length in all four rows (eat 30, walk 36, rule 48, sleep
// 18, die 12); only the order changes.
constexpr std::array<Sequence, 4> kSequencesAgathiyar {{
    {{eat, walk, rule, sleep, die}, {30, 36, 48, 18, 12}},
    {{eat, rule, die, walk, sleep}, {30, 48, 12, 36, 18}},
    {{eat, die, sleep, rule, walk}, {30, 12, 18, 48, 36}},
    {{eat, sleep, walk, die, rule}, {30, 18, 36, 12, 48}},
}};

// Two friends of each birth bird; the second table serves method 0 in Krishna paksha.
constexpr std::array<std::array<int, 2>, 5> kFriends {{{2, 3}, {3, 4}, {4, 0}, {0, 1}, {0, 2}}};
constexpr std::array<std::array<int, 2>, 5> kFriendsKakathKrishna {{{1, 3}, {0, 4}, {4, 3}, {0, 2}, {1, 2}}};

// [main activity][sub-activity], both Eat, Walk, Rule, Sleep, Die.
constexpr std::array<std::array<double, 5>, 5> kPower {{
    {0.56, 0.3, 0.75, 0.15, 0.08},
    {0.3, 0.16, 0.4, 0.08, 0.04},
    {0.75, 0.4, 1.0, 0.2, 0.1},
    {0.15, 0.08, 0.2, 0.04, 0.02},
    {0.075, 0.04, 0.1, 0.02, 0.0},
}};
// Zero can mark a missing rating because the real ratings in the table start at 1.
constexpr int kNoStars = 0;
// Indexed like kPower, main activity first. Sleep with the sub-activity walk is the one pair
// without a rating.
constexpr std::array<std::array<int, 5>, 5> kStars {{
    {4, 3, 4, 1, 5},
    {3, 1, 3, 1, 1},
    {4, 3, 5, 2, 1},
    {1, kNoStars, 1, 1, 1},
    {1, 1, 1, 1, 1},
}};

const QString kBirdOrderError = QStringLiteral("The bird order must contain each of the five birds exactly once.");

// Both ends are allowed. checkRange(7, 6, "weekday") throws with the text "Invalid value
// (weekday): not in the range 0..6: 7".
void checkRange(int value, int last, const char* name)
{
    if (value < 0 || value > last) {
        throw ArgumentError(QStringLiteral("Invalid value (%1): not in the range 0..%2: %3")
                                .arg(QLatin1String(name))
                                .arg(last)
                                .arg(value));
    }
}

// The checks of a schedule's arguments in their order, then method 4 read as method 2.
int checkedMethod(int method, int weekday, int paksha, int period)
{
    // The order decides which argument is reported when several are bad.
    checkRange(method, 4, "method");
    checkRange(weekday, 6, "weekday");
    checkRange(paksha, 1, "paksha");
    checkRange(period, 1, "period");
    // After this the helpers see methods 0 to 3 only. An unconverted 4 would miss the test for
    // method 2 in birdOrder and get the wrong table.
    return method == 4 ? 2 : method;
}

// Expects arguments that passed checkedMethod, as the table access does no bounds check.
// Exceptions for single weekdays are tried before the tables.
Order birdOrder(int method, int weekday, int paksha, int period)
{
    const bool krishna = paksha == 1;
    const bool night = period == 1;
    // Method 3 on a Monday in Krishna paksha by day takes the order that kOrderA has for that
    // slot, not the one in kOrderB.
    if (method == 3 && weekday == 1 && krishna && !night) {
        return {4, 2, 0, 3, 1};
    }
    // For methods 1 and 3 the Krishna nights of Sunday and Tuesday trade orders with that of
    // Thursday, compared with kOrderB. Method 0 uses the table unchanged, which is why the table
    // itself cannot simply be edited.
    if ((method == 1 || method == 3) && krishna && night) {
        if (weekday == 0 || weekday == 2) {
            return {0, 3, 1, 4, 2};
        }
        if (weekday == 4) {
            return {2, 0, 3, 1, 4};
        }
    }
    const OrderTable& table = method == 2 ? kOrderA : kOrderB;
    // The column is 0 for Shukla day, 1 for Shukla night, 2 for Krishna day and 3 for Krishna
    // night.
    return table[std::size_t(weekday)][std::size_t(paksha * 2 + period)];
}

// Methods 0 and 2 share the last choice. The reference points into a constant table, so it stays
// valid.
const Sequence& sequenceOf(int method, int paksha, int period)
{
    const std::array<Sequence, 4>& sequences = method == 1 ? kSequencesSaraswati
        : method == 3                                      ? kSequencesAgathiyar
                                                           : kSequencesKakath;
    return sequences[std::size_t(paksha * 2 + period)];
}

// Gives 5, one past the end, for a value that is not in the list. Callers index with the result,
// so they must be sure that the value is there.
int positionOf(const std::array<int, 5>& list, int value)
{
    return int(std::find(list.begin(), list.end(), value) - list.begin());
}

// Has to run before kPower or kStars is read, because their operator[] does not check the index.
void checkActivities(int mainActivity, int subActivity)
{
    checkRange(mainActivity, 4, "mainActivity");
    checkRange(subActivity, 4, "subActivity");
}

// Pairs each English term with its translation key, built once on first use. The English text must
// match the term lists below letter for letter, or the term is shown untranslated. "Sun" stands
// for the weekday here, and "Min" shares its key with "Minutes".
const std::vector<std::pair<QString, QString>>& termTable()
{
    static const std::vector<std::pair<QString, QString>> table = [] {
        const char* const pairs[][2] = {
            {"Panch Pakshi", "panchPakshi"},
            {"Method", "ppMethod"},
            {"Choose by", "ppChooseBy"},
            {"Pakshi", "ppBird"},
            {"Nakshatra and Paksha", "ppNakshatraPaksha"},
            {"Opened chart", "ppOpenedChart"},
            {"Birth Paksha", "ppBirthPaksha"},
            {"Schedule Paksha", "ppSchedulePaksha"},
            {"Weekday", "ppWeekday"},
            {"Birth Pakshi", "ppBirthBird"},
            {"Padu Pakshi", "ppPaduBird"},
            {"Bharana Pakshi", "ppBharanaBird"},
            {"Yamam / Time", "ppYamamTime"},
            {"Main bird job", "ppMainJob"},
            {"Apahara", "ppApahara"},
            {"Relation", "ppRelation"},
            {"Power", "ppPower"},
            {"Effect", "ppEffect"},
            {"Rating", "ppRating"},
            {"Same", "ppSame"},
            {"Friend", "friend"},
            {"Enemy", "enemy"},
            {"Vulture", "ppVulture"},
            {"Owl", "ppOwl"},
            {"Crow", "ppCrow"},
            {"Cock", "ppCock"},
            {"Peacock", "ppPeacock"},
            {"Eat", "ppEat"},
            {"Walk", "ppWalk"},
            {"Rule", "ppRule"},
            {"Sleep", "ppSleep"},
            {"Die", "ppDie"},
            {"Very Good", "ppVeryGood"},
            {"Good", "ppGood"},
            {"Average", "ppAverage"},
            {"Very Bad", "ppVeryBad"},
            {"Kakath Pujandar Method", "ppKakath"},
            {"Saraswati Mahal Method", "ppSaraswati"},
            {"Romarishi / Pogar Method", "ppRomarishiPogar"},
            {"Agathiyar Old 1940 Method", "ppAgathiyar"},
            {"Day", "jamakolDay"},
            {"Night", "jamakolNight"},
            {"Time", "time"},
            {"Minutes", "minutes"},
            {"Min", "minutes"},
            {"Nakshatra", "nakshatra"},
            {"Birth Nakshatra", "birthNakshatra"},
            {"Close", "close"},
            {"Sun", "sunday"},
            {"Mon", "monday"},
            {"Tue", "tuesday"},
            {"Wed", "wednesday"},
            {"Thu", "thursday"},
            {"Fri", "friday"},
            {"Sat", "saturday"},
        };
        std::vector<std::pair<QString, QString>> out;
        for (const auto& pair : pairs) {
            out.emplace_back(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        }
        return out;
    }();
    return table;
}

} // namespace

// A term's position is the bird number used in the order and friend tables, so reordering this
// list would rename the birds.
const QStringList& pakshiBirdTerms()
{
    static const QStringList terms {QStringLiteral("Vulture"), QStringLiteral("Owl"), QStringLiteral("Crow"),
        QStringLiteral("Cock"), QStringLiteral("Peacock")};
    return terms;
}

// Same order as the Activity enum.
const QStringList& pakshiActivityTerms()
{
    static const QStringList terms {QStringLiteral("Eat"), QStringLiteral("Walk"), QStringLiteral("Rule"),
        QStringLiteral("Sleep"), QStringLiteral("Die")};
    return terms;
}

// Sunday is 0, as in the first index of the order tables.
const QStringList& pakshiWeekdayTerms()
{
    static const QStringList terms {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
        QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    return terms;
}

// The position is the method number. Method 4 has no term of its own, since it is computed as
// method 2.
const QStringList& pakshiMethodTerms()
{
    static const QStringList terms {QStringLiteral("Kakath Pujandar Method"), QStringLiteral("Saraswati Mahal Method"),
        QStringLiteral("Romarishi / Pogar Method"), QStringLiteral("Agathiyar Old 1940 Method")};
    return terms;
}

// Shukla is 0 and Krishna 1, which the column formula paksha * 2 + period depends on.
const QStringList& pakshiPakshaTerms()
{
    static const QStringList terms {QStringLiteral("Shukla"), QStringLiteral("Krishna")};
    return terms;
}

const QStringList& pakshiPeriodTerms()
{
    static const QStringList terms {QStringLiteral("Day"), QStringLiteral("Night")};
    return terms;
}

// An unknown term gives -1, which the range checks reject if it is passed on as an argument. The
// match is exact, case included.
int pakshiTermIndex(const QStringList& list, const QString& term)
{
    return int(list.indexOf(term));
}

std::array<int, kPakshiBirdCount> pakshiBirdOrder(int method, int weekday, int paksha, int period)
{
    return birdOrder(checkedMethod(method, weekday, paksha, period), weekday, paksha, period);
}

// The bird's position e in the order is the starting point of everything. For the Crow (2) with
// method 0 on a Shukla Sunday by day, e is 2, so the first yamam has the main activity rule and
// its sub-periods run Crow rule 48, Cock sleep 18, Peacock die 12, Vulture eat 36, Owl walk 30.
// The next yamam moves one activity on, to sleep.
PakshiSchedule computePanchPakshi(int bird, int method, int paksha, int period, int weekday)
{
    // Checked ahead of checkedMethod so that a bad method is reported before a bad bird, and a bad
    // bird before the rest.
    checkRange(method, 4, "method");
    checkRange(bird, 4, "bird");
    method = checkedMethod(method, weekday, paksha, period);
    const Order order = birdOrder(method, weekday, paksha, period);
    // Sorts a copy, as the order itself is still needed. If a table edit repeated a bird, the
    // missing one would get position 5, which the modulo below would silently treat as position 0;
    // the check turns that into an error.
    Order sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != Order {0, 1, 2, 3, 4}) {
        throw StateError(kBirdOrderError);
    }
    const Sequence& sequence = sequenceOf(method, paksha, period);
    const int e = positionOf(order, bird);
    // Friends belong to the birth bird, not to the sub-period's bird. The special table applies to
    // method 0 alone, in Krishna paksha.
    const std::array<int, 2>& friends
        = (method == 0 && paksha == 1 ? kFriendsKakathKrishna : kFriends)[std::size_t(bird)];

    PakshiSchedule schedule;
    schedule.rows.reserve(25);
    for (int j = 0; j < 5; ++j) {
        const int mainActivity = sequence.activities[std::size_t((e + j) % 5)];
        // The start is worked out from the yamam number, not carried over from the previous
        // yamam's last sub-period.
        int t = kPakshiPeriodStart + kPakshiMinutesPerYamam * j;
        for (int l = 0; l < 5; ++l) {
            // The activity shifts with both j and l, the bird with l only. So each yamam opens
            // with the birth bird itself doing the main activity, and that first row is the one
            // whose relation is "Same".
            const auto u = std::size_t((e + j + l) % 5);
            const int subBird = order[std::size_t((e + l) % 5)];
            const QString relation = subBird == bird               ? QStringLiteral("Same")
                : (subBird == friends[0] || subBird == friends[1]) ? QStringLiteral("Friend")
                                                                   : QStringLiteral("Enemy");
            schedule.rows.push_back(
                {j + 1, mainActivity, subBird, sequence.activities[u], t, sequence.minutes[u], relation});
            // Must follow push_back, because the row stores the start of its sub-period.
            t += sequence.minutes[u];
        }
    }
    // Neither bird depends on the birth bird. On a Shukla Sunday night with method 0 the order is
    // 2, 1, 0, 4, 3 and walk stands at position 3, so the Padu bird is 4, the Peacock; rule stands
    // at 1, which makes the Owl the Bharana bird.
    schedule.paduBird = order[std::size_t(positionOf(sequence.activities, walk))];
    schedule.bharanaBird = order[std::size_t(positionOf(sequence.activities, rule))];
    return schedule;
}

// Nakshatras count from 0 to 26 and fall into five groups of 5, 6, 5, 5 and 6.
int birthPakshiIndex(int nakshatra, int paksha)
{
    checkRange(nakshatra, 26, "nakshatra");
    checkRange(paksha, 1, "paksha");
    // Ashwini–Mrigashira, Ardra–Uttara Phalguni, Hasta–Vishakha, Anuradha–Uttara Ashadha,
    // Shravana–Revati.
    const int group = nakshatra <= 4 ? 0 : nakshatra <= 10 ? 1 : nakshatra <= 15 ? 2 : nakshatra <= 20 ? 3 : 4;
    // In Krishna paksha no nakshatra gives the Owl.
    constexpr std::array<int, 5> krishna {4, 3, 2, 2, 0};
    // In Shukla paksha the group number is the bird number. Nakshatra 5 is in group 1: the Owl in
    // Shukla, the Cock in Krishna. Groups 2 and 3 both give the Crow in Krishna.
    return paksha == 0 ? group : krishna[std::size_t(group)];
}

// The arguments cannot be swapped: eat with die gives 0.08, die with eat 0.075.
double pakshiPower(int mainActivity, int subActivity)
{
    checkActivities(mainActivity, subActivity);
    return kPower[std::size_t(mainActivity)][std::size_t(subActivity)];
}

QString pakshiEffectRating(int mainActivity, int subActivity)
{
    const double p = pakshiPower(mainActivity, subActivity);
    // The exact comparison works because the value is read straight from the table, where only
    // rule with rule holds 1.0.
    if (p == 1.0) {
        return QStringLiteral("Very Good");
    }
    if (p > 0.5) {
        return QStringLiteral("Good");
    }
    // The bound is exclusive, so rule with sleep, at exactly 0.2, is rated "Very Bad", while 0.3
    // is "Average".
    if (p > 0.2) {
        return QStringLiteral("Average");
    }
    return QStringLiteral("Very Bad");
}

std::optional<int> pakshiStars(int mainActivity, int subActivity)
{
    checkActivities(mainActivity, subActivity);
    const int stars = kStars[std::size_t(mainActivity)][std::size_t(subActivity)];
    return stars == kNoStars ? std::nullopt : std::optional(stars);
}

// Repeats the asterisk once per star; the caller supplies the text for the pair without a rating.
QString pakshiStarsText(int mainActivity, int subActivity, const QString& none)
{
    const std::optional<int> stars = pakshiStars(mainActivity, subActivity);
    return stars ? QString(*stars, QLatin1Char('*')) : none;
}

// Builds nine cells in fixed column order, so table headers must follow the same order. birdTerm
// is the untranslated English term; label is applied to it here along with the other terms.
// Activities outside 0 to 4 throw through pakshiPower.
QStringList pakshiRowCells(const PakshiSubPeriod& row, bool firstOfYamam, const QString& birdTerm,
    const std::function<QString(const QString&)>& label, const PakshiCellStyle& style)
{
    const auto span
        = [&style](int from, int to) { return formatClockMinutes(from) + style.range + formatClockMinutes(to); };
    const QStringList& activities = pakshiActivityTerms();
    // Yamams are numbered from 1 in the rows, hence the subtraction.
    const int yamamStart = kPakshiPeriodStart + kPakshiMinutesPerYamam * (row.yamam - 1);
    return {
        firstOfYamam
            ? QString::number(row.yamam) + QStringLiteral(") ") + span(yamamStart, yamamStart + kPakshiMinutesPerYamam)
            : QString(),
        label(birdTerm) + style.pair + label(activities.value(row.mainActivity)),
        label(pakshiBirdTerms().value(row.subBird)) + style.pair + label(activities.value(row.subActivity)),
        QString::number(row.minutes),
        span(row.startMinute, row.startMinute + row.minutes),
        label(row.relation),
        formatPakshiPower(pakshiPower(row.mainActivity, row.subActivity)),
        label(pakshiEffectRating(row.mainActivity, row.subActivity)),
        pakshiStarsText(row.mainActivity, row.subActivity, style.noStars),
    };
}

// Drops at most one trailing zero, so two decimals always remain: 0.56 becomes "0.56", 0.075 keeps
// its third decimal, and 0 becomes "0.00".
QString formatPakshiPower(double value)
{
    QString text = fixed(value, 3);
    if (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    return text;
}

// Hours are not wrapped at 24, so 1500 minutes read 25:00.
QString formatClockMinutes(int minutes)
{
    return padded(minutes / 60, 2) + QLatin1Char(':') + padded(minutes % 60, 2);
}

QString translatePakshiTerm(const QString& term, const KeyTranslator& translate)
{
    // An empty translator falls back to the application's translate function, which needs its
    // namespace here because the parameter has the same name.
    const auto text = [&translate](const QString& key) { return translate ? translate(key) : kelvora::translate(key); };
    // These two phrases are not in the term table; they are put together from the separate
    // translations of the half and of the word paksha.
    if (term == QLatin1String("Shukla Paksha") || term == QLatin1String("Krishna Paksha")) {
        const QString half
            = term.startsWith(QLatin1String("Shukla")) ? QStringLiteral("shukla") : QStringLiteral("krishna");
        return text(half) + QLatin1Char(' ') + text(QStringLiteral("paksha"));
    }
    for (const auto& [english, key] : termTable()) {
        if (english == term) {
            return text(key);
        }
    }
    // An unknown term comes back unchanged, so a missing table entry shows as English text and not
    // as an empty cell.
    return term;
}

// Lists the English terms in table order, without the two paksha phrases.
QStringList panchPakshiTerms()
{
    QStringList terms;
    for (const auto& entry : termTable()) {
        terms << entry.first;
    }
    return terms;
}

QHash<QString, QString> panchPakshiLabels(const KeyTranslator& translate)
{
    QHash<QString, QString> labels;
    QStringList terms = panchPakshiTerms();
    // The two phrases are added by hand because translatePakshiTerm handles them outside the
    // table; without this line the map would lack them.
    terms << QStringLiteral("Shukla Paksha") << QStringLiteral("Krishna Paksha");
    for (const QString& term : terms) {
        labels.insert(term, translatePakshiTerm(term, translate));
    }
    return labels;
}

} // namespace kelvora
