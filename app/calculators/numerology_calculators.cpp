/*
 * Turns the text fields and choices of a numerology dialog into result sections or one translated
 * error text. calculateNumerology passes the inputs to sectionsOf, which picks a builder by the
 * kind text; the builder parses its fields, gets the numbers from the numerology functions and
 * lays them out as rows. Bad input leaves a builder as an exception carrying a translation key,
 * and calculateNumerology turns that into text, whereas the public date readers let it reach their
 * caller. numerologyInputsComplete can be asked beforehand, but it looks for blank fields, not for
 * wrong ones.
 */
#include "calculators/numerology_calculators.h"

#include "charts/date_time_fields.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Stands in a cell whose value does not apply: a comparison without a target, or a soul urge or
// personality number without letters to count.
const QString kDash = QStringLiteral("\u2014");

// QString::number ignores the locale, so results carry no grouping separators.
QString num(long long n)
{
    return QString::number(n);
}

// Kinds are compared as exact text, case included; a misspelt kind matches no branch and ends up
// as the name calculator.
bool isKind(const NumerologyInputs& inputs, const char* kind)
{
    return inputs.kind == QLatin1String(kind);
}

QString tr(const KeyTranslator& translate, const char* key)
{
    return translate(QLatin1String(key));
}

// A whole number of at least 1, none for anything else (a blank text included).
std::optional<long long> positiveWholeNumber(const QString& text)
{
    bool ok = false;
    // toLongLong clears ok for blank text, for trailing characters and for values too large for 64
    // bits, so an overflowing number counts as none rather than wrapping.
    const long long value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1 ? std::optional<long long>(value) : std::nullopt;
}

std::vector<NumerologySection> pyramidSections(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    // The choice to count Y as a vowel takes effect in the pyramid under the Pythagorean system
    // alone; the other name calculators pass it on as given.
    const bool pythagorean = inputs.system == NumerologySystem::numPythagorean;
    // The name is read before the date, so a bad name is the message even when both are bad.
    NameAnalysis analysis = analyseName(inputs.name, inputs.system, pythagorean && inputs.yIsVowel);
    const DateNumbers birth = dateNumbersFromField(inputs.birthDate, inputs.monthFirst);
    // The analysis moves into the pyramid, so from here on it is read through pyramid->analysis()
    // and no longer through the local variable.
    auto pyramid = std::make_shared<const NamePyramid>(std::move(analysis), inputs.pyramidMethod);
    const NameAnalysis& name = pyramid->analysis();

    NumerologySection shape;
    shape.title = tr(translate, "numPyramid");
    // Not every pyramid has a middle number; without one the note shows a text in its place.
    const std::optional<int> middle = pyramidMiddleNumber(*pyramid);
    shape.notes << tr(translate, "name") + QStringLiteral(": ") + name.name
                << tr(translate, "numSystem") + QStringLiteral(": ") + translate(numerologySystemKey(inputs.system))
            + QStringLiteral(" · ") + translate(pyramidMethodKey(inputs.pyramidMethod))
                << tr(translate, "numMiddleNumber") + QStringLiteral(": ")
            + (middle ? num(*middle) : tr(translate, "numNoMiddleNumber"));
    // The pointer is given away here, so the rows below read the name through the reference taken
    // earlier and must not go through pyramid again.
    shape.pyramid = std::move(pyramid);

    // This life path reduces the eight digits at once without masters, unlike the birth-date
    // calculator's; both rules stand.
    const std::vector<QStringList> rows = {
        {tr(translate, "numBirthday"), num(birth.day())},
        {tr(translate, "numLifePath"), num(reduceNumber(birth.dateDigitSum()))},
        {tr(translate, "numVowelCount"), num(name.vowelCount())},
        {tr(translate, "numConsonantCount"), num(name.consonantCount())},
        {tr(translate, "numNameNumber"), num(reduceNumber(name.total()))},
        {tr(translate, "numCompoundTotal"), num(name.total())},
    };
    return {std::move(shape),
        numerologyTableSection(
            tr(translate, "numCoreNumbers"), numerologyTexts(translate, {"numElement", "number"}), rows, translate)};
}

