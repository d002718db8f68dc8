#pragma once

#include <span>

#include "astro/chart_point.h"

namespace kelvora {

// Avasthas (states) of a body at its own longitude, read by the wide position tables. `bodies` is
// the body list of the point's chart (entry i body i).

// Three states from dignity: 0 awake (own sign or deep exaltation), 2 sleep (the sign lord an
// enemy or extreme enemy, or deep debilitation), else 1 dream.
int avasthaAv3(const ChartPoint& point, std::span<const ChartPoint> bodies);

// Five states by the degree within the sign in steps of 6 degrees: 4 down to 0 in Aries, Gemini,
// Leo …, 0 up to 4 in Taurus, Cancer, Virgo ….
int avasthaAv5(const ChartPoint& point);

// Eight states from dignity and company, first match: 0 deep exaltation, 1 own sign, 2 sign lord
// a great friend, 3 a friend, 6 an enemy, 7 with the Sun or in deep debilitation, 5 with a
// malefic, else 4.
int avasthaAv9(const ChartPoint& point, std::span<const ChartPoint> bodies);

} // namespace kelvora
