/*
 * Describes the printed movement page as pairs of design objects, planetary positions on the left
 * and prime significators on the right, one pair per slot and all reading the movement source.
 */
#include "objects/kp/movement_print_objects.h"

#include <QUuid>

#include "design/design_enums.h"

namespace kelvora {

namespace {

DesignObject movementObject(double x, double y, double width, int slot, KPObject member)
{
    const Json properties {{"objectType", static_cast<int>(member)},
        {"sourceType", static_cast<int>(KPChartSource::movement)},
        {"chartingStyle", static_cast<int>(ChartingStyle::common)}, {"showTitle", true}, {"isMovementPrint", true},
        {"borderWidth", 1.0}, {"titleBorderRadius", 8.0}};
    const QString id = QStringLiteral("[#") + QUuid::createUuid().toString(QUuid::WithoutBraces) + u']';
    return DesignObject(id, QStringLiteral("KPObjectWidget"), x, y, width, 300.0, slot, properties);
}

} // namespace

QList<DesignObject> buildMovementPrintObjects(int slots)
{
    QList<DesignObject> objects;
    for (int j = 0; j < slots; ++j) {
        // Objects are 300 high, so a step of 330 leaves 30 between slots: slot 0 starts at 50 and
        // slot 2 at 710. The left table ends at 810, 40 before the right one.
        const double y = 50.0 + 330.0 * j;
        objects.append(movementObject(50.0, y, 760.0, j, KPObject::planetaryPositions));
        objects.append(movementObject(850.0, y, 350.0, j, KPObject::primeSiginificators));
    }
    return objects;
}

QString movementPrintTitle(const KeyTranslator& translate)
{
    return translate(QStringLiteral("print")) + u' ' + translate(QStringLiteral("movement")) + u' '
        + translate(QStringLiteral("chart"));
}

} // namespace kelvora
