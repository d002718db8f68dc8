#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "calculators/numerology_element.h"
#include "charts/chart_record.h"
#include "common/errors.h"
#include "common/key_translator.h"

// Numerology arithmetic: digit reduction, the letters of a name and their numbers, the name
// pyramid, the numbers of a birth date and the result tables of its eight elements. Everything is
// computed from its inputs on demand; shown texts go through the given translator.

namespace kelvora {

// A bad input of a numerology calculation (a name outside A–Z, a date text that does not read).
// The message is the translation key of what the user is shown ("numEnglishNameRequired").
class NumerologyInputError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// ---- Reduction -------------------------------------------------------------------------------

// Sums the decimal digits of `n` until it is 9 or less; with `keepMaster` it also stops at 11, 22
// or 33. 0 stays 0. A negative `n` is an ArgumentError naming "number".
int reduceNumber(long long n, bool keepMaster = false);

// Every value `reduceNumber` passes through, starting with `n`, joined by " -> " ("29 -> 11 -> 2";
// "7"). A negative `n` is the ArgumentError of `reduceNumber`.
QString reductionChain(long long n, bool keepMaster = false);

// ---- Names -----------------------------------------------------------------------------------

// The letter systems, in the order a choice list offers them; the member name is the translation
// key of the display name.
enum class NumerologySystem { numChaldean, numPythagorean };
QString numerologySystemKey(NumerologySystem system);

// One letter of a name: an upper-case A–Z, its value (1–9 Pythagorean, 1–8 Chaldean) and whether
// it counts as a vowel.
struct LetterValue {
    QString letter;
    int value = 0;
    bool isVowel = false;

    friend bool operator==(const LetterValue&, const LetterValue&) = default;
};

// A name as the calculators read it. The numbers are computed from the letters on demand.
struct NameAnalysis {
    QString name; // trimmed and upper-cased; spaces, dots, apostrophes and hyphens inside stay
    NumerologySystem system = NumerologySystem::numChaldean;
    std::vector<LetterValue> letters; // the letters A–Z of `name`, in order

    int total() const; // the compound total
    int vowelTotal() const;
    int consonantTotal() const;
    // The reduced total; master numbers kept only under "numPythagorean".
    int nameNumber() const;
    int soulUrgeNumber() const; // the vowel total reduced, masters kept
    int personalityNumber() const; // the consonant total reduced, masters kept
    int lettersWithValue(int value) const; // 0 … 9
    int vowelCount() const;
    int consonantCount() const;
};

// Reads a name typed in English letters. The text as typed must consist of ASCII letters, spaces,
// dots, apostrophes and hyphens and hold at least one letter; otherwise NumerologyInputError
// "numEnglishNameRequired". Y is a vowel only with `yIsVowel`.
NameAnalysis analyseName(const QString& text, NumerologySystem system, bool yIsVowel);

// ---- Name pyramid ----------------------------------------------------------------------------

// How a pyramid row combines two neighbours of the row above; the member name is the translation
// key of its display name.
enum class PyramidMethod { numAddition, numMultiplication };
QString pyramidMethodKey(PyramidMethod method);

using PyramidRows = std::vector<std::vector<int>>;

// The letters of a name with the combining rule. The rows are computed on first use and kept; a
// pyramid is used on one thread only.
class NamePyramid {
public:
    NamePyramid(NameAnalysis analysis, PyramidMethod method);

    const NameAnalysis& analysis() const { return m_analysis; }
    PyramidMethod method() const { return m_method; }
    const PyramidRows& rows() const;

private:
    NameAnalysis m_analysis;
    PyramidMethod m_method;
    mutable std::optional<PyramidRows> m_rows;
};

// Row 0 is the letter values; each next row has one number fewer, each the reduction (masters not
// kept) of the sum or product of two neighbours above, down to one number. A name without letters
// gives one empty row.
const PyramidRows& pyramidRows(const NamePyramid& pyramid);

// The middle entry of the middle row when the row count and that row's length are both odd; none
// otherwise.
std::optional<int> pyramidMiddleNumber(const NamePyramid& pyramid);

// ---- Birth date ------------------------------------------------------------------------------

// One step of a reading: its number and how it was reached, with the ages of a pinnacle.
struct NumerologyStep {
    int value = 0;
    QString calculation;
    std::optional<int> startAge;
    std::optional<int> endAge;

    friend bool operator==(const NumerologyStep&, const NumerologyStep&) = default;
};

// A grid line as its three grid numbers.
using NumerologyGridLine = std::array<int, 3>;

struct NumerologyGridLines {
    std::vector<NumerologyGridLine> complete; // every cell's digit occurs in the date
    std::vector<NumerologyGridLine> empty; // no cell's digit occurs
};

// The numbers of a birth date (year 1 to 9999); D, M, Y below are its day, month and year.
struct NumerologyProfile {
    std::chrono::year_month_day birthDate;

    int day() const;
    int month() const;
    int year() const;

