/*
 * Builds two-column layout tables of planetary periods, one row per period with its lord and its
 * dates. The dispatcher at the end picks a builder from the object's member; each builder selects
 * a list of periods, turns it into rows of cells and puts them in a common frame. When the
 * analysis or the list is missing, the same frame is returned with no table in it. Level and lord
 * path come from the optional navigation, which is only read here: clicks are expressed as action
 * keys on nodes, in display mode alone.
 */
#include "objects/dasa/dasa_tables.h"

#include <cmath>

#include "analysis/current_periods.h"
#include "astro/astro_names.h"
#include "objects/kp/kp_table_frame.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// Indexed by lord position 0 to 8, in parallel with the body table below, so both must keep the
// same order and length. Position 6, for example, gives "Ju" and body 4.
constexpr const char* kLordLabels[] = {"Ke", "Ve", "Su", "Mo", "Ma", "Ra", "Ju", "Sa", "Me"};
constexpr int kLordBodies[] = {8, 5, 0, 1, 2, 7, 4, 6, 3};

quint32 withOpacity(quint32 argb, double opacity)
{
    const auto alpha = static_cast<quint32>(std::lround(255.0 * opacity));
    return (alpha << 24) | (argb & 0x00FFFFFFu);
}

// One row's look: the running period tinted, else odd rows, a divider below.
LayoutNode periodCell(LayoutNode content, int row, bool current, const DasaTableInputs& inputs)
{
    VedicCellLook look;
    look.padding = {5.0, 3.0, 5.0, 3.0};
    look.fill = current ? std::optional(withOpacity(inputs.highlightColor, 0.15)) : vedicRowTint(row, inputs.context);
    look.bottomRule = vedicDividerRule(inputs.context);
    return vedicCell(std::move(content), look);
}

// A lord outside 0 to 8 gets an empty label and body -1 rather than reading past the tables. Where
// no body colour is found, the frame's foreground colour is used.
TextSpan lordSpan(std::int64_t lord, const VedicObjectSettings& frame, const DasaTableInputs& inputs, bool slash)
{
    const int position = static_cast<int>(lord);
    TextStyle style;
    style.color = vedicBodyColor(vimshottariLordBody(position), inputs.context).value_or(frame.foregroundColor);
    style.fontWeight = 500;
    style.fontSize = inputs.context.baseFontSize;
    return {inputs.context.tr(vimshottariLordLabel(position)) + (slash ? QStringLiteral("/") : QString()), style, {}};
}

// "Ju/Sa": every lord of the path, then the row's own, each in its colour.
LayoutNode lordPathText(const std::vector<std::int64_t>& path, std::int64_t lord, const VedicObjectSettings& frame,
    const DasaTableInputs& inputs)
{
    // The outer span has no text of its own; its children carry it, which lets each lord keep its
    // own colour within one paragraph. Path {6} with lord 7 gives the labels "Ju/" and "Sa", the
    // slash being left off the last.
    TextSpan text;
    for (const std::int64_t entry : path) {
        text.children.push_back(lordSpan(entry, frame, inputs, true));
    }
    text.children.push_back(lordSpan(lord, frame, inputs, false));
    return paragraphNode(std::move(text), TextAlign::left);
}

LayoutNode headerRowCell(
    LayoutNode content, int column, const VedicObjectSettings& frame, const DasaTableInputs& inputs)
{
    return vedicHeaderCell(std::move(content), column, frame, inputs.context, VedicRowPattern::compact);
}

std::vector<LayoutNode> headerRow(
    int level, bool backControl, const VedicObjectSettings& frame, const DasaTableInputs& inputs)
{
    const int weight = kpCellWeight(KpCellRole::header, inputs.context);
    LayoutNode title = vedicCellText(inputs.context.tr(dasaLevelKey(level)), frame, inputs.context, weight);
    if (backControl) {
        LayoutNode back = vedicCellText(QStringLiteral("\u2190"), frame, inputs.context, weight);
        if (inputs.context.mode == DesignMode::display) {
            // The action key goes on the arrow text itself, while the padding around it carries a
            // fixed key in every mode.
            back.key = dasaBackActionKey();
        }
        LayoutNode arrow = paddingNode({0, 0, 6, 0}, std::move(back));
        arrow.key = QStringLiteral("dasa-back");
        title = rowNode({std::move(arrow), expanded(std::move(title))});
        // The row has to take the full width for the expanded title to have space left to fill.
        title.mainAxisMax = true;
    }
    return {headerRowCell(std::move(title), 0, frame, inputs),
        headerRowCell(
            vedicCellText(inputs.context.tr(QStringLiteral("upto")), frame, inputs.context, weight), 1, frame, inputs)};
}

