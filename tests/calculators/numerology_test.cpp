/*
 * Checks numerology from single-number reduction up to the finished calculator sections. Names
 * become letter values, totals and pyramids; dates become a profile whose numbers feed result
 * tables, grids and token values. The calculators take one input record, choose the work by its
 * kind key and return either sections or a translated error. Most date expectations rest on one
 * birth date, 29/11/1990, so the same intermediate numbers (11, 11, 1 and 32) return throughout.
 * Whether the master numbers survive reduction differs from figure to figure, and many
 * expectations exist to hold that difference.
 */
#include <gtest/gtest.h>

#include "calculators/numerology.h"
#include "calculators/numerology_calculators.h"
#include "support/english_texts_fixture.h"

namespace kelvora {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Expected labels in this file are the English texts of the fixture, so rewording a translation
// there can fail tests here.
const KeyTranslator english = [](const QString& key) { return test::englishText(key); };

std::vector<int> values(const NameAnalysis& name)
{
    std::vector<int> out;
    for (const auto& letter : name.letters) {
        out.push_back(letter.value);
    }
    return out;
}

NumerologyProfile born29November1990()
{
    return parseNumerologyDate(QStringLiteral("29/11/1990"));
}

// value() gives an empty string for a row that is too short, so a missing cell shows as a mismatch
// and not as an out-of-range access.
QStringList column(const NumerologySection& section, int index)
{
    QStringList texts;
    for (const auto& row : section.rows) {
        texts << row.value(index);
    }
    return texts;
}

TEST(NumerologyReduction, StopsAtOneDigitOrAtAMasterNumber)
{
    struct Case {
        long long n;
        int plain;
        int masters;
        const char* chain;
        const char* masterChain;
    };
    // 29 gives 2 + 9 = 11 and then 1 + 1 = 2; with masters kept it stops at 11. 33 is a master
    // from the start, so that mode returns it untouched with a chain of one number, as it does for
    // single digits.
    const Case cases[] = {
        {29, 2, 11, "29 -> 11 -> 2", "29 -> 11"},
        {38, 2, 11, "38 -> 11 -> 2", "38 -> 11"},
        {0, 0, 0, "0", "0"},
        {7, 7, 7, "7", "7"},
        {1990, 1, 1, "1990 -> 19 -> 10 -> 1", "1990 -> 19 -> 10 -> 1"},
        {33, 6, 33, "33 -> 6", "33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(reduceNumber(c.n), c.plain);
        EXPECT_EQ(reduceNumber(c.n, true), c.masters);
        EXPECT_EQ(reductionChain(c.n), QLatin1String(c.chain));
        EXPECT_EQ(reductionChain(c.n, true), QLatin1String(c.masterChain));
    }
    // Caught by hand because the message is inspected too: it has to mention the offending
    // argument.
    try {
        reduceNumber(-1);
        FAIL() << "a negative number was reduced";
    } catch (const ArgumentError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("number"))) << error.message().toStdString();
    }
    EXPECT_THROW(reductionChain(-5), ArgumentError);
}

TEST(NumerologyNames, KeepsTheTypedFormAndRefusesAnythingButEnglishLetters)
{
    const NameAnalysis name
        = analyseName(QStringLiteral("  Mary-Ann O'Neil "), NumerologySystem::numPythagorean, false);
    // Outer spaces go and letters are raised to capitals, but the inner space, hyphen and
    // apostrophe stay in the name; they are left out of the letter list and so carry no value.
    EXPECT_EQ(name.name, QStringLiteral("MARY-ANN O'NEIL"));
    QString letters;
    for (const auto& letter : name.letters) {
        letters += letter.letter;
    }
    EXPECT_EQ(letters, QStringLiteral("MARYANNONEIL"));

    // A trailing newline is refused although outer spaces are trimmed, so a general whitespace
    // trim ahead of the check would break this. A name made only of permitted separators fails as
    // well, since it has no letter to count.
    for (const QString& bad : {QStringLiteral("Jos\u00e9"), QStringLiteral("John2"), QStringLiteral("Ann\nLee"),
             QStringLiteral("Ann\n"), QString(), QStringLiteral(" .-'"), QStringLiteral("Ann\tLee")}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            analyseName(bad, NumerologySystem::numChaldean, false);
            ADD_FAILURE() << "accepted";
        } catch (const NumerologyInputError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("numEnglishNameRequired"));
        }
    }
}

