#include "dasa/vimshottari_dasa.h"

#include <cmath>

#include <QString>

#include "common/errors.h"

namespace kelvora {

namespace {

constexpr int kNatalDepth = 4; // bhukti, anthra, sookshma, pran below the main period

// 120 raised to the number of lords in a product: the divisor that turns a product of
// Vimshottari years into a fraction of the main period's dasa years.
constexpr double kCycleDivisors[] = {1.0, 120.0, 14'400.0, 1'728'000.0, 207'360'000.0};

void requireVimshottariLord(const DasaPeriod& period)
{
    if (period.lord < 0 || period.lord > 8) {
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

// Appends the nine sub-periods of `parent` at `depth` (1 bhukti .. 4 pran); `lords` holds the
// lords of the enclosing levels from the main period down to `parent`. The ninth ends at the
// parent's end, absorbing what the truncation of the eight before it dropped.
void addNatalSubPeriods(DasaPeriod& parent, std::array<int, kNatalDepth>& lords, int depth, double yearDays)
{
    std::vector<DasaPeriod>& list = emptySubPeriodList(parent);
    const int parentLord = lords[static_cast<std::size_t>(depth - 1)];
    Moment start = parent.start;
    for (int k = 0; k < 9; ++k) {
        const int lord = (parentLord + k) % 9;
        // The product is formed left to right, as the period tables of the tradition do.
        double years = vimshottariYears[static_cast<std::size_t>(lords[0])];
        for (int level = 1; level < depth; ++level) {
            years *= vimshottariYears[static_cast<std::size_t>(lords[static_cast<std::size_t>(level)])];
        }
        years *= vimshottariYears[static_cast<std::size_t>(lord)];
        const double days = years / kCycleDivisors[depth] * yearDays;

        DasaPeriod child;
        child.lord = lord;
        child.start = start;
        child.end = k == 8 ? parent.end : start + durationOfDasaDays(days);
        if (depth < kNatalDepth) {
            lords[static_cast<std::size_t>(depth)] = lord;
            addNatalSubPeriods(child, lords, depth + 1, yearDays);
        }
        start = child.end;
        list.push_back(std::move(child));
    }
}

} // namespace

void subPeriodsOf(DasaPeriod& period, double yearDays)
{
    requireVimshottariLord(period);
    std::array<int, kNatalDepth> lords {static_cast<int>(period.lord), 0, 0, 0};
    addNatalSubPeriods(period, lords, 1, yearDays);
}

void splitIntoSubPeriods(DasaPeriod& period, double yearDays)
{
    requireVimshottariLord(period);
    std::vector<DasaPeriod>& list = emptySubPeriodList(period);
    const double mainYears = vimshottariYears[static_cast<std::size_t>(period.lord)];
    // The year is divided by 120 first: one Muddha cycle lasts one dasa year.
    const double muddhaYearDays = yearDays / 120.0;
    Moment start = period.start;
    for (int k = 0; k < 9; ++k) {
        const int lord = (static_cast<int>(period.lord) + k) % 9;
        const double days = mainYears * vimshottariYears[static_cast<std::size_t>(lord)] / 120.0 * muddhaYearDays;
        DasaPeriod child;
        child.lord = lord;
        child.start = start;
        child.end = k == 8 ? period.end : start + durationOfDasaDays(days);
        start = child.end;
        list.push_back(std::move(child));
    }
}

} // namespace kelvora
