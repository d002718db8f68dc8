/*
 * Builds the printable dasa pages as layout trees of a fixed size. The inputs are gathered from
 * the analysis, record and settings; a page is then picked by report name and checks its period
 * list before reading it. Periods become blocks of text rows, and the blocks a grid that one
 * shared function frames with header, optional balance and footer. On most pages a reference
 * moment decides which sub-periods have ended and are left without dates. Missing or mismatched
 * data raises StateError, but absent Vimshottari periods give a page with a notice.
 */
#include "objects/dasa/dasa_print_pages.h"

#include <cmath>

#include "analysis/chart_analysis.h"
#include "astro/astro_names.h"
#include "charts/date_time_text.h"
#include "common/errors.h"
#include "drawing/text_fit.h"
#include "objects/dasa/dasa_tables.h"
#include "objects/text/chart_string_evaluator.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr double kSide = 71.0;
// placed() puts its boxes at kSide with this width, which keeps the right margin equal to the
// left: the contents are 142 narrower than the page.
constexpr double kInnerWidth = kDasaPageWidth - 2 * kSide;
constexpr quint32 kBlack = 0xFF000000;
constexpr quint32 kWhite = 0xFFFFFFFF;

// The position in the table is the lord number, 0 to 7, by which yoginiName looks a key up, so the
// order must not change.
const char* const kYoginiKeys[] = {"yoginiMangala", "yoginiPingala", "yoginiDhanya", "yoginiBhramari", "yoginiBhadrika",
    "yoginiUlka", "yoginiSiddha", "yoginiSankata"};

// A period as the blocks read it, whichever system made it.
struct BlockPeriod {
    std::int64_t lord = 0;
    Moment start;
    Moment end;
    std::vector<BlockPeriod> subs;
};

// Copies a period and one level of sub-periods, which is all a block prints; anything deeper is
// dropped. A period without a sub-period list gives an empty `subs`, and its block then has the
// head rows alone.
BlockPeriod blockOf(const DasaPeriod& p)
{
    BlockPeriod b {p.lord, p.start, p.end, {}};
    if (p.subPeriods) {
        for (const DasaPeriod& s : *p.subPeriods) {
            b.subs.push_back({s.lord, s.start, s.end, {}});
        }
    }
    return b;
}

// `width` is the thickness of the line. Its length is left open, so it runs as wide as the
// stretched column around it.
LayoutNode rule(double width = 1.0)
{
    LayoutNode line = sizedNode(std::nullopt, width);
    line.fill = kBlack;
    return line;
}

// `content` with a black line below, `height` high in all.
LayoutNode ruledBelow(LayoutNode content, double height)
{
    // The line is counted in `height`: in a row of 26 the content gets 25 and the rule 1. Ruled
    // and plain rows of the same height therefore take the same space in a block.
    LayoutNode column = columnNode(nodeList(expanded(std::move(content)), rule()));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    return sizedNode(std::nullopt, height, std::move(column));
}

// The line comes first here and the content takes what is left of `height`; the footer uses it to
// set itself off from the grid.
LayoutNode ruledAbove(LayoutNode content, double height)
{
    LayoutNode column = columnNode(nodeList(rule(), expanded(std::move(content))));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    return sizedNode(std::nullopt, height, std::move(column));
}

// The parts of a page are stacked at absolute offsets, so nothing moves down to make room for a
// taller one. Whoever changes a top or a height has to check it against the neighbouring parts by
// hand.
LayoutNode placed(double top, double height, LayoutNode content, const QString& key)
{
    LayoutNode box = sizedNode(kInnerWidth, height, std::move(content));
    box.key = key;
    return positioned({kSide, top}, std::move(box));
}

// The cells of a row in proportions, with fixed gaps between them.
LayoutNode proportionalRow(std::vector<std::pair<int, LayoutNode>> cells, double gap)
{
    std::vector<LayoutNode> children;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Gaps stand between cells, never before the first, and a gap of 0 adds no node. Three
        // cells of 1 : 2 : 1 with gap 0 share the width as a quarter, a half and a quarter.
        if (i > 0 && gap > 0) {
            children.push_back(sizedNode(gap, std::nullopt));
        }
        children.push_back(expanded(std::move(cells[i].second), cells[i].first));
    }
    LayoutNode row = rowNode(std::move(children));
    row.crossAxisAlignment = CrossAxisAlignment::stretch;
    return row;
}

// Holds what differs from one page to the next; pageOf supplies the rest. The grid values have to
// suit the balance line, since a page with one needs its grid to start lower.
struct PageFrame {
    QString title;
    bool wideTitle = false; // 1 : 2 : 2 instead of 1 : 2 : 1
    std::optional<QString> balance;
    double gridTop = 0;
    double gridHeight = 0;
    int rows = 0;
    int columns = 0;
    double gap = 18;
    std::vector<std::optional<LayoutNode>> blocks; // row by row; none: an empty cell
};