TEST(NumerologyNames, LetterValuesAndNumbersUnderBothSystems)
{
    // J, O, H, N are 1 + 6 + 8 + 5 = 20, which reduces to 2. The O alone makes the vowel total 6;
    // the consonants give 1 + 8 + 5 = 14 and so 5.
    const NameAnalysis john = analyseName(QStringLiteral("JOHN"), NumerologySystem::numPythagorean, false);
    EXPECT_EQ(values(john), (std::vector<int> {1, 6, 8, 5}));
    EXPECT_EQ(john.total(), 20);
    EXPECT_EQ(john.nameNumber(), 2);
    EXPECT_EQ(john.vowelTotal(), 6);
    EXPECT_EQ(john.soulUrgeNumber(), 6);
    EXPECT_EQ(john.consonantTotal(), 14);
    EXPECT_EQ(john.personalityNumber(), 5);
    const NameAnalysis johnC = analyseName(QStringLiteral("JOHN"), NumerologySystem::numChaldean, false);
    EXPECT_EQ(values(johnC), (std::vector<int> {1, 7, 5, 5}));
    EXPECT_EQ(johnC.total(), 18);
    EXPECT_EQ(johnC.nameNumber(), 9);

    const NameAnalysis max = analyseName(QStringLiteral("MAX"), NumerologySystem::numPythagorean, false);
    EXPECT_EQ(values(max), (std::vector<int> {4, 1, 6}));
    EXPECT_EQ(max.nameNumber(), 11); // master kept
    const NameAnalysis maxC = analyseName(QStringLiteral("MAX"), NumerologySystem::numChaldean, false);
    EXPECT_EQ(values(maxC), (std::vector<int> {4, 1, 5}));
    EXPECT_EQ(maxC.nameNumber(), 1); // 10, no master under Chaldean

    // The last argument counts Y as a vowel: Y and E give 7 + 5 = 12 and so 3. Without it only the
    // E remains, a total of 5.
    const NameAnalysis yves = analyseName(QStringLiteral("YVES"), NumerologySystem::numPythagorean, true);
    EXPECT_EQ(yves.vowelTotal(), 12);
    EXPECT_EQ(yves.soulUrgeNumber(), 3);
    EXPECT_EQ(analyseName(QStringLiteral("YVES"), NumerologySystem::numPythagorean, false).vowelTotal(), 5);

    const NameAnalysis alphabet
        = analyseName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), NumerologySystem::numChaldean, false);
    // The Chaldean table gives no letter the value 9, though a name's total can still reduce to 9,
    // as JOHN does above.
    EXPECT_EQ(alphabet.lettersWithValue(9), 0);
    EXPECT_EQ(alphabet.lettersWithValue(1), 5); // A I J Q Y
    EXPECT_EQ(values(alphabet).back(), 7); // Z
}

TEST(NumerologyPyramid, RowsAndMiddleNumber)
{
    const auto pyramid = [](const char* text, PyramidMethod method) {
        return NamePyramid(analyseName(QLatin1String(text), NumerologySystem::numPythagorean, false), method);
    };
    const NamePyramid maria = pyramid("MARIA", PyramidMethod::numAddition);
    // Each row adds neighbours of the row above and reduces every sum to one digit: from 4, 1, 9,
    // 9, 1 come 5, 10 -> 1, 18 -> 9 and 10 -> 1. Every row is one shorter, down to a single
    // number.
    EXPECT_EQ(pyramidRows(maria), (PyramidRows {{4, 1, 9, 9, 1}, {5, 1, 9, 1}, {6, 1, 1}, {7, 2}, {9}}));
    // This is the centre of the middle row: the third of five rows is 6, 1, 1. It needs both an
    // odd number of rows and an odd length of the middle one.
    EXPECT_EQ(pyramidMiddleNumber(maria), 1);
    // Compares addresses, not contents: the second call must return the very same stored rows.
    EXPECT_EQ(&pyramidRows(maria), &pyramidRows(maria)); // kept after the first use
    const NamePyramid times = pyramid("MARIA", PyramidMethod::numMultiplication);
    // Products are reduced the same way, for example 9 x 9 = 81 -> 9 and 4 x 9 = 36 -> 9.
    EXPECT_EQ(pyramidRows(times), (PyramidRows {{4, 1, 9, 9, 1}, {4, 9, 9, 9}, {9, 9, 9}, {9, 9}, {9}}));
    EXPECT_EQ(pyramidMiddleNumber(times), 9);

    // A, E, I: 1, 5, 9.
    const NamePyramid three = pyramid("AEI", PyramidMethod::numAddition);
    // The last step is 6 + 5 = 11 -> 2, so master numbers are not kept inside a pyramid.
    EXPECT_EQ(pyramidRows(three), (PyramidRows {{1, 5, 9}, {6, 5}, {2}}));
    // Three rows have a middle row, 6 and 5, but that has no centre. JOHN, next, has four rows and
    // so no middle row at all.
    EXPECT_EQ(pyramidMiddleNumber(three), std::nullopt);
    EXPECT_EQ(pyramidMiddleNumber(pyramid("JOHN", PyramidMethod::numAddition)), std::nullopt);
    const NamePyramid one = pyramid("R", PyramidMethod::numAddition);
    EXPECT_EQ(pyramidRows(one), (PyramidRows {{9}}));
    EXPECT_EQ(pyramidMiddleNumber(one), 9);
    // An empty name still yields one row, which is empty, so callers find a first row.
    EXPECT_EQ(pyramidRows(NamePyramid(NameAnalysis {}, PyramidMethod::numAddition)), (PyramidRows {{}}));

    // The temporary byte array lives until the end of this full expression, which is long enough
    // because the lambda has finished with the pointer by then.
    const NamePyramid wide = pyramid(QString(200, QLatin1Char('B')).toLatin1().constData(), PyramidMethod::numAddition);
    // This refers to rows held for the pyramid, so `wide` has to stay alive while they are read.
    const PyramidRows& rows = pyramidRows(wide);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.back().size(), 1u);
}

