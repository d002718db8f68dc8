#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "kp/kp_lordships.h"
#include "kp/lord_change_pages.h"
#include "objects/kp/kp_lord_cells.h"

namespace kelvora {

// The tables of the KP cusp and body popups, as layout trees. A popup takes its data when it
// opens and keeps it: the analysis of the chart shown, the kind of its record and the significator
// rows of the four chart kinds.

// `kpHouseSignifications` of the kind's points against its cusps; movement reads the natal points
// against the transit cusps. Computed anew on every call.
std::vector<KpSignificatorRow> significatorRowsForKind(const ChartAnalysis& analysis, KpChartKind kind);
// The points and cusps a kind reads (movement: natal points, transit cusps).
const std::vector<ChartPoint>& kpKindPoints(const ChartAnalysis& analysis, KpChartKind kind);
const std::vector<HouseCusp>& kpKindCusps(const ChartAnalysis& analysis, KpChartKind kind);

struct KpPopupData {
    std::shared_ptr<const ChartAnalysis> analysis; // never null once made
    QString natalKindKey = QStringLiteral("natal"); // "natal", "horary" or "jamakol"
    std::array<std::vector<KpSignificatorRow>, 4> rows; // `kKpPopupKinds` order
};
KpPopupData kpPopupDataOf(std::shared_ptr<const ChartAnalysis> analysis, QString natalKindKey);

// The houses body `body` signifies in a kind, ascending and joined ("2,6,11"); "" outside 0..8.
QString kpSignifiedHouses(const KpPopupData& data, KpChartKind kind, int body);

// The natal-kind row label: the record's kind on a large screen, always "natal" on a small one.
QString kpNatalKindLabel(const KpPopupData& data, const VedicRenderContext& context);

// Cusp popup of house h (0..11).
// The title's sub-lord text: "- " the natal cusp's sub lord (untranslated key) " (" its houses ")".
QString kpCuspSubLordTitle(const KpPopupData& data, int h);
LayoutNode cuspDetailsTable(const KpPopupData& data, int h, const KpLordCellStyle& style);
LayoutNode generalSignificatorsTable(const KpPopupData& data, int h, const KpLordCellStyle& style);
// House g (1..12) seen from house h: the number and its relation in the tone colour, and the
// star and sub lords of natal cusp g.
LayoutNode cuspSubLordHouseCell(const KpPopupData& data, int h, int g, const KpLordCellStyle& style);
LayoutNode subLordSignificationsTable(const KpPopupData& data, int h, const KpLordCellStyle& style);
// Everything below the title row: the large layout, or the compact boxes when not large.
LayoutNode kpCuspPopupContent(const KpPopupData& data, int h, const KpLordCellStyle& style);

// Body popup of body 0..12.
// The translated name, and for the nine grahas " (" their natal houses ")".
QString kpBodyTitleText(const KpPopupData& data, int body, const VedicRenderContext& context);
LayoutNode kpPositionSummaryTable(const KpPopupData& data, int body, const KpLordCellStyle& style);
LayoutNode planetLordshipsTable(const KpPopupData& data, int body, const KpLordCellStyle& style);
LayoutNode cuspLordshipsTable(const KpPopupData& data, int body, const KpLordCellStyle& style);
// When the body rules in the chart's Vimshottari cycle: its mahadasa's range over one line per
// mahadasa with the body's bhukti in it ("Ve/Ve"); a bordered box when not large.
LayoutNode dasaBhuktiPanel(const KpPopupData& data, int body, const KpLordCellStyle& style);
// The summary, and for the nine grahas the lordship tables beside the dasa panel; compact boxes
// one under the other when not large.
LayoutNode kpBodyPopupContent(const KpPopupData& data, int body, const KpLordCellStyle& style);

// Detailed info of body 0..12.
// The nine chain lords of each kind's point (movement: the natal point), each with its houses.
LayoutNode nineLevelLordTable(const KpPopupData& data, int body, const KpLordCellStyle& style);
// A row's end on the computer's clock: "dd/MM/yyyy HH:mm:ss", with ".SSS" above 8 levels.
QString lordChangeEndText(Moment end, int levelCount);
// "Calculating level 6 Transit...".
QString lordChangeVeilText(int levelCount, const VedicRenderContext& context);
// The shown levels' lords of each row of the current page and its end; the heading alone while
// no page is current; "Error: …" alone after a failed computation.
LayoutNode lordChangeTable(const LordChangePager& pager, const KpLordCellStyle& style);

} // namespace kelvora