// Both dates must parse even if the chosen element would not need the reference date; a failure in
// either gives the same message.
std::vector<NumerologySection> dateSections(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    const DateNumbers birth = dateNumbersFromField(inputs.birthDate, inputs.monthFirst);
    const auto reference = numerologyDateOfField(inputs.referenceDate, inputs.monthFirst);
    return {numerologyResult(birth, inputs.element, reference, translate, true)};
}

// Puts the same numbers of two birth dates side by side. It lists them without scoring the match.
std::vector<NumerologySection> compatibilitySections(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    const DateNumbers first = dateNumbersFromField(inputs.birthDate, inputs.monthFirst);
    const DateNumbers second = dateNumbersFromField(inputs.secondBirthDate, inputs.monthFirst);
    std::vector<QStringList> rows;
    // Each key serves twice, as the row's translated label and as the name of the value to fetch,
    // so a new row needs a key that works as both.
    for (const char* key : {"numBirthNumber", "numDestinyNumber", "numLifePath"}) {
        const QString k = QLatin1String(key);
        rows.push_back({translate(k), numerologyTokenValue(k, first, std::nullopt, translate),
            numerologyTokenValue(k, second, std::nullopt, translate)});
    }
    // The column heads are formatted from the parsed dates, not copied from the typed text, so the
    // user sees how an ambiguous entry such as 03/04 was read.
    const QStringList header
        = {tr(translate, "numElement"), formatNumerologyDate(first.birthDate), formatNumerologyDate(second.birthDate)};
    return {numerologyTableSection(tr(translate, "numDateCompatibility"), header, std::move(rows), translate)};
}

// Works on the characters instead of converting the text, so numbers far beyond 64 bits are
// accepted. For "1975" the terms give 1 + 9 + 7 + 5 and the sum 22, which reduces to the root 4.
std::vector<NumerologySection> numberSections(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    const QString digits = inputs.number.trimmed();
    // The empty test is needed because all_of is true for an empty range. The range test admits
    // ASCII digits only, which the subtraction of '0' below relies on; digits of other scripts are
    // refused. With 100 digits the sum is at most 900.
    const bool valid = !digits.isEmpty() && digits.size() <= 100
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!valid) {
        throw NumerologyInputError(QStringLiteral("numDigitsRequired"));
    }
    int sum = 0;
    QStringList terms;
    for (const QChar c : digits) {
        sum += c.unicode() - u'0';
        terms << QString(c);
    }
    const std::vector<QStringList> rows = {
        {tr(translate, "numInput"), digits},
        {tr(translate, "numCompoundTotal"), num(sum)},
        {tr(translate, "numRoot"), num(reduceNumber(sum))},
        {tr(translate, "numWesternMaster"), num(reduceNumber(sum, true))},
        {tr(translate, "calculation"), terms.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + reductionChain(sum)},
    };
    return {numerologyTableSection(
        tr(translate, "numNumberCalculator"), numerologyTexts(translate, {"numElement", "number"}), rows, translate)};
}