TEST(NumerologyProfile, NumbersOfTheTwentyNinthOfNovember1990)
{
    const NumerologyProfile p = born29November1990();
    EXPECT_EQ(p.dateDigits(), (std::array<int, 8> {2, 9, 1, 1, 1, 9, 9, 0}));
    EXPECT_EQ(p.digitCounts()[1], 3);
    EXPECT_EQ(p.digitCounts()[2], 1);
    EXPECT_EQ(p.digitCounts()[9], 3);
    // The date does contain a 0, but zeros are not counted, and 0 is not listed among the missing
    // numbers either.
    EXPECT_EQ(p.digitCounts()[0], 0);
    EXPECT_EQ(p.missingNumbers(), (std::vector<int> {3, 4, 5, 6, 7, 8}));
    // The birth number reduces fully, 29 -> 11 -> 2, whereas the reduced date parts below keep 11.
    EXPECT_EQ(p.birthNumber(), 2);
    EXPECT_EQ(p.dateDigitSum(), 32);
    EXPECT_EQ(p.destinyNumber(), 5);
    EXPECT_EQ(p.reducedDateParts(), (std::array<int, 3> {11, 11, 1}));
    // Destiny adds the eight single digits (32 -> 5); the life path adds the parts after reducing
    // them, 11 + 11 + 1 = 23 -> 5. Both end at 5 here but by different sums, so the calculation
    // text is checked as well.
    EXPECT_EQ(p.lifePathSum(), 23);
    EXPECT_EQ(p.lifePathNumber(), 5);
    EXPECT_EQ(p.lifePathCalculation(), QStringLiteral("11 + 11 + 1 = 23 -> 5"));

    const auto pinnacles = p.pinnacles();
    // Each entry holds value, calculation, first age and last age. The third adds the first two
    // pinnacles, 22 + 3 = 25 -> 7. The two middle spans cover nine years each, both ends included,
    // and the last one is open, hence nullopt.
    const std::vector<NumerologyStep> expectedPinnacles = {
        {22, QStringLiteral("11 + 11 = 22"), 0, 31},
        {3, QStringLiteral("11 + 1 = 12 -> 3"), 32, 40},
        {7, QStringLiteral("22 + 3 = 25 -> 7"), 41, 49},
        {3, QStringLiteral("11 + 1 = 12 -> 3"), 50, std::nullopt},
    };
    EXPECT_EQ(pinnacles, expectedPinnacles);
    std::vector<int> challenges;
    for (const auto& step : p.challenges()) {
        challenges.push_back(step.value);
    }
    EXPECT_EQ(challenges, (std::vector<int> {0, 1, 1, 1}));
    // Challenges subtract fully reduced parts, 2 and 2 instead of 11 and 11. The text uses the
    // Unicode minus sign, not a hyphen.
    EXPECT_EQ(p.challenges()[0].calculation, QStringLiteral("|2 \u2212 2| = 0"));
    // The periods run month, day, year, not in the order of the written date. A part that needs no
    // reduction shows as a bare number without an arrow.
    const auto periods = p.periodCycles();
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[0].value, 11);
    EXPECT_EQ(periods[0].calculation, QStringLiteral("11"));
    EXPECT_EQ(periods[1].calculation, QStringLiteral("29 -> 11"));
    EXPECT_EQ(periods[2].value, 1);
    EXPECT_EQ(periods[2].calculation, QStringLiteral("1990 -> 19 -> 10 -> 1"));

    // Each cycle builds on the one before. 29, 11 and 2024 reduce to 2, 2 and 8, giving 12 -> 3;
    // the month adds 6 to that 3; the day adds 15, unreduced, to the 9 and gets 24 -> 6.
    const auto personal = p.personalCycles(year_month_day {year(2024), month(6), day(15)});
    ASSERT_EQ(personal.size(), 3u);
    EXPECT_EQ(personal[0].value, 3);
    EXPECT_EQ(personal[0].calculation, QStringLiteral("2 + 2 + 8 = 12 -> 3"));
    EXPECT_EQ(personal[1].value, 9);
    EXPECT_EQ(personal[1].calculation, QStringLiteral("3 + 6 = 9"));
    EXPECT_EQ(personal[2].value, 6);
    EXPECT_EQ(personal[2].calculation, QStringLiteral("9 + 15 = 24 -> 6"));
}

