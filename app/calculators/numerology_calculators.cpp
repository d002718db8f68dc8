#include "calculators/numerology_calculators.h"

namespace kelvora {

const QStringList& numerologyCalculatorKinds()
{
    static const QStringList kinds;
    return kinds;
}
bool numerologyInputsComplete(const NumerologyInputs&)
{
    return false;
}
std::chrono::year_month_day numerologyDateOfField(const QString&, bool)
{
    return {};
}
DateNumbers dateNumbersFromField(const QString&, bool)
{
    return {};
}
NumerologyOutcome calculateNumerology(const NumerologyInputs&, const KeyTranslator&)
{
    return {};
}
std::optional<QString> targetConflictWarning(const NumerologyInputs&, const KeyTranslator&)
{
    return std::nullopt;
}

} // namespace kelvora
