/*
 * Turns the numerology reading of a chart into a layout tree inside the common titled frame.
 * buildNumerologyObject() picks the element from the object's properties, takes the birth numbers
 * and the reference date from the chart, and shows a centred message when a needed one is missing.
 * Otherwise the computed result goes to numerologyResultView(), which draws a 3×3 digit grid or a
 * table, each followed by its notes. The optional measurer fits column widths and digit sizes to
 * the text; without it the views fall back to flexible columns and unscaled digits.
 */
#include "objects/numerology/numerology_object.h"

#include <algorithm>

#include "drawing/text_fit.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// Only a stored false hides the title. A missing key, null, 0 or a text such as "false" all count
// as true.
bool showsTitle(const Json& properties)
{
    const auto it = properties.find("showTitle");
    return it == properties.end() || !it->is_boolean() || it->get<bool>();
}

// Without a size the style keeps the font size it came with, as the table does; the grid passes
// sizes of its own.
TextStyle styled(TextStyle style, int weight, std::optional<double> size = std::nullopt)
{
    style.fontWeight = weight;
    if (size) {
        style.fontSize = size;
    }
    return style;
}

// Measures with unlimited width, so the text is not wrapped and the result is the width it needs
// by itself.
double textWidth(TextMeasurer& measurer, const QString& text, const TextStyle& style)
{
    return measurer.measure(TextSpan {text, style, {}, false}, {}, std::numeric_limits<double>::infinity()).width();
}

LayoutNode noteLines(const QStringList& notes, const TextStyle& style, Insets padding)
{
    std::vector<LayoutNode> lines;
    for (const QString& note : notes) {
        LayoutNode line = paddingNode(padding, textNode(note, style));
        line.key = QStringLiteral("numerology-note");
        lines.push_back(std::move(line));
    }
    LayoutNode column = columnNode(std::move(lines));
    column.crossAxisAlignment = CrossAxisAlignment::start;
    // The column is only as high as its lines, so it leaves the remaining height to the table or
    // grid above it. An empty list of notes gives a column without children.
    column.mainAxisMax = false;
    return column;
}

// Lays out the header and the rows as cells first, then decides each column's width from its
// weight and, where a measurer is given, from its texts. The number of columns is that of the
// header.
LayoutNode tableView(const NumerologyResult& result, quint32 borderColor, quint32 headerBackground,
    const TextStyle& baseStyle, TextMeasurer* measurer)
{
    const Insets padding {5, 3, 5, 3};
    const BorderSide rule {borderColor, 0.5};
    const TextStyle header = styled(baseStyle, 700);
    const TextStyle body = styled(baseStyle, 400);
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> headerRow;
    for (const QString& label : result.header) {
        headerRow.push_back(vedicCell(textNode(label, header), {padding, headerBackground, rule, std::nullopt}));
    }
    rows.push_back(std::move(headerRow));
    for (const QStringList& cells : result.rows) {
        std::vector<LayoutNode> row;
        for (const QString& cell : cells) {
            row.push_back(vedicCell(textNode(cell, body), {padding, std::nullopt, rule, std::nullopt}));
        }
        rows.push_back(std::move(row));
    }
    std::vector<ColumnWidth> widths;
    for (qsizetype i = 0; i < result.header.size(); ++i) {
        // Columns beyond the end of columnWeights count as weight 1.
        const double weight = i < static_cast<qsizetype>(result.columnWeights.size())
            ? result.columnWeights[static_cast<std::size_t>(i)]
            : 1.0;
        // With weights 1 and 3 and a measurer, the first column is fitted to its text and the
        // second takes the free width. Without a measurer both are flexible, in the proportion 1
        // to 3.
        if (weight >= 2.0 || !measurer) {
            widths.push_back(ColumnWidth::flexible(weight));
            continue;
        }
        double widest = textWidth(*measurer, result.header[i], header);
        for (const QStringList& cells : result.rows) {
            // value() gives an empty text for a row shorter than the header, where indexing would
            // run past its end.
            widest = std::max(widest, textWidth(*measurer, cells.value(i), body));
        }
        // Rounded up so that the widest text still fits on its line: 41.2 becomes 42, and with 5
        // of padding on either side the column is 52 wide.
        widths.push_back(ColumnWidth::fixedWidth(std::ceil(widest) + padding.left + padding.right));
    }
    LayoutNode table = tableNode(std::move(rows), std::move(widths));
    table.key = QStringLiteral("numerology-table");
    LayoutNode column = columnNode({std::move(table), noteLines(result.notes, body, Insets::all(5))});
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisAlignment = MainAxisAlignment::start;
    return column;
}