TEST(NumerologyProfile, StoredDatesThatDoNotReadAreInvalid)
{
    // Covers a day without its leading zero, dates the calendar lacks, year zero, a trailing
    // newline, a wrong separator and empty text.
    for (const char* text :
        {"5/11/1990", "31/02/1990", "00/05/1990", "12/13/1990", "01/01/0000", "29/11/1990\n", "29-11-1990", ""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseNumerologyDate(QLatin1String(text)), NumerologyInputError);
    }
    EXPECT_EQ(parseNumerologyDate(QStringLiteral("29/02/2024")).day(), 29);
    // A bad calendar value passed in directly raises ArgumentError, unlike unreadable text, which
    // raises NumerologyInputError.
    EXPECT_THROW(createNumerologyProfile(year_month_day {year(10000), month(1), day(1)}), ArgumentError);
    EXPECT_THROW(createNumerologyProfile(year_month_day {year(0), month(1), day(1)}), ArgumentError);
    // The year is padded to four digits, the same width as in the stored form.
    EXPECT_EQ(formatNumerologyDate(year_month_day {year(7), month(3), day(4)}), QStringLiteral("04/03/0007"));

    // Here an unreadable date gives nullopt instead of the exception the parser throws. A record
    // with its chart type untouched passes as natal.
    ChartRecord chart;
    chart.date = QStringLiteral("29/11/1990");
    EXPECT_EQ(activeNatalDateNumbers(&chart), born29November1990());
    chart.date = QStringLiteral("31/02/1990");
    EXPECT_EQ(activeNatalDateNumbers(&chart), std::nullopt);
    // The valid date is restored so that only the chart type can be the reason for the empty
    // result.
    chart.date = QStringLiteral("29/11/1990");
    chart.chartType = ChartKind::horary249;
    EXPECT_EQ(activeNatalDateNumbers(&chart), std::nullopt);
    EXPECT_EQ(activeNatalDateNumbers(nullptr), std::nullopt);
}

TEST(NumerologyResults, GridsNameTheirMissingCompleteAndEmptyLines)
{
    const NumerologyProfile p = born29November1990();
    const auto reference = p.birthDate;
    const NumerologyResult loShu = numerologyResult(p, NumerologyElement::numLoShuGrid, reference, english);
    EXPECT_EQ(loShu.title, QStringLiteral("Lo Shu Grid"));
    EXPECT_TRUE(loShu.header.isEmpty());
    // The nine cells are listed row by row: 4 9 2, 3 5 7, 8 1 6.
    EXPECT_EQ(loShu.gridLayout, (std::array<int, 9> {4, 9, 2, 3, 5, 7, 8, 1, 6}));
    // Only 1, 2 and 9 occur in the date. A line is empty when all three of its numbers are
    // missing: the middle row 3, 5, 7, the left column 4, 3, 8 and the diagonal 4, 5, 6. No line
    // has all three present, so the complete lines show a dash.
    EXPECT_EQ(loShu.notes,
        (QStringList {QStringLiteral("Missing: 3, 4, 5, 6, 7, 8"), QStringLiteral("Complete lines: \u2014"),
            QStringLiteral("Empty lines: 3\u20135\u20137, 4\u20133\u20138, 4\u20135\u20136")}));
    const NumerologyResult western = numerologyResult(p, NumerologyElement::numWesternGrid, reference, english);
    // The date and the missing digits are the same, but the other layout forms other lines, so 4,
    // 3, 8 is no longer among them.
    EXPECT_EQ(western.notes.value(2), QStringLiteral("Empty lines: 6\u20135\u20134, 3\u20135\u20137"));

    const NumerologyResult frequency = numerologyResult(p, NumerologyElement::numFrequencyTable, reference, english);
    // Row 0 belongs to number 1. The status follows the count: three is Repeated, one is Present,
    // none is Missing.
    EXPECT_EQ(column(frequency, 3).value(0), QStringLiteral("Repeated")); // 1 three times
    EXPECT_EQ(column(frequency, 3).value(1), QStringLiteral("Present"));
    EXPECT_EQ(column(frequency, 3).value(2), QStringLiteral("Missing"));
    EXPECT_EQ(column(frequency, 1).value(8), QStringLiteral("Mars"));
}

