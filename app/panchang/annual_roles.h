#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "panchang/observance_day_choice.h"
#include "panchang/panchang_context.h"

// The role holders of a lunar year (Raja, Mantri and the other adhipatis), and the combustion of
// Jupiter and Venus that the Upakarma rules avoid.

namespace kelvora {

struct AnnualRole {
    QString key; // "annualRaja", "annualMantri", …
    Moment event {};
    std::optional<Moment> decidingSunrise;
    int weekday = 0; // 1 Monday … 7 Sunday of the deciding sunrise's local date; 0 without one

    friend bool operator==(const AnnualRole&, const AnnualRole&) = default;
};

struct AnnualRoles {
    int year = 0; // of the year start's local date
    std::vector<AnnualRole> roles;
    std::vector<DatedObservance> upakarma;

    friend bool operator==(const AnnualRoles&, const AnnualRoles&) = default;
};

// The roles in order, with the sidereal Sun longitude that opens each (none = the year start).
struct AnnualRoleDefinition {
    const char* key;
    std::optional<double> sunLongitude;
};
const std::vector<AnnualRoleDefinition>& annualRoleDefinitions();

// The roles of the lunar year beginning at `yearStart`, with its Upakarma dates.
AnnualRoles annualRoles(PanchangContext& context, Moment yearStart);

// Jupiter ("obsGuruCombust") and Venus ("obsShukraCombust") within sunrise to sunset: the first
// run's start to the last run's end, a key only when the planet is combust in the daylight.
KeyedValues<PanchangInterval> combustionSpans(PanchangContext& context, const ObservanceDay& day);
// Within 11° of the Sun for Jupiter, 10° for Venus (8° while Venus is retrograde).
bool isCombust(PanchangContext& context, int planet, Moment moment);
struct CombustionAt {
    double separation = 0; // from the Sun, 0–180°
    double orb = 11.0;
    bool combust() const { return separation <= orb; }
};
CombustionAt combustionAt(PanchangContext& context, int planet, Moment moment);

// The runs of [start, end) in which `test` holds, found in 4-hour steps and bisected to 250 ms.
std::vector<PanchangInterval> predicateRuns(const PanchangInterval& span, const std::function<bool(Moment)>& test);

} // namespace kelvora
