#pragma once

#include <QString>

// The sign a body reads in, its dignity there, the natural relations of the seven planets and
// whole-sign aspects, as the Jamakol rules and tables use them. Body ids 0 Sun .. 6 Saturn; other
// ids have no dignity, relation or special aspect. Sign ids 0..11 from Aries.

namespace kelvora {

// The whole sign 0..11 of a longitude, without substitution (any finite value).
int jamakolWholeSign(double longitude);

// Lord of each sign 0..11 (body id).
int jamakolSignLord(int sign);

// The sign of a longitude. With the substitution a fixed sign (Taurus, Leo, Scorpio, Aquarius)
// reads as the sign before it in its first 15 degrees and as the sign after it in the rest.
// ArgumentError "Invalid longitude" for a longitude that is not finite.
int readSign(bool useFixedSignSubstitution, double longitude);

// "exalted", "deblitated", "own", "friend", "enemy", "neutral", or "jamakolUndefined" outside
// 0..6. The exaltation and debilitation points are read with the same substitution flag.
QString planetDignity(int body, bool useFixedSignSubstitution, double longitude);

// How `body` regards `other`: "own", "friend", "enemy", "neutral"; "jamakolUndefined" when
// either is outside 0..6. Not symmetric.
QString naturalRelation(int body, int other);

// Whether a body in `fromSign` aspects `toSign`: the seventh for all, Mars also the 4th and 8th,
// Jupiter the 5th and 9th, Saturn the 3rd and 10th.
bool castsAspect(int body, int fromSign, int toSign);

} // namespace kelvora