TEST(NumerologyResults, TablesOfTheElementsWithTheirDateNotes)
{
    const NumerologyProfile p = born29November1990();
    const year_month_day june {year(2024), month(6), day(15)};
    // The final argument adds the date-of-birth note; the pinnacles below leave it out and have no
    // notes.
    const NumerologyResult core = numerologyResult(p, NumerologyElement::numCoreNumbers, june, english, true);
    EXPECT_EQ(core.header, (QStringList {"Element", "Number", "Calculation"}));
    EXPECT_EQ(column(core, 1), (QStringList {"2", "5", "5", "29", "29", "32"}));
    EXPECT_EQ(core.rows[0][2], QStringLiteral("29 -> 11 -> 2"));
    EXPECT_EQ(core.rows[1][2], QStringLiteral("2 + 9 + 1 + 1 + 1 + 9 + 9 + 0 = 32 -> 5"));
    EXPECT_EQ(core.notes, (QStringList {QStringLiteral("Date of birth: 29/11/1990")}));
    // These doubles are compared exactly, so weights computed by another route could fail through
    // rounding alone.
    EXPECT_EQ(core.columnWeights, (std::vector<double> {1.9, 0.75, 6.65}));

    const NumerologyResult pinnacles = numerologyResult(p, NumerologyElement::numPinnacles, june, english);
    EXPECT_EQ(column(pinnacles, 1), (QStringList {"0\u201331", "32\u201340", "41\u201349", "50+"}));
    EXPECT_EQ(column(pinnacles, 2), (QStringList {"22", "3", "7", "3"}));
    EXPECT_EQ(pinnacles.columnWeights, (std::vector<double> {0.8, 1.4, 0.75, 7.05}));
    EXPECT_TRUE(pinnacles.notes.isEmpty());

    const NumerologyResult periods = numerologyResult(p, NumerologyElement::numPeriodCycles, june, english);
    EXPECT_EQ(column(periods, 1), (QStringList {"Month", "Day", "Year"}));
    EXPECT_EQ(column(periods, 2), (QStringList {"11", "11", "1"}));
    EXPECT_EQ(periods.columnWeights, (std::vector<double> {1.6, 1.8, 0.75, 5.85}));

    const NumerologyResult personal = numerologyResult(p, NumerologyElement::numPersonalCycles, june, english, true);
    EXPECT_EQ(column(personal, 1), (QStringList {"3", "9", "6"}));
    // The reference date comes before the date of birth, and both are written day first.
    EXPECT_EQ(personal.notes,
        (QStringList {QStringLiteral("Reference date: 15/06/2024"), QStringLiteral("Date of birth: 29/11/1990")}));
    EXPECT_EQ(column(numerologyResult(p, NumerologyElement::numChallenges, june, english), 1),
        (QStringList {"0", "1", "1", "1"}));
}

