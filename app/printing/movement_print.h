#pragma once

#include <chrono>
#include <vector>

#include <QList>
#include <QString>

#include "analysis/chart_analysis.h"
#include "astro/chart_point.h"
#include "common/moment.h"
#include "drawing/layout_node.h"
#include "objects/kp/kp_object.h"
#include "objects/object_kinds.h"
#include "settings/app_settings.h"

// The movement print: the transiting bodies at three moments a day over a run of days, printed
// five moments to a page against the natal houses. The moments are read on the default place's
// clock, since the positions are those of that place.

namespace kelvora {

inline constexpr int kMovementMomentsPerDay = 3;
inline constexpr int kMovementSlotsPerPage = 5;
inline constexpr int kMovementDefaultDays = 30;

// One moment of the run: its instant, its label on the place's clock ("dd/MM/yyyy HH:mm:ss") and
// the bodies 0..11 with Fortuna as point 12.
struct MovementMoment {
    Moment universal;
    QString label;
    std::vector<ChartPoint> positions;
};

// The days field read as a whole number; 30 when it is not one (an empty field too).
int movementDaysOfText(const QString& text);

// The three instants of day `day` (0 for the first): 08:00 of `firstDay` on the clock of
// `zoneName` plus `day` × 24 hours, then 4 and 8 hours later. Steps of whole hours, so after a
// clock change the later days read an hour off on the clock. An empty or unknown zone reads the
// computer's clock.
std::vector<Moment> movementDayInstants(std::chrono::year_month_day firstDay, int day, const QString& zoneName);

// "dd/MM/yyyy HH:mm:ss" of an instant on the clock of `zoneName` (empty or unknown: the
// computer's).
QString movementMomentLabel(Moment instant, const QString& zoneName);

// The bodies at an instant with the houses of the place for Fortuna (ascendant + Moon − Sun), in
// the settings' sidereal mode. Library failures throw the ephemeris's StateError.
std::vector<ChartPoint> movementPositionsAt(Moment instant, const DefaultPlace& place, const AppSettings& settings);

// The three moments of day `day` with their labels and positions.
std::vector<MovementMoment> movementMomentsOfDay(
    std::chrono::year_month_day firstDay, int day, const DefaultPlace& place, const AppSettings& settings);

// The moments cut in order into pages of at most five slots.
std::vector<MovementSlots> movementPages(const std::vector<MovementMoment>& moments);

// One 1240 × 1754 page on `background` holding the objects at their places.
LayoutNode movementPrintPage(const QList<DesignObject>& objects, quint32 background, ChartStyle chartStyle,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context);

} // namespace kelvora
