/*
 * Turns house numbers into comma-separated text; the entry overload passes on its own list, so
 * both reorder the caller's data, and repeated numbers are printed repeatedly.
 */
#include "kp/lord_houses.h"

#include <algorithm>

namespace kelvora {

QString formatHouseList(LordHousesEntry& entry)
{
    return formatHouseList(entry.houses);
}

QString formatHouseList(std::vector<int>& houses)
{
    std::sort(houses.begin(), houses.end());
    QString text;
    for (const int house : houses) {
        if (!text.isEmpty()) {
            text += QLatin1Char(',');
        }
        text += QString::number(house);
    }
    return text;
}

} // namespace kelvora