// Takes the frame by value because it moves the blocks out of it. The parts are added in the order
// header, balance, grid and footer, but their places come from the offsets and not from that
// order.
LayoutNode pageOf(PageFrame frame, const DasaPrintInputs& inputs)
{
    std::vector<LayoutNode> parts;
    // Name, print header and title share one line. A wide title gets 2 parts of 5 instead of 1 of
    // 4, and the print header in the middle goes from a half to two fifths of the width.
    LayoutNode header = proportionalRow(
        {{1, printTextCell(inputs.record ? inputs.record->name : QString(), true, inputs.font, 18, TextAlign::left)},
            {2, printTextCell(inputs.printHeader, true, inputs.font, 18, TextAlign::center)},
            {frame.wideTitle ? 2 : 1, printTextCell(frame.title, true, inputs.font, 18, TextAlign::right)}},
        0);
    parts.push_back(placed(47, 30, ruledBelow(std::move(header), 30), QStringLiteral("dasa-print-header")));
    // The header ends at 77 (47 + 30) and the balance takes 80 to 114. Pages with a balance
    // therefore start their grid at 165 or 228, and pages without one at 80.
    if (frame.balance) {
        parts.push_back(placed(80, 34, printTextCell(*frame.balance, true, inputs.font, 24, TextAlign::center),
            QStringLiteral("dasa-print-balance")));
    }
    std::vector<LayoutNode> gridRows;
    for (int r = 0; r < frame.rows; ++r) {
        std::vector<std::pair<int, LayoutNode>> cells;
        for (int c = 0; c < frame.columns; ++c) {
            // Blocks are numbered along the rows: with 3 columns, row 2 and column 1 (both from 0)
            // give block 7.
            const std::size_t k = static_cast<std::size_t>(r * frame.columns + c);
            // A cell past the end of `blocks`, or one that holds none, still gets an empty box, so
            // the columns keep their widths in a row that is not full.
            LayoutNode cell = boxNode(k < frame.blocks.size() ? std::move(frame.blocks[k]) : std::nullopt);
            // Blocks hang from the top of their cell, so short and long ones in a row begin on the
            // same line.
            cell.alignment = Alignment {0, -1};
            cells.emplace_back(1, std::move(cell));
        }
        gridRows.push_back(expanded(proportionalRow(std::move(cells), frame.gap)));
    }
    LayoutNode grid = columnNode(std::move(gridRows));
    grid.crossAxisAlignment = CrossAxisAlignment::stretch;
    parts.push_back(placed(frame.gridTop, frame.gridHeight, std::move(grid), QStringLiteral("dasa-print-grid")));

    std::vector<LayoutNode> footer;
    // Both footer lines are expanded and halve the 44 that the rule leaves of the 45. Without a
    // print footer the remaining line has that height to itself.
    if (!inputs.printFooter.isEmpty()) {
        footer.push_back(expanded(printTextCell(inputs.printFooter, true, inputs.font, 16, TextAlign::center)));
    }
    footer.push_back(expanded(printTextCell(
        inputs.tr(QStringLiteral("uiCreatedUsingKelvoraVantel")), true, inputs.font, 16, TextAlign::center)));
    LayoutNode footerColumn = columnNode(std::move(footer));
    footerColumn.crossAxisAlignment = CrossAxisAlignment::stretch;
    parts.push_back(placed(
        kDasaPageHeight - 70 - 45, 45, ruledAbove(std::move(footerColumn), 45), QStringLiteral("dasa-print-footer")));

    LayoutNode page = sizedNode(kDasaPageWidth, kDasaPageHeight, stackNode(std::move(parts)));
    page.fill = kWhite;
    return page;
}

// One text centred on the white page.
LayoutNode noticePage(const QString& text, const DasaPrintInputs& inputs)
{
    LayoutNode notice = sizedNode(kInnerWidth, 40, printTextCell(text, true, inputs.font, 24, TextAlign::center));
    notice.key = QStringLiteral("dasa-notice");
    LayoutNode page = sizedNode(kDasaPageWidth, kDasaPageHeight, boxNode(std::move(notice)));
    page.children.front().alignment = Alignment {0, 0};
    page.fill = kWhite;
    return page;
}

// A column of head and rows, stretched to the block's width.
LayoutNode blockColumn(std::vector<LayoutNode> rows)
{
    LayoutNode column = columnNode(std::move(rows));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    // The column is as high as its rows and does not fill the cell, which lets pageOf align the
    // block to the top.
    column.mainAxisMax = false;
    return column;
}

LayoutNode blockHead(const QString& text, double height, const DocumentFont& font)
{
    return ruledBelow(printTextCell(text, true, font, 19), height);
}

// The rows of the other systems: label, value and an optional third column, in proportions and
// gaps of the page; a column-head row is bold throughout with a rule below.
struct RowKind {
    double height;
    int label;
    int value;
    int third;
    double gap;
};

// Two texts mean there is no third column, and the value takes one part more: with kind {28, 2, 4,
// 4, 6} the split is 2 : 5, against 2 : 4 : 4 for three texts.
LayoutNode systemRow(const RowKind& kind, const QStringList& texts, bool columnHead, const DocumentFont& font)
{
    std::vector<std::pair<int, LayoutNode>> cells;
    const bool three = texts.size() > 2;
    // value() gives an empty string for an index past the end, so a short list prints a blank
    // cell. The label is bold in every row, the other columns in a column-head row alone.
    cells.emplace_back(kind.label, printTextCell(texts.value(0), true, font));
    cells.emplace_back(three ? kind.value : kind.value + 1, printTextCell(texts.value(1), columnHead, font));
    if (three) {
        cells.emplace_back(kind.third, printTextCell(texts.value(2), columnHead, font));
    }
    LayoutNode row = proportionalRow(std::move(cells), kind.gap);
    // The row height is the same on both paths, as ruledBelow takes its line out of kind.height.
    return columnHead ? ruledBelow(std::move(row), kind.height) : sizedNode(std::nullopt, kind.height, std::move(row));
}

const std::vector<DasaPeriod>* listOf(const PeriodList& list)
{
    return list ? list.get() : nullptr;
}