// Analyses one name per line and marks how each meets the optional targets. The sections are
// returned whole or not at all, so a single name that analyseName rejects fails the entire
// comparison.
std::vector<NumerologySection> compareSections(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    QStringList candidates;
    for (const QString& line : inputs.candidates.split(QLatin1Char('\n'))) {
        // Blank lines are dropped before the count is checked, so they do not use up the limit of
        // 50. Duplicates stay and get a row each, in the order typed.
        if (!line.trimmed().isEmpty()) {
            candidates << line.trimmed();
        }
    }
    if (candidates.isEmpty() || candidates.size() > 50) {
        throw NumerologyInputError(QStringLiteral("numCandidatesRequired"));
    }
    std::optional<long long> compound;
    // A blank target means no target, and its column shows dashes; a filled one that is not a
    // positive whole number is an error. Without this test a blank field would be rejected too.
    if (!inputs.targetCompound.trimmed().isEmpty()) {
        compound = positiveWholeNumber(inputs.targetCompound);
        if (!compound) {
            throw NumerologyInputError(QStringLiteral("numInvalidTarget"));
        }
    }
    std::vector<QStringList> rows;
    for (const QString& candidate : candidates) {
        const NameAnalysis name = analyseName(candidate, inputs.system, inputs.yIsVowel);
        // The root match uses this reduction of the total, not nameNumber(), which has its own
        // column; the two are computed separately and need not agree.
        const int root = reduceNumber(name.total());
        const QString rootMatch = inputs.targetRoot ? tr(translate, root == *inputs.targetRoot ? "yes" : "no") : kDash;
        const QString compoundMatch = compound ? tr(translate, name.total() == *compound ? "yes" : "no") : kDash;
        rows.push_back({name.name, num(name.total()), num(name.nameNumber()), num(root), rootMatch, compoundMatch});
    }
    NumerologySection result = numerologyTableSection(tr(translate, "numNameCompare"),
        numerologyTexts(
            translate, {"name", "numCompoundTotal", "numNameNumber", "numRoot", "numRootMatch", "numCompoundMatch"}),
        std::move(rows), translate);
    result.notes << translate(numerologySystemKey(inputs.system));
    // Two targets that exclude each other do not stop the comparison: the rows are still shown,
    // and the warning is added as a note.
    if (const auto warning = targetConflictWarning(inputs, translate)) {
        result.notes << *warning;
    }
    return {std::move(result)};
}

// Gives three tables: the summary, the value of each letter in name order, and how many letters
// carry each value.
std::vector<NumerologySection> nameSections(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    const NameAnalysis name = analyseName(inputs.name, inputs.system, inputs.yIsVowel);
    std::vector<QStringList> numbers = {
        {tr(translate, "numCompoundTotal"), num(name.total())},
        {tr(translate, "numNameNumber"), num(name.nameNumber())},
    };
    // Soul urge and personality rows exist for the Pythagorean system only, so the summary has two
    // or four rows.
    if (inputs.system == NumerologySystem::numPythagorean) {
        // A total of 0 means there was nothing to add up, as in a name without vowels, so a dash
        // is shown instead of a number.
        numbers.push_back({tr(translate, "numSoulUrge"), name.vowelTotal() == 0 ? kDash : num(name.soulUrgeNumber())});
        numbers.push_back(
            {tr(translate, "numPersonality"), name.consonantTotal() == 0 ? kDash : num(name.personalityNumber())});
    }
    NumerologySection summary = numerologyTableSection(tr(translate, "numNameCalculator"),
        numerologyTexts(translate, {"numElement", "number"}), std::move(numbers), translate);
    summary.notes << name.name << translate(numerologySystemKey(inputs.system));

    std::vector<QStringList> letters;
    for (const LetterValue& letter : name.letters) {
        letters.push_back({letter.letter, num(letter.value)});
    }
    std::vector<QStringList> inclusion;
    // Values that no letter has are listed with the count 0, so this table has nine rows for any
    // name.
    for (int value = 1; value <= 9; ++value) {
        inclusion.push_back({num(value), num(name.lettersWithValue(value))});
    }
    return {std::move(summary),
        numerologyTableSection(tr(translate, "numLetterBreakdown"),
            numerologyTexts(translate, {"numLetter", "numValue"}), std::move(letters), translate),
        numerologyTableSection(tr(translate, "numNameInclusion"), numerologyTexts(translate, {"number", "numCount"}),
            std::move(inclusion), translate)};
}

