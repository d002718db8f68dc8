#pragma once

namespace kelvora {

// The Swiss Ephemeris works a few values of a moment out again and again: its delta T, nutation,
// mean obliquity, long-term precession angles and sidereal time, its precessed vectors and the
// planets of its analytic ephemeris, for every position, sidereal time and step of a rising or
// setting, and a chart or a day meets the same arguments many times over. Each thread keeps the
// library's last answers of those, by their arguments, in place of the library's exports
// (kept_library_answers.cpp); the library's own calls reach them too. The answers depend on the
// arguments and on nothing else this program sets but the data files: forget them when those
// change.
void clearKeptLibraryAnswers();

} // namespace kelvora
