// Writes the observance lists of every day of a span of years at the reference places, as compact
// JSON: {"command": …, "places": {"Ujjain": {"2024-01-01": ["obsX", "ekaY/obsSmarta", …], …}, …}}.
// An entry is its key, "/" and its tradition when it has one, and "/parana" on a fast-breaking day.
//
//     observance-corpus 2024 2025 > tests/data/observances/corpus_2024_2025.json

#include <chrono>
#include <cstdio>
#include <iostream>

#include <QString>

#include "common/json.h"
#include "panchang/observance_calendar.h"
#include "panchang/panchang_context.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// Degrees, north and east positive. The name becomes the key of the place's days in the output.
struct Place {
    const char* name;
    double latitude;
    double longitude;
};

// Both places keep the one clock of UTC+5:30 that main sets for every request; a place in another
// zone would need its own offset and moment.
constexpr Place kPlaces[] = {{"Ujjain", 23.1765, 75.7885}, {"Chennai", 13.0827, 80.2707}};

// The suffixes have a fixed order, tradition before parana, and an absent one leaves no empty
// slot: "ekaY/obsSmarta/parana", but "ekaY/parana" without a tradition.
QString entryText(const ObservanceEntry& entry)
{
    QString text = entry.key;
    if (entry.tradition) {
        text += QLatin1Char('/') + *entry.tradition;
    }
    if (entry.isParanaDay) {
        text += QStringLiteral("/parana");
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: observance-corpus FIRST_YEAR LAST_YEAR\n";
        return 2;
    }
    const int firstYear = std::atoi(argv[1]);
    const int lastYear = std::atoi(argv[2]);
    Json places = Json::object();
    for (const Place& place : kPlaces) {
        Json days = Json::object();
        std::chrono::sys_days day {std::chrono::year(firstYear) / 1 / 1};
        // The end is exclusive, 1 January after the last year, so 2024 2025 covers 366 + 365 = 731
        // days. A last year before the first gives each place an empty object.
        const std::chrono::sys_days end {std::chrono::year(lastYear + 1) / 1 / 1};
        for (; day < end; day += std::chrono::days(1)) {
            PanchangRequest request;
            request.latitude = place.latitude;
            request.longitude = place.longitude;
            request.utcOffset = 5h + 30min;
            request.settings.panchangAyanamsaType = AyanamsaType::lahiri;
            // Midday keeps the local date equal to the UTC date in `day`, which is the key of the
            // list below.
            request.moment = Moment(day.time_since_epoch()) + 6h; // local 11:30, after sunrise
            PanchangContext context(request);
            const auto sunrise = context.sunriseOfDay(request.moment);
            // Starting from an array writes a day without observances as [], so every day of the
            // span has its key.
            Json list = Json::array();
            for (const auto& entry : observanceCalendar(context, sunrise)) {
                list.push_back(entryText(entry).toStdString());
            }
            const std::chrono::year_month_day date {day};
            char text[16];
            // The calendar fields are class types, which a variadic call cannot format, hence the
            // casts.
            std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
            days[text] = list;
        }
        places[place.name] = days;
    }
    Json corpus = Json::object();
    corpus["command"] = "observance-corpus " + std::to_string(firstYear) + " " + std::to_string(lastYear);
    corpus["places"] = places;
    std::cout << corpus.dump() << "\n";
    return 0;
}
