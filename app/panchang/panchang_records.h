#pragma once

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "settings/app_settings.h"

namespace kelvora {

// What a panchang screen asks for: one moment at one place.
struct PanchangRequest {
    Moment moment {};
    Microseconds utcOffset {0}; // the fixed offset of the place, used when there is no zone name
    double latitude = 0; // degrees north
    double longitude = 0; // degrees east
    AppSettings settings;
    std::optional<QString> timeZoneName;
    // False: the sunrise-to-sunrise day holding `moment`; true: the civil date of `moment`, taken
    // at its sunrise.
    bool sunriseDay = false;

    bool operator==(const PanchangRequest&) const = default;
};

// A span of time; containment tests take it half-open, [start, end).
struct PanchangInterval {
    Moment start {};
    Moment end {};

    friend bool operator==(const PanchangInterval&, const PanchangInterval&) = default;
};

// The span in which one element keeps the value `index`.
struct PanchangTransition : PanchangInterval {
    int index = 0;

    friend bool operator==(const PanchangTransition&, const PanchangTransition&) = default;
};

// A span with a translation key (or a planet key) for its name.
struct LabelledInterval : PanchangInterval {
    QString label;

    friend bool operator==(const LabelledInterval&, const LabelledInterval&) = default;
};

// A lunar month between two new moons (full moons for the purnimanta form).
struct LunarMonthInfo : PanchangInterval {
    int monthIndex = 0; // 0 Chaitra … 11 Phalguna
    bool adhika = false; // intercalary: no solar ingress in the month
    std::optional<int> kshayaMonthIndex; // the month skipped when two ingresses fall in it

    friend bool operator==(const LunarMonthInfo&, const LunarMonthInfo&) = default;
};

// A map whose keys keep the order in which they were added (the order the screens show them).
template <typename Value> using KeyedValues = std::vector<std::pair<QString, Value>>;

// The value under `key`, or null.
template <typename Value> const Value* findKeyed(const KeyedValues<Value>& map, const QString& key)
{
    for (const auto& [k, value] : map) {
        if (k == key) {
            return &value;
        }
    }
    return nullptr;
}

// A date of a solar month (the Sun in one sidereal sign).
struct SolarMonthDate {
    int signIndex = 0; // 0 Aries … 11 Pisces
    int day = 1; // 1 on the month's first date
    int monthLength = 0; // days from this month's first date to the next month's
    std::chrono::year_month_day firstDate {}; // the local date on which the month begins

    friend bool operator==(const SolarMonthDate&, const SolarMonthDate&) = default;
};

// Indian national civil calendar date.
struct CivilShakaDate {
    int year = 0;
    int monthIndex = 0; // 0 Chaitra
    int day = 1;

    friend bool operator==(const CivilShakaDate&, const CivilShakaDate&) = default;
};

struct JulianCalendarDate {
    int year = 0;
    int month = 1;
    int day = 1;

    friend bool operator==(const JulianCalendarDate&, const JulianCalendarDate&) = default;
};

// Solar year of fixed months counted in Kali years; the year's first month is Vaishakha (1), its
// last Chaitra (0).
struct NationalNirayanaDate {
    int kaliYear = 0;
    int monthNameIndex = 0;
    int day = 1;

    friend bool operator==(const NationalNirayanaDate&, const NationalNirayanaDate&) = default;
};

} // namespace kelvora
