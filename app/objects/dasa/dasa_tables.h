#pragma once

#include <optional>

#include <QString>

#include "analysis/chart_analysis.h"
#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/object_kinds.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The dasa object ("DasaObjectWidget"): the Vimshottari table that the user walks down from dasa
// to pran, the Muddha table of the annual return, and four plain lists of the periods running now.
// Node keys: "dasa-back" (the back control), "dasa-lords-<row>", "dasa-range-<row>".

// What the object reads of its stored properties.
struct DasaObjectState {
    DasaObject member = DasaObject::vimsottariDasa;
    VedicObjectSettings frame;
};
// Reads the object with `readDasaViewSettings`: absent "objectType" is `vimsottariDasa`; TypeError
// for a value of the wrong type or out of range.
DasaObjectState dasaObjectStateOf(const DesignObject& object, const ObjectBuildContext& build);

// What a build reads beside the object.
struct DasaTableInputs {
    const ChartAnalysis* analysis = nullptr; // none: no calculated chart yet
    // The chart's navigation; none: its analysis's dasas at level 0.
    const DasaNavigation* navigation = nullptr;
    VedicRenderContext context;
    quint32 highlightColor = 0xFF1E88E5; // the running period's tint, at 15 %
    Moment localNow; // the present on the clock, for the current period tables
};

// "Ke", "Ve", "Su", "Mo", "Ma", "Ra", "Ju", "Sa", "Me" by Vimshottari position; "" else.
QString vimshottariLordLabel(int position);
// The body index of a Vimshottari position (its colour); -1 outside 0..8.
int vimshottariLordBody(int position);
// "dasa", "bhukti", "anthra", "sookshma", "pran"; "dasa" for any other level.
QString dasaLevelKey(int level);

// Whether `transit` lies strictly inside the period.
bool isCurrentPeriod(Moment start, Moment end, Moment transit);

// The view of a member: the two tables under their translated titles, the current period tables
// under their member name.
LayoutNode dasaTableViewFor(const VedicObjectSettings& frame, DasaObject member, const DasaTableInputs& inputs);

LayoutNode vimshottariDasaTable(const VedicObjectSettings& frame, const QString& title, const DasaTableInputs& inputs);
LayoutNode muddhaDasaTable(const VedicObjectSettings& frame, const QString& title, const DasaTableInputs& inputs);
// The dasas, or the sub-periods of the running dasa, bhukti or anthra: "currentDasaTable",
// "currentBhuktiTable", "currentAnthraTable" by name, any other name the sookshmas.
LayoutNode currentPeriodTable(
    const VedicObjectSettings& frame, const QString& memberName, const DasaTableInputs& inputs);

} // namespace kelvora
