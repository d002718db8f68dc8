/*
 * Turns a name or a birth date into reduced digits, the text of how they were reached, and
 * translated tables or grids. A name is checked and split into valued letters, whose totals are
 * reduced on request or folded into a pyramid of rows. A date goes through the range check into a
 * profile, and the section builder calls that profile's methods for one element and lays out their
 * numbers as rows, notes and column weights. The reduction functions sit under both paths and
 * refuse negative numbers. Nothing is stored between calls except the pyramid's rows, which are
 * kept after their first use.
 */
#include "calculators/numerology.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "charts/ephemeris.h"

namespace kelvora {

namespace {

using std::chrono::year_month_day;

constexpr const char* kInvalidDate = "numInvalidDate";
const QString kDash = QStringLiteral("\u2014"); // an empty list or an absent number
const QString kEnDash = QStringLiteral("\u2013"); // between the numbers of a line or the ages

// The planets of the numbers 1 … 9.
constexpr const char* kPlanetOfNumber[]
    = {"sun", "moon", "jupiter", "rahu", "mercury", "venus", "ketu", "saturn", "mars"};

// The rows, the columns, then the two diagonals of a 3×3 grid, as cell positions read row by row.
constexpr int kGridLines[8][3]
    = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

QString num(long long n)
{
    return QString::number(n);
}

// Reads the digits from the right: 1992 gives 2 + 9 + 9 + 1 = 21. For 10 and above the result is
// smaller than `n`, which is why the reduction loops end. Zero and negative numbers skip the loop
// and give 0.
int digitSum(long long n)
{
    int sum = 0;
    for (; n > 0; n /= 10) {
        sum += static_cast<int>(n % 10);
    }
    return sum;
}

// The stop test shared by `reduceNumber` and `reductionChain`, so the chain shown ends at the
// number returned. A negative `n` also counts as reduced here, which is why negatives have to be
// refused before the loops.
bool isReduced(long long n, bool keepMaster)
{
    return n < 10 || (keepMaster && (n == 11 || n == 22 || n == 33));
}

// "a + b + c = chain"
template <typename Range> QString sumCalculation(const Range& terms, bool keepMaster)
{
    QStringList parts;
    long long sum = 0;
    for (const auto term : terms) {
        parts << num(term);
        sum += term;
    }
    // Writes the plain sum first and its reduction after it: the terms 11, 11, 3 give "11 + 11 + 3
    // = 25 -> 7". A sum that needs no reduction ends the text by itself, as in "2 + 3 = 5".
    return parts.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + reductionChain(sum, keepMaster);
}

// The number and its text come from the same terms and the same `keepMaster`, so they cannot
// disagree. The ages stay unset; `pinnacles` fills them in afterwards.
NumerologyStep sumStep(std::initializer_list<int> terms, bool keepMaster)
{
    const long long sum = std::accumulate(terms.begin(), terms.end(), 0LL);
    return {reduceNumber(sum, keepMaster), sumCalculation(terms, keepMaster), std::nullopt, std::nullopt};
}

// The difference is not reduced. `challenges` passes values from 0 to 9, so the result is already
// one digit; 0 is possible when both are equal, as in "|2 − 2| = 0".
NumerologyStep differenceStep(int first, int second)
{
    const int value = std::abs(first - second);
    return {value, QStringLiteral("|%1 \u2212 %2| = %3").arg(first).arg(second).arg(value), std::nullopt, std::nullopt};
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// The value is the position of the letter's group plus one: K is in the second group and gives 2.
// No group stands for 9. The letter must be an upper-case A–Z: `strchr` also matches the
// terminating zero, so a character that `toLatin1` turns into 0 would be found in the first group.
// `analyseName` filters the letters before calling.
int chaldeanValue(QChar letter)
{
    static const char* const groups[] = {"AIJQY", "BKR", "CGLS", "DMT", "EHNX", "UVW", "OZ", "FP"};
    for (int i = 0; i < 8; ++i) {
        if (std::strchr(groups[i], letter.toLatin1()) != nullptr) {
            return i + 1;
        }
    }
    return 0;
}

// Gives text such as "4–9–2, 3–5–7", or a dash when there is no line, so that the note never ends
// in a bare label.
QString linesText(const std::vector<NumerologyGridLine>& lines)
{
    if (lines.empty()) {
        return kDash;
    }
    QStringList texts;
    for (const auto& line : lines) {
        texts << num(line[0]) + kEnDash + num(line[1]) + kEnDash + num(line[2]);
    }
    return texts.join(QStringLiteral(", "));
}

QString labelled(const KeyTranslator& translate, const char* key, const QString& value)
{
    return translate(QLatin1String(key)) + QStringLiteral(": ") + value;
}

} // namespace

QString numerologyElementKey(NumerologyElement element)
{
// Turns the member names of the element list into strings in list order. The enum value is the
// index into them, so the enum must count from 0 in that same order; the assertion below checks
// the number of names, not their order.
#define KELVORA_NUMEROLOGY_KEY(member) #member,
    static const char* const keys[] = {KELVORA_NUMEROLOGY_ELEMENT(KELVORA_NUMEROLOGY_KEY)};
#undef KELVORA_NUMEROLOGY_KEY
    static_assert(std::size(keys) == kNumerologyElementCount);
    return QLatin1String(keys[static_cast<int>(element)]);
}

int reduceNumber(long long n, bool keepMaster)
{
    if (n < 0) {
        throw ArgumentError(QStringLiteral("Invalid argument (number): %1").arg(n));
    }
    // The test runs before the first digit sum and after each one, so a master number stops the
    // loop wherever it appears: 29 gives 11 with `keepMaster` and 2 without, and a plain 11 stays
    // 11.
    while (!isReduced(n, keepMaster)) {
        n = digitSum(n);
    }
    return static_cast<int>(n);
}

QString reductionChain(long long n, bool keepMaster)
{
    // Called for its exception, the result is dropped. Without it a negative number would pass
    // `isReduced` and be returned as if it were a finished chain.
    reduceNumber(n, keepMaster); // refuses a negative number
    QStringList steps {num(n)};
    while (!isReduced(n, keepMaster)) {
        n = digitSum(n);
        steps << num(n);
    }
    return steps.join(QStringLiteral(" -> "));
}

QString numerologySystemKey(NumerologySystem system)
{
    return system == NumerologySystem::numPythagorean ? QStringLiteral("numPythagorean")
                                                      : QStringLiteral("numChaldean");
}

int NameAnalysis::total() const
{
    int sum = 0;
    for (const auto& letter : letters) {
        sum += letter.value;
    }
    return sum;
}

int NameAnalysis::vowelTotal() const
{
    int sum = 0;
    for (const auto& letter : letters) {
        sum += letter.isVowel ? letter.value : 0;
    }
    return sum;
}

// Taken as the rest of the total, so a letter counts on exactly one side, including Y, whose side
// was fixed when the name was read.
int NameAnalysis::consonantTotal() const
{
    return total() - vowelTotal();
}

int NameAnalysis::nameNumber() const
{
    // The system decides about master numbers: a total of 29 gives 11 under Pythagorean and 2
    // under Chaldean. The two numbers below keep masters under both systems.
    return reduceNumber(total(), system == NumerologySystem::numPythagorean);
}

int NameAnalysis::soulUrgeNumber() const
{
    return reduceNumber(vowelTotal(), true);
}

int NameAnalysis::personalityNumber() const
{
    return reduceNumber(consonantTotal(), true);
}

int NameAnalysis::lettersWithValue(int value) const
{
    return static_cast<int>(
        std::count_if(letters.begin(), letters.end(), [value](const LetterValue& l) { return l.value == value; }));
}

int NameAnalysis::vowelCount() const
{
    return static_cast<int>(
        std::count_if(letters.begin(), letters.end(), [](const LetterValue& l) { return l.isVowel; }));
}

int NameAnalysis::consonantCount() const
{
    return static_cast<int>(letters.size()) - vowelCount();
}

NameAnalysis analyseName(const QString& text, NumerologySystem system, bool yIsVowel)
{
    // Checked as typed: a tab, a line break or an accented letter is refused, not trimmed away.
    bool anyLetter = false;
    // This check runs before `trimmed` and `toUpper` on purpose. Trimming would hide a tab or line
    // break at the ends, and upper-casing can turn some non-English letters into A–Z.
    for (const QChar c : text) {
        if (isAsciiLetter(c)) {
            anyLetter = true;
        } else if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('\'') && c != QLatin1Char('-')) {
            throw NumerologyInputError(QStringLiteral("numEnglishNameRequired"));
        }
    }
    // Text that is empty or made of spaces and punctuation passes the loop above and is refused
    // here, so a returned analysis has at least one letter.
    if (!anyLetter) {
        throw NumerologyInputError(QStringLiteral("numEnglishNameRequired"));
    }
    NameAnalysis analysis;
    analysis.name = text.trimmed().toUpper();
    analysis.system = system;
    for (const QChar c : analysis.name) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) {
            continue;
        }
        LetterValue letter;
        letter.letter = QString(c);
        letter.value = system == NumerologySystem::numPythagorean ? (c.unicode() - 'A') % 9 + 1 : chaldeanValue(c);
        // Y is decided by the caller for the whole name, not by its place in a word.
        letter.isVowel = c == QLatin1Char('Y') ? yIsVowel : QStringLiteral("AEIOU").contains(c);
        analysis.letters.push_back(std::move(letter));
    }
    return analysis;
}