// True when the list has exactly `count` periods and each of them exactly `subs` sub-periods.
// Callers rely on this before they use front(), so an empty list never gets that far.
bool hasSubCounts(const std::vector<DasaPeriod>& list, std::size_t count, std::size_t subs)
{
    if (list.size() != count) {
        return false;
    }
    for (const DasaPeriod& p : list) {
        if (!p.subPeriods || p.subPeriods->size() != subs) {
            return false;
        }
    }
    return true;
}

// None when there is no analysis or it holds no annual details. A caller has to test the result
// before it dereferences it, or run a check that has done so.
std::optional<Moment> annualReturnOf(const DasaPrintInputs& inputs)
{
    if (!inputs.analysis || !inputs.analysis->annualDetails) {
        return std::nullopt;
    }
    return inputs.analysis->annualDetails->localMoment;
}

// The callers pass the annual return, so the year in a page title is that of the return and not of
// the birth.
QString yearOf(Moment moment)
{
    return QString::number(static_cast<int>(localDateTime(moment, 0).date.year()));
}

QString bodyName(std::int64_t lord, const DasaPrintInputs& inputs)
{
    // Lord 100 is the ascendant, which has its own key here and must not reach the lookup by body
    // number.
    return inputs.tr(lord == 100 ? QStringLiteral("ascendant") : bodyFullNameKey(static_cast<int>(lord)));
}

QString yoginiName(std::int64_t lord, const DasaPrintInputs& inputs)
{
    // A lord outside 0 to 7 gives an empty name instead of an index past the end of the key table.
    return lord >= 0 && lord < 8 ? inputs.tr(QLatin1String(kYoginiKeys[lord])) : QString();
}

// The years printed in an Ashtottari block's head, by body number. The eight values add up to 108;
// a body outside 0 to 7 gives 0.
int ashtottariYears(std::int64_t body)
{
    switch (body) {
    case 0:
        return 6;
    case 1:
        return 15;
    case 2:
        return 8;
    case 3:
        return 17;
    case 4:
        return 19;
    case 5:
        return 21;
    case 6:
        return 10;
    case 7:
        return 12;
    default:
        return 0;
    }
}

} // namespace

QString DasaPrintInputs::tr(const QString& key) const
{
    // A translator given with the inputs goes first, the global one is the fallback. The namespace
    // has to be spelled out, because the member `translate` hides the function of that name inside
    // this method.
    return translate ? translate(key) : kelvora::translate(key);
}

DasaPrintInputs dasaPrintInputsOf(const std::shared_ptr<const ChartAnalysis>& analysis,
    const std::shared_ptr<const ChartRecord>& record, const AppSettings& settings, KeyTranslator translate)
{
    DasaPrintInputs inputs;
    // Plain pointers are stored here, so the caller has to keep the analysis and the record alive
    // for as long as the inputs are in use.
    inputs.analysis = analysis.get();
    inputs.record = record.get();
    inputs.printHeader = settings.printHeader;
    inputs.printFooter = settings.printFooter;
    // The year length in days turns durations back into years, for the Ashtottari balance and the
    // Jaimini Chara heads. It comes from the settings, so it has to be the one the periods were
    // cast with for those figures to fit.
    inputs.yearDays = dasaYearDays(enumMemberText(settings.daysInDasa));
    inputs.translate = translate;
    inputs.font.family = settings.documentFontFamily;
    inputs.font.language = settings.language;
    ChartStringInputs strings;
    strings.analysis = analysis;
    strings.record = record;
    strings.settings = settings;
    strings.translate = translate;
    // The evaluator takes the shared pointers and the whole settings, which are at hand here. The
    // level 0 Vimshottari page later prints the finished text as it stands.
    inputs.vimshottariBalance = evaluateChartString(QStringLiteral("dasaBalance"), true, strings).value;
    return inputs;
}

LayoutNode printTextCell(const QString& text, bool bold, const DocumentFont& font, double size, TextAlign align)
{
    TextStyle style;
    style.color = kBlack;
    style.fontSize = size;
    style.fontWeight = bold ? 700 : 400;
    style.decoration = TextDecoration::none;
    LayoutNode paragraph = textNode(text, style, align);
    // The text is held to one line, so the fitting can only make it smaller, down to size 4, and a
    // long name cannot push the rows below it out of place.
    paragraph.softWrap = false;
    paragraph.maxLines = 1;
    auto fit = std::make_shared<TextFitSettings>();
    fit->fontFamily = font.family;
    fit->language = font.language;
    fit->maximumFontSize = size; // shrinks a long text, never grows a short one
    fit->minimumFontSize = 4;
    LayoutNode box = boxNode(autoFitNode(std::move(paragraph), std::move(fit)));
    // The box has to be aligned as well as the paragraph, since the fitted text may be narrower
    // than its cell: -1 is left, 0 centre and 1 right. Any other alignment value falls to the
    // left.
    const double x = align == TextAlign::center ? 0.0 : align == TextAlign::right ? 1.0 : -1.0;
    box.alignment = Alignment {x, 0};
    return box;
}

LayoutNode labelValuePrintRow(
    const QString& label, const QString& value, const DocumentFont& font, bool boldValue, bool withRule)
{
    // The label column has a fixed width of 101, so the values begin at the same place in every
    // row of a block. The value gets whatever is left of the cell.
    LayoutNode row = rowNode(nodeList(sizedNode(101, std::nullopt, printTextCell(label, true, font)),
        expanded(printTextCell(value, boldValue, font))));
    row.crossAxisAlignment = CrossAxisAlignment::stretch;
    return withRule ? ruledBelow(std::move(row), 26) : sizedNode(std::nullopt, 26, std::move(row));
}