TEST(NumerologyResults, ColumnWeightsFollowTheTranslatedHeader)
{
    struct Case {
        QStringList keys;
        std::vector<double> weights;
    };
    const Case cases[] = {
        {{"number", "planet", "numCount", "numStatus"}, {1.1, 3.9, 1.1, 3.9}},
        {{"number", "numCount"}, {1.1, 5.9}},
        {{"number", "a", "b"}, {1.1, 1.1, 4.8}},
        {{"numElement", "number"}, {3.0, 7.0}},
        {{"numLetter", "numValue"}, {1.0, 1.0}},
        {{"name", "numCompoundTotal", "numNameNumber", "numRoot", "numRootMatch", "numCompoundMatch"},
            {4.5, 1.5, 1.5, 1.0, 1.5, 1.5}},
        {{"numElement", "x", "y"}, {1.0, 1.0, 1.0}},
    };
    for (const auto& c : cases) {
        QStringList labels;
        for (const QString& key : c.keys) {
            // Widths are looked up by translated label, so the header has to be built with the
            // same translator that is passed to the function.
            labels << english(key);
        }
        SCOPED_TRACE(labels.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(numerologyColumnWidths(labels, english), c.weights);
    }
}

TEST(NumerologyTokens, ValuesOfTheElevenKeys)
{
    const NumerologyProfile p = born29November1990();
    // Wrapped in an optional because a token can also be asked for with no transit date selected.
    const std::optional<year_month_day> june = year_month_day {year(2024), month(6), day(15)};
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"numBirthNumber", "2"},
        {"numBirthPlanet", "Moon"},
        {"numDestinyNumber", "5"},
        {"numDestinyPlanet", "Mercury"},
        {"numCompoundBirth", "29"},
        {"numBirthday", "29"},
        {"numCompoundDestiny", "32"},
        {"numLifePath", "5"},
        {"numPersonalYear", "3"},
        {"numPersonalMonth", "9"},
        {"numPersonalDay", "6"},
        {"numOther", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(numerologyTokenValue(QLatin1String(c.key), p, june, english), QString::fromUtf8(c.value));
    }
    // Only tokens that depend on the date fall back to the prompt; the life path still has its
    // value without one.
    EXPECT_EQ(numerologyTokenValue(QStringLiteral("numPersonalDay"), p, std::nullopt, english),
        english(QStringLiteral("numSelectTransitDate")));
    EXPECT_EQ(numerologyTokenValue(QStringLiteral("numLifePath"), p, std::nullopt, english), QStringLiteral("5"));
}

NumerologyInputs kind(const char* key)
{
    NumerologyInputs inputs;
    inputs.kind = QLatin1String(key);
    return inputs;
}

// Also asserts that a failed calculation carries no sections. The fallback text makes an
// unexpected success show up as a readable mismatch.
QString errorOf(const NumerologyInputs& inputs)
{
    const NumerologyOutcome outcome = calculateNumerology(inputs, english);
    EXPECT_TRUE(outcome.sections.empty());
    return outcome.error.value_or(QStringLiteral("(no error)"));
}

TEST(NumerologyCalculators, NamePyramidSectionsAndItsFailureOrder)
{
    NumerologyInputs inputs = kind("numPyramid");
    inputs.name = QStringLiteral("Maria");
    inputs.birthDate = QStringLiteral("29/11/1990");
    inputs.system = NumerologySystem::numPythagorean;
    const NumerologyOutcome outcome = calculateNumerology(inputs, english);
    // The streamed text is evaluated only when the assertion fails, that is, when there is an
    // error to dereference.
    ASSERT_FALSE(outcome.error) << outcome.error->toStdString();
    ASSERT_EQ(outcome.sections.size(), 2u);
    const NumerologySection& shape = outcome.sections[0];
    ASSERT_TRUE(shape.pyramid);
    EXPECT_TRUE(shape.header.isEmpty());
    EXPECT_EQ(shape.notes,
        (QStringList {"Name: MARIA", QStringLiteral("System: Pythagorean \u00b7 Addition"), "Middle number: 1"}));
    const NumerologySection& core = outcome.sections[1];
    EXPECT_EQ(core.title, QStringLiteral("Core Numbers Table"));
    // Birthday, the eight digits reduced at once (32 -> 5), vowels, consonants, name number, total.
    EXPECT_EQ(column(core, 1), (QStringList {"29", "5", "3", "2", "6", "24"}));

    inputs.name = QStringLiteral("John");
    EXPECT_EQ(calculateNumerology(inputs, english).sections[0].notes.value(2),
        QStringLiteral("Middle number: No middle number"));

    inputs.birthDate = QStringLiteral("31-12-2000");
    EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numInvalidDate")));
    // The date is still wrong here, yet the name error is the one reported: names are checked
    // before dates.
    inputs.name = QStringLiteral("J0hn");
    EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numEnglishNameRequired")));
}

