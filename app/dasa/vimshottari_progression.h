#pragma once

namespace kelvora {

// Progressed longitude of a chart point that moves forward through the nakshatras, crossing each
// one (13°20′) in as many years as its Vimshottari lord rules. Dates are calendar fields on the
// scale year + month / 12 + day / 360. The result lies in [0, 360); it is NaN when an argument
// is not finite.
double vimshottariProgressedLongitude(double birthDay, double birthMonth, double birthYear, double targetDay,
    double targetMonth, double targetYear, double longitude);

// The same for a point that moves backward through the zodiac (Rahu and Ketu).
double vimshottariProgressedLongitudeBackward(double birthDay, double birthMonth, double birthYear, double targetDay,
    double targetMonth, double targetYear, double longitude);

} // namespace kelvora
