#pragma once

#include <QString>

#include "common/key_translator.h"

namespace kelvora {

// Translation key of a tithi within its half (index mod 15: 0 "pratipad" .. 13 "chaturdasi",
// 14 "purnima" in the bright half and "amavasya" in the dark one) for a tithi index 0 to 29;
// any other index is first reduced into 0 to 29.
QString tithiNameKey(int tithi);

// "Shukla Pratipad" .. "Krishna Amavasya": the translated half, a blank and the translated tithi.
QString formatTithiName(int tithi, const KeyTranslator& translate);

} // namespace kelvora
