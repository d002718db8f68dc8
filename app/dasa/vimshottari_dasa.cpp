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

// Appends the nine sub-periods of `parent` at `depth` (1 bhukti .. 4 pran) and points the parent
// at them. `parentProduct` is the product of the years of the enclosing lords from the main period
// down to the parent, formed left to right as the period tables of the tradition do; the products
// of the new periods go to `products` unless it is null. The ninth ends at the parent's end,
// absorbing what the truncation of the eight before it dropped.
void appendNatalSubPeriods(std::vector<VimshottariPeriod>& periods, VimshottariPeriod& parent, double parentProduct,
    int depth, double yearDays, std::vector<double>* products)
{
    const int parentLord = static_cast<int>(parent.lord);
    const double divisor = kCycleDivisors[depth];
    const std::size_t first = periods.size();
    Moment start = parent.start;
    for (int k = 0; k < 9; ++k) {
        const int lord = (parentLord + k) % 9;
        const double product = parentProduct * kVimshottariYears[static_cast<std::size_t>(lord)];
        VimshottariPeriod& child = periods.emplace_back();
        child.lord = lord;
        child.start = start;
        child.end = k == 8 ? parent.end : start + durationOfDasaDays(product / divisor * yearDays);
        start = child.end;
        if (products != nullptr) {
            products->push_back(product);
        }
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
    std::size_t total = 0;
    std::size_t levelSize = m_mainCount;
    for (int depth = 0; depth <= kNatalDepth; ++depth) {
        total += levelSize;
        levelSize *= 9;
    }
    // Reserved once, so the ranges handed to the parents stay valid while the levels are appended.
    m_periods.reserve(total);
    std::vector<double> products, nextProducts;
    products.reserve(levelSize / 81);
    nextProducts.reserve(levelSize / 81);
    for (const VimshottariPeriod& given : mainPeriods) {
        requireVimshottariLord(given.lord);
        m_periods.push_back({given.lord, given.start, given.end, {}});
        products.push_back(kVimshottariYears[static_cast<std::size_t>(given.lord)]);
    }
    // Level by level: each level is one run of the array, its periods in time order.
    std::size_t levelStart = 0;
    for (int depth = 1; depth <= kNatalDepth; ++depth) {
        const std::size_t levelEnd = m_periods.size();
        nextProducts.clear();
        for (std::size_t k = levelStart; k < levelEnd; ++k) {
            appendNatalSubPeriods(m_periods, m_periods[k], products[k - levelStart], depth, yearDays,
                depth < kNatalDepth ? &nextProducts : nullptr);
        }
        products.swap(nextProducts);
        levelStart = levelEnd;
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
