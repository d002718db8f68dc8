/*
 * Turns one clock reading and one place into a chart record and opens it in a new tab. The opening
 * functions read the place first, then the clock in that place's zone, build the record and only
 * then hand it to the open documents, so a throw while building leaves the tabs as they were. Both
 * makers share one builder for the common fields and add the type, name and number themselves.
 */
#include "documents/quick_charts.h"

#include <QRandomGenerator>

#include "analysis/application_default_place.h"
#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"
#include "charts/time_zone.h"
#include "common/errors.h"
#include "documents/open_documents.h"
#include "kp/period_helpers.h"

namespace kelvora {

namespace {

QString offsetText(std::chrono::seconds offset)
{
    return formatUtcOffset(std::chrono::duration_cast<Microseconds>(offset));
}

// Fills the fields both kinds of chart share; the type and name are left to the callers.
ChartRecord chartAt(const QDateTime& clock, const DefaultPlace& place)
{
    ChartRecord chart;
    chart.id = newChartId();
    chart.sex = QStringLiteral("Male");
    // In Qt formats "MM" is the month and "mm" the minute. The time text stops at whole seconds,
    // so the reading's milliseconds do not reach these fields.
    chart.date = clock.toString(QStringLiteral("dd/MM/yyyy"));
    chart.time = clock.toString(QStringLiteral("HH:mm:ss"));
    chart.inGhatis = false;
    chart.cityId = place.cityId;
    chart.latitude = shortestDecimalText(place.latitude);
    chart.longitude = shortestDecimalText(place.longitude);
    // The offsets come from the texts read back, so the record's fields agree with each other.
    const auto local = parseDateTimeText(chart.date, chart.time);
    if (!local) {
        throw ArgumentError(QStringLiteral("Unreadable clock reading: ") + chart.date + u' ' + chart.time);
    }
    // Standard and daylight offsets are stored apart, both looked up for the same local reading.
    chart.timeZone = offsetText(standardOffsetOfZone(place.zoneName, *local));
    chart.dstOffset = offsetText(daylightOffsetOfZone(place.zoneName, *local));
    return chart;
}

// "Now" is the present instant read on the default place's clock, whatever the computer's zone;
// a place whose zone the database does not know is read on the computer's clock.
QDateTime readClock(const ChartMakerSources& sources, const DefaultPlace& place)
{
    // A supplied clock is used as it is, with no conversion to the place's zone.
    if (sources.clock) {
        return sources.clock();
    }
    const Moment now = presentInstant();
    LocalDateTime wall;
    try {
        wall = nowAtDefaultCity(place.zoneName.isEmpty() ? std::nullopt : std::optional(place.zoneName), now);
    } catch (const ArgumentError&) {
        wall = nowAtDefaultCity(std::nullopt, now);
    }
    // The wall date holds std::chrono calendar types, which need explicit casts for QDate.
    // Microseconds are cut to milliseconds, not rounded: 42999 becomes 42.
    const QDate date(int(wall.date.year()), int(unsigned(wall.date.month())), int(unsigned(wall.date.day())));
    // Only the reading's fields are used: read as UTC they stay as they are.
    return QDateTime(date, QTime(wall.hour, wall.minute, wall.second, wall.microsecond / 1000), Qt::UTC);
}

DefaultPlace readPlace(const ChartMakerSources& sources)
{
    return sources.place ? sources.place() : applicationDefaultPlace();
}

void openMadeChart(OpenDocuments& documents, ChartRecord chart)
{
    // The id is copied before the record is moved: both are arguments of one call, whose
    // evaluation order is not fixed, so reading chart.id there could find it already emptied.
    const QString id = chart.id;
    documents.addDocument(newOpenDocument(std::make_shared<ChartRecord>(std::move(chart)), id));
}

} // namespace

ChartRecord makeQuickChart(const QDateTime& clock, const DefaultPlace& place)
{
    ChartRecord chart = chartAt(clock, place);
    chart.chartType = ChartKind::natal;
    chart.name = clock.toString(QStringLiteral("dd-MM-yyyy")) + u'-' + clock.toString(QStringLiteral("HH-mm-ss-zzz"));
    return chart;
}

ChartRecord makeRandomHoraryChart(const QDateTime& clock, const DefaultPlace& place, int number)
{
    ChartRecord chart = chartAt(clock, place);
    chart.chartType = ChartKind::horary249;
    chart.name = QString::number(number);
    chart.number = chart.name;
    return chart;
}

void openQuickChart(OpenDocuments& documents, const ChartMakerSources& sources)
{
    // The place is read once, so the clock's zone and the chart's coordinates belong to the same
    // place.
    const DefaultPlace place = readPlace(sources);
    openMadeChart(documents, makeQuickChart(readClock(sources, place), place));
}

void openRandomHoraryChart(OpenDocuments& documents, const ChartMakerSources& sources)
{
    const DefaultPlace place = readPlace(sources);
    const QDateTime clock = readClock(sources, place);
    // The supplied draw includes both ends, while bounded() leaves out its upper one, so 249 and
    // 250 give the same range of 1 to 249.
    const int number
        = sources.draw ? sources.draw(1, 249) : static_cast<int>(QRandomGenerator::global()->bounded(1, 250));
    openMadeChart(documents, makeRandomHoraryChart(clock, place, number));
}

} // namespace kelvora
