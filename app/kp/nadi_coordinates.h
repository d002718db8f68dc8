#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "astro/chart_point.h"

namespace kelvora {

// The Nadi rules: the sign-based aspect mark of one body onto another, the house that holds a
// longitude by cusp starts, and the Nadi coordinates of every body (the houses it signifies as
// tenant or owner, the nodes also through their representatives, beside the houses of its star
// and sub lords). Bodies are 0 Sun … 8 Ketu, 9 Uranus, 10 Neptune, 11 Pluto; longitudes are
// sidereal degrees.

// A node reaches a body in the next sign up to this many degrees ahead of it.
inline constexpr double kNadiNodeLimit = 7.000000001;

// The mark of `caster` onto a receiver: "Conj" in the same sign (any body), "N7" for Rahu or Ketu
// onto a body in the next sign within `kNadiNodeLimit` ahead, else the decimal text of the sign
// house counted from the caster (1 its own) when that is one of the caster's aspect houses (Mars
// 4, 7, 8; Jupiter 5, 7, 9; Saturn 3, 7, 10; the nodes 5, 9; every other body 7); none otherwise.
std::optional<QString> nadiAspectMark(int caster, double casterLongitude, double receiverLongitude);

// The house 1 to 12 that begins at the last cusp at or before `longitude` (a longitude on a cusp
// is in the house that begins there); 0 when no house holds it (all cusps equal, no cusps).
int houseByCuspStarts(std::span<const HouseCusp> cusps, double longitude);
int houseByCuspStarts(std::span<const double> cuspLongitudes, double longitude);

// One body's Nadi coordinates; the house lists are ascending without repeats.
struct NadiCoordinates {
    int body = 0;
    int starLord = 0;
    int subLord = 0;
    std::vector<int> houses;
    std::vector<int> starLordHouses;
    std::vector<int> subLordHouses;
    std::vector<int> representatives; // Rahu's and Ketu's only, in the order they were found

    friend bool operator==(const NadiCoordinates&, const NadiCoordinates&) = default;
};

// One row per body in body order, from the twelve cusp longitudes and, for bodies 0 … n − 1,
// their longitudes, star lords and sub lords (body indexes 0 to 8). Uranus also owns Capricorn,
// Neptune Pisces and Pluto Scorpio. ArgumentError "Nadi requires 12 cusps and matching planet/lord
// lists" unless there are 12 cusps, at least 9 bodies and lord lists of the bodies' length.
std::vector<NadiCoordinates> computeNadiCoordinates(std::span<const double> cusps, std::span<const double> longitudes,
    std::span<const int> starLords, std::span<const int> subLords);

} // namespace kelvora
