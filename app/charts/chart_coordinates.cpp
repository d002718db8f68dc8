/*
 * Tests coordinate texts against a limit in degrees and words the refusal, letting text that reads
 * as no number through.
 */
#include "charts/chart_coordinates.h"

#include <cmath>

namespace kelvora {

bool coordinateTextWithin(const QString& text, double limit)
{
    bool isNumber = false;
    const double degrees = text.trimmed().toDouble(&isNumber);
    return isNumber && std::fabs(degrees) <= limit;
}

QString coordinateProblem(const QString& name, const QString& text, double limit)
{
    bool isNumber = false;
    text.trimmed().toDouble(&isNumber);
    if (!isNumber || coordinateTextWithin(text, limit)) {
        return {};
    }
    // The second arg call fills both places of %2, so 90 gives "between -90 and 90".
    return QStringLiteral("%1 must lie between -%2 and %2 degrees.").arg(name).arg(limit);
}

QString storedCoordinateProblem(const ChartRecord& record)
{
    const QString longitude = coordinateProblem(QStringLiteral("Longitude"), record.longitude, kLongitudeLimit);
    // The latitude is examined only when the longitude has no problem, so one sentence is reported
    // at a time.
    return longitude.isEmpty() ? coordinateProblem(QStringLiteral("Latitude"), record.latitude, kLatitudeLimit)
                               : longitude;
}

} // namespace kelvora