LayoutNode dasaPeriodBlock(const DasaPeriod& period, Moment reference, bool firstOnPage,
    const std::vector<std::int64_t>& path, int level, const DasaPrintInputs& inputs)
{
    const BlockPeriod p = blockOf(period);
    QStringList names;
    // The head joins the names of the path in the order given. For a main period the path holds
    // its own lord alone, so the head is a single name.
    for (const std::int64_t lord : path) {
        names << inputs.tr(vimshottariLordKey(static_cast<int>(lord)));
    }
    std::vector<LayoutNode> rows;
    rows.push_back(blockHead(names.join(QLatin1Char(' ')), 26, inputs.font));
    // The balance at birth (or at the annual return) begins the first block.
    const Moment beginning = level == 0 && firstOnPage && p.start < reference ? reference : p.start;
    rows.push_back(labelValuePrintRow(
        inputs.tr(QStringLiteral("fixedDasaBeginning")), formatDasaDateTime(beginning), inputs.font, true));
    rows.push_back(labelValuePrintRow(
        inputs.tr(QStringLiteral("fixedDasaEnding")), formatDasaDateTime(p.end), inputs.font, true, true));
    // This row heads the list below it and names the level under the block's own: a level 0 block
    // shows the name of level 1 here.
    rows.push_back(labelValuePrintRow(
        inputs.tr(dasaLevelKey(level + 1)), inputs.tr(QStringLiteral("fixedDasaEnding")), inputs.font, true, true));
    for (const BlockPeriod& sub : p.subs) {
        // In the first block a sub-period that ended at or before the reference keeps its row but
        // shows no date. With a reference of 10 May 12:00, one ending at that very moment is blank
        // and one ending a minute later is dated. This holds at every level, while the beginning
        // above is moved to the reference at level 0 alone.
        const bool ended = firstOnPage && !(sub.end > reference);
        rows.push_back(labelValuePrintRow(inputs.tr(vimshottariLordKey(static_cast<int>(sub.lord))),
            ended ? QString() : formatDasaDateTime(sub.end), inputs.font));
    }
    return blockColumn(std::move(rows));
}

// Gives the starting moment of the Vimshottari, Ashtottari and Yogini pages. A missing record and
// missing natal details both throw StateError and differ in their message.
Moment dasaPrintBirth(const DasaPrintInputs& inputs)
{
    if (!inputs.record) {
        throw StateError(QStringLiteral("No chart is open."));
    }
    // The birth's wall clock as the analysis cast it.
    if (!inputs.analysis || !inputs.analysis->natalDetails) {
        throw StateError(QStringLiteral("The chart's birth date or time does not read."));
    }
    return inputs.analysis->natalDetails->localMoment;
}