// Both optionals of the result are dereferenced unchecked, so it may be called only when
// gridLayout and digitCounts are set, as numerologyResultView() ensures.
LayoutNode gridView(const NumerologyResult& result, quint32 borderColor, const TextStyle& baseStyle,
    TextMeasurer* measurer, double width)
{
    const auto& layout = *result.gridLayout;
    const auto& counts = *result.digitCounts;
    // The lower limit keeps the cell width positive when the object has no width.
    const double cellWidth = std::max(1.0, width / 3.0);
    const BorderSide line {borderColor, 1.0};
    std::vector<LayoutNode> gridRows;
    for (int i = 0; i < 3; ++i) {
        std::vector<LayoutNode> cells;
        for (int j = 0; j < 3; ++j) {
            // The layout is stored row by row: row 1, column 2 reads entry 5. The digit found
            // there is itself the index into counts, so counts is indexed by digit and not by cell
            // position.
            const int n = layout[static_cast<std::size_t>(3 * i + j)];
            std::vector<LayoutNode> layers;
            // The small digit in the corner is drawn in every cell, also when the count is 0 and
            // nothing stands in the middle.
            LayoutNode small = textNode(QString::number(n), styled(baseStyle, 400, 11.0));
            layers.push_back(boxNode(positioned(QPointF(5, 2), std::move(small))));
            QStringList repeated;
            // A digit counted three times is written out three times: 8 gives "8 8 8".
            for (int k = 0; k < counts[static_cast<std::size_t>(n)]; ++k) {
                repeated << QString::number(n);
            }
            if (!repeated.isEmpty()) {
                const TextStyle big = styled(baseStyle, 500, 26.0);
                const QString text = repeated.join(QLatin1Char(' '));
                double scale = 1.0;
                if (measurer) {
                    const double wide = textWidth(*measurer, text, big);
                    // Leaves 10 of the cell width free and only ever shrinks. In a cell 100 wide,
                    // text 120 wide is scaled by 90 / 120 = 0.75, while text 60 wide stays at 1.
                    // The limit of 0.1 also catches cells narrower than 10, where the quotient
                    // would be negative.
                    scale = wide > cellWidth - 10 ? std::max(0.1, (cellWidth - 10) / wide) : 1.0;
                }
                LayoutNode digits = textNode(text, big, TextAlign::center);
                // The scale was worked out for a single line, so the digits must not wrap.
                digits.softWrap = false;
                LayoutNode centred = boxNode(scaledNode(std::move(digits), scale));
                centred.alignment = Alignment {0, 0};
                layers.push_back(std::move(centred));
            }
            LayoutNode stack = stackNode(std::move(layers));
            VedicCellLook look;
            // Rules are drawn only between cells: below rows 0 and 1 and to the right of columns 0
            // and 1. The outer edge gets none.
            look.bottomRule = i < 2 ? std::optional<BorderSide>(line) : std::nullopt;
            look.rightRule = j < 2 ? std::optional<BorderSide>(line) : std::nullopt;
            LayoutNode cell = expanded(vedicCell(std::move(stack), look));
            cell.key = QStringLiteral("numerology-cell-%1").arg(n);
            cells.push_back(std::move(cell));
        }
        LayoutNode row = rowNode(std::move(cells));
        row.crossAxisAlignment = CrossAxisAlignment::stretch;
        gridRows.push_back(expanded(std::move(row)));
    }
    LayoutNode grid = columnNode(std::move(gridRows));
    grid.crossAxisAlignment = CrossAxisAlignment::stretch;
    grid.key = QStringLiteral("numerology-grid");
    // The grid is expanded and the notes are not, so the notes take the height they need and the
    // three rows share the rest.
    LayoutNode column = columnNode(
        {expanded(std::move(grid)), noteLines(result.notes, styled(baseStyle, 400, 12.0), Insets {5, 1, 5, 1})});
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    return column;
}

LayoutNode messageView(const QString& text, const TextStyle& style)
{
    LayoutNode box = boxNode(textNode(text, style, TextAlign::center));
    box.alignment = Alignment {0, 0};
    box.padding = Insets::all(5);
    box.key = QStringLiteral("numerology-message");
    return box;
}

} // namespace

NumerologyElement numerologyObjectElement(const Json& properties)
{
    // The index is already limited to existing elements, so the cast cannot leave the enum: 3.7
    // gives 3, and both -1 and 9 give 0.
    return static_cast<NumerologyElement>(readIndexOrFirst(properties, "objectType", 0, kNumerologyElementCount - 1));
}

LayoutNode numerologyResultView(const NumerologyResult& result, quint32 borderColor, quint32 headerBackground,
    const TextStyle& baseStyle, TextMeasurer* measurer, double width)
{
    // The grid needs both the layout and the counts; a result with only one of them is shown as a
    // table.
    return result.gridLayout && result.digitCounts
        ? gridView(result, borderColor, baseStyle, measurer, width)
        : tableView(result, borderColor, headerBackground, baseStyle, measurer);
}

LayoutNode buildNumerologyObject(const DesignObject& object, const NumerologyObjectInputs& inputs)
{
    const NumerologyElement element = numerologyObjectElement(object.properties);
    const bool title = showsTitle(object.properties);
    const KeyTranslator translate = inputs.titleContext.translator();

    const VedicObjectSettings frame = themedObjectFrame(inputs.colors, object.width, object.height, title);
    TitledObjectBody titled = titledObjectBody(frame, numerologyElementKey(element), inputs.titleContext);

    TextStyle style = inputs.baseStyle;
    style.color = inputs.colors.foreground;
    const std::optional<NumerologyProfile> profile = activeNatalDateNumbers(inputs.chart);
    const std::optional<std::chrono::year_month_day> transit = numerologyReferenceDate(inputs.chart);
    LayoutNode content;
    // Checked before the transit date, because the calculation below dereferences the profile.
    if (!profile) {
        content = messageView(translate(QStringLiteral("numNatalRequired")), style);
    } else if (element == NumerologyElement::numPersonalCycles && !transit) {
        content = messageView(translate(QStringLiteral("numSelectTransitDate")), style);
    } else {
        // The personal cycles have a transit date at this point. The other elements may lack one,
        // and the birth date then fills the argument.
        const NumerologyResult result
            = numerologyResult(*profile, element, transit.value_or(profile->birthDate), translate);
        // The frame's border takes 1 on each side, so an object 300 wide leaves 298 for the
        // content; the maximum keeps tiny objects from going negative.
        content = numerologyResultView(result, inputs.colors.border, inputs.colors.titleBackground, style,
            inputs.measurer, std::max(0.0, object.width - 2.0));
    }
    return titledObjectColumn(std::move(titled), frame, std::move(content), QStringLiteral("numerology-body"));
}

} // namespace kelvora
