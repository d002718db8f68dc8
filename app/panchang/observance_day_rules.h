#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "panchang/observance_day_choice.h"
#include "panchang/panchang_records.h"

// The rules that place the harder observances on a day of the week (`days` in time order).

namespace kelvora {

struct HolikaResult {
    ObservanceDay day;
    std::optional<PanchangInterval> span;
    PanchangInterval bhadraMukha;
    PanchangInterval bhadraPunchha;
    QString note;
};

enum class MahadvadashiKind {
    suddha,
    unmilani,
    vyanjuli,
    trisprsa,
    pakshavardhini,
    jaya,
    vijaya,
    jayanti,
    papanasini,
    unmilaniTrisprsa,
};

// "obsMhd" + the member name with a capital first letter.
QString mahadvadashiNoteKey(MahadvadashiKind kind);

enum class IngressDayRule { sunset, nextSunrise };

// "eka…" name of the Ekadashi of a lunar month.
QString ekadashiName(int monthIndex, bool krishna, bool adhika);

struct EkadashiDays {
    std::optional<int> smarta;
    std::optional<int> vaishnava;
};
// The Smarta and Vaishnava fast days of Ekadashi `e` followed by Dwadashi `w`.
EkadashiDays ekadashiFastDays(
    const PanchangInterval& e, const PanchangInterval& w, const std::vector<ObservanceDay>& days);

// The parana on `day`, the day after the fast.
ParanaResult dwadashiParana(const PanchangInterval& w, const ObservanceDay& day);

struct MahadvadashiResult {
    int day = 0; // the fast day
    MahadvadashiKind kind = MahadvadashiKind::suddha;
};
// The ISKCON fast day and its kind; `nakshatraAt` gives the nakshatra span at a moment.
std::optional<MahadvadashiResult> mahadvadashi(const PanchangTransition& e, const PanchangTransition& w,
    const std::vector<ObservanceDay>& days, const std::function<PanchangTransition(Moment)>& nakshatraAt,
    bool pakshavardhini);

// The ISKCON parana on the day after the fast: start, and end or none.
struct IskconParana {
    Moment start {};
    std::optional<Moment> end;
};
IskconParana iskconParana(MahadvadashiKind kind, const ObservanceDay& paranaDay,
    const PanchangTransition& tithiAtParana, bool dwadashiAtFastSunrise, const PanchangTransition& nakshatraAtFast);

// The Vaishnava Janmashtami fast day of Ashtami `k`.
std::optional<int> vaishnavaJanmashtamiDay(const PanchangInterval& k, const std::vector<ObservanceDay>& days,
    const std::function<bool(int)>& rohiniAtSunrise, const std::function<bool(int)>& rohiniAtMidnight,
    const std::function<int(int)>& weekdayOf);
// The parana moment on the next day `p` after the Ashtami `k`, with the Rohini span or none.
Moment janmashtamiParanaMoment(
    const PanchangInterval& k, const ObservanceDay& p, const std::optional<PanchangInterval>& rohini);

struct DaySpan {
    int day = 0;
    PanchangInterval span;
};
// Raksha Bandhan of Purnima `u` whose bhadra ends at `bhadraEnd`.
std::optional<DaySpan> rakshaBandhan(
    const PanchangInterval& u, Moment bhadraEnd, const std::vector<ObservanceDay>& days);

// Holika Dahan of Purnima `u` with the bhadra karana `v`.
std::optional<HolikaResult> holika(
    const PanchangInterval& u, const PanchangInterval& v, const std::vector<ObservanceDay>& days);

struct MulaDay {
    int day = 0;
    PanchangInterval span;
    bool secondPada = false;
};
// The Saraswati Avahan day of Mula `m` with its second pada.
std::optional<MulaDay> mulaSaraswatiDay(
    const PanchangInterval& m, const PanchangInterval& secondPada, const std::vector<ObservanceDay>& days);

// The day of a solar ingress at `x` under the rule.
std::optional<int> ingressDay(Moment x, const std::vector<ObservanceDay>& days, IngressDayRule rule);

// The Friday on or before `date` (strictly before a Friday when `strict`).
std::chrono::year_month_day fridayBefore(std::chrono::year_month_day date, bool strict);

} // namespace kelvora
