/*
 * Maps the members of three enumerations to translation keys through tables read by stored index,
 * for types whose keys can differ from the member names.
 */
#include "design/design_enums.h"

namespace kelvora {

QString labelKey(KPObject value)
{
    static constexpr const char* keys[] = {"kpAspects", "kpBhavaChalit", "CuspalPositions", "CuspalSignificators",
        "GeneralSignificators", "GeneralSignificatorsPlnt", "kpChart", "planetaryPositions", "PrimeSignificators",
        "kpAspectsSmall", "navamsha"};
    // Compares lengths only: a member added to the list stops the build here, but keys in the
    // wrong order still compile and give wrong labels.
    static_assert(static_cast<int>(std::size(keys)) == memberCount<KPObject>());
    return QString::fromLatin1(keys[storedIndex(value)]);
}

QString labelKey(KPChartSource value)
{
    static constexpr const char* keys[]
        = {"uiNatalChart", "uiProgressionChart", "uiRotatedChart", "uiTransitChart", "uiMovementChart"};
    static_assert(static_cast<int>(std::size(keys)) == memberCount<KPChartSource>());
    return QString::fromLatin1(keys[storedIndex(value)]);
}

QString labelKey(ChartingStyle value)
{
    static constexpr const char* keys[] = {"northIndian", "southIndian", "uiCommonBoth"};
    static_assert(static_cast<int>(std::size(keys)) == memberCount<ChartingStyle>());
    return QString::fromLatin1(keys[storedIndex(value)]);
}

} // namespace kelvora