// Serves the Vimshottari levels and the muddha dasa. It checks the analysis, finds the starting
// moment, sets title and balance, then collects the periods and lays them out. Entries passed in
// replace the main periods as the source of the blocks, but the analysis is checked all the same.
LayoutNode VimshottariDasaPage::build(const DasaPrintInputs& inputs) const
{
    const ChartAnalysis* analysis = inputs.analysis;
    // Each entry's period in one form, with its path.
    std::vector<std::pair<DasaPeriod, std::vector<std::int64_t>>> periods;
    // Brings a Vimshottari period into the form the muddha list already has, so both can share
    // dasaPeriodBlock. The sub-periods get no list of their own, since a block prints one level
    // below its period.
    const auto asDasaPeriod = [](const VimshottariPeriod& v) {
        DasaPeriod d {v.lord, v.start, v.end, std::vector<DasaPeriod>()};
        for (const VimshottariPeriod& s : v.subPeriods) {
            d.subPeriods->push_back({s.lord, s.start, s.end, std::nullopt});
        }
        return d;
    };
    bool valid = inputs.record && analysis;
    if (muddha) {
        // The order of the && terms matters: the list is dereferenced only after it is known to
        // exist.
        valid = valid && analysis->muddhaPeriods && hasSubCounts(*analysis->muddhaPeriods, 9, 9);
        if (!valid) {
            throw StateError(QStringLiteral("Muddha Dasa calculation is unavailable."));
        }
    } else {
        // Nine main periods of nine sub-periods each are required here, even for a page that draws
        // passed-in entries.
        valid = valid && analysis->vimshottariPeriods && analysis->vimshottariPeriods->size() == 9;
        if (valid) {
            for (const VimshottariPeriod& p : *analysis->vimshottariPeriods) {
                valid = valid && p.subPeriods.size() == 9;
            }
        }
        if (!valid) {
            // Absent Vimshottari periods end in a printable notice, where the muddha branch above
            // throws. A caller has to be ready for both outcomes.
            return noticePage(QStringLiteral("Vimshottari Dasa data is not available."), inputs);
        }
    }
    Moment start;
    if (muddha) {
        const std::optional<Moment> annual = annualReturnOf(inputs);
        const DasaPeriod& first = analysis->muddhaPeriods->front();
        // The return has to fall in the first period, its start included and its end excluded.
        // Outside it, the balance below would count days from a moment that the first period does
        // not contain.
        if (!annual || *annual < first.start || !(*annual < first.end)) {
            throw StateError(
                QStringLiteral("The annual return and Muddha Dasa periods are unavailable or inconsistent."));
        }
        start = *annual;
    } else {
        start = dasaPrintBirth(inputs);
    }

    PageFrame frame;
    if (muddha) {
        frame.title = inputs.tr(QStringLiteral("muddhaDasa")) + QStringLiteral(" (") + yearOf(start) + QLatin1Char(')');
    } else {
        frame.title = inputs.tr(QStringLiteral("vimsottariDasa"));
        // Level 0 goes by the plain name of the dasa; levels 1 to 3 add the name of their level in
        // brackets.
        if (level >= 1 && level <= 3) {
            frame.title += QStringLiteral(" (") + inputs.tr(dasaLevelKey(level)) + QLatin1Char(')');
        }
    }
    // The deeper levels have no balance line, and their grid below starts higher for that reason.
    if (level == 0) {
        QString balance;
        if (muddha) {
            const DasaPeriod& first = analysis->muddhaPeriods->front();
            // What is left of the first period from the annual return to its end, given in days
            // alone. The Vimshottari balance is not worked out here but arrives as finished text
            // with the inputs.
            const auto days = (first.end - start).count() / kMicrosecondsPerDay;
            balance = inputs.tr(vimshottariLordKey(static_cast<int>(first.lord))) + QLatin1Char(' ')
                + QString::number(days) + QLatin1Char(' ') + inputs.tr(QStringLiteral("days"));
        } else {
            balance = inputs.vimshottariBalance;
        }
        frame.balance = inputs.tr(muddha ? QStringLiteral("fixedMuddhaBalance") : QStringLiteral("fixedDasaBalance"))
            + QStringLiteral(": ") + balance;
    }
    if (entries) {
        // Each entry's period pointer is dereferenced without a test, so it must not be null, and
        // the tree it points into has to live until the page is built.
        for (const DasaPrintEntry& entry : *entries) {
            periods.emplace_back(asDasaPeriod(*entry.period), entry.path);
        }
    } else if (muddha) {
        for (const DasaPeriod& p : *analysis->muddhaPeriods) {
            periods.emplace_back(p, std::vector<std::int64_t> {p.lord});
        }
    } else {
        for (const VimshottariPeriod& p : *analysis->vimshottariPeriods) {
            periods.emplace_back(asDasaPeriod(p), std::vector<std::int64_t> {p.lord});
        }
    }
    // `start` remains the basis of the title and the balance. A reference passed in replaces it
    // for the blocks alone, where it decides which sub-periods count as ended.
    const Moment blockReference = reference.value_or(start);
    frame.columns = 3;
    frame.gap = 18;
    // Level 0 has nine main periods, which fill 3 rows of 3. The deeper levels have room for
    // twelve blocks in 4 rows, and use the space the balance line would take.
    if (level == 0) {
        frame.gridTop = 228;
        frame.gridHeight = 1140;
        frame.rows = 3;
    } else {
        frame.gridTop = 80;
        frame.gridHeight = 1560;
        frame.rows = 4;
    }
    // Runs over the cells and not over the periods: missing periods leave empty cells, and periods
    // past the last cell are not drawn. With 7 entries at level 1, cells 7 to 11 stay empty. Block
    // 0 alone is passed as the first on the page.
    for (int k = 0; k < frame.rows * frame.columns; ++k) {
        if (static_cast<std::size_t>(k) < periods.size()) {
            LayoutNode block
                = dasaPeriodBlock(periods[k].first, blockReference, k == 0, periods[k].second, level, inputs);
            block.key = QStringLiteral("dasa-block-%1").arg(k);
            frame.blocks.emplace_back(std::move(block));
        } else {
            frame.blocks.emplace_back(std::nullopt);
        }
    }
    return pageOf(std::move(frame), inputs);
}

// Throws unless the record, the annual return and nine muddha periods of nine are present and the
// return lies in the first of them. The start of that period still counts as inside, its end does
// not.
void checkMuddhaDasa(const DasaPrintInputs& inputs)
{
    const std::optional<Moment> annual = annualReturnOf(inputs);
    const std::vector<DasaPeriod>* list = inputs.analysis ? listOf(inputs.analysis->muddhaPeriods) : nullptr;
    if (!inputs.record || !annual || !list || !hasSubCounts(*list, 9, 9)) {
        throw StateError(QStringLiteral("Annual return and Muddha Dasa calculation are unavailable."));
    }
    if (list->front().start <= *annual && *annual < list->front().end) {
        return;
    }
    throw StateError(QStringLiteral("The annual return does not match the Muddha Dasa calculation."));
}

LayoutNode MuddhaDasaPage::build(const DasaPrintInputs& inputs) const
{
    checkMuddhaDasa(inputs);
    // Level 0 without entries or a reference: the nine muddha periods themselves are drawn, and
    // the annual return found in the builder becomes the reference.
    return VimshottariDasaPage {0, std::nullopt, std::nullopt, true}.build(inputs);
}

