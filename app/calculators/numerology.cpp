#include "calculators/numerology.h"

namespace kelvora {

QString numerologyElementKey(NumerologyElement)
{
    return {};
}
int reduceNumber(long long n, bool)
{
    return static_cast<int>(n);
}
QString reductionChain(long long, bool)
{
    return {};
}
QString numerologySystemKey(NumerologySystem)
{
    return {};
}
int NameAnalysis::total() const
{
    return 0;
}
int NameAnalysis::vowelTotal() const
{
    return 0;
}
int NameAnalysis::consonantTotal() const
{
    return 0;
}
int NameAnalysis::nameNumber() const
{
    return 0;
}
int NameAnalysis::soulUrgeNumber() const
{
    return 0;
}
int NameAnalysis::personalityNumber() const
{
    return 0;
}
int NameAnalysis::lettersWithValue(int) const
{
    return 0;
}
int NameAnalysis::vowelCount() const
{
    return 0;
}
int NameAnalysis::consonantCount() const
{
    return 0;
}
NameAnalysis analyseName(const QString&, NumerologySystem system, bool)
{
    return {{}, system, {}};
}
QString pyramidMethodKey(PyramidMethod)
{
    return {};
}
NamePyramid::NamePyramid(NameAnalysis analysis, PyramidMethod method)
    : m_analysis(std::move(analysis))
    , m_method(method)
{
}
const PyramidRows& NamePyramid::rows() const
{
    if (!m_rows) {
        m_rows = PyramidRows {{}};
    }
    return *m_rows;
}
const PyramidRows& pyramidRows(const NamePyramid& pyramid)
{
    return pyramid.rows();
}
std::optional<int> pyramidMiddleNumber(const NamePyramid&)
{
    return std::nullopt;
}
int NumerologyProfile::day() const
{
    return 0;
}
int NumerologyProfile::month() const
{
    return 0;
}
int NumerologyProfile::year() const
{
    return 0;
}
std::array<int, 8> NumerologyProfile::dateDigits() const
{
    return {};
}
int NumerologyProfile::dateDigitSum() const
{
    return 0;
}
int NumerologyProfile::birthNumber() const
{
    return 0;
}
int NumerologyProfile::destinyNumber() const
{
    return 0;
}
std::array<int, 3> NumerologyProfile::reducedDateParts() const
{
    return {};
}
int NumerologyProfile::lifePathSum() const
{
    return 0;
}
int NumerologyProfile::lifePathNumber() const
{
    return 0;
}
std::array<int, 10> NumerologyProfile::digitCounts() const
{
    return {};
}
std::vector<int> NumerologyProfile::missingNumbers() const
{
    return {};
}
NumerologyGridLines NumerologyProfile::gridLines(const std::array<int, 9>&) const
{
    return {};
}
QString NumerologyProfile::lifePathCalculation() const
{
    return {};
}
std::vector<NumerologyStep> NumerologyProfile::pinnacles() const
{
    return {};
}
std::vector<NumerologyStep> NumerologyProfile::challenges() const
{
    return {};
}
std::vector<NumerologyStep> NumerologyProfile::periodCycles() const
{
    return {};
}
std::vector<NumerologyStep> NumerologyProfile::personalCycles(std::chrono::year_month_day) const
{
    return {};
}
NumerologyProfile parseNumerologyDate(const QString&)
{
    return {};
}
NumerologyProfile createNumerologyProfile(std::chrono::year_month_day date)
{
    return {date};
}
QString formatNumerologyDate(std::chrono::year_month_day)
{
    return {};
}
std::optional<NumerologyProfile> activeNatalDateNumbers(const ChartRecord*)
{
    return std::nullopt;
}
std::optional<std::chrono::year_month_day> numerologyReferenceDate(const ChartRecord*)
{
    return std::nullopt;
}
std::optional<std::array<int, 9>> numerologyGridLayout(NumerologyElement)
{
    return std::nullopt;
}
NumerologyResult numerologyResult(
    const NumerologyProfile&, NumerologyElement, std::chrono::year_month_day, const KeyTranslator&, bool)
{
    return {};
}
std::vector<double> numerologyColumnWidths(const QStringList&, const KeyTranslator&)
{
    return {};
}
QString numerologyTokenValue(
    const QString&, const NumerologyProfile&, const std::optional<std::chrono::year_month_day>&, const KeyTranslator&)
{
    return {};
}
bool isNumerologyTokenKey(const QString&)
{
    return false;
}

} // namespace kelvora
