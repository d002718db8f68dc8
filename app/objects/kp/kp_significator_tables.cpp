/*
 * Lays out the four KP significator tables from rows computed beforehand; nothing here decides
 * which houses a body signifies. The two general tables use the shared KP cell helpers, while the
 * cuspal and prime tables need their own alignment and padding and so describe each cell in a
 * CellSpec for paddedCell. In every table the row index carries meaning, as a house or as a body,
 * so callers must pass the rows complete and in that order. Each builder collects a header line
 * and the body lines, then passes them with one weight per column to framed.
 */
#include "objects/kp/kp_significator_tables.h"

#include "drawing/page_taps.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// A cell of the KP frame with its own horizontal padding (header cells also 1 above and below).
struct CellSpec {
    // The builders fill this struct by position in braces, so the order of the fields matters to
    // each of them. The text must already be translated, as paddedCell draws it unchanged.
    QString text;
    KpCellRole role = KpCellRole::value;
    std::optional<quint32> color;
    std::optional<QString> action;
    TextAlign align = TextAlign::left;
    double horizontalPadding = 3;
};

// The row decides the kind of cell: without one it gets the header tint and the border rule, with
// one the tint of that row and the divider rule. spec.role sets only the font weight, so a header
// needs both the header role and an empty row.
LayoutNode paddedCell(const CellSpec& spec, std::optional<int> row, const VedicObjectSettings& settings,
    const VedicRenderContext& context)
{
    LayoutNode text
        = vedicCellText(spec.text, settings, context, kpCellWeight(spec.role, context), spec.color, spec.align);
    VedicCellLook look;
    if (row) {
        look.padding = Insets::symmetric(spec.horizontalPadding, 0);
        look.fill = vedicRowTint(*row, context);
        look.bottomRule = vedicDividerRule(context);
    } else {
        look.padding = Insets::symmetric(spec.horizontalPadding, 1);
        look.fill = vedicHeaderTint(context);
        look.bottomRule = vedicBorderRule(settings);
    }
    LayoutNode cell = vedicCell(std::move(text), look);
    // These cells bypass kpBodyCell, so its rule is applied here too: only display mode gives a
    // cell an action key.
    if (spec.action && context.mode == DesignMode::display) {
        cell.key = *spec.action;
    }
    return cell;
}

LayoutNode headerCell(const QString& key, TextAlign align, double padding, const VedicObjectSettings& settings,
    const VedicRenderContext& context)
{
    // An empty key skips the translator and gives a blank header cell, as above the two middle
    // columns of the prime table.
    return paddedCell(
        {key.isEmpty() ? QString() : context.tr(key), KpCellRole::header, std::nullopt, std::nullopt, align, padding},
        std::nullopt, settings, context);
}

LayoutNode framed(const KPTableSettings& settings, const QString& title, std::vector<std::vector<LayoutNode>> rows,
    const std::vector<double>& weights, const VedicRenderContext& context)
{
    return kpTableFrame(settings.frame, title, context, vedicTable(std::move(rows), weights));
}

// The house counts from 0. The result is optional to fit the same cell parameter as
// kpBodyActionKey, which can have none.
std::optional<QString> cuspAction(int house)
{
    return pointActionKey(cuspKindOfHouse(house));
}

} // namespace

// Takes the rows by value because their house lists are moved out while the lines are built.
LayoutNode cuspalSignificatorsTable(const KPTableSettings& settings, const QString& title,
    std::vector<CuspSignificatorRow> rows, const VedicRenderContext& context)
{
    const VedicObjectSettings& frame = settings.frame;
    std::vector<std::vector<LayoutNode>> lines;
    lines.push_back({headerCell(QStringLiteral("Cusp"), TextAlign::left, 5, frame, context),
        headerCell(QStringLiteral("sl"), TextAlign::center, 0, frame, context),
        headerCell(QStringLiteral("significators"), TextAlign::left, 3, frame, context)});
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = static_cast<int>(k);
        // joinHouseNumbers gets a KpSignificatorRow assembled from the sub lord and the houses.
        // The move leaves rows[k].houses unspecified, so it must not be read after this line; the
        // sub lord is only copied and stays valid.
        KpSignificatorRow houses {rows[k].subLord, std::move(rows[k].houses)};
        const int subLord = rows[k].subLord;
        // Label and action both come from the row index: index 0 is cusp "i" and index 6 is "vii".
        lines.push_back({paddedCell({vedicKeyText(cuspLabel(row), context), KpCellRole::rowLabel, std::nullopt,
                                        cuspAction(row), TextAlign::left, 5},
                             row, frame, context),
            paddedCell({vedicKeyText(bodyLabel(subLord), context), KpCellRole::lord, vedicBodyColor(subLord, context),
                           kpBodyActionKey(subLord), TextAlign::center, 0},
                row, frame, context),
            paddedCell({joinHouseNumbers(houses), KpCellRole::value, std::nullopt, std::nullopt, TextAlign::left, 3},
                row, frame, context)});
    }
    return framed(settings, title, std::move(lines), {1.6, 1, 3}, context);
}

