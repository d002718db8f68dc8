#include "kp/lord_houses.h"

#include <algorithm>

namespace kelvora {

QString formatHouseList(LordHousesEntry& entry)
{
    std::sort(entry.houses.begin(), entry.houses.end());
    QString text;
    for (const int house : entry.houses) {
        if (!text.isEmpty()) {
            text += QLatin1Char(',');
        }
        text += QString::number(house);
    }
    return text;
}

} // namespace kelvora
