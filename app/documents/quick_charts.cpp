#include "documents/quick_charts.h"

#include <QRandomGenerator>

#include "analysis/application_default_place.h"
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

ChartRecord chartAt(const QDateTime& clock, const DefaultPlace& place)
{
    ChartRecord chart;
    chart.id = newChartId();
    chart.sex = QStringLiteral("Male");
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
    chart.timeZone = offsetText(standardOffsetOfZone(place.zoneName, *local));
    chart.dstOffset = offsetText(daylightOffsetOfZone(place.zoneName, *local));
    return chart;
}

QDateTime readClock(const ChartMakerSources& sources)
{
    return sources.clock ? sources.clock() : QDateTime::currentDateTime();
}

DefaultPlace readPlace(const ChartMakerSources& sources)
{
    return sources.place ? sources.place() : applicationDefaultPlace();
}

void openMadeChart(OpenDocuments& documents, ChartRecord chart)
{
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
    openMadeChart(documents, makeQuickChart(readClock(sources), readPlace(sources)));
}

void openRandomHoraryChart(OpenDocuments& documents, const ChartMakerSources& sources)
{
    const QDateTime clock = readClock(sources);
    const int number
        = sources.draw ? sources.draw(1, 249) : static_cast<int>(QRandomGenerator::global()->bounded(1, 250));
    openMadeChart(documents, makeRandomHoraryChart(clock, readPlace(sources), number));
}

} // namespace kelvora
