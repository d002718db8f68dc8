#pragma once

#include <QString>

// The parts of a birth-date reading. The numerology page object stores one by its index in
// "objectType", so the member order is part of the stored form and must never change.

namespace kelvora {

// clang-format off
#define KELVORA_NUMEROLOGY_ELEMENT(X) X(numLoShuGrid) X(numWesternGrid) X(numFrequencyTable) X(numCoreNumbers) \
    X(numPinnacles) X(numChallenges) X(numPeriodCycles) X(numPersonalCycles)
// clang-format on
#define KELVORA_NUMEROLOGY_MEMBER(member) member,

enum class NumerologyElement { KELVORA_NUMEROLOGY_ELEMENT(KELVORA_NUMEROLOGY_MEMBER) };

inline constexpr int kNumerologyElementCount = 8;

// The member name, which is also the translation key of the element's title ("numLoShuGrid").
QString numerologyElementKey(NumerologyElement element);

} // namespace kelvora