// Both lists must hold eight periods of eight sub-periods but are tied to the chart in different
// ways. The Ashtottari list has to contain the birth in its first period, while the annual list
// has to begin exactly at the annual return.
void checkAshtottariOrAnnualDasa(const DasaPrintInputs& inputs, bool annual)
{
    const std::vector<DasaPeriod>* list = nullptr;
    if (inputs.analysis) {
        list = listOf(annual ? inputs.analysis->patyayiniPeriods : inputs.analysis->ashtottariPeriods);
    }
    if (!inputs.record || !list || !hasSubCounts(*list, 8, 8)) {
        throw StateError(QStringLiteral("The requested Dasa calculation is unavailable."));
    }
    if (!annual) {
        // The record's birth as it reads now, read as the analysis reads it: a changed birth
        // time no longer matches the periods cast for the old one.
        Moment birth;
        // A birth that cannot be read is reported as StateError, like the other refusals in this
        // function, so a caller has one type of error to handle.
        try {
            birth = chartBirthOf(*inputs.record).local();
        } catch (const ArgumentError&) {
            throw StateError(QStringLiteral("The chart's birth date or time does not read."));
        }
        // The start belongs to the period and the end does not: a birth at the very moment the
        // first period ends would belong to the second and is refused.
        if (birth < list->front().start || !(birth < list->front().end)) {
            throw StateError(QStringLiteral("Ashtottari Dasa does not match the current birth time."));
        }
        return;
    }
    const std::optional<Moment> annualReturn = annualReturnOf(inputs);
    // The two moments are compared exactly, without tolerance. A list cast for another year's
    // return fails here instead of printing under the wrong title.
    if (!annualReturn || *annualReturn != list->front().start) {
        throw StateError(QStringLiteral("Annual Dasa does not match the selected annual return."));
    }
}

// Tells how much of the first period is left after birth, as the lord's name followed by years,
// months and days. `periods` must not be empty and `yearDays` must not be 0.
QString ashtottariBalanceText(
    const std::vector<DasaPeriod>& periods, Moment birth, double yearDays, const KeyTranslator& translate)
{
    const auto tr = [&](const QString& key) { return translate ? translate(key) : kelvora::translate(key); };
    const DasaPeriod& first = periods.front();
    const double days = static_cast<double>((first.end - birth).count()) / static_cast<double>(kMicrosecondsPerDay);
    // Whole years are taken first, then months of a twelfth of a year, then days. With 1000.5 days
    // left and a year of 365.25: 2 years use 730.5 and leave 270; 8 months use 243.5 and leave
    // 26.5, so the text ends in 26 days.
    const double years = std::floor(days / yearDays);
    const double months = std::floor((days - years * yearDays) * 12 / yearDays);
    const double rest = std::floor(days - years * yearDays - months * yearDays / 12);
    QStringList parts {tr(bodyFullNameKey(static_cast<int>(first.lord)))};
    const auto number = [](double n) { return QString::number(static_cast<long long>(n)); };
    if (years > 0) {
        parts << number(years) << tr(QStringLiteral("years"));
    }
    if (months > 0) {
        parts << number(months) << tr(QStringLiteral("months"));
    }
    // Parts that are 0 are left out, but when there are neither years nor months the days are
    // printed in any case, so a balance of a few hours reads as 0 days. A negative rest is shown
    // as 0.
    if (rest > 0 || (years <= 0 && months <= 0)) {
        parts << number(std::max(rest, 0.0)) << tr(QStringLiteral("days"));
    }
    return parts.join(QLatin1Char(' '));
}

LayoutNode AshtottariOrAnnualDasaPage::build(const DasaPrintInputs& inputs) const
{
    // The check comes first because the lines below dereference the list and the annual return
    // without a test of their own.
    checkAshtottariOrAnnualDasa(inputs, annual);
    const std::vector<DasaPeriod>& list
        = *(annual ? inputs.analysis->patyayiniPeriods : inputs.analysis->ashtottariPeriods);
    // The moment before which nothing is dated: the annual return on the annual page, the birth on
    // the Ashtottari page.
    const Moment r = annual ? *annualReturnOf(inputs) : dasaPrintBirth(inputs);
    PageFrame frame;
    frame.wideTitle = true;
    if (annual) {
        frame.title = inputs.tr(QStringLiteral("annualDasa")) + QStringLiteral(" (") + yearOf(r) + QLatin1Char(')');
        frame.gridTop = 80;
        frame.gridHeight = 1510;
    } else {
        frame.title = inputs.tr(QStringLiteral("ashtottariDasa")) + QStringLiteral(" (")
            + inputs.tr(QStringLiteral("bhukti")) + QLatin1Char(')');
        frame.balance = inputs.tr(QStringLiteral("fixedDasaBalance")) + QStringLiteral(": ")
            + ashtottariBalanceText(list, r, inputs.yearDays, inputs.translate);
        frame.gridTop = 165;
        frame.gridHeight = 1435;
    }
    frame.rows = 4;
    frame.columns = 2;
    frame.gap = 24;
    // In this order: row height 28, the proportions of label, value and third column, and a gap of
    // 6 between the cells.
    const RowKind kind {28, 2, 4, 4, 6};
    const QString beginning = inputs.tr(QStringLiteral("fixedDasaBeginning"));
    const QString ending = inputs.tr(QStringLiteral("fixedDasaEnding"));
    for (std::size_t k = 0; k < list.size(); ++k) {
        const BlockPeriod p = blockOf(list[k]);
        std::vector<LayoutNode> rows;
        QString head = bodyName(p.lord, inputs);
        if (!annual) {
            head += QStringLiteral(" (") + QString::number(ashtottariYears(p.lord)) + QLatin1Char(' ')
                + inputs.tr(QStringLiteral("years")) + QLatin1Char(')');
        }
        rows.push_back(blockHead(head, 28, inputs.font));
        // An annual block gives its own beginning and ending and then lists endings alone. An
        // Ashtottari block has no such rows and lists beginning and ending of each sub-period in
        // three columns.
        if (annual) {
            rows.push_back(systemRow(kind, {beginning, formatDasaDateTime(p.start)}, false, inputs.font));
            rows.push_back(systemRow(kind, {ending, formatDasaDateTime(p.end)}, true, inputs.font));
            rows.push_back(systemRow(kind, {inputs.tr(QStringLiteral("bhukti")), ending}, true, inputs.font));
        } else {
            rows.push_back(
                systemRow(kind, {inputs.tr(QStringLiteral("bhukti")), beginning, ending}, true, inputs.font));
        }
        for (const BlockPeriod& s : p.subs) {
            QStringList texts {bodyName(s.lord, inputs)};
            // Tested in every block, not just the first, since a sub-period of a later block ends
            // after the reference anyway.
            const bool ended = !(s.end > r);
            if (annual) {
                texts << (ended ? QString() : formatDasaDateTime(s.end));
            } else {
                // The sub-period running at birth is shown as beginning at birth. If it runs from
                // 1 March to 1 June and the birth is on 10 April, the row reads 10 April to 1
                // June; one that ended by then has a name and two blank cells.
                texts << (ended ? QString() : formatDasaDateTime(s.start < r ? r : s.start))
                      << (ended ? QString() : formatDasaDateTime(s.end));
            }
            rows.push_back(systemRow(kind, texts, false, inputs.font));
        }
        LayoutNode block = blockColumn(std::move(rows));
        block.key = QStringLiteral("dasa-block-%1").arg(k);
        frame.blocks.emplace_back(std::move(block));
    }
    return pageOf(std::move(frame), inputs);
}