// A template because the Vimshottari and Muddha lists hold different period types; it needs only
// their lord, start and end.
template <typename Period>
std::vector<LayoutNode> periodRow(int row, const Period& period, const std::vector<std::int64_t>& path,
    const QString& rangeText, std::optional<QString> action, const VedicObjectSettings& frame,
    const DasaTableInputs& inputs)
{
    const bool current = inputs.analysis && isCurrentPeriod(period.start, period.end, inputs.analysis->transit.wall);
    LayoutNode lords = lordPathText(path, period.lord, frame, inputs);
    // These keys go on the contents, not on the cells, so the action key set on the cells further
    // down does not replace them.
    lords.key = QStringLiteral("dasa-lords-%1").arg(row);
    LayoutNode range = vedicCellText(rangeText, frame, inputs.context, 500);
    range.key = QStringLiteral("dasa-range-%1").arg(row);
    std::vector<LayoutNode> cells {
        periodCell(std::move(lords), row, current, inputs), periodCell(std::move(range), row, current, inputs)};
    if (action && inputs.context.mode == DesignMode::display) {
        // Both cells carry the same action key, so either column stands for the row.
        for (LayoutNode& cell : cells) {
            cell.key = *action;
        }
    }
    return cells;
}

LayoutNode framed(const VedicObjectSettings& frame, const QString& title, const DasaTableInputs& inputs,
    std::optional<LayoutNode> table)
{
    return kpTableFrame(frame, title, inputs.context, std::move(table));
}

int shownLevel(const DasaTableInputs& inputs)
{
    return inputs.navigation ? inputs.navigation->level() : 0;
}

const std::vector<std::int64_t>& shownPath(const DasaTableInputs& inputs)
{
    // Static so that the returned reference stays valid after the call when there is no
    // navigation.
    static const std::vector<std::int64_t> none;
    return inputs.navigation ? inputs.navigation->lordPath() : none;
}

} // namespace

DasaObjectState dasaObjectStateOf(const DesignObject& object, const ObjectBuildContext& build)
{
    const TableViewSettings table = readDasaViewSettings(object, build);
    DasaObjectState state;
    // A stored member that matches no table falls back to the Vimshottari one.
    state.member = memberAt<DasaObject>(table.member).value_or(DasaObject::vimsottariDasa);
    state.frame = kpTableSettingsOf(table, object).frame;
    return state;
}

QString vimshottariLordLabel(int position)
{
    return position >= 0 && position < 9 ? QLatin1String(kLordLabels[position]) : QString();
}

int vimshottariLordBody(int position)
{
    return position >= 0 && position < 9 ? kLordBodies[position] : -1;
}

QString dasaLevelKey(int level)
{
    // A level without a key of its own is titled as a plain dasa.
    const QString key = vimshottariLevelKey(level);
    return key.isEmpty() ? QStringLiteral("dasa") : key;
}

// Both ends are exclusive: a moment exactly on the boundary between two periods is in neither.
bool isCurrentPeriod(Moment start, Moment end, Moment transit)
{
    return start < transit && transit < end;
}

LayoutNode vimshottariDasaTable(const VedicObjectSettings& frame, const QString& title, const DasaTableInputs& inputs)
{
    // A view, not a copy: the periods stay owned by the navigation or the analysis, which must
    // outlive the building of the rows.
    std::span<const VimshottariPeriod> list;
    if (inputs.navigation && inputs.navigation->periods()) {
        list = inputs.navigation->currentList();
    } else if (inputs.analysis && inputs.analysis->vimshottariPeriods) {
        list = inputs.analysis->vimshottariPeriods->mainPeriods();
    }
    // The analysis is required even when the navigation supplied the list, since the running row
    // is found from its transit time.
    if (!inputs.analysis || list.empty()) {
        return framed(frame, title, inputs, std::nullopt);
    }
    const int level = shownLevel(inputs);
    // The prans print to the second, except in the narrow screen layout.
    const bool withTimes = level >= 4 && !inputs.context.light();
    std::vector<std::vector<LayoutNode>> rows {headerRow(level, level > 0, frame, inputs)};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const VimshottariPeriod& period = list[i];
        const QString range = withTimes
            ? formatDasaDateTime(period.start) + QStringLiteral(" - ") + formatDasaDateTime(period.end)
            : formatDasaDateRange(period.start, period.end);
        const auto row = static_cast<int>(i);
        // Rows at levels 0 to 3 can be opened; level 4 is the deepest, so its rows get no action.
        // The back arrow appears from level 1 on.
        rows.push_back(periodRow(row, period, shownPath(inputs), range,
            level <= 3 ? std::optional(dasaRowActionKey(row)) : std::nullopt, frame, inputs));
    }
    const bool wide = inputs.context.largeScreen;
    return framed(
        frame, title, inputs, vedicTable(std::move(rows), wide ? std::vector {1.0, 2.0} : std::vector {2.0, 3.0}));
}

