/*
 * Divides one year among seven planets and the Ascendant by sorting their degrees within their
 * signs and giving each the gap to the degree below it. The same sorted degrees set the main
 * boundaries directly, and the same gaps, as fractions of the largest degree, split each main
 * period into eight. Input is checked before anything is built.
 */
#include "dasa/patyayini_dasa.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QString>

#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

struct Entry {
    double degree = 0.0;
    std::int64_t number = 0;
};

} // namespace

std::vector<DasaPeriod> patyayiniDasaPeriods(
    std::span<const double> longitudes, Moment annualStart, double ascendantLongitude, double yearDays)
{
    const bool valid = longitudes.size() == 7
        && std::all_of(longitudes.begin(), longitudes.end(), [](double x) { return std::isfinite(x); })
        && std::isfinite(ascendantLongitude) && std::isfinite(yearDays) && yearDays > 0.0;
    if (!valid) {
        throw ArgumentError(QStringLiteral("Seven finite longitudes, an Ascendant and positive year length required."));
    }

    std::array<Entry, 8> entries;
    for (std::size_t i = 0; i < 7; ++i) {
        entries[i] = {posMod(longitudes[i], 30.0), static_cast<std::int64_t>(i)};
    }
    entries[7] = {posMod(ascendantLongitude, 30.0), kPatyayiniAscendant};
    // Equal degrees fall back to the number, so the order is fixed and the Ascendant (100) follows
    // a planet it ties with. The later of the two gets a share of 0 and a period of no length.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.degree != b.degree ? a.degree < b.degree : a.number < b.number;
    });

    const double largest = entries[7].degree;
    // The list is ascending and starts at 0 or above, so a largest degree of 0 means that all are
    // 0; the divisions below need it nonzero.
    if (largest == 0.0) {
        throw ArgumentError(QStringLiteral("Patyayini shares are undefined when all degrees are zero."));
    }
    std::array<double, 8> shares {};
    for (std::size_t k = 0; k < 8; ++k) {
        shares[k] = (entries[k].degree - (k == 0 ? 0.0 : entries[k - 1].degree)) / largest;
    }

    const auto year = static_cast<double>(std::llround(yearDays * static_cast<double>(kMicrosecondsPerDay)));
    // With degrees 5 and 12, a largest of 20 and a 360-day year, these boundaries fall at days 90
    // and 216.
    const auto at = [&](double degree) { return annualStart + Microseconds(std::llround(year * degree / largest)); };

    std::vector<DasaPeriod> periods;
    periods.reserve(8);
    for (std::size_t k = 0; k < 8; ++k) {
        DasaPeriod main;
        main.lord = entries[k].number;
        main.start = k == 0 ? annualStart : at(entries[k - 1].degree);
        main.end = at(entries[k].degree);
        const double length = static_cast<double>((main.end - main.start).count());
        auto& subs = main.subPeriods.emplace();
        subs.reserve(8);
        double share = 0.0;
        Moment start = main.start;
        for (std::size_t b = 0; b < 8; ++b) {
            // Sub-periods begin with the main period's own entry and wrap round: for k = 6 the
            // order is 6, 7, 0 .. 5.
            const std::size_t index = (k + b) % 8;
            share += shares[index];
            DasaPeriod sub;
            sub.lord = entries[index].number;
            sub.start = start;
            // Measuring from main.start with the running share keeps rounding from piling up; the
            // last one takes main.end so that no gap is left.
            sub.end = b == 7 ? main.end : main.start + Microseconds(std::llround(length * share));
            start = sub.end;
            subs.push_back(sub);
        }
        periods.push_back(std::move(main));
    }
    return periods;
}

} // namespace kelvora