QString pyramidMethodKey(PyramidMethod method)
{
    return method == PyramidMethod::numMultiplication ? QStringLiteral("numMultiplication")
                                                      : QStringLiteral("numAddition");
}

NamePyramid::NamePyramid(NameAnalysis analysis, PyramidMethod method)
    : m_analysis(std::move(analysis))
    , m_method(method)
{
}

// Builds the rows on the first call and returns the kept ones later. The reference points into
// this object, so it must not outlive the pyramid. The cache is written from a const method
// without a lock.
const PyramidRows& NamePyramid::rows() const
{
    if (m_rows) {
        return *m_rows;
    }
    PyramidRows rows(1);
    for (const auto& letter : m_analysis.letters) {
        rows.front().push_back(letter.value);
    }
    // Adds rows until the last has one number: 1 2 3 gives 3 5 and then 8 by addition, or 2 6 and
    // then 3 by multiplication (2 × 6 = 12, reduced to 3). An empty first row stops the loop at
    // once, leaving one empty row.
    while (rows.back().size() >= 2) {
        // This reference is valid until the `push_back` at the end of the pass, which may move the
        // rows. The next row is therefore finished first, and `last` is fetched anew in the next
        // pass.
        const std::vector<int>& last = rows.back();
        std::vector<int> next;
        next.reserve(last.size() - 1);
        for (std::size_t i = 0; i + 1 < last.size(); ++i) {
            const int a = last[i];
            const int b = last[i + 1];
            next.push_back(reduceNumber(m_method == PyramidMethod::numAddition ? a + b : a * b));
        }
        rows.push_back(std::move(next));
    }
    m_rows = std::move(rows);
    return *m_rows;
}

