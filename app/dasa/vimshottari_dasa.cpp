#include "dasa/vimshottari_dasa.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

#include <QString>

#include "astro/nakshatra.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// 120 raised to the number of lords in a product: the divisor that turns a product of
// Vimshottari years into a fraction of the main period's dasa years.
constexpr double kCycleDivisors[] = {1.0, 120.0, 14'400.0, 1'728'000.0, 207'360'000.0};

void requireVimshottariLord(std::int64_t lord)
{
    if (lord < 0 || lord > 8) {
        throw ArgumentError(QStringLiteral("Vimshottari lord must be 0 to 8"));
    }
}

void requireVimshottariLevels(int levels)
{
    if (levels < 1 || levels > kVimshottariLevels) {
        throw ArgumentError(QStringLiteral("Vimshottari levels must be 1 to 5"));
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

// Records of the first `levels` levels below and including one main period.
constexpr std::size_t shapeSize(int levels)
{
    std::size_t size = 0, levelSize = 1;
    for (int depth = 0; depth < levels; ++depth) {
        size += levelSize;
        levelSize *= 9;
    }
    return size;
}

// One main period and its levels below, level after level, with moments counted from the main
// period's start (the epoch); a shape of fewer levels is the first part of a deeper one. They
// depend only on the lord, the length and the year length. Each level tiles the main period in
// time order, so a record starts where the one before it in its level ends (the first at the
// epoch): the ends and the lords are all a tree needs to read.
struct MainPeriodShape {
    int levels = kVimshottariLevels;
    std::vector<std::int64_t> ends; // microseconds after the epoch
    std::vector<std::int8_t> lords;
};

std::vector<VimshottariPeriod> buildShapePeriods(std::int64_t lord, Microseconds length, double yearDays, int levels)
{
    std::vector<VimshottariPeriod> periods;
    // Reserved once, so the ranges handed to the parents stay valid while the levels are appended.
    periods.reserve(shapeSize(levels));
    periods.push_back({lord, Moment {}, Moment {} + length, {}});
    std::vector<double> products {kVimshottariYears[static_cast<std::size_t>(lord)]}, nextProducts;
    std::size_t levelStart = 0;
    for (int depth = 1; depth < levels; ++depth) {
        const std::size_t levelEnd = periods.size();
        nextProducts.clear();
        for (std::size_t k = levelStart; k < levelEnd; ++k) {
            appendNatalSubPeriods(periods, periods[k], products[k - levelStart], depth, yearDays,
                depth + 1 < levels ? &nextProducts : nullptr);
        }
        products.swap(nextProducts);
        levelStart = levelEnd;
    }
    return periods;
}

MainPeriodShape buildShape(std::int64_t lord, Microseconds length, double yearDays, int levels)
{
    const std::vector<VimshottariPeriod> periods = buildShapePeriods(lord, length, yearDays, levels);
    MainPeriodShape shape;
    shape.levels = levels;
    shape.ends.reserve(periods.size());
    shape.lords.reserve(periods.size());
    for (const VimshottariPeriod& period : periods) {
        shape.ends.push_back(period.end.time_since_epoch().count());
        shape.lords.push_back(static_cast<std::int8_t>(period.lord));
    }
    return shape;
}

// The shapes worked out so far in the process: a natal tree needs nine for each year length, as
// every main period of a lord has the same length. A deeper shape serves a shallower tree. The
// number kept is bounded for odd callers.
std::shared_ptr<const MainPeriodShape> shapeOf(std::int64_t lord, Microseconds length, double yearDays, int levels)
{
    struct Kept {
        std::int64_t lord;
        Microseconds length;
        double yearDays;
        std::shared_ptr<const MainPeriodShape> shape;
    };
    static std::mutex mutex;
    static std::vector<Kept> kept;
    {
        const std::lock_guard lock(mutex);
        for (const Kept& entry : kept) {
            if (entry.lord == lord && entry.length == length && entry.yearDays == yearDays
                && entry.shape->levels >= levels) {
                return entry.shape;
            }
        }
    }
    auto shape = std::make_shared<const MainPeriodShape>(buildShape(lord, length, yearDays, levels));
    const std::lock_guard lock(mutex);
    if (kept.size() >= 64) {
        kept.erase(kept.begin());
    }
    kept.push_back({lord, length, yearDays, shape});
    return shape;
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

VimshottariTree::VimshottariTree(std::span<const VimshottariPeriod> mainPeriods, double yearDays, int levels)
    : m_mainCount(mainPeriods.size())
    , m_levels(levels)
{
    requireVimshottariLevels(levels);
    std::vector<std::shared_ptr<const MainPeriodShape>> shapes;
    shapes.reserve(m_mainCount);
    for (const VimshottariPeriod& given : mainPeriods) {
        requireVimshottariLord(given.lord);
        shapes.push_back(shapeOf(given.lord, given.end - given.start, yearDays, levels));
    }
    // The full tree holds level after level, each level the runs of the main periods in turn; a
    // shape holds the same levels for its one main period.
    static_assert(std::is_trivially_destructible_v<VimshottariPeriod>);
    m_size = m_mainCount * shapeSize(levels);
    m_periods.reset(static_cast<VimshottariPeriod*>(::operator new(m_size * sizeof(VimshottariPeriod))));
    std::size_t levelStart = 0, shapeLevelStart = 0, levelSize = 1;
    const int deepest = levels - 1;
    for (int depth = 0; depth <= deepest; ++depth) {
        const std::size_t nextLevelStart = levelStart + m_mainCount * levelSize;
        for (std::size_t k = 0; k < m_mainCount; ++k) {
            const Moment start = mainPeriods[k].start;
            const std::int64_t* ends = shapes[k]->ends.data() + shapeLevelStart;
            const std::int8_t* lords = shapes[k]->lords.data() + shapeLevelStart;
            VimshottariPeriod* to = m_periods.get() + levelStart + k * levelSize;
            const VimshottariPeriod* children = m_periods.get() + nextLevelStart + k * levelSize * 9;
            Moment previousEnd = start;
            for (std::size_t j = 0; j < levelSize; ++j) {
                const std::span<const VimshottariPeriod> subPeriods = depth < deepest
                    ? std::span<const VimshottariPeriod>(children + 9 * j, 9)
                    : std::span<const VimshottariPeriod>();
                const Moment end = start + Microseconds(ends[j]);
                ::new (to + j) VimshottariPeriod {lords[j], previousEnd, end, subPeriods};
                previousEnd = end;
            }
        }
        levelStart = nextLevelStart;
        shapeLevelStart += levelSize;
        levelSize *= 9;
    }
}

void VimshottariTree::Release::operator()(VimshottariPeriod* periods) const noexcept
{
    ::operator delete(periods);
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

VimshottariTree natalVimshottariPeriods(Moment birth, double moonLongitude, double yearDays, int levels)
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
    return VimshottariTree(periods, yearDays, levels);
}

} // namespace kelvora