LayoutNode generalSignificatorsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<HouseSignificatorRow>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> lines;
    lines.push_back(
        kpHeaderRow({QStringLiteral("Cusp"), QStringLiteral("InStarOfOccupants"), QStringLiteral("Occupants"),
                        QStringLiteral("InStarOfOwner"), QStringLiteral("Owner")},
            settings.frame, context));
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = static_cast<int>(k);
        const HouseSignificatorRow& values = rows[k];
        // The label comes from the row's data but the action from its index, so the two agree only
        // while the rows run in house order from the first house.
        lines.push_back({kpBodyCell(vedicKeyText(values.houseLabel, context), KpCellRole::rowLabel, row, 0,
                             std::nullopt, cuspAction(row), settings.frame, context),
            kpValueCell(values.inStarOfOccupants, row, 1, settings.frame, context),
            kpValueCell(values.occupants, row, 2, settings.frame, context),
            kpValueCell(values.inStarOfOwner, row, 3, settings.frame, context),
            kpValueCell(values.owner, row, 4, settings.frame, context)});
    }
    return framed(settings, title, std::move(lines), {1.5, 3, 3, 3, 1.8}, context);
}

LayoutNode generalSignificatorPlanetsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<PlanetSignificatorRow>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> lines;
    lines.push_back(kpHeaderRow({QStringLiteral("Planet"), QStringLiteral("d1"), QStringLiteral("d2"),
                                    QStringLiteral("d3"), QStringLiteral("d4")},
        settings.frame, context));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const PlanetSignificatorRow& values = rows[i];
        // The row index serves as the body index for colour and action, Sun at 0. Leaving out a
        // planet would keep the later labels right but give them the colour and details of the
        // body before.
        lines.push_back({kpBodyCell(vedicKeyText(values.bodyLabel, context), KpCellRole::rowLabel, row, 0,
                             vedicBodyColor(row, context), kpBodyActionKey(row), settings.frame, context),
            kpValueCell(values.d1, row, 1, settings.frame, context),
            kpValueCell(values.d2, row, 2, settings.frame, context),
            kpValueCell(values.d3, row, 3, settings.frame, context),
            kpValueCell(values.d4, row, 4, settings.frame, context)});
    }
    return framed(settings, title, std::move(lines), {1.5, 1, 1, 2, 2}, context);
}

LayoutNode primeSignificatorsTable(const KPTableSettings& settings, const QString& title,
    std::vector<PrimeSignificatorRow> rows, const VedicRenderContext& context)
{
    const VedicObjectSettings& frame = settings.frame;
    std::vector<std::vector<LayoutNode>> lines;
    // The first two columns align right and the last two left, so each planet and its bracketed
    // sub lord meet in the middle with their houses on the outer sides.
    lines.push_back({headerCell(QStringLiteral("Starwise"), TextAlign::right, 1, frame, context),
        headerCell(QString(), TextAlign::left, 1, frame, context),
        headerCell(QString(), TextAlign::right, 1, frame, context),
        headerCell(QStringLiteral("Subwise"), TextAlign::left, 1, frame, context)});
    // All house texts are joined before any line is built, because a sub lord may stand further
    // down: if row 0 has sub lord 5, its last cell needs texts[5].
    std::vector<QString> texts;
    for (PrimeSignificatorRow& row : rows) {
        texts.push_back(joinHouseNumbers(row));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const int subLord = rows[i].subLord;
        // A sub lord indexes texts directly, so row i must belong to body i. With nine rows the
        // indices 0 to 8 find a text, while -1 or 9 gives an empty cell instead of a read outside
        // the vector.
        const QString subwise = subLord >= 0 && static_cast<size_t>(subLord) < texts.size()
            ? texts[static_cast<size_t>(subLord)]
            : QString();
        lines.push_back({paddedCell({texts[i], KpCellRole::value, std::nullopt, std::nullopt, TextAlign::right, 1}, row,
                             frame, context),
            paddedCell({vedicKeyText(bodyLabel(row), context), KpCellRole::lord, vedicBodyColor(row, context),
                           kpBodyActionKey(row), TextAlign::right, 1},
                row, frame, context),
            paddedCell(
                {QStringLiteral("(") + vedicKeyText(bodyLabel(subLord), context) + QStringLiteral(")"),
                    KpCellRole::lord, vedicBodyColor(subLord, context), kpBodyActionKey(subLord), TextAlign::left, 1},
                row, frame, context),
            paddedCell(
                {subwise, KpCellRole::value, std::nullopt, std::nullopt, TextAlign::left, 1}, row, frame, context)});
    }
    return framed(settings, title, std::move(lines), {4, 2, 2, 4}, context);
}

} // namespace kelvora