LayoutNode muddhaDasaTable(const VedicObjectSettings& frame, const QString& title, const DasaTableInputs& inputs)
{
    if (!inputs.analysis || !inputs.analysis->muddhaPeriods || inputs.analysis->muddhaPeriods->empty()) {
        return framed(frame, title, inputs, std::nullopt);
    }
    // Header and texts follow the chart's level; the rows never drill: a row's index names a
    // Muddha period, not one of the Vimshottari list the navigation walks.
    const int level = shownLevel(inputs);
    // No back arrow at any level, in keeping with rows that cannot be opened.
    std::vector<std::vector<LayoutNode>> rows {headerRow(level, false, frame, inputs)};
    const std::vector<DasaPeriod>& list = *inputs.analysis->muddhaPeriods;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DasaPeriod& period = list[i];
        const QString range
            = level == 0 ? formatDasaDateRange(period.start, period.end) : formatDasaPeriodRange(period);
        rows.push_back(periodRow(static_cast<int>(i), period, shownPath(inputs), range, std::nullopt, frame, inputs));
    }
    return framed(frame, title, inputs, vedicTable(std::move(rows), {1.0, 4.0}));
}

// The member name does double duty: translated it is the title, and untranslated it selects the
// list. These tables have no header row and no tint for the running period, and show only where
// each period ends.
LayoutNode currentPeriodTable(
    const VedicObjectSettings& frame, const QString& memberName, const DasaTableInputs& inputs)
{
    const QString title = inputs.context.tr(memberName);
    if (!inputs.analysis || !inputs.analysis->vimshottariPeriods) {
        return framed(frame, title, inputs, std::nullopt);
    }
    std::span<const VimshottariPeriod> list;
    if (memberName == QLatin1String("currentDasaTable")) {
        list = inputs.analysis->vimshottariPeriods->mainPeriods();
    } else {
        // The level whose running period supplies the rows: 0 for the bhuktis, 1 for the anthras
        // and 2 for any other name. The bhukti table thus lists the sub-periods of the dasa
        // running at the local time, not at the transit time used for tinting elsewhere.
        const int above = memberName == QLatin1String("currentBhuktiTable") ? 0
            : memberName == QLatin1String("currentAnthraTable")             ? 1
                                                                            : 2;
        // With no running period the list stays empty and the check below returns the bare frame.
        if (const VimshottariPeriod* running = currentVimshottariPeriod(*inputs.analysis, above, inputs.localNow)) {
            list = running->subPeriods;
        }
    }
    if (list.empty()) {
        return framed(frame, title, inputs, std::nullopt); // nothing has started yet
    }
    const int lordWeight = inputs.context.light() ? 400 : 700;
    std::vector<std::vector<LayoutNode>> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto row = static_cast<int>(i);
        VedicCellLook look;
        look.padding = {5.0, 3.0, 5.0, 3.0};
        look.fill = vedicRowTint(row, inputs.context);
        rows.push_back({vedicCell(vedicCellText(inputs.context.tr(vimshottariLordKey(static_cast<int>(list[i].lord))),
                                      frame, inputs.context, lordWeight),
                            look),
            vedicCell(vedicCellText(formatDasaDate(list[i].end), frame, inputs.context, 400), look)});
    }
    return framed(frame, title, inputs, vedicTable(std::move(rows), {1.0, 1.5}));
}

LayoutNode dasaTableViewFor(const VedicObjectSettings& frame, DasaObject member, const DasaTableInputs& inputs)
{
    switch (member) {
    case DasaObject::vimsottariDasa:
        return vimshottariDasaTable(frame, inputs.context.tr(QStringLiteral("vimsottariDasa")), inputs);
    case DasaObject::muddhaDasa:
        return muddhaDasaTable(frame, inputs.context.tr(QStringLiteral("muddhaDasa")), inputs);
    // The remaining members share one builder, which tells them apart by name, so a new member
    // lands there as well unless it gets its own case.
    default:
        return currentPeriodTable(frame, memberName(member), inputs);
    }
}

} // namespace kelvora
