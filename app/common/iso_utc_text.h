#pragma once

#include <string>

#include "common/moment.h"

namespace kelvora {

// `isoUtcText` as UTF-8 bytes, without a QString on the way: for writers of many moments.
std::string isoUtcUtf8(Moment moment);

} // namespace kelvora
