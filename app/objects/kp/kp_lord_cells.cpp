/*
 * Turns lists of bodies and longitudes into rows of bordered table cells. Texts become styled
 * spans in the body's colour or the plain text colour, and each cell passes through one helper
 * that adds padding, fill and border. kpSignificatorRow returns a bare row for its caller to
 * place, while kpLordTable derives sign, star and sub lords from four longitudes, lets kpLordRow
 * lay out each line and returns a whole table. The optional motion column is inserted afterwards,
 * so header, widths and rows have to place it at the same index.
 */
#include "objects/kp/kp_lord_cells.h"

#include <cmath>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr double kTextSize = 15.0;

// Replaces the alpha byte and ignores the one the colour came with. The opacity must lie in 0..1,
// as a larger value would not fit in eight bits. Rounded results: 0.05 gives 13 (0x0D), 0.1 gives
// 26 (0x1A) and 0.87 gives 222 (0xDE).
quint32 withOpacity(quint32 argb, double opacity)
{
    return (static_cast<quint32>(std::lround(255.0 * opacity)) << 24) | (argb & 0x00FFFFFFu);
}

TextStyle textStyle(const KpLordCellStyle& style, int weight, std::optional<quint32> color = std::nullopt)
{
    TextStyle text;
    text.color = color.value_or(style.textColor);
    text.fontSize = kTextSize;
    text.fontWeight = weight;
    return text;
}

int labelWeight(const KpLordCellStyle& style)
{
    return style.context.largeScreen ? 700 : 400;
}

LayoutNode cell(LayoutNode content, Insets padding, std::optional<quint32> fill, const KpLordCellStyle& style)
{
    return vedicCell(std::move(content), {padding, fill, BorderSide {style.borderColor, 1.0}, std::nullopt});
}

LayoutNode labelCell(const QString& label, std::optional<quint32> fill, const KpLordCellStyle& style, double vertical)
{
    return cell(textNode(label, textStyle(style, labelWeight(style)), TextAlign::left),
        Insets::symmetric(5.0, vertical), fill, style);
}

LayoutNode spanCell(TextSpan span, std::optional<quint32> fill, const KpLordCellStyle& style)
{
    return cell(paragraphNode(std::move(span), TextAlign::left), Insets::symmetric(1.0, 0.0), fill, style);
}

// The outer span has no text of its own and only holds the bodies, whose trailing spaces keep them
// apart. An empty list gives an empty span, so its cell still exists and later columns stay in
// place; repeated bodies are shown repeatedly.
TextSpan bodiesSpan(const std::vector<int>& bodies, const KpLordCellStyle& style)
{
    TextSpan line;
    for (int body : bodies) {
        line.children.push_back(kpBodySpan(body, style));
    }
    return line;
}

// The lord with its houses in its own colour.
TextSpan lordSpan(int lord, const QString& houses, const KpLordCellStyle& style)
{
    TextSpan span;
    span.text = vedicKeyText(bodyLabel(lord), style.context) + QStringLiteral(" (") + houses + QLatin1Char(')');
    span.style = textStyle(style, 500, vedicBodyColor(lord, style.context));
    return span;
}

// The houses of the table's entry at the lord's index.
QString housesOf(std::vector<LordHousesEntry>& table, int lord)
{
    // A lord without an entry gives an empty text, which lordSpan then shows as empty parentheses
    // after the label.
    return lord >= 0 && static_cast<size_t>(lord) < table.size() ? formatHouseList(table[static_cast<size_t>(lord)])
                                                                 : QString();
}

} // namespace

TextSpan kpBodySpan(int body, const KpLordCellStyle& style)
{
    TextSpan span;
    span.text = vedicKeyText(bodyLabel(body), style.context) + QLatin1Char(' ');
    span.style = textStyle(style, 500, vedicBodyColor(body, style.context));
    return span;
}

std::vector<LayoutNode> kpSignificatorRow(const QString& label, const std::vector<int>& first,
    const std::vector<int>& second, const std::vector<int>& third, int body, const KpLordCellStyle& style)
{
    std::vector<LayoutNode> cells;
    cells.push_back(labelCell(label, std::nullopt, style, 0.0));
    for (const std::vector<int>* list : {&first, &second, &third}) {
        cells.push_back(spanCell(bodiesSpan(*list, style), std::nullopt, style));
    }
    // The braces build a list holding this one body, so the last cell gets the same styling and
    // trailing space as the three lists.
    cells.push_back(spanCell(bodiesSpan({body}, style), std::nullopt, style));
    return cells;
}

