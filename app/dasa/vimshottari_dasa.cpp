#include "dasa/vimshottari_dasa.h"

#include <cmath>

#include <QString>

#include "astro/nakshatra.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr int kNatalDepth = 4; // bhukti, anthra, sookshma, pran below the main period

// 120 raised to the number of lords in a product: the divisor that turns a product of
// Vimshottari years into a fraction of the main period's dasa years.
constexpr double kCycleDivisors[] = {1.0, 120.0, 14'400.0, 1'728'000.0, 207'360'000.0};

void requireVimshottariLord(std::int64_t lord)
{
    if (lord < 0 || lord > 8) {
        throw ArgumentError(QStringLiteral("Vimshottari lord must be 0 to 8"));
    }
}

std::vector<DasaPeriod>& emptySubPeriodList(DasaPeriod& period)
{
    if (!period.subPeriods) {
        period.subPeriods.emplace();
    }
    period.subPeriods->reserve(9);
    return *period.subPeriods;
}

// Writes the nine sub-periods of the period at `index` (at `depth`, 0 for a main period) into
// their places on the next level, `offsets` giving where each level begins. `parentProduct` is
// the product of the years of the enclosing lords from the main period down to the parent, formed
// left to right as the period tables of the tradition do. The ninth ends at the parent's end,
// absorbing what the truncation of the eight before it dropped.
void fillNatalSubPeriods(std::vector<VimshottariPeriod>& periods, const std::size_t* offsets, std::size_t index,
    int depth, double parentProduct, double yearDays)
{
    VimshottariPeriod& parent = periods[index];
    const int childDepth = depth + 1;
    const std::size_t first = offsets[childDepth] + 9 * (index - offsets[depth]);
    const int parentLord = static_cast<int>(parent.lord);
    const double divisor = kCycleDivisors[childDepth];
    Moment start = parent.start;
    for (int k = 0; k < 9; ++k) {
        const int lord = (parentLord + k) % 9;
        const double product = parentProduct * kVimshottariYears[static_cast<std::size_t>(lord)];
        VimshottariPeriod& child = periods[first + static_cast<std::size_t>(k)];
        child.lord = lord;
        child.start = start;
        child.end = k == 8 ? parent.end : start + durationOfDasaDays(product / divisor * yearDays);
        if (childDepth < kNatalDepth) {
            fillNatalSubPeriods(periods, offsets, first + static_cast<std::size_t>(k), childDepth, product, yearDays);
        }
        start = child.end;
    }
    parent.subPeriods = std::span<const VimshottariPeriod>(periods.data() + first, 9);
}

} // namespace

QString vimshottariLevelKey(int depth)
{
    static const char* const keys[] = {"dasa", "bhukti", "anthra", "sookshma", "pran"};
    if (depth < 0 || depth > 4) {
        return {};
    }
    return QString::fromLatin1(keys[depth]);
}

VimshottariTree::VimshottariTree(std::span<const VimshottariPeriod> mainPeriods, double yearDays)
    : m_mainCount(mainPeriods.size())
{
    std::size_t offsets[kNatalDepth + 2] = {};
    std::size_t levelSize = m_mainCount;
    for (int depth = 0; depth <= kNatalDepth; ++depth) {
        offsets[depth + 1] = offsets[depth] + levelSize;
        levelSize *= 9;
    }
    m_periods.resize(offsets[kNatalDepth + 1]);
    for (std::size_t k = 0; k < m_mainCount; ++k) {
        const VimshottariPeriod& given = mainPeriods[k];
        requireVimshottariLord(given.lord);
        VimshottariPeriod& period = m_periods[k];
        period.lord = given.lord;
        period.start = given.start;
        period.end = given.end;
        fillNatalSubPeriods(
            m_periods, offsets, k, 0, kVimshottariYears[static_cast<std::size_t>(period.lord)], yearDays);
    }
}

void splitIntoSubPeriods(DasaPeriod& period, double yearDays)
{
    requireVimshottariLord(period.lord);
    std::vector<DasaPeriod>& list = emptySubPeriodList(period);
    const double mainYears = kVimshottariYears[static_cast<std::size_t>(period.lord)];
    // The year is divided by 120 first: one Muddha cycle lasts one dasa year.
    const double muddhaYearDays = yearDays / 120.0;
    Moment start = period.start;
    for (int k = 0; k < 9; ++k) {
        const int lord = (static_cast<int>(period.lord) + k) % 9;
        const double days = mainYears * kVimshottariYears[static_cast<std::size_t>(lord)] / 120.0 * muddhaYearDays;
        DasaPeriod child;
        child.lord = lord;
        child.start = start;
        child.end = k == 8 ? period.end : start + durationOfDasaDays(days);
        start = child.end;
        list.push_back(std::move(child));
    }
}

VimshottariBalance vimshottariBalanceAtBirth(double moonLongitude)
{
    const int nakshatra = nakshatraPadaOfLongitude(moonLongitude).nakshatra;
    VimshottariBalance balance;
    balance.lord = nakshatra % 9;
    balance.elapsedFraction = posMod(moonLongitude, 360.0) / kNakshatraWidth - nakshatra;
    balance.remainingFraction = 1.0 - balance.elapsedFraction;
    balance.remainingYears = balance.remainingFraction * kVimshottariYears[static_cast<std::size_t>(balance.lord)];
    return balance;
}

VimshottariTree natalVimshottariPeriods(Moment birth, double moonLongitude, double yearDays)
{
    const VimshottariBalance balance = vimshottariBalanceAtBirth(moonLongitude);
    const int first = balance.lord;
    const double elapsedDays = balance.elapsedFraction * kVimshottariYears[static_cast<std::size_t>(first)] * yearDays;

    VimshottariPeriod periods[9];
    Moment start = std::chrono::floor<std::chrono::seconds>(birth) - durationOfDasaDays(elapsedDays);
    for (int k = 0; k < 9; ++k) {
        VimshottariPeriod& period = periods[k];
        period.lord = (first + k) % 9;
        period.start = start;
        period.end = start + durationOfDasaDays(kVimshottariYears[static_cast<std::size_t>(period.lord)] * yearDays);
        start = period.end;
    }
    return VimshottariTree(periods, yearDays);
}

} // namespace kelvora