const PyramidRows& pyramidRows(const NamePyramid& pyramid)
{
    return pyramid.rows();
}

// A name of n letters has n rows, and the row at index i holds n − i numbers. Five letters give a
// middle row of three numbers, so there is a middle entry; three letters give a middle row of two,
// so there is none.
std::optional<int> pyramidMiddleNumber(const NamePyramid& pyramid)
{
    const PyramidRows& rows = pyramidRows(pyramid);
    if (rows.size() % 2 == 0) {
        return std::nullopt;
    }
    const std::vector<int>& middle = rows[rows.size() / 2];
    // Also catches the single empty row of a name without letters, which would otherwise be
    // indexed below.
    if (middle.size() % 2 == 0) {
        return std::nullopt;
    }
    return middle[middle.size() / 2];
}

int NumerologyProfile::day() const
{
    return static_cast<int>(static_cast<unsigned>(birthDate.day()));
}

int NumerologyProfile::month() const
{
    return static_cast<int>(static_cast<unsigned>(birthDate.month()));
}

int NumerologyProfile::year() const
{
    return static_cast<int>(birthDate.year());
}

// Leading zeros are kept as digits: 29/11/1992 gives 2 9 1 1 1 9 9 2, and year 987 starts with 0.
// The year's first entry is one digit because the profile's year is at most 9999.
std::array<int, 8> NumerologyProfile::dateDigits() const
{
    const int d = day();
    const int m = month();
    const int y = year();
    return {d / 10, d % 10, m / 10, m % 10, y / 1000, y / 100 % 10, y / 10 % 10, y % 10};
}