LayoutNode JaiminiDasaPage::build(const DasaPrintInputs& inputs) const
{
    const std::vector<DasaPeriod>* list = nullptr;
    if (inputs.analysis) {
        list = listOf(sthira ? inputs.analysis->jaiminiSthiraPeriods : inputs.analysis->jaiminiCharaPeriods);
    }
    // The Sthira list is one round of twelve signs, the Chara list three rounds of twelve. Any
    // other size is refused, because the loop below reads twelve periods without testing the index
    // again; the range of `cycle` is tested for the same reason.
    if (!inputs.record || !list || list->size() != (sthira ? 12u : 36u) || cycle < 0 || cycle > 2) {
        throw StateError(QStringLiteral("Jaimini Dasa calculation is unavailable."));
    }
    PageFrame frame;
    frame.wideTitle = true;
    frame.title = inputs.tr(
        sthira ? QStringLiteral("jaiminiSthiraDasa") : QStringLiteral("jaiminiCharaCycle%1").arg(cycle + 1));
    frame.gridTop = 80;
    frame.gridHeight = 1510;
    frame.rows = 4;
    frame.columns = 3;
    frame.gap = 18;
    const RowKind kind {23, 3, 4, 4, 5};
    // Each Chara cycle is a run of twelve in one list: cycle 0 starts at 0, cycle 1 at 12 and
    // cycle 2 at 24. The Sthira list has one run and ignores the cycle.
    const std::size_t from = sthira ? 0 : static_cast<std::size_t>(12 * cycle);
    for (std::size_t k = 0; k < 12; ++k) {
        const BlockPeriod p = blockOf((*list)[from + k]);
        const auto sign = static_cast<int>(p.lord);
        // Sthira years follow from the sign number: signs 0, 1 and 2 give 7, 8 and 9, and sign 3
        // begins again at 7. Chara years are read back from the length of the period and rounded,
        // since dividing by the year length need not give a whole number.
        const long long years = sthira ? 7 + (sign % 3)
                                       : std::llround(static_cast<double>((p.end - p.start).count())
                                           / (inputs.yearDays * static_cast<double>(kMicrosecondsPerDay)));
        std::vector<LayoutNode> rows;
        rows.push_back(blockHead(inputs.tr(signNameKey(sign)) + QStringLiteral(" (") + QString::number(years)
                + QLatin1Char(' ') + inputs.tr(QStringLiteral("years")) + QLatin1Char(')'),
            26, inputs.font));
        rows.push_back(systemRow(kind,
            {inputs.tr(QStringLiteral("bhukti")), inputs.tr(QStringLiteral("fixedDasaBeginning")),
                inputs.tr(QStringLiteral("fixedDasaEnding"))},
            true, inputs.font));
        // Every sub-period is printed with dates and no time of day. This page has no reference
        // moment, so nothing is blanked or moved to the birth.
        for (const BlockPeriod& s : p.subs) {
            rows.push_back(systemRow(kind,
                {inputs.tr(signNameKey(static_cast<int>(s.lord))), formatDasaDate(s.start), formatDasaDate(s.end)},
                false, inputs.font));
        }
        LayoutNode block = blockColumn(std::move(rows));
        block.key = QStringLiteral("dasa-block-%1").arg(k);
        frame.blocks.emplace_back(std::move(block));
    }
    return pageOf(std::move(frame), inputs);
}