    // D and M in two digits and Y in four, in the order day, month, year.
    std::array<int, 8> dateDigits() const;
    int dateDigitSum() const;
    int birthNumber() const; // reduce(D)
    int destinyNumber() const; // reduce(digit sum)
    // [M, D, Y] each reduced keeping 11, 22 and 33.
    std::array<int, 3> reducedDateParts() const;
    int lifePathSum() const;
    int lifePathNumber() const; // the sum reduced, masters kept
    // Occurrences of 1 … 9 among the date digits, indexed by digit; the count of 0 is always 0.
    std::array<int, 10> digitCounts() const;
    std::vector<int> missingNumbers() const; // ascending
    // The rows, columns and diagonals of a grid layout (nine numbers read row by row).
    NumerologyGridLines gridLines(const std::array<int, 9>& layout) const;
    // "11 + 11 + 1 = 23 -> 5"
    QString lifePathCalculation() const;
    std::vector<NumerologyStep> pinnacles() const; // four, with ages
    std::vector<NumerologyStep> challenges() const; // early, middle, lifelong, later
    std::vector<NumerologyStep> periodCycles() const; // month, day, year
    std::vector<NumerologyStep> personalCycles(std::chrono::year_month_day reference) const; // year, month, day

    friend bool operator==(const NumerologyProfile&, const NumerologyProfile&) = default;
};

// The numbers of one calendar date, as the calculators name them.
using DateNumbers = NumerologyProfile;

// A stored date text "dd/MM/yyyy" of a date that exists in year 1 … 9999; anything else is a
// NumerologyInputError "numInvalidDate".
NumerologyProfile parseNumerologyDate(const QString& text);

// Keeps the date; a year outside 1 … 9999 (or a date that does not exist) is an ArgumentError
// "numInvalidDate".
NumerologyProfile createNumerologyProfile(std::chrono::year_month_day date);

// Two-digit day, "/", two-digit month, "/", four-digit year, whatever the settings' order.
QString formatNumerologyDate(std::chrono::year_month_day date);

// The birth date of a natal chart; none without a chart, for any other chart type, or when its
// stored date does not read.
std::optional<NumerologyProfile> activeNatalDateNumbers(const ChartRecord* chart);

// The chart's transit date (its clock date), none without a chart or without one.
std::optional<std::chrono::year_month_day> numerologyReferenceDate(const ChartRecord* chart);

// ---- Results ---------------------------------------------------------------------------------

// One titled block of a numerology result: a table, a 3×3 grid or a name pyramid, and note lines.
// All texts are translated when the section is made; nobody changes a section afterwards.
struct NumerologySection {
    QString title;
    QStringList header; // empty for the grids and the pyramid
    std::vector<QStringList> rows;
    std::shared_ptr<const NamePyramid> pyramid; // the name pyramid's section only
    std::optional<std::array<int, 9>> gridLayout; // the grids: nine digits in reading order
    std::optional<std::array<int, 10>> digitCounts; // the grids: counts indexed by digit
    QStringList notes;
    // One per header column (`numerologyColumnWidths`): a weight of 2 or more shares the free width
    // in proportion to it; a smaller one makes the column as wide as its content.
    std::vector<double> columnWeights;
};

// The result of one element of a birth-date reading.
using NumerologyResult = NumerologySection;

// The Lo Shu (4 9 2 / 3 5 7 / 8 1 6) or Western (3 6 9 / 2 5 8 / 1 4 7) layout; none for the other
// elements.
std::optional<std::array<int, 9>> numerologyGridLayout(NumerologyElement element);

// The table or grid of `element` for the birth date; the personal cycles are those of `reference`.
// With `includeDates` the notes start with the reference date (personal cycles only) and the birth
// date.
NumerologyResult numerologyResult(const NumerologyProfile& profile, NumerologyElement element,
    std::chrono::year_month_day reference, const KeyTranslator& translate, bool includeDates = false);

// The column weights of a header of translated labels, by the labels' count and the translations
// of "calculation", "numAge", "number", "numElement", "numLetter" and "name".
std::vector<double> numerologyColumnWidths(const QStringList& labels, const KeyTranslator& translate);

// A table section whose column weights follow its header of translated labels.
NumerologySection numerologyTableSection(
    const QString& title, QStringList header, std::vector<QStringList> rows, const KeyTranslator& translate);

// The translations of the keys, in order.
QStringList numerologyTexts(const KeyTranslator& translate, std::initializer_list<const char*> keys);

// The value of a numerology text key ("numBirthNumber" …) for a birth date; the personal keys need
// a reference date and give the text of "numSelectTransitDate" without one; unknown keys "".
QString numerologyTokenValue(const QString& key, const NumerologyProfile& profile,
    const std::optional<std::chrono::year_month_day>& reference, const KeyTranslator& translate);

// Whether the key is one of the eleven numerology text keys.
bool isNumerologyTokenKey(const QString& key);

} // namespace kelvora