int NumerologyProfile::dateDigitSum() const
{
    const auto digits = dateDigits();
    return std::accumulate(digits.begin(), digits.end(), 0);
}

int NumerologyProfile::birthNumber() const
{
    return reduceNumber(day());
}

// Adds all eight digits in one pass: 29/11/1992 gives 34, then 7. The life path instead reduces
// month, day and year separately before adding them, which can keep a master number along the way.
int NumerologyProfile::destinyNumber() const
{
    return reduceNumber(dateDigitSum());
}

// The month comes first here, unlike in `dateDigits`. `pinnacles` unpacks the parts by position
// and the life path text shows them in this order. For 29/11/1992 they are 11, 11 and 3.
std::array<int, 3> NumerologyProfile::reducedDateParts() const
{
    return {reduceNumber(month(), true), reduceNumber(day(), true), reduceNumber(year(), true)};
}

int NumerologyProfile::lifePathSum() const
{
    const auto parts = reducedDateParts();
    return parts[0] + parts[1] + parts[2];
}

int NumerologyProfile::lifePathNumber() const
{
    return reduceNumber(lifePathSum(), true);
}

std::array<int, 10> NumerologyProfile::digitCounts() const
{
    std::array<int, 10> counts {};
    for (const int digit : dateDigits()) {
        // Zeros are skipped because the grids have no cell for 0; the padding of days, months and
        // early years would otherwise be counted.
        if (digit != 0) {
            ++counts[static_cast<std::size_t>(digit)];
        }
    }
    return counts;
}

std::vector<int> NumerologyProfile::missingNumbers() const
{
    const auto counts = digitCounts();
    std::vector<int> missing;
    for (int d = 1; d <= 9; ++d) {
        if (counts[static_cast<std::size_t>(d)] == 0) {
            missing.push_back(d);
        }
    }
    return missing;
}

// Looks up the three cells of a line in the layout and counts how many of those digits occur in
// the date. The layout's numbers are used as indexes into the counts, so they must lie in 0 to 9.
NumerologyGridLines NumerologyProfile::gridLines(const std::array<int, 9>& layout) const
{
    const auto counts = digitCounts();
    NumerologyGridLines lines;
    for (const auto& cells : kGridLines) {
        NumerologyGridLine line {};
        int present = 0;
        for (int i = 0; i < 3; ++i) {
            line[static_cast<std::size_t>(i)] = layout[static_cast<std::size_t>(cells[i])];
            present += counts[static_cast<std::size_t>(line[static_cast<std::size_t>(i)])] > 0 ? 1 : 0;
        }
        // A line with one or two digits present goes into neither list. For 29/11/1992 on the Lo
        // Shu layout, 3 5 7 is empty, while 4 9 2 is left out because 4 is absent.
        if (present == 3) {
            lines.complete.push_back(line);
        } else if (present == 0) {
            lines.empty.push_back(line);
        }
    }
    return lines;
}

QString NumerologyProfile::lifePathCalculation() const
{
    return sumCalculation(reducedDateParts(), true);
}

// The third pinnacle adds the first two in their reduced form, with masters kept. For 29/11/1992
// the parts 11, 11, 3 give 22, then 14 -> 5, then 22 + 5 = 27 -> 9, and last 11 + 3 = 14 -> 5.
std::vector<NumerologyStep> NumerologyProfile::pinnacles() const
{
    const auto [m, d, y] = reducedDateParts();
    const int e = reduceNumber(m + d, true);
    const int l = reduceNumber(d + y, true);
    // The life path brought to one digit: 11 counts as 2, 22 as 4, 33 as 6.
    const int w = reduceNumber(lifePathNumber());
    std::vector<NumerologyStep> steps
        = {sumStep({m, d}, true), sumStep({d, y}, true), sumStep({e, l}, true), sumStep({m, y}, true)};
    // Each stage starts one year after the previous one ends. With `w` = 7 the ages are 0–29,
    // 30–38, 39–47 and from 48 on. `w` lies in 1 to 9, so the first stage ends between 27 and 35.
    // The last stage gets no end age, which `numerologyResult` shows as "+".
    steps[0].startAge = 0;
    steps[0].endAge = 36 - w;
    steps[1].startAge = 37 - w;
    steps[1].endAge = 45 - w;
    steps[2].startAge = 46 - w;
    steps[2].endAge = 54 - w;
    steps[3].startAge = 55 - w;
    return steps;
}