TEST(NumerologyCalculators, BirthDateCalculatorAndComparisonReadTheFieldsInTheUsersOrder)
{
    NumerologyInputs inputs = kind("numDateCalculator");
    inputs.birthDate = QStringLiteral("11/29/1990");
    inputs.referenceDate = QStringLiteral("06/15/2024");
    // The flag affects how the fields are read, not how results are written: the note below is day
    // first again.
    inputs.monthFirst = true;
    inputs.element = NumerologyElement::numPersonalCycles;
    NumerologyOutcome outcome = calculateNumerology(inputs, english);
    ASSERT_EQ(outcome.sections.size(), 1u);
    EXPECT_EQ(column(outcome.sections[0], 1), (QStringList {"3", "9", "6"}));
    EXPECT_EQ(outcome.sections[0].notes.value(0), QStringLiteral("Reference date: 15/06/2024"));

    inputs.element = NumerologyElement::numLoShuGrid;
    inputs.referenceDate = QStringLiteral("garbage");
    EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numInvalidDate"))); // even where it is not used

    NumerologyInputs pair = kind("numDateCompatibility");
    pair.birthDate = QStringLiteral("29/11/1990");
    pair.secondBirthDate = QStringLiteral("29/11/1990");
    outcome = calculateNumerology(pair, english);
    ASSERT_EQ(outcome.sections.size(), 1u);
    // Equal dates must give two equal columns; the rows are birth, destiny and life path numbers.
    EXPECT_EQ(outcome.sections[0].header, (QStringList {"Element", "29/11/1990", "29/11/1990"}));
    EXPECT_EQ(column(outcome.sections[0], 1), column(outcome.sections[0], 2));
    EXPECT_EQ(column(outcome.sections[0], 1), (QStringList {"2", "5", "5"}));
}

TEST(NumerologyCalculators, NumberAnalyzer)
{
    NumerologyInputs inputs = kind("numNumberCalculator");
    inputs.number = QStringLiteral(" 1979 ");
    NumerologyOutcome outcome = calculateNumerology(inputs, english);
    ASSERT_EQ(outcome.sections.size(), 1u);
    // The rows are the typed number, its digit sum, the root, the root with masters kept, and the
    // calculation.
    EXPECT_EQ(column(outcome.sections[0], 1),
        (QStringList {"1979", "26", "8", "8", QStringLiteral("1 + 9 + 7 + 9 = 26 -> 8")}));
    inputs.number = QStringLiteral("0");
    EXPECT_EQ(column(calculateNumerology(inputs, english).sections[0], 1), (QStringList {"0", "0", "0", "0", "0 = 0"}));
    inputs.number = QStringLiteral("0029");
    // Leading zeros stay in the displayed number. 2 + 9 = 11 separates the two roots: 2 when fully
    // reduced, 11 with the master kept.
    EXPECT_EQ(
        column(calculateNumerology(inputs, english).sections[0], 1).mid(0, 4), (QStringList {"0029", "11", "2", "11"}));

    // The last entry holds Arabic-Indic digits, which Unicode classes as digits, so a general
    // digit test would let them through.
    for (const QString& bad : {QString(101, QLatin1Char('1')), QStringLiteral("12 34"), QStringLiteral("-5"),
             QStringLiteral("\u0661\u0662")}) {
        inputs.number = bad;
        EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numDigitsRequired")));
    }
    // One hundred digits are accepted where 101 are refused. No built-in integer holds such a
    // number, so it has to be summed digit by digit from the text.
    inputs.number = QString(100, QLatin1Char('9'));
    EXPECT_FALSE(calculateNumerology(inputs, english).error);
}

TEST(NumerologyCalculators, NameComparisonChecksItsInputsAndWarnsOfAConflictingTarget)
{
    NumerologyInputs inputs = kind("numNameCompare");
    QStringList many;
    for (int i = 0; i < 51; ++i) {
        many << QStringLiteral("Ann");
    }
    inputs.candidates = many.join(QLatin1Char('\n'));
    EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numCandidatesRequired")));

    inputs.candidates = QStringLiteral("John\n\n  Max \n");
    // The target compound has to be a positive whole number; zero counts as invalid, not as unset.
    for (const char* target : {"0", "-5", "ten"}) {
        inputs.targetCompound = QLatin1String(target);
        EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numInvalidTarget"))) << target;
    }

    inputs.system = NumerologySystem::numPythagorean;
    inputs.targetRoot = 3;
    inputs.targetCompound = QStringLiteral("29");
    const QString warning
        = QStringLiteral("Target compound 29 reduces to root 2, which differs from selected target root 3.");
    EXPECT_EQ(targetConflictWarning(inputs, english), warning);
    // The conflict is only a warning: the table is still calculated and the text is added to its
    // notes.
    const NumerologyOutcome outcome = calculateNumerology(inputs, english);
    ASSERT_EQ(outcome.sections.size(), 1u);
    const NumerologySection& table = outcome.sections[0];
    ASSERT_EQ(table.rows.size(), 2u); // the empty line is ignored
    EXPECT_EQ(table.rows[0], (QStringList {"JOHN", "20", "2", "2", "No", "No"}));
    // MAX shows why name number and root are separate columns: 11 is kept as a master in the first
    // and reduced to 2 in the second.
    EXPECT_EQ(table.rows[1], (QStringList {"MAX", "11", "11", "2", "No", "No"}));
    EXPECT_EQ(table.notes, (QStringList {"Pythagorean", warning}));

    // 21 -> 3 agrees with the selected root 3, so there is nothing to warn about.
    inputs.targetCompound = QStringLiteral("21");
    EXPECT_EQ(targetConflictWarning(inputs, english), std::nullopt);
    inputs.targetCompound = QStringLiteral("20");
    inputs.targetRoot = 2;
    EXPECT_EQ(calculateNumerology(inputs, english).sections[0].rows[0].mid(4), (QStringList {"Yes", "Yes"}));
    // Without a target the match columns show a dash, which keeps "not asked" apart from "No".
    inputs.targetRoot.reset();
    inputs.targetCompound.clear();
    EXPECT_EQ(calculateNumerology(inputs, english).sections[0].rows[0].mid(4),
        (QStringList {QStringLiteral("\u2014"), QStringLiteral("\u2014")}));
    // The targets conflict again, but the warning belongs to the comparison kind alone.
    inputs.kind = QStringLiteral("numNameCalculator");
    inputs.targetRoot = 3;
    inputs.targetCompound = QStringLiteral("29");
    EXPECT_EQ(targetConflictWarning(inputs, english), std::nullopt);

    inputs.kind = QStringLiteral("numNameCompare");
    // One unusable candidate fails the whole comparison; the valid one is not shown by itself.
    inputs.candidates = QStringLiteral("John\nJos\u00e9");
    EXPECT_EQ(errorOf(inputs), english(QStringLiteral("numEnglishNameRequired")));
}

