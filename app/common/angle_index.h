#pragma once

namespace kelvora {

// floor(value) as an integer index. A NaN or infinite value has no index: ArgumentError
// "Unsupported operation: NaN.floor()" (or "Infinity.floor()", "-Infinity.floor()").
// Values beyond the int range are clamped to it.
int floorIndex(double value);

} // namespace kelvora