// Works on parts reduced without masters, so the values stay one digit. For 29/11/1992 they are 2,
// 2 and 3, which gives the steps 0, 1, 1, 1. The third step is the difference of the first two
// results, and the order must match the labels in `numerologyResult`.
std::vector<NumerologyStep> NumerologyProfile::challenges() const
{
    const int a = reduceNumber(month());
    const int b = birthNumber();
    const int c = reduceNumber(year());
    const int f = std::abs(b - a);
    const int g = std::abs(b - c);
    return {differenceStep(b, a), differenceStep(b, c), differenceStep(f, g), differenceStep(a, c)};
}

std::vector<NumerologyStep> NumerologyProfile::periodCycles() const
{
    std::vector<NumerologyStep> steps;
    for (const int part : {month(), day(), year()}) {
        steps.push_back({reduceNumber(part, true), reductionChain(part, true), std::nullopt, std::nullopt});
    }
    return steps;
}

// Each cycle builds on the value of the one before. A birth on 29/11 with the reference 15/06/2024
// gives the year 2 + 2 + 8 = 12 -> 3, the month 3 + 6 = 9 and the day 9 + 15 = 24 -> 6. The birth
// year plays no part. A negative reference year makes `reduceNumber` throw.
std::vector<NumerologyStep> NumerologyProfile::personalCycles(year_month_day reference) const
{
    const int referenceMonth = static_cast<int>(static_cast<unsigned>(reference.month()));
    const int referenceDay = static_cast<int>(static_cast<unsigned>(reference.day()));
    const NumerologyStep personalYear
        = sumStep({reduceNumber(month()), birthNumber(), reduceNumber(static_cast<int>(reference.year()))}, false);
    // The reference month and day are added as they are.
    const NumerologyStep personalMonth = sumStep({personalYear.value, referenceMonth}, false);
    const NumerologyStep personalDay = sumStep({personalMonth.value, referenceDay}, false);
    return {personalYear, personalMonth, personalDay};
}

NumerologyProfile parseNumerologyDate(const QString& text)
{
    // The length is tested first, so the two index reads and the loop below never run past a
    // shorter text.
    bool shaped = text.size() == 10 && text[2] == QLatin1Char('/') && text[5] == QLatin1Char('/');
    for (qsizetype i = 0; shaped && i < text.size(); ++i) {
        // Accepting digits alone rules out signs and spaces, which the number conversions below
        // could otherwise let through.
        shaped = i == 2 || i == 5 || (text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'));
    }
    if (!shaped) {
        throw NumerologyInputError(QLatin1String(kInvalidDate));
    }
    const year_month_day date {std::chrono::year(text.mid(6, 4).toInt()), std::chrono::month(text.mid(3, 2).toUInt()),
        std::chrono::day(text.mid(0, 2).toUInt())};
    // `ok` refuses days such as 31/02, but the calendar type accepts year 0, so that is refused
    // separately. Four digits cannot exceed 9999, so `createNumerologyProfile` accepts what passes
    // here.
    if (!date.ok() || static_cast<int>(date.year()) < 1) {
        throw NumerologyInputError(QLatin1String(kInvalidDate));
    }
    return createNumerologyProfile(date);
}

// The range check is what lets `dateDigits` treat the year as four digits and keeps negative years
// away from `reduceNumber`. The struct itself checks nothing, so profiles should be made through
// here.
NumerologyProfile createNumerologyProfile(year_month_day date)
{
    const int year = static_cast<int>(date.year());
    if (!date.ok() || year < 1 || year > 9999) {
        throw ArgumentError(QLatin1String(kInvalidDate));
    }
    return NumerologyProfile {date};
}

// Pads with zeros, so 5 March 987 becomes "05/03/0987", a form that `parseNumerologyDate` reads
// back.
QString formatNumerologyDate(year_month_day date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(date.year()), 4, 10, QLatin1Char('0'));
}