TEST(NumerologyCalculators, NameAnalyzerSectionsUnderBothSystems)
{
    // A kind that matches no known key falls through to the name analyzer, as the title below
    // confirms.
    NumerologyInputs inputs = kind("anything else");
    inputs.name = QStringLiteral("Rhythm");
    inputs.system = NumerologySystem::numPythagorean;
    NumerologyOutcome outcome = calculateNumerology(inputs, english);
    ASSERT_EQ(outcome.sections.size(), 3u);
    EXPECT_EQ(outcome.sections[0].title, english(QStringLiteral("numNameCalculator")));
    EXPECT_EQ(column(outcome.sections[0], 0),
        (QStringList {"Compound total", "Name number", "Soul Urge (vowels)", "Personality (consonants)"}));
    // Rhythm has no vowel while Y counts as a consonant, so Soul Urge shows a dash and not a 0.
    EXPECT_EQ(outcome.sections[0].rows[2][1], QStringLiteral("\u2014"));
    EXPECT_EQ(outcome.sections[0].notes, (QStringList {"RHYTHM", "Pythagorean"}));
    EXPECT_EQ(column(outcome.sections[1], 0), (QStringList {"R", "H", "Y", "T", "H", "M"}));
    EXPECT_EQ(outcome.sections[2].rows.size(), 9u);
    EXPECT_EQ(outcome.sections[2].rows[7], (QStringList {"8", "2"})); // H twice

    inputs.system = NumerologySystem::numChaldean;
    outcome = calculateNumerology(inputs, english);
    // Under Chaldean the vowel and consonant rows are dropped, leaving compound total and name
    // number.
    EXPECT_EQ(outcome.sections[0].rows.size(), 2u);
    // The frequency table keeps its row for 9 even though no Chaldean letter can fill it.
    EXPECT_EQ(outcome.sections[2].rows[8], (QStringList {"9", "0"}));
}

TEST(NumerologyCalculators, RequiredInputsOfEachKind)
{
    NumerologyInputs inputs = kind("numDateCalculator");
    inputs.birthDate = QStringLiteral("29/11/1990");
    // A field holding only spaces counts as empty.
    inputs.referenceDate = QStringLiteral("  ");
    EXPECT_FALSE(numerologyInputsComplete(inputs));
    inputs.referenceDate = QStringLiteral("15/06/2024");
    EXPECT_TRUE(numerologyInputsComplete(inputs));
    // The dates stay filled in from above, so the missing name alone makes the pyramid incomplete.
    inputs.kind = QStringLiteral("numPyramid");
    EXPECT_FALSE(numerologyInputsComplete(inputs));
    inputs.name = QStringLiteral("Ann");
    EXPECT_TRUE(numerologyInputsComplete(inputs));
    inputs.kind = QStringLiteral("numNumberCalculator");
    EXPECT_FALSE(numerologyInputsComplete(inputs));
    EXPECT_EQ(numerologyCalculatorKinds().size(), 6);
}

} // namespace
} // namespace kelvora
