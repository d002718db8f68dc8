#include <array>
#include <cmath>
#include <sstream>
#include <thread>

#include <QProcess>

#include <gtest/gtest.h>

#include "charts/sidereal_mode.h"
#include "common/errors.h"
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

// Searches that reach far, go backward or start on their target: the found moment is past the
// crossing (read with the wrapper), and the command-line program sees the crossing within the
// second before it (forward) or after it (backward).
TEST(PanchangBoundaryOracle, FarBackwardAndImmediateTargetsAgreeWithTheEphemeris)
{
    PanchangContext context = ujjainContext();
    const Moment from = momentOfUtc(2024, 3, 15, 6, 30);
    const auto angleAt = [&](PanchangKind kind) { return elementAngle(context, kind, from); };
    struct Case {
        const char* what;
        PanchangKind kind;
        double target;
        bool forward;
        double minDays; // how far from `from` the crossing lies
        double maxDays;
    };
    const Case cases[] = {
        {"solar, a full turn ahead", PanchangKind::solar, angleAt(PanchangKind::solar), true, 365.0, 365.5},
        {"solar, back to Mesha", PanchangKind::solar, 0.0, false, 330.0, 340.0},
        {"lunation, a full turn back", PanchangKind::lunation, angleAt(PanchangKind::lunation), false, 29.2, 29.9},
        {"nakshatra, 359 degrees ahead", PanchangKind::nakshatra, angleAt(PanchangKind::nakshatra) - 1.0, true, 26.0,
            29.0},
        {"yoga, 350 degrees back", PanchangKind::yoga, angleAt(PanchangKind::yoga) + 10.0, false, 22.0, 27.5},
        {"tithi, a millionth of a degree ahead", PanchangKind::tithi, angleAt(PanchangKind::tithi) + 1e-6, true, 0.0,
            1.0 / 86400.0},
        {"sun degree, half a degree back", PanchangKind::sunDegree, angleAt(PanchangKind::sunDegree) - 0.5, false, 0.45,
            0.55},
    };
    std::vector<Moment> found;
    std::vector<Moment> probes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Moment m = findPanchangBoundary(context, c.kind, from, c.target, c.forward);
        const double days = std::fabs(std::chrono::duration<double, std::ratio<86400>>(m - from).count());
        EXPECT_GE(days, c.minDays);
        EXPECT_LE(days, c.maxDays);
        // Past the target, on the far side from `from`.
        const double beyond = std::remainder(elementAngle(context, c.kind, m) - c.target, 360.0);
        EXPECT_GE(c.forward ? beyond : -beyond, 0.0);
        found.push_back(m);
        probes.push_back(c.forward ? m - 1s : m + 1s);
    }
    const std::vector<SunMoon> oracle = swetestSunMoon(probes);
    ASSERT_EQ(oracle.size(), probes.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const double before = std::remainder(elementAngleOf(cases[i].kind, oracle[i]) - cases[i].target, 360.0);
        EXPECT_LT(cases[i].forward ? before : -before, 0.0) << isoUtcText(found[i]).toStdString();
    }

    // A full turn of a solar kind other than the month lies beyond the search's reach.
    try {
        findPanchangBoundary(context, PanchangKind::sunDegree, from, angleAt(PanchangKind::sunDegree), true);
        ADD_FAILURE() << "found";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Panchang boundary not found: sunDegree"));
    }
}