std::optional<NumerologyProfile> activeNatalDateNumbers(const ChartRecord* chart)
{
    if (chart == nullptr || chart->chartType != ChartKind::natal) {
        return std::nullopt;
    }
    try {
        return parseNumerologyDate(chart->date);
    } catch (const NumerologyInputError&) {
        return std::nullopt;
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

std::optional<year_month_day> numerologyReferenceDate(const ChartRecord* chart)
{
    if (chart == nullptr || !chart->view.transitDate) {
        return std::nullopt;
    }
    // The transit date is a wall time of the transit place held as a moment: its UTC fields are
    // the place's clock.
    return civilDateTimeOf(*chart->view.transitDate, 0).date;
}

// `numerologyResult` dereferences this result for the two grid elements without a test, so both
// must keep a layout here.
std::optional<std::array<int, 9>> numerologyGridLayout(NumerologyElement element)
{
    switch (element) {
    case NumerologyElement::numLoShuGrid:
        return std::array<int, 9> {4, 9, 2, 3, 5, 7, 8, 1, 6};
    case NumerologyElement::numWesternGrid:
        return std::array<int, 9> {3, 6, 9, 2, 5, 8, 1, 4, 7};
    default:
        return std::nullopt;
    }
}

NumerologyResult numerologyResult(const NumerologyProfile& profile, NumerologyElement element, year_month_day reference,
    const KeyTranslator& translate, bool includeDates)
{
    const QString title = translate(numerologyElementKey(element));
    QStringList dateNotes;
    if (includeDates) {
        if (element == NumerologyElement::numPersonalCycles) {
            dateNotes << labelled(translate, "numReference", formatNumerologyDate(reference));
        }
        dateNotes << labelled(translate, "numDateOfBirth", formatNumerologyDate(profile.birthDate));
    }
    // Pairs labels with steps by position and advances through the labels without a bounds check,
    // so a call must pass at least as many labels as there are steps.
    const auto stepRows = [&](const std::vector<NumerologyStep>& steps, std::initializer_list<const char*> labels) {
        std::vector<QStringList> rows;
        auto label = labels.begin();
        for (const auto& step : steps) {
            rows.push_back({translate(QLatin1String(*label++)), num(step.value), step.calculation});
        }
        return rows;
    };

    NumerologySection section;
    switch (element) {
    case NumerologyElement::numLoShuGrid:
    case NumerologyElement::numWesternGrid: {
        section.title = title;
        section.gridLayout = numerologyGridLayout(element);
        section.digitCounts = profile.digitCounts();
        QStringList missing;
        for (const int d : profile.missingNumbers()) {
            missing << num(d);
        }
        const NumerologyGridLines lines = profile.gridLines(*section.gridLayout);
        section.notes << labelled(
            translate, "numMissing", missing.isEmpty() ? kDash : missing.join(QStringLiteral(", ")))
                      << labelled(translate, "numCompleteLines", linesText(lines.complete))
                      << labelled(translate, "numEmptyLines", linesText(lines.empty));
        break;
    }
    case NumerologyElement::numFrequencyTable: {
        const auto counts = profile.digitCounts();
        std::vector<QStringList> rows;
        for (int d = 1; d <= 9; ++d) {
            const int count = counts[static_cast<std::size_t>(d)];
            // No occurrence, one, or several: for 29/11/1992 the digit 3 is missing and 9, which
            // occurs three times, is repeated.
            const char* status = count == 0 ? "numMissing" : count == 1 ? "numPresent" : "numRepeated";
            rows.push_back({num(d), translate(QLatin1String(kPlanetOfNumber[d - 1])), num(count),
                translate(QLatin1String(status))});
        }
        section = numerologyTableSection(title,
            numerologyTexts(translate, {"number", "planet", "numCount", "numStatus"}), std::move(rows), translate);
        break;
    }
    case NumerologyElement::numCoreNumbers: {
        // The first three rows show how the number was reached; the last three hold unreduced
        // numbers and show a dash instead. For 29/11/1992 the destiny row reads 7 with "2 + 9 + 1
        // + 1 + 1 + 9 + 9 + 2 = 34 -> 7", and the compound destiny is 34.
        const std::vector<QStringList> rows = {
            {translate(QStringLiteral("numBirthNumber")), num(profile.birthNumber()), reductionChain(profile.day())},
            {translate(QStringLiteral("numDestinyNumber")), num(profile.destinyNumber()),
                sumCalculation(profile.dateDigits(), false)},
            {translate(QStringLiteral("numLifePath")), num(profile.lifePathNumber()), profile.lifePathCalculation()},
            {translate(QStringLiteral("numBirthday")), num(profile.day()), kDash},
            {translate(QStringLiteral("numCompoundBirth")), num(profile.day()), kDash},
            {translate(QStringLiteral("numCompoundDestiny")), num(profile.dateDigitSum()), kDash},
        };
        section = numerologyTableSection(
            title, numerologyTexts(translate, {"numElement", "number", "calculation"}), rows, translate);
        break;
    }
    case NumerologyElement::numPinnacles: {
        std::vector<QStringList> rows;
        int stage = 1;
        for (const auto& step : profile.pinnacles()) {
            // A step without an end age is the open last stage and is shown as "48+"; the others
            // read like "30–38".
            const QString ages = step.endAge ? num(*step.startAge) + kEnDash + num(*step.endAge)
                                             : num(*step.startAge) + QLatin1Char('+');
            rows.push_back({num(stage++), ages, num(step.value), step.calculation});
        }
        section = numerologyTableSection(title,
            numerologyTexts(translate, {"numStage", "numAge", "number", "calculation"}), std::move(rows), translate);
        break;
    }
    case NumerologyElement::numChallenges:
        section = numerologyTableSection(title, numerologyTexts(translate, {"numStage", "number", "calculation"}),
            stepRows(profile.challenges(), {"numEarly", "numMiddle", "numLifelong", "numLater"}), translate);
        break;
    case NumerologyElement::numPeriodCycles: {
        std::vector<QStringList> rows = stepRows(profile.periodCycles(), {"numEarly", "numMiddle", "numLater"});
        const char* bases[] = {"numMonth", "day", "numYear"};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Puts the basis between the stage label and the number, as the header below expects.
            // The bases follow the month, day, year order of `periodCycles`.
            rows[i].insert(1, translate(QLatin1String(bases[i])));
        }
        section = numerologyTableSection(title,
            numerologyTexts(translate, {"numStage", "numBasis", "number", "calculation"}), std::move(rows), translate);
        break;
    }
    case NumerologyElement::numPersonalCycles:
        section = numerologyTableSection(title, numerologyTexts(translate, {"numElement", "number", "calculation"}),
            stepRows(profile.personalCycles(reference), {"numPersonalYear", "numPersonalMonth", "numPersonalDay"}),
            translate);
        break;
    }
    // Done last because the table cases assign the whole section, which would drop notes added
    // earlier. The dates come before the notes of a grid.
    section.notes = dateNotes + section.notes;
    return section;
}

// Recognises a table by its translated labels, so the header must come from the same translator.
// The tests run from top to bottom, and a header ending in the calculation is matched before those
// that go by their first label. In the calculation tables the last weight alone is 2 or more, so
// that column takes the free width.
std::vector<double> numerologyColumnWidths(const QStringList& labels, const KeyTranslator& translate)
{
    const auto is
        = [&](qsizetype index, const char* key) { return labels.value(index) == translate(QLatin1String(key)); };
    const qsizetype count = labels.size();
    const bool lastCalculation = count > 0 && is(count - 1, "calculation");
    if (count == 3 && lastCalculation) {
        return {1.9, 0.75, 6.65};
    }
    if (count == 4 && lastCalculation) {
        return is(1, "numAge") ? std::vector<double> {0.8, 1.4, 0.75, 7.05}
                               : std::vector<double> {1.6, 1.8, 0.75, 5.85};
    }
    if (count == 4 && is(0, "number")) {
        return {1.1, 3.9, 1.1, 3.9};
    }
    if (count == 2 && is(0, "number")) {
        return {1.1, 5.9};
    }
    if (count == 3 && is(0, "number")) {
        return {1.1, 1.1, 4.8};
    }
    if (count == 2 && is(0, "numElement")) {
        return {3.0, 7.0};
    }
    if (count == 2 && is(0, "numLetter")) {
        return {1.0, 1.0};
    }
    if (count == 6 && is(0, "name")) {
        return {4.5, 1.5, 1.5, 1.0, 1.5, 1.5};
    }
    // An unrecognised header gets columns as wide as their content; an empty one gets no weights.
    return std::vector<double>(static_cast<std::size_t>(count), 1.0);
}

QString numerologyTokenValue(const QString& key, const NumerologyProfile& profile,
    const std::optional<year_month_day>& reference, const KeyTranslator& translate)
{
    const bool personal = key.startsWith(QLatin1String("numPersonal"));
    // Comes before the key is looked up, so any key with this prefix gives the prompt when there
    // is no reference date.
    if (personal && !reference) {
        return translate(QStringLiteral("numSelectTransitDate"));
    }
    // Needs a number from 1 to 9. The birth and destiny numbers qualify because they are reduced
    // without masters from a sum above 0; a life path of 11 would index past the table.
    const auto planet = [&](int n) { return translate(QLatin1String(kPlanetOfNumber[n - 1])); };
    if (key == QLatin1String("numBirthNumber")) {
        return num(profile.birthNumber());
    }
    if (key == QLatin1String("numBirthPlanet")) {
        return planet(profile.birthNumber());
    }
    if (key == QLatin1String("numDestinyNumber")) {
        return num(profile.destinyNumber());
    }
    if (key == QLatin1String("numDestinyPlanet")) {
        return planet(profile.destinyNumber());
    }
    if (key == QLatin1String("numCompoundBirth") || key == QLatin1String("numBirthday")) {
        return num(profile.day());
    }
    if (key == QLatin1String("numCompoundDestiny")) {
        return num(profile.dateDigitSum());
    }
    if (key == QLatin1String("numLifePath")) {
        return num(profile.lifePathNumber());
    }
    if (personal) {
        const auto cycles = profile.personalCycles(reference.value_or(profile.birthDate));
        if (key == QLatin1String("numPersonalYear")) {
            return num(cycles[0].value);
        }
        if (key == QLatin1String("numPersonalMonth")) {
            return num(cycles[1].value);
        }
        if (key == QLatin1String("numPersonalDay")) {
            return num(cycles[2].value);
        }
    }
    return {};
}

NumerologySection numerologyTableSection(
    const QString& title, QStringList header, std::vector<QStringList> rows, const KeyTranslator& translate)
{
    NumerologySection section;
    section.title = title;
    // The weights must be worked out before the header is moved into the section on the next line.
    section.columnWeights = numerologyColumnWidths(header, translate);
    section.header = std::move(header);
    section.rows = std::move(rows);
    return section;
}

QStringList numerologyTexts(const KeyTranslator& translate, std::initializer_list<const char*> keys)
{
    QStringList texts;
    for (const char* key : keys) {
        texts << translate(QLatin1String(key));
    }
    return texts;
}

// Compares whole keys, case included. The list has to match the branches of
// `numerologyTokenValue`, which gives an empty text for a key it does not handle.
bool isNumerologyTokenKey(const QString& key)
{
    static const QStringList keys = {QStringLiteral("numBirthNumber"), QStringLiteral("numBirthPlanet"),
        QStringLiteral("numDestinyNumber"), QStringLiteral("numDestinyPlanet"), QStringLiteral("numCompoundBirth"),
        QStringLiteral("numCompoundDestiny"), QStringLiteral("numLifePath"), QStringLiteral("numBirthday"),
        QStringLiteral("numPersonalYear"), QStringLiteral("numPersonalMonth"), QStringLiteral("numPersonalDay")};
    return keys.contains(key);
}

} // namespace kelvora