// A new kind needs a branch here, one in numerologyInputsComplete and an entry in
// numerologyCalculatorKinds; both functions treat an unknown kind as the name calculator and have
// to keep agreeing on that.
std::vector<NumerologySection> sectionsOf(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    if (isKind(inputs, "numPyramid")) {
        return pyramidSections(inputs, translate);
    }
    if (isKind(inputs, "numDateCalculator")) {
        return dateSections(inputs, translate);
    }
    if (isKind(inputs, "numDateCompatibility")) {
        return compatibilitySections(inputs, translate);
    }
    if (isKind(inputs, "numNumberCalculator")) {
        return numberSections(inputs, translate);
    }
    if (isKind(inputs, "numNameCompare")) {
        return compareSections(inputs, translate);
    }
    return nameSections(inputs, translate);
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList& numerologyCalculatorKinds()
{
    static const QStringList kinds = {QStringLiteral("numDateCalculator"), QStringLiteral("numNameCalculator"),
        QStringLiteral("numPyramid"), QStringLiteral("numNameCompare"), QStringLiteral("numDateCompatibility"),
        QStringLiteral("numNumberCalculator")};
    return kinds;
}

// Optional fields are not asked for: a name comparison is complete without its targets. Letters in
// the number field also pass here and fail later in numberSections.
bool numerologyInputsComplete(const NumerologyInputs& inputs)
{
    const auto filled = [](const QString& text) { return !text.trimmed().isEmpty(); };
    if (isKind(inputs, "numDateCalculator")) {
        return filled(inputs.birthDate) && filled(inputs.referenceDate);
    }
    if (isKind(inputs, "numDateCompatibility")) {
        return filled(inputs.birthDate) && filled(inputs.secondBirthDate);
    }
    if (isKind(inputs, "numPyramid")) {
        return filled(inputs.name) && filled(inputs.birthDate);
    }
    if (isKind(inputs, "numNameCompare")) {
        return filled(inputs.candidates);
    }
    if (isKind(inputs, "numNumberCalculator")) {
        return filled(inputs.number);
    }
    return filled(inputs.name);
}

std::chrono::year_month_day numerologyDateOfField(const QString& text, bool monthFirst)
{
    const auto date = dateOfField(text, monthFirst);
    if (!date) {
        throw NumerologyInputError(QStringLiteral("numInvalidDate"));
    }
    return *date;
}

// Inherits the exception of numerologyDateOfField, so code calling it outside calculateNumerology
// has to catch that itself.
DateNumbers dateNumbersFromField(const QString& text, bool monthFirst)
{
    return createNumerologyProfile(numerologyDateOfField(text, monthFirst));
}

NumerologyOutcome calculateNumerology(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    NumerologyOutcome outcome;
    try {
        // The assignment happens only once sectionsOf has returned, so after an exception the
        // sections are still empty and the outcome never holds both.
        outcome.sections = sectionsOf(inputs, translate);
    } catch (const NumerologyInputError& error) {
        // The "num" prefix tells a translation key from other message text. "numInvalidTarget" is
        // translated as it stands; a message without the prefix is replaced by the date error.
        outcome.error = translate(
            error.message().startsWith(QLatin1String("num")) ? error.message() : QStringLiteral("numInvalidDate"));
    } catch (const ArgumentError&) {
        outcome.error = tr(translate, "numInvalidDate");
    }
    return outcome;
}

// Unlike compareSections, it does not throw on a malformed target compound; it just gives no
// warning, so it can be called while the user is still typing.
std::optional<QString> targetConflictWarning(const NumerologyInputs& inputs, const KeyTranslator& translate)
{
    if (!isKind(inputs, "numNameCompare") || !inputs.targetRoot) {
        return std::nullopt;
    }
    const std::optional<long long> compound = positiveWholeNumber(inputs.targetCompound);
    if (!compound) {
        return std::nullopt;
    }
    // With a compound of 23 and a target root of 7, 23 reduces to 5, so no name can meet both, and
    // the warning is filled with 23, 5 and 7.
    const int root = reduceNumber(*compound);
    if (root == *inputs.targetRoot) {
        return std::nullopt;
    }
    return fillTranslationArgs(tr(translate, "numTargetConflict"), {*compound, root, *inputs.targetRoot});
}

} // namespace kelvora