LayoutNode YoginiDasaPage::build(const DasaPrintInputs& inputs) const
{
    const std::vector<DasaPeriod>* list = inputs.analysis ? listOf(inputs.analysis->yoginiPeriods) : nullptr;
    // Three cycles of eight periods are expected. The number of sub-periods is not tested, as the
    // rows below simply follow the list they find.
    if (!inputs.record || !list || list->size() != 24 || cycle < 0 || cycle > 2) {
        throw StateError(QStringLiteral("Yogini Dasa calculation is unavailable."));
    }
    const Moment r = dasaPrintBirth(inputs);
    PageFrame frame;
    frame.wideTitle = true;
    frame.title = inputs.tr(QStringLiteral("yoginiCycle%1").arg(cycle + 1));
    // The yogini running at birth, on every cycle's page.
    frame.balance
        = inputs.tr(QStringLiteral("fixedDasaBalance")) + QStringLiteral(": ") + yoginiName(list->front().lord, inputs);
    frame.gridTop = 165;
    frame.gridHeight = 1435;
    frame.rows = 4;
    frame.columns = 2;
    frame.gap = 18;
    const RowKind kind {30, 2, 4, 4, 0};
    for (std::size_t k = 0; k < 8; ++k) {
        // Cycle 0 reads periods 0 to 7, cycle 1 reads 8 to 15 and cycle 2 reads 16 to 23.
        const BlockPeriod p = blockOf((*list)[static_cast<std::size_t>(8 * cycle) + k]);
        std::vector<LayoutNode> rows;
        // The years are the lord number plus one: lord 0 has 1 year and lord 7 has 8, which makes
        // 36 for a cycle.
        rows.push_back(blockHead(yoginiName(p.lord, inputs) + QStringLiteral(" (") + QString::number(p.lord + 1)
                + QLatin1Char(' ') + inputs.tr(QStringLiteral("years")) + QLatin1Char(')'),
            30, inputs.font));
        rows.push_back(systemRow(kind,
            {inputs.tr(QStringLiteral("bhukti")), inputs.tr(QStringLiteral("fixedDasaBeginning")),
                inputs.tr(QStringLiteral("fixedDasaEnding"))},
            true, inputs.font));
        for (const BlockPeriod& s : p.subs) {
            // Sub-periods that ended by birth keep their name without dates, and the one running
            // at birth begins there. Periods that start after the birth are not affected.
            const bool ended = !(s.end > r);
            rows.push_back(systemRow(kind,
                {yoginiName(s.lord, inputs), ended ? QString() : formatDasaDateTime(s.start < r ? r : s.start),
                    ended ? QString() : formatDasaDateTime(s.end)},
                false, inputs.font));
        }
        LayoutNode block = blockColumn(std::move(rows));
        block.key = QStringLiteral("dasa-block-%1").arg(k);
        frame.blocks.emplace_back(std::move(block));
    }
    return pageOf(std::move(frame), inputs);
}

bool isFixedDasaReport(const QString& fixedReport)
{
    // These names have to agree with the ones dasaPrintPageFor compares against. A report added to
    // one of the two functions must be added to the other, or it is recognised without getting a
    // page, or the reverse.
    static const QStringList reports {QStringLiteral("vimshottariDasa"), QStringLiteral("muddhaDasa"),
        QStringLiteral("vimshottariBhukti"), QStringLiteral("vimshottariAnthra"), QStringLiteral("vimshottariShooksma"),
        QStringLiteral("annualDasa"), QStringLiteral("ashtottariDasa"), QStringLiteral("yoginiDasa1"),
        QStringLiteral("yoginiDasa2"), QStringLiteral("yoginiDasa3"), QStringLiteral("jaiminiCharaDasa1"),
        QStringLiteral("jaiminiCharaDasa2"), QStringLiteral("jaiminiCharaDasa3"), QStringLiteral("jaiminiSthiraDasa")};
    return reports.contains(fixedReport);
}

// An unknown name gives none, while a known report whose data is missing throws StateError from
// its page or comes back as a notice. `range` and `rangeDate` matter to the range reports alone
// and are ignored for the others.
std::optional<LayoutNode> dasaPrintPageFor(const QString& fixedReport, const DasaPrintInputs& inputs,
    std::span<const DasaPrintEntry> range, std::optional<Moment> rangeDate)
{
    if (fixedReport == QLatin1String("vimshottariDasa")) {
        return VimshottariDasaPage {}.build(inputs);
    }
    if (fixedReport == QLatin1String("muddhaDasa")) {
        return MuddhaDasaPage {}.build(inputs);
    }
    // The range is passed on even when it is empty. The page then draws a grid of empty cells and
    // does not fall back to the main periods. Without a date the blocks take the birth as their
    // reference.
    if (const std::optional<DasaRangeLevel> level = rangeLevelOfFixedReport(fixedReport)) {
        // The bhukti report prints level 1 blocks, each with its anthras; the others one deeper.
        return VimshottariDasaPage {dasaRangeDepth(*level) - 1, range, rangeDate, false}.build(inputs);
    }
    if (fixedReport == QLatin1String("annualDasa") || fixedReport == QLatin1String("ashtottariDasa")) {
        // The flag picks the annual page when true and the Ashtottari page when false.
        return AshtottariOrAnnualDasaPage {fixedReport == QLatin1String("annualDasa")}.build(inputs);
    }
    // Report names count the cycles from 1 and the pages from 0, so "yoginiDasa1" builds cycle 0
    // and "jaiminiCharaDasa3" cycle 2.
    for (int cycle = 0; cycle < 3; ++cycle) {
        if (fixedReport == QStringLiteral("yoginiDasa%1").arg(cycle + 1)) {
            return YoginiDasaPage {cycle}.build(inputs);
        }
        if (fixedReport == QStringLiteral("jaiminiCharaDasa%1").arg(cycle + 1)) {
            return JaiminiDasaPage {cycle, false}.build(inputs);
        }
    }
    if (fixedReport == QLatin1String("jaiminiSthiraDasa")) {
        // The Sthira page does not use the cycle to choose its periods, but its check still wants
        // one from 0 to 2.
        return JaiminiDasaPage {0, true}.build(inputs);
    }
    return std::nullopt;
}

} // namespace kelvora
