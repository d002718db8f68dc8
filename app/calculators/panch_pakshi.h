#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "common/key_translator.h"

// Panch Pakshi, the five-bird timing method: the birth bird from the Moon's nakshatra and the
// paksha of birth, and for one weekday, paksha and period the 25 sub-periods (apahara) of the
// five yamams with their assessment. Pure tables: no ephemeris, clock or place. Times are nominal
// clock minutes after midnight; day and night alike run from 06:00 to 18:00.

namespace kelvora {

// Indexes of the five birds, activities, relations; the English terms are the values the
// calculator keeps and translates for display.
inline constexpr int kPakshiBirdCount = 5;
inline constexpr int kPakshiMinutesPerYamam = 144;
inline constexpr int kPakshiPeriodStart = 360;

// The choice lists, in index order.
const QStringList& pakshiBirdTerms(); // "Vulture", "Owl", "Crow", "Cock", "Peacock"
const QStringList& pakshiActivityTerms(); // "Eat", "Walk", "Rule", "Sleep", "Die"
const QStringList& pakshiWeekdayTerms(); // "Sun" .. "Sat"
const QStringList& pakshiMethodTerms(); // the four methods the dialog offers
const QStringList& pakshiPakshaTerms(); // "Shukla", "Krishna"
const QStringList& pakshiPeriodTerms(); // "Day", "Night"
// The index of `term` in `list`, −1 when it is not there.
int pakshiTermIndex(const QStringList& list, const QString& term);

// One sub-period of a schedule.
struct PakshiSubPeriod {
    int yamam = 1; // 1 to 5
    int mainActivity = 0; // the birth bird's activity in this yamam
    int subBird = 0;
    int subActivity = 0;
    int startMinute = 0; // nominal minutes after midnight
    int minutes = 0;
    QString relation; // "Same", "Friend" or "Enemy"

    friend bool operator==(const PakshiSubPeriod&, const PakshiSubPeriod&) = default;
};

// The schedule of one period: its two named birds and 25 rows, yamam by yamam.
struct PakshiSchedule {
    int paduBird = 0;
    int bharanaBird = 0;
    std::vector<PakshiSubPeriod> rows;

    friend bool operator==(const PakshiSchedule&, const PakshiSchedule&) = default;
};

// The schedule of a birth bird (0–4) by method (0–4; 4 is computed as 2), the paksha of the
// scheduled day (0 Shukla, 1 Krishna), period (0 day, 1 night) and weekday (0 Sunday – 6).
// ArgumentError naming the first argument out of range, checked in the order method, bird,
// weekday, paksha, period; StateError when the weekday order is not a permutation of the birds.
PakshiSchedule computePanchPakshi(int bird, int method, int paksha, int period, int weekday);

// The order in which the birds follow one another as sub-birds on a weekday. ArgumentError as
// `computePanchPakshi`.
std::array<int, kPakshiBirdCount> pakshiBirdOrder(int method, int weekday, int paksha, int period);

// The birth bird of a nakshatra (0–26) and the paksha of birth (0–1); ArgumentError naming
// "nakshatra" or "paksha".
int birthPakshiIndex(int nakshatra, int paksha);

// The assessment of a sub-period by the main activity and the sub-activity (0–4 each);
// ArgumentError naming "mainActivity" or "subActivity".
double pakshiPower(int mainActivity, int subActivity);
// "Very Good", "Good", "Average" or "Very Bad" from the power.
QString pakshiEffectRating(int mainActivity, int subActivity);
// 1 to 5 stars; none for Sleep with Walk.
std::optional<int> pakshiStars(int mainActivity, int subActivity);
// The stars as that many "*", or `none` where the table has no value.
QString pakshiStarsText(int mainActivity, int subActivity, const QString& none);

// The separators of a row's cells: between a bird and its activity, between two clock times, and
// in place of missing stars. The screen uses " – ", " – ", "—"; the PDF "-", " - ", "-".
struct PakshiCellStyle {
    QString pair;
    QString range;
    QString noStars;
};
// The nine cells of a row: yamam and its span (on the first row of a yamam only), main job,
// apahara, minutes, time, relation, power, effect and stars. `label` gives the display text of an
// English term.
QStringList pakshiRowCells(const PakshiSubPeriod& row, bool firstOfYamam, const QString& birdTerm,
    const std::function<QString(const QString&)>& label, const PakshiCellStyle& style);

// Three decimals with one trailing zero dropped: "0.56", "0.30", "0.075", "0.00".
QString formatPakshiPower(double value);
// "HH:mm" of nominal minutes; the hours do not wrap at 24.
QString formatClockMinutes(int minutes);

// The display text of an English term: "Shukla Paksha" and "Krishna Paksha" as two translated
// words, a term of the term table through its key, anything else unchanged. `translate` none: the
// process-wide translation.
QString translatePakshiTerm(const QString& term, const KeyTranslator& translate = {});
// Every term of the term table, then "Shukla Paksha" and "Krishna Paksha", to its display text.
QHash<QString, QString> panchPakshiLabels(const KeyTranslator& translate = {});
// The terms of the term table in its order.
QStringList panchPakshiTerms();

} // namespace kelvora
