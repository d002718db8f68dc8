#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "panchang/observance_day_choice.h"
#include "panchang/panchang_context.h"

// Upakarma (renewal of the sacred thread) and Gayatri Japam of the Vedic schools, once a lunar
// year.

namespace kelvora {

// "obsApastamba" … "obsSamaSchool", in order.
const std::vector<QString>& upakarmaSchools();

struct UpakarmaRule {
    bool byNakshatra = false;
    int month = 0; // lunar month index
    int index = 0; // tithi or nakshatra index
    std::optional<int> alsoNakshatra;

    friend bool operator==(const UpakarmaRule&, const UpakarmaRule&) = default;
};

// The rules of a school in order of preference.
std::vector<UpakarmaRule> upakarmaRules(const QString& school);

// The Upakarma and Gayatri Japam entries of the lunar year beginning at `yearStart`: for each
// school a lenient then a strict entry; empty unless the non-adhika months 3 to 5 follow.
std::vector<DatedObservance> upakarmaDates(PanchangContext& context, Moment yearStart);

} // namespace kelvora
