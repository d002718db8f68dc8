#include "dasa/moon_dasas.h"

#include <array>
#include <cmath>
#include <span>

#include <QString>

#include "astro/nakshatra.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// Ashtottari lord groups in dasa order, from Ardra's group: the planet number, its years and
// the number of nakshatra segments (Abhijit counted) that the group rules.
constexpr std::array<int, 8> kAshtottariLords {0, 1, 2, 3, 6, 4, 7, 5};
constexpr std::array<int, 8> kAshtottariYears {6, 15, 8, 17, 10, 19, 12, 21};
constexpr std::array<int, 8> kAshtottariCounts {4, 3, 4, 3, 4, 3, 4, 3};

constexpr std::array<int, 8> kYoginiLords {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int, 8> kYoginiYears {1, 2, 3, 4, 5, 6, 7, 8};

// The 29 boundaries of the 28 Ashtottari segments: the 27 nakshatras with Abhijit cut out of the
// end of Uttara Ashadha and the start of Shravana.
std::array<double, 29> ashtottariBoundaries()
{
    std::array<double, 29> b {};
    for (int k = 0; k <= 20; ++k) {
        b[static_cast<std::size_t>(k)] = nakshatraLongitude(k);
    }
    b[21] = 276.6666666666667;
    b[22] = 280.8888888888889;
    for (int k = 22; k <= 27; ++k) {
        b[static_cast<std::size_t>(k + 1)] = nakshatraLongitude(k);
    }
    return b;
}

bool validInput(double moonLongitude, double yearDays)
{
    return std::isfinite(moonLongitude) && std::isfinite(yearDays) && yearDays > 0.0;
}

// Main periods of a cyclic dasa from its (backdated) start: `mainCount` periods of the groups
// first, first + 1, … (mod 8); each main period divided among the eight groups from its own,
// in proportion to their years out of `cycleYears`. Every boundary is measured from `dasaStart`
// so that neighbours share it exactly.
std::vector<DasaPeriod> cyclicDasaPeriods(Moment dasaStart, int firstGroup, int mainCount,
    std::span<const int, 8> lords, std::span<const int, 8> years, double cycleYears, double yearMicroseconds)
{
    std::vector<DasaPeriod> periods;
    periods.reserve(static_cast<std::size_t>(mainCount));
    double elapsed = 0.0; // C: years of the earlier main periods
    for (int k = 0; k < mainCount; ++k) {
        const std::size_t group = static_cast<std::size_t>((firstGroup + k) % 8);
        const double mainYears = years[group];
        DasaPeriod main;
        main.lord = lords[group];
        main.start = momentAfterDasaYears(dasaStart, elapsed, yearMicroseconds);
        main.end = momentAfterDasaYears(dasaStart, elapsed + mainYears, yearMicroseconds);
        auto& subs = main.subPeriods.emplace();
        subs.reserve(8);
        int earlier = 0; // A: years of the earlier sub-groups
        for (int i = 0; i < 8; ++i) {
            const std::size_t sub = (group + static_cast<std::size_t>(i)) % 8;
            DasaPeriod period;
            period.lord = lords[sub];
            period.start
                = momentAfterDasaYears(dasaStart, elapsed + mainYears * earlier / cycleYears, yearMicroseconds);
            earlier += years[sub];
            period.end = momentAfterDasaYears(dasaStart, elapsed + mainYears * earlier / cycleYears, yearMicroseconds);
            subs.push_back(period);
        }
        elapsed += mainYears;
        periods.push_back(std::move(main));
    }
    return periods;
}

} // namespace

std::vector<DasaPeriod> ashtottariDasaPeriods(Moment birth, double moonLongitude, double yearDays)
{
    if (!validInput(moonLongitude, yearDays)) {
        throw ArgumentError(QStringLiteral("Finite Moon longitude and positive year length required."));
    }
    static const std::array<double, 29> boundaries = ashtottariBoundaries();
    const double lambda = posMod(moonLongitude, 360.0);
    int segment = 0;
    while (segment < 27 && lambda >= boundaries[static_cast<std::size_t>(segment + 1)]) {
        ++segment;
    }
    const double from = boundaries[static_cast<std::size_t>(segment)];
    const double to = boundaries[static_cast<std::size_t>(segment + 1)];

    // Position counted from Ardra, where the Sun's group begins.
    int position = posMod(segment - 5, 28);
    std::size_t group = 0;
    while (position >= kAshtottariCounts[group]) {
        position -= kAshtottariCounts[group];
        ++group;
    }

    const double yearMicroseconds = yearDays * static_cast<double>(kMicrosecondsPerDay);
    const double elapsedYears
        = kAshtottariYears[group] * (position + (lambda - from) / (to - from)) / kAshtottariCounts[group];
    const Moment dasaStart = birth - Microseconds(std::llround(elapsedYears * yearMicroseconds));
    return cyclicDasaPeriods(
        dasaStart, static_cast<int>(group), 8, kAshtottariLords, kAshtottariYears, 108.0, yearMicroseconds);
}

std::vector<DasaPeriod> yoginiDasaPeriods(Moment birth, double moonLongitude, double yearDays)
{
    if (!validInput(moonLongitude, yearDays)) {
        throw ArgumentError(QStringLiteral("A finite Moon longitude and positive year length are required."));
    }
    const double n = posMod(moonLongitude, 360.0) * 27.0 / 360.0;
    const double nakshatra = std::floor(n);
    // Ashwini (0) begins with Bhramari (3).
    const int first = (static_cast<int>(nakshatra) + 3) % 8;
    const double yearMicroseconds = yearDays * static_cast<double>(kMicrosecondsPerDay);
    const Moment dasaStart = birth - Microseconds(std::llround((n - nakshatra) * (first + 1) * yearMicroseconds));
    return cyclicDasaPeriods(dasaStart, first, 24, kYoginiLords, kYoginiYears, 36.0, yearMicroseconds);
}

QString yoginiKey(std::int64_t yogini)
{
    static const char* const keys[] = {"yoginiMangala", "yoginiPingala", "yoginiDhanya", "yoginiBhramari",
        "yoginiBhadrika", "yoginiUlka", "yoginiSiddha", "yoginiSankata"};
    if (yogini < 0 || yogini > 7) {
        return {};
    }
    return QString::fromLatin1(keys[yogini]);
}

} // namespace kelvora