std::vector<LayoutNode> kpLordRow(int row, const QString& label, int sign, int signLord, const QString& signLordHouses,
    int starLord, const QString& starLordHouses, int subLord, const QString& subLordHouses, const QString& nakshatra,
    const KpLordCellStyle& style)
{
    // Rows count from 0, so of the four rows of the lord table 1 and 3 are tinted, with the text
    // colour at alpha 13. The fill is handed to each cell, as the row itself has none.
    const std::optional<quint32> fill = row % 2 == 1 ? std::optional(withOpacity(style.textColor, 0.05)) : std::nullopt;
    std::vector<LayoutNode> cells;
    cells.push_back(labelCell(label, fill, style, 0.0));
    TextSpan signText;
    signText.text = vedicKeyText(signAbbreviation(sign), style.context);
    signText.style = textStyle(style, 500);
    cells.push_back(spanCell(std::move(signText), fill, style));
    cells.push_back(spanCell(lordSpan(signLord, signLordHouses, style), fill, style));
    cells.push_back(spanCell(lordSpan(starLord, starLordHouses, style), fill, style));
    cells.push_back(spanCell(lordSpan(subLord, subLordHouses, style), fill, style));
    TextSpan star;
    // Shown as given: unlike the sign and the lords, this text must arrive already translated.
    star.text = nakshatra;
    star.style = textStyle(style, 500);
    cells.push_back(spanCell(std::move(star), fill, style));
    return cells;
}

// Taken by value, so housesOf, which needs a table it may modify, works on this function's own
// copy.
LayoutNode kpLordTable(KpLordTableInput input, const KpLordCellStyle& style)
{
    std::vector<std::vector<LayoutNode>> rows;
    const quint32 headerFill = withOpacity(style.textColor, 0.1);
    const quint32 headerColor = withOpacity(style.textColor, 0.87);
    std::vector<LayoutNode> header;
    // Keys and weights run in parallel, one pair per column in the order of kpLordRow's cells.
    std::vector<QString> keys {QString(), QStringLiteral("Sign"), QStringLiteral("signLord"),
        QStringLiteral("starLord"), QStringLiteral("subLord"), QStringLiteral("nakshatra")};
    std::vector<double> weights {1.0, 0.4, 1.2, 1.2, 1.2, 1.5};
    // With the motion column there are seven columns, weighted 1.0, 0.4, 0.4, 1.2, 1.2, 1.2 and
    // 1.5.
    if (input.retrograde) {
        keys.insert(keys.begin() + 1, QStringLiteral("uiDR"));
        weights.insert(weights.begin() + 1, 0.4);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString text = vedicKeyText(keys[i], style.context);
        LayoutNode content = textNode(text, textStyle(style, labelWeight(style), headerColor), TextAlign::left);
        // The first heading has the same side padding of 5 as the row labels below it, so their
        // left edges line up.
        header.push_back(cell(
            std::move(content), i == 0 ? Insets::symmetric(5.0, 1.0) : Insets::symmetric(0.0, 1.0), headerFill, style));
    }
    rows.push_back(std::move(header));

    struct Line {
        QString labelKey;
        double longitude;
    };
    // The order is fixed by the input: line r uses houses[r] and the retrograde flag r. Movement
    // therefore repeats the natal longitude, and so the same sign and lords, but looks their
    // houses up in table 2 instead of 0.
    const Line lines[] = {{input.natalKindKey, input.natal}, {QStringLiteral("transit"), input.transit},
        {QStringLiteral("movement"), input.natal}, {QStringLiteral("progression"), input.progression}};
    for (int r = 0; r < 4; ++r) {
        const double longitude = lines[r].longitude;
        // The chain begins at the star lord: element 0 is the star lord and element 1 the sub
        // lord. The sign lord is not part of it and is computed separately; the deeper levels are
        // unused here.
        const std::vector<int> chain = fiveLevelLordChain(longitude);
        std::vector<LordHousesEntry>& houses = input.houses[static_cast<size_t>(r)];
        const int signLord = signLordOfLongitude(longitude);
        std::vector<LayoutNode> row = kpLordRow(r, style.context.tr(lines[r].labelKey), signIndexOfValue(longitude),
            signLord, housesOf(houses, signLord), chain[0], housesOf(houses, chain[0]), chain[1],
            housesOf(houses, chain[1]), nakshatraPadaText(longitude, style.context.translator()), style);
        if (input.retrograde) {
            const bool retrograde = (*input.retrograde)[static_cast<size_t>(r)];
            TextSpan motion;
            motion.text = vedicKeyText(retrograde ? QStringLiteral("uiR") : QStringLiteral("uiD"), style.context);
            motion.style = textStyle(style, 500, retrograde ? std::optional(style.context.errorColor) : std::nullopt);
            // Repeats the tint rule of kpLordRow, because the cell is added after that row was
            // built. The two must change together, or the motion cell would stand out in rows 1
            // and 3.
            const std::optional<quint32> fill
                = r % 2 == 1 ? std::optional(withOpacity(style.textColor, 0.05)) : std::nullopt;
            // Index 1 is directly after the label, where the heading and its weight were inserted
            // too.
            row.insert(row.begin() + 1, spanCell(std::move(motion), fill, style));
        }
        rows.push_back(std::move(row));
    }
    return vedicTable(std::move(rows), weights);
}

} // namespace kelvora
