#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "charts/chart_record.h"
#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "objects/object_kinds.h"
#include "objects/vedic_object_settings.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// The frame of the KP tables is the vedic frame (title box, gap of 2, bordered body box, tinted
// header row, body rows with alternate tints); these helpers give its KP cells their roles: header,
// row label, value and lord cells, with padding 5 in the first column and 3 in the others and the
// header 1 above and below.

// What every KP table receives from its object: the frame values and the source of its rows.
struct KPTableSettings {
    VedicObjectSettings frame;
    KPChartSource source = KPChartSource::natal;
};

// The frame values of a KP object read by `readKpViewSettings`, at the object's size.
KPTableSettings kpTableSettingsOf(const TableViewSettings& table, const DesignObject& object);

// The untranslated source key of a title: the member's name, except that a natal source of a
// horary or jamakol chart is named after the chart ("horary", "jamakol"). No record: a natal chart.
QString kpTableSourceKey(KPChartSource source, const ChartRecord* record);
// The translated title key, " (", the translated source key and ")": "Cuspal Positions (Natal)".
QString kpTableTitle(const QString& titleKey, const QString& sourceKey, const VedicRenderContext& context);

enum class KpCellRole { header, rowLabel, value, lord };
// 700 for header and row-label cells, 500 for values and lords; 400 for all in light mode.
int kpCellWeight(KpCellRole role, const VedicRenderContext& context);

// The action key that opens a body's details: 0 Sun … 12 Fortuna, 13 (the ascendant) the first
// cusp; none for any other index.
std::optional<QString> kpBodyActionKey(int body);

// The header row of translated column keys.
std::vector<LayoutNode> kpHeaderRow(
    const std::vector<QString>& columnKeys, const VedicObjectSettings& settings, const VedicRenderContext& context);
// A body cell of row `row`: its text in the role's weight and `color` (none: the text colour). On a
// page shown on screen it carries `action` and so opens what it names.
LayoutNode kpBodyCell(const QString& text, KpCellRole role, int row, int column, std::optional<quint32> color,
    const std::optional<QString>& action, const VedicObjectSettings& settings, const VedicRenderContext& context);
// A value cell.
LayoutNode kpValueCell(
    const QString& text, int row, int column, const VedicObjectSettings& settings, const VedicRenderContext& context);
// A lord cell: the body's translated short label in its legible palette colour, opening its details.
LayoutNode kpLordCell(
    int body, int row, int column, const VedicObjectSettings& settings, const VedicRenderContext& context);

// The frame under an already translated title around `content` (none: an empty body).
LayoutNode kpTableFrame(const VedicObjectSettings& settings, const QString& titleText,
    const VedicRenderContext& context, std::optional<LayoutNode> content);

} // namespace kelvora
