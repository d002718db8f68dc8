#include "printing/movement_print.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "analysis/chart_positions.h"
#include "calculators/astronomy_calculators.h"
#include "charts/date_time_fields.h"
#include "common/errors.h"
#include "objects/page_objects.h"
#include "printing/print_document.h"

namespace kelvora {

namespace {

constexpr int kFirstHour = 8;
constexpr int kDayHours = 24;
constexpr int kStepHours = 4;

// The instant of a reading on the computer's clock.
Moment instantOnComputerClock(const LocalDateTime& clock)
{
    const QDate date(static_cast<int>(clock.date.year()), static_cast<int>(static_cast<unsigned>(clock.date.month())),
        static_cast<int>(static_cast<unsigned>(clock.date.day())));
    return fromQDateTime(QDateTime(date, QTime(clock.hour, clock.minute, clock.second), Qt::LocalTime));
}

Moment instantOfClock(const LocalDateTime& clock, const QString& zoneName)
{
    if (!zoneName.isEmpty()) {
        try {
            return universalOfCityClock(clock, zoneName);
        } catch (const ArgumentError&) {
            // A zone the database lacks: the computer's clock below.
        }
    }
    return instantOnComputerClock(clock);
}

LocalDateTime clockAt(Moment instant, const QString& zoneName)
{
    if (!zoneName.isEmpty()) {
        try {
            return nowAtDefaultCity(zoneName, instant);
        } catch (const ArgumentError&) {
            // A zone the database lacks: the computer's clock below.
        }
    }
    return nowAtDefaultCity(std::nullopt, instant);
}

} // namespace

int movementDaysOfText(const QString& text)
{
    bool whole = false;
    const int days = text.toInt(&whole);
    return whole ? days : kMovementDefaultDays;
}

std::vector<Moment> movementDayInstants(std::chrono::year_month_day firstDay, int day, const QString& zoneName)
{
    const Moment first = instantOfClock(LocalDateTime {firstDay, kFirstHour, 0, 0, 0}, zoneName)
        + std::chrono::hours(static_cast<long long>(day) * kDayHours);
    std::vector<Moment> instants;
    for (int k = 0; k < kMovementMomentsPerDay; ++k) {
        instants.push_back(first + std::chrono::hours(k * kStepHours));
    }
    return instants;
}

QString movementMomentLabel(Moment instant, const QString& zoneName)
{
    return clockDateTimeText(clockAt(instant, zoneName));
}

std::vector<ChartPoint> movementPositionsAt(Moment instant, const DefaultPlace& place, const AppSettings& settings)
{
    return computePlacePositions(julianDayOfMoment(instant), place.latitude, place.longitude, settings).points;
}

std::vector<MovementMoment> movementMomentsOfDay(
    std::chrono::year_month_day firstDay, int day, const DefaultPlace& place, const AppSettings& settings)
{
    std::vector<MovementMoment> moments;
    for (const Moment instant : movementDayInstants(firstDay, day, place.zoneName)) {
        moments.push_back(
            {instant, movementMomentLabel(instant, place.zoneName), movementPositionsAt(instant, place, settings)});
    }
    return moments;
}

std::vector<MovementSlots> movementPages(const std::vector<MovementMoment>& moments)
{
    std::vector<MovementSlots> pages;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        if (i % kMovementSlotsPerPage == 0) {
            pages.emplace_back();
        }
        pages.back().positions.push_back(moments[i].positions);
        pages.back().titles.push_back(moments[i].label);
    }
    return pages;
}

LayoutNode movementPrintPage(const QList<DesignObject>& objects, quint32 background, ChartStyle chartStyle,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context)
{
    LayoutNode page = sizedNode(PrintGeometry::pageWidth, PrintGeometry::pageHeight,
        buildPageObjectsLayer(objects, chartStyle, registry, context));
    page.fill = background;
    page.clip = true;
    page.key = QStringLiteral("movement-page");
    return page;
}

} // namespace kelvora
