#include <array>
#include <cmath>
#include <sstream>
#include <thread>

#include <QProcess>

#include <gtest/gtest.h>

#include "charts/sidereal_mode.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_elements.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

const Moment kYearStart = momentOfUtc(2024, 1, 1);
const Moment kYearEnd = momentOfUtc(2025, 1, 1);
constexpr std::array<PanchangKind, 3> kKinds = {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga};

PanchangContext ujjainContext()
{
    PanchangRequest request;
    request.moment = kYearStart;
    request.latitude = 23.1765;
    request.longitude = 75.7885;
    request.utcOffset = 5h + 30min;
    request.settings.panchangAyanamsaType = AyanamsaType::lahiri;
    return PanchangContext(request);
}

int valueCount(PanchangKind kind)
{
    return kind == PanchangKind::tithi ? 30 : 27;
}

// Lahiri Sun and Moon longitudes of many moments from one run of the command-line program, which
// reads one Julian day after another from its standard input:
//     swetest -p01 -sid1 -fl -head -eswe -ut  (then "j<Julian day>" lines, "." to end)
std::vector<SunMoon> swetestSunMoon(const std::vector<Moment>& moments)
{
    QProcess process;
    process.start(QStringLiteral("swetest"),
        {QStringLiteral("-p01"), QStringLiteral("-sid1"), QStringLiteral("-fl"), QStringLiteral("-head"),
            QStringLiteral("-eswe"), QStringLiteral("-ut"), QStringLiteral("-edir" KELVORA_EPHE_DIR)});
    if (!process.waitForStarted(10000)) {
        return {};
    }
    QByteArray input;
    for (const Moment m : moments) {
        const double jd = kUnixEpochJulianDay + static_cast<double>(microsecondsSinceEpoch(m)) / 86'400'000'000.0;
        input += "j" + QByteArray::number(jd, 'f', 9) + "\n";
    }
    input += ".\n";
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    std::istringstream output(process.readAllStandardOutput().replace("Date ?", " ").toStdString());
    std::vector<SunMoon> values;
    SunMoon value;
    while (output >> value.sun >> value.moon) {
        values.push_back(value);
    }
    return values;
}

// Every change of value of the three kinds in [from, to): the minute at which the new value is
// first seen, scanning with the wrapper at one-minute steps.
std::array<std::vector<Moment>, 3> scanChanges(Moment from, Moment to)
{
    const SiderealModeGuard lahiri(siderealModeOf(AyanamsaType::lahiri));
    const int flags = positionFlags(AyanamsaType::lahiri);
    const auto sunMoonAt = [flags](Moment m) {
        const double jd = julianDayOf(m);
        return SunMoon {ephemeris().calcBody(ephemeris_body::sun, flags, jd).longitude,
            ephemeris().calcBody(ephemeris_body::moon, flags, jd).longitude};
    };
    std::array<std::vector<Moment>, 3> changes;
    std::array<int, 3> previous {};
    SunMoon first = sunMoonAt(from - 1min);
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        previous[k] = elementIndexOf(kKinds[k], first);
    }
    for (Moment m = from; m < to; m += 1min) {
        const SunMoon sunMoon = sunMoonAt(m);
        for (std::size_t k = 0; k < kKinds.size(); ++k) {
            const int index = elementIndexOf(kKinds[k], sunMoon);
            if (index != previous[k]) {
                changes[k].push_back(m);
                previous[k] = index;
            }
        }
    }
    return changes;
}

} // namespace

// Every tithi, nakshatra and yoga end of 2024 at Ujjain: the values one second before and after
// come from the command-line program, and the ends are exactly the changes a minute scan sees.
TEST(PanchangBoundaryOracle, EveryEndOf2024AgreesWithTheEphemeris)
{
    PanchangContext context = ujjainContext();
    std::array<std::vector<PanchangTransition>, 3> found;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        Moment cursor = kYearStart - 1min;
        while (true) {
            const PanchangTransition t = transitionAt(context, kKinds[k], cursor);
            if (t.end > kYearEnd - 1min) {
                break;
            }
            if (!found[k].empty()) {
                // Searched back from just after the previous end: the same crossing, each search
                // within its second on its own side of it.
                EXPECT_LE(t.start, found[k].back().end);
                EXPECT_LE(found[k].back().end - t.start, 2s);
            }
            found[k].push_back(t);
            cursor = t.end + 2s;
        }
    }

    // The scan runs on four threads, each with its own ephemeris.
    constexpr int kParts = 4;
    const Microseconds partLength = (kYearEnd - 1min - kYearStart) / kParts / 1min * 1min;
    std::array<std::array<std::vector<Moment>, 3>, kParts> parts;
    std::vector<std::thread> threads;
    for (int p = 0; p < kParts; ++p) {
        const Moment from = kYearStart + p * partLength;
        const Moment to = p + 1 == kParts ? kYearEnd : from + partLength;
        threads.emplace_back([&parts, p, from, to] { parts[p] = scanChanges(from, to); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    std::vector<Moment> probes;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        SCOPED_TRACE(panchangKindKey(kKinds[k]).toStdString());
        std::vector<Moment> scanned;
        for (const auto& part : parts) {
            scanned.insert(scanned.end(), part[k].begin(), part[k].end());
        }
        ASSERT_EQ(found[k].size(), scanned.size());
        for (std::size_t i = 0; i < scanned.size(); ++i) {
            // The change lies in the minute before the scan saw it; the search ends within the
            // second after it.
            EXPECT_GT(found[k][i].end, scanned[i] - 1min);
            EXPECT_LE(found[k][i].end, scanned[i] + 1s);
            probes.push_back(found[k][i].end - 1s);
            probes.push_back(found[k][i].end + 1s);
        }
        EXPECT_GT(found[k].size(), 360u);
    }

    const std::vector<SunMoon> oracle = swetestSunMoon(probes);
    ASSERT_EQ(oracle.size(), probes.size());
    std::size_t probe = 0;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        SCOPED_TRACE(panchangKindKey(kKinds[k]).toStdString());
        for (const PanchangTransition& t : found[k]) {
            SCOPED_TRACE(isoUtcText(t.end).toStdString());
            EXPECT_EQ(elementIndexOf(kKinds[k], oracle[probe++]), t.index);
            EXPECT_EQ(elementIndexOf(kKinds[k], oracle[probe++]), (t.index + 1) % valueCount(kKinds[k]));
        }
    }
}
