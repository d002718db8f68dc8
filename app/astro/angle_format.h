#pragma once

#include <optional>

#include <QString>

namespace kelvora {

// A non-negative value split into whole units, minutes and seconds as shown: seconds rounded
// (halves away from zero), or with `withMillis` whole seconds and rounded thousandths. A rounded
// 60 seconds (or 1000 thousandths) carries into the minutes, 60 minutes into the whole units, so
// the parts are what the text shows and `whole` may exceed floor(value) by one.
struct SexagesimalParts {
    long long whole = 0;
    int minutes = 0;
    int seconds = 0;
    int millis = 0; // with `withMillis` only
};
SexagesimalParts splitSexagesimal(double value, bool withMillis);

// Degrees as "ddd°mm'ss\"" (or "dd°mm'ss.mmm\"" with `showFraction`), "-" before a negative
// angle. Sign-relative (`absolute` false) shows the degrees modulo 30 after rounding, so 29.99999
// reads 00°00'00" (the next sign: take the sign with `shownSignIndex`). The degrees are padded to
// `degreeDigits` (3 absolute, 2 sign-relative by default) and never cut. ArgumentError for an
// angle that is not finite.
QString formatAngleDms(double angle, bool absolute, bool showFraction, std::optional<int> degreeDigits = {});

// The sign 0 to 11 that a sign-relative text of the longitude belongs to: the sign of the
// longitude as rounded for the text, so a point shown as 00°00'00" is in the sign it rounds into.
int shownSignIndex(double longitude, bool showFraction);

class TranslationService;

// A coordinate with its direction letter: "12°30'00.000\" N", the degrees padded to two digits for
// a latitude and three for a longitude, rounded to thousandths of an arc-second. The letters are
// the translations of "uiNorthAbbreviation" / "uiSouthAbbreviation" and "uiEastAbbreviation" /
// "uiWestAbbreviation"; zero (also -0) and a value that is not a number take north or east. A
// longitude counts east positive unless `eastPositive` is false, when the letters swap.
QString formatLatitudeDirection(double latitude, const TranslationService& translations);
QString formatLongitudeDirection(double longitude, bool eastPositive, const TranslationService& translations);

} // namespace kelvora
