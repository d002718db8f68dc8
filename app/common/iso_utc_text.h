#pragma once

#include <cstddef>
#include <string>

#include "common/moment.h"

namespace kelvora {

// `isoUtcText` as UTF-8 bytes, without a QString on the way: for writers of many moments.
std::string isoUtcUtf8(Moment moment);
// The same bytes written at `out`, which has room for `kIsoUtcMaxSize`; returns their count.
constexpr std::size_t kIsoUtcMaxSize = 40;
std::size_t writeIsoUtc(Moment moment, char* out);

} // namespace kelvora
