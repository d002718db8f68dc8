#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "common/key_translator.h"
#include "dasa/dasa_range.h"
#include "drawing/layout_node.h"
#include "drawing/text_style.h"
#include "settings/app_settings.h"

namespace kelvora {

// The fixed dasa reports of the print bundles: one A4 page of 1240 × 1754 units each, black on
// white, with a header line, an optional balance line, a grid of period blocks and a footer with
// the credit. They are layout trees: the print step lays them out and paints them. Node keys:
// "dasa-print-header", "dasa-print-balance", "dasa-print-grid", "dasa-print-footer",
// "dasa-block-<k>" and "dasa-notice".

inline constexpr double kDasaPageWidth = 1240.0;
inline constexpr double kDasaPageHeight = 1754.0;

// What the pages read besides their own inputs.
struct DasaPrintInputs {
    const ChartAnalysis* analysis = nullptr; // none: no calculation
    const ChartRecord* record = nullptr; // none: no open chart
    QString printHeader;
    QString printFooter;
    double yearDays = 327.85; // the dasa year length of the settings
    QString vimshottariBalance; // the "dasaBalance" chart string's value
    KeyTranslator translate; // none: the process-wide translation
    DocumentFont font;

    QString tr(const QString& key) const;
};
// The inputs from the settings ("printHeader", "printFooter", "daysInDasa") and the chart.
DasaPrintInputs dasaPrintInputsOf(const std::shared_ptr<const ChartAnalysis>& analysis,
    const std::shared_ptr<const ChartRecord>& record, const AppSettings& settings, KeyTranslator translate = {});

// A black text scaled down to fit its box, never up, vertically centred.
LayoutNode printTextCell(
    const QString& text, bool bold, const DocumentFont& font, double size = 19, TextAlign align = TextAlign::left);
// A row 26 high: the label bold in 101 units, the value in the rest; a black rule below when asked.
LayoutNode labelValuePrintRow(
    const QString& label, const QString& value, const DocumentFont& font, bool boldValue = false, bool rule = false);

// A period of the Vimshottari page with the lords from the dasa down to it.
using DasaPrintEntry = SelectedDasaPeriod;

// One block of the Vimshottari page: the path's lord names, beginning and ending, and one row per
// sub-period with its end. `level` is the page's.
LayoutNode dasaPeriodBlock(const DasaPeriod& period, Moment reference, bool firstOnPage,
    const std::vector<std::int64_t>& path, int level, const DasaPrintInputs& inputs);

// The Vimshottari (or, with `muddha`, the Muddha) page of a level 0 … 3. At level 0 its entries
// are the nine dasas; the range levels print the given entries. Without a valid list the
// Vimshottari page shows only "Vimshottari Dasa data is not available."; the Muddha page raises
// StateError "Muddha Dasa calculation is unavailable." or "The annual return and Muddha Dasa
// periods are unavailable or inconsistent.".
struct VimshottariDasaPage {
    int level = 0;
    std::optional<std::span<const DasaPrintEntry>> entries;
    std::optional<Moment> reference;
    bool muddha = false;

    LayoutNode build(const DasaPrintInputs& inputs) const;
};

// StateError "Annual return and Muddha Dasa calculation are unavailable." or "The annual return
// does not match the Muddha Dasa calculation." when the Muddha page cannot be printed.
void checkMuddhaDasa(const DasaPrintInputs& inputs);
struct MuddhaDasaPage {
    LayoutNode build(const DasaPrintInputs& inputs) const;
};

// StateError "The requested Dasa calculation is unavailable.", "Ashtottari Dasa does not match the
// current birth time." or "Annual Dasa does not match the selected annual return.".
void checkAshtottariOrAnnualDasa(const DasaPrintInputs& inputs, bool annual);
// "<lord> 2 years 3 months 4 days", the parts that are not 0 (the days always when both others are).
QString ashtottariBalanceText(
    const std::vector<DasaPeriod>& periods, Moment birth, double yearDays, const KeyTranslator& translate);
// The Ashtottari page, or the annual dasa page of the annual return.
struct AshtottariOrAnnualDasaPage {
    bool annual = false;
    LayoutNode build(const DasaPrintInputs& inputs) const;
};
// A Chara cycle 0 … 2, or the Sthira dasa. StateError "Jaimini Dasa calculation is unavailable.".
struct JaiminiDasaPage {
    int cycle = 0;
    bool sthira = false;
    LayoutNode build(const DasaPrintInputs& inputs) const;
};
// A cycle 0 … 2 of the Yogini dasa. StateError "Yogini Dasa calculation is unavailable.".
struct YoginiDasaPage {
    int cycle = 0;
    LayoutNode build(const DasaPrintInputs& inputs) const;
};

// The birth as the record's date and time read it; StateError without a record or when they do
// not read.
Moment dasaPrintBirth(const DasaPrintInputs& inputs);

// Whether a fixed report is one of the dasa pages.
bool isFixedDasaReport(const QString& fixedReport);
// The page of a fixed report; for the three range reports the page of `range` (its slice of at
// most 12 entries) starting at `rangeDate`. None for a report that is no dasa page. Raises what
// the page raises.
std::optional<LayoutNode> dasaPrintPageFor(const QString& fixedReport, const DasaPrintInputs& inputs,
    std::span<const DasaPrintEntry> range = {}, std::optional<Moment> rangeDate = std::nullopt);

} // namespace kelvora
