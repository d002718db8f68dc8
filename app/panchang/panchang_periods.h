#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "common/moment.h"
#include "panchang/panchang_records.h"

// Auspicious and inauspicious periods of a panchang day, derived from its sunrise frame and the
// day's transition lists. Every key and label is a translation key. Weekdays are 1 (Monday) to 7
// (Sunday).

namespace kelvora {

// The frame and the transition lists a day's periods are made from.
struct PanchangPeriodInputs {
    int weekday = 0; // 0 without a sunrise: no special yogas
    Moment sunrise {};
    std::optional<Moment> sunset;
    std::optional<Moment> nextSunrise;
    std::optional<Moment> previousSunset; // the first sunset after sunrise − 1 day
    std::vector<PanchangTransition> tithi;
    std::vector<PanchangTransition> nakshatra;
    std::vector<PanchangTransition> karana;
    std::vector<PanchangTransition> moonSign;
    std::vector<PanchangTransition> moonPada;
    std::vector<PanchangTransition> sunNakshatra;
    std::vector<PanchangTransition> sunDegree;
    std::vector<PanchangTransition> udayaLagna;
};

struct PanchangPeriods {
    KeyedValues<PanchangInterval> periods; // "rahuKalam", "yamaganda", … "brahmaMuhurta"
    KeyedValues<std::vector<PanchangInterval>> specialPeriods; // "bhadra", … and the special yogas
    KeyedValues<std::vector<PanchangInterval>> muhurtaLists; // "varjyam", "amritKalam", "durmuhurta"
    KeyedValues<std::vector<LabelledInterval>> labelledPeriods; // "anandadiYoga", … "dishaShool"
};

// Every period of a day. Without a next sunrise there are none; without a sunset, no day parts,
// muhurtas or durmuhurta; without a previous sunset, no morning twilight or brahma muhurta.
PanchangPeriods panchangPeriods(const PanchangPeriodInputs& inputs);

// The part [from, to] of the daylight given as fractions of it, each end rounded to the microsecond.
PanchangInterval dayPart(Moment sunrise, Moment sunset, double from, double to);

// The single periods: rahu kalam, yamaganda and gulika kalam (eighths of the day by weekday),
// abhijit (not on Wednesday) and vijaya muhurta (fifteenths), and with the next sunrise and the
// previous sunset the twilights and night muhurtas.
KeyedValues<PanchangInterval> singlePeriods(int weekday, Moment sunrise, Moment sunset,
    std::optional<Moment> nextSunrise = std::nullopt, std::optional<Moment> previousSunset = std::nullopt);

// The inauspicious day muhurtas of the weekday (and on Tuesday the 7th night muhurta).
std::vector<PanchangInterval> durmuhurtaPeriods(
    int weekday, Moment sunrise, Moment sunset, std::optional<Moment> nextSunrise);

// Varjyam (or amrit kalam) windows: 4 ghatis of each nakshatra's own span from the table's
// starting ghati, kept whole when they overlap [dayStart, dayEnd), sorted by start.
std::vector<PanchangInterval> varjyamAmritTables(
    const std::vector<PanchangTransition>& nakshatraList, Moment dayStart, Moment dayEnd, bool amrit);

// The spans of the transitions whose index passes `test`, clipped to [dayStart, dayEnd).
std::vector<PanchangInterval> matchingPeriods(
    const std::vector<PanchangTransition>& list, Moment dayStart, Moment dayEnd, const std::function<bool(int)>& test);

// Each transition clipped to [dayStart, dayEnd) with the label of its index; touching entries with
// the same label are one.
std::vector<LabelledInterval> labelPeriods(const std::vector<PanchangTransition>& list, Moment dayStart, Moment dayEnd,
    const std::function<QString(int)>& labelOf);

// The common spans of every Moon transition with every Sun transition, labelled from both indexes,
// sorted, touching equal labels merged.
std::vector<LabelledInterval> pairLabelPeriods(const std::vector<PanchangTransition>& moonList,
    const std::vector<PanchangTransition>& sunList, Moment dayStart, Moment dayEnd,
    const std::function<QString(int, int)>& labelOf);

// Panchaka of the day from tithi, nakshatra, weekday and udaya lagna; empty when a list is empty.
std::vector<LabelledInterval> panchakaPeriods(const std::vector<PanchangTransition>& tithiList,
    const std::vector<PanchangTransition>& nakshatraList, const std::vector<PanchangTransition>& lagnaList, int weekday,
    Moment dayStart, Moment dayEnd);

// The spans of each special yoga through the day (keys in the order they first hold); none for
// weekday 0.
KeyedValues<std::vector<PanchangInterval>> specialYogaPeriods(int weekday,
    const std::vector<PanchangTransition>& tithiList, const std::vector<PanchangTransition>& nakshatraList,
    const std::vector<PanchangTransition>& sunNakshatraList, Moment dayStart, Moment dayEnd);

// The special yogas of a weekday, tithi (0–29), Moon nakshatra and Sun nakshatra (0–26).
// ArgumentError "Invalid Panchang yoga indices" outside those ranges.
QStringList specialYogas(int weekday, int tithi, int nakshatra, int sunNakshatra);

// Labels of one value (n nakshatra, t tithi, s sign, x degree of the Sun, w weekday).
QString anandadiYogaLabel(int nakshatra, int weekday);
QString tamilYogaLabel(int nakshatra, int weekday);
QString agnivasaLabel(int tithi, int weekday);
QString shivavasaLabel(int tithi);
QString chandraVasaLabel(int moonSign);
QString baanaLabel(int sunDegree);
QString homahutiLabel(int moonNakshatra, int sunNakshatra);
QString jeevanamaLabel(int moonNakshatra, int sunNakshatra);
QString netramaLabel(int moonNakshatra, int sunNakshatra);
QString kumbhaChakraLabel(int moonNakshatra, int sunNakshatra);
QString rahuVasaLabel(int weekday);
QString dishaShoolLabel(int weekday);

} // namespace kelvora
