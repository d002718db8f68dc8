/*
 * Picks the text that names a layout: the label of its fixed report when the table knows that
 * report, otherwise the layout's own design name.
 */
#include "printing/print_layout_label.h"

#include <array>
#include <utility>

#include "design/page_layout.h"
#include "settings/translation_service.h"

namespace kelvora {

std::optional<QString> fixedReportLabelKey(const QString& fixedReport)
{
    // The key cannot be derived from the report name: vimshottariDasa has the key vimsottariDasa,
    // and yoginiDasa1 has yoginiCycle1. Keep both spellings as they stand.
    static const std::array<std::pair<const char*, const char*>, 14> labels {{
        {"annualDasa", "annualDasa"},
        {"ashtottariDasa", "ashtottariDasa"},
        {"muddhaDasa", "fixedMuddhaDasa"},
        {"vimshottariDasa", "vimsottariDasa"},
        {"vimshottariBhukti", "fixedVimshottariBhukti"},
        {"vimshottariAnthra", "fixedVimshottariAnthra"},
        {"vimshottariShooksma", "fixedVimshottariShooksma"},
        {"jaiminiCharaDasa1", "jaiminiCharaCycle1"},
        {"jaiminiCharaDasa2", "jaiminiCharaCycle2"},
        {"jaiminiCharaDasa3", "jaiminiCharaCycle3"},
        {"jaiminiSthiraDasa", "jaiminiSthiraDasa"},
        {"yoginiDasa1", "yoginiCycle1"},
        {"yoginiDasa2", "yoginiCycle2"},
        {"yoginiDasa3", "yoginiCycle3"},
    }};
    for (const auto& [report, key] : labels) {
        if (fixedReport == QLatin1String(report)) {
            return QString::fromLatin1(key);
        }
    }
    return std::nullopt;
}

QString printLayoutLabel(const PageLayout& layout, const KeyTranslator& translate)
{
    const std::optional<QString> key = layout.fixedReport ? fixedReportLabelKey(*layout.fixedReport) : std::nullopt;
    if (!key) {
        return shownDesignName(layout.name);
    }
    // The parameter hides the function of the same name, so the fallback has to be called with its
    // namespace.
    return translate ? translate(*key) : kelvora::translate(*key);
}

} // namespace kelvora
