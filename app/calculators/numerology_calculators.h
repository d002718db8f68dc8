#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "calculators/numerology.h"

// The six numerology calculators: what each needs, and the sections or the one message it gives.

namespace kelvora {

// The calculator kind keys in menu order; each is also the translation key of its name. Another
// kind text is computed like "numNameCalculator".
const QStringList& numerologyCalculatorKinds();

// What a calculation reads: the dialog's text fields as typed and its choices.
struct NumerologyInputs {
    QString kind = QStringLiteral("numNameCalculator");
    QString birthDate;
    QString secondBirthDate;
    QString referenceDate;
    QString name;
    QString candidates;
    QString number;
    QString targetCompound;
    NumerologyElement element = NumerologyElement::numCoreNumbers;
    NumerologySystem system = NumerologySystem::numChaldean;
    PyramidMethod pyramidMethod = PyramidMethod::numAddition;
    bool yIsVowel = false;
    std::optional<int> targetRoot; // 1 … 9; none: any root
    bool monthFirst = false; // the settings' "monthFirstDate": date fields read "MM/dd/yyyy"
};

// Either every section of a calculation (error none) or no section and the translated message.
struct NumerologyOutcome {
    std::vector<NumerologySection> sections;
    std::optional<QString> error;
};

// True when every field the kind needs holds more than blanks: birth and reference date (birth-date
// calculator), both birth dates (date comparison), name and birth date (pyramid), candidates (name
// comparison), number (number analyzer), the name for any other kind.
bool numerologyInputsComplete(const NumerologyInputs& inputs);

// A date field read strictly in the user's order; a text that does not read (or a year outside
// 1 … 9999) is a NumerologyInputError "numInvalidDate".
std::chrono::year_month_day numerologyDateOfField(const QString& text, bool monthFirst);
DateNumbers dateNumbersFromField(const QString& text, bool monthFirst);

// The sections of the inputs' kind. Input errors become the translated message: a
// NumerologyInputError with a "num" key its translation, any other input or argument error
// (a date, a year out of range) the text of "numInvalidDate". Other failures propagate.
NumerologyOutcome calculateNumerology(const NumerologyInputs& inputs, const KeyTranslator& translate);

// The name comparison's warning when the target compound reduces to another root than the chosen
// target root; none for other kinds, without a target root, or without a positive compound.
std::optional<QString> targetConflictWarning(const NumerologyInputs& inputs, const KeyTranslator& translate);

} // namespace kelvora
