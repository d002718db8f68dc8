#include "drawing/layout_engine.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>

namespace kelvora {

QSizeF Constraints::constrain(QSizeF size) const
{
    return {std::clamp(size.width(), minWidth, std::max(minWidth, maxWidth)),
        std::clamp(size.height(), minHeight, std::max(minHeight, maxHeight))};
}

Constraints Constraints::deflate(const Insets& insets) const
{
    const double h = insets.horizontal();
    const double v = insets.vertical();
    const double maxW = std::max(0.0, maxWidth - h);
    const double maxH = std::max(0.0, maxHeight - v);
    return {std::min(std::max(0.0, minWidth - h), maxW), maxW, std::min(std::max(0.0, minHeight - v), maxH), maxH};
}

ParagraphTextParams paragraphTextParams(const LayoutNode& paragraph, double width)
{
    ParagraphTextParams out;
    out.params.align = paragraph.textAlign;
    out.params.direction = paragraph.textDirection;
    out.params.textScale = paragraph.textScale;
    out.params.maxLines = paragraph.maxLines
        ? paragraph.maxLines
        : (!paragraph.softWrap && paragraph.ellipsis ? std::optional<int>(1) : std::nullopt);
    out.params.ellipsis = paragraph.ellipsis;
    if (paragraph.softWrap || paragraph.ellipsis) {
        out.maxWidth = width;
    }
    return out;
}

namespace {

// The paragraphs an auto-fit box restyles: the node → its own size (per-paragraph mode), or
// none for the common size.
struct FitContext {
    const TextFitState* state = nullptr;
    std::unordered_map<const LayoutNode*, std::optional<double>> paragraphs;
    // A search trial stops at the first paragraph that does not fit its own room: the trial
    // fails whatever the rest measures, and a text that overflows at one size (often the title,
    // laid out first) most likely overflows at the next one tried above it.
    bool abortable = false;
    bool aborted = false;
    double abortDemand = 0;
    // A trial the search lets stop on an estimate: a table whose first rows, with the rows below
    // them as high as those under its first on average, reach well below the box stops there. The
    // trial then says how far the box is likely filled, not that it fails (`FitTrial::estimated`).
    bool mayEstimate = false;
    bool estimated = false;
    int laidParagraphs = 0; // the box's paragraphs the trial has laid out so far
    // The table row a trial is laying out: its top, the rows below it in its table and how many
    // of the box's paragraphs are laid out once the table is done. A text of the row that
    // reaches below the box fails the trial at the row's end, when the row's height is known:
    // the rows of a table are most often alike, so it tells how far the whole table reaches.
    struct TrialRow {
        double top;
        int rowsBelow;
        int paragraphsThroughTable;
        bool belowBox = false;
        double ownDemand = 0; // of its texts below the box
    };
    std::optional<TrialRow> row;
    std::unordered_map<const LayoutNode*, int> tableParagraphs; // collected below each table
    int paragraphsBelow(const LayoutNode& table) const
    {
        const auto it = tableParagraphs.find(&table);
        return it != tableParagraphs.end() ? it->second : 0;
    }

    // How far a trial whose first `laid` paragraphs reach down to `bottom` would fill the box,
    // the rest lying about in proportion below them.
    double reachDemand(double bottom, int laid) const
    {
        const double share = static_cast<double>(std::max(laid, laidParagraphs + 1))
            / static_cast<double>(std::max<std::size_t>(paragraphs.size(), 1));
        return bottom / std::min(share, 1.0) / (boxHeight + 0.1);
    }
    // The tallest the box can be: a collected paragraph whose bottom lies surely below it fails
    // the trial (infinite when the height is unbounded).
    double boxHeight = Constraints::infinity;
    // Each paragraph's text restyled at the size it was last given: a table lays its cells out
    // twice at one size (measuring its columns, then placing them), and the layout after a
    // search often repeats the size of its last trial.
    std::unordered_map<const LayoutNode*, std::pair<double, TextSpan>> restyled;

    const TextSpan& restyledText(const LayoutNode& node, double size)
    {
        const auto it = restyled.find(&node);
        if (it != restyled.end() && it->second.first == size) {
            return it->second.second;
        }
        auto& slot = restyled[&node];
        slot = {size, restyle(node.text, size)};
        return slot.second;
    }

    // `restyleSpan`, with the restyled styles of plain spans kept for the size by the span's own
    // style: the texts of a box share a few styles.
    std::vector<std::pair<std::optional<TextStyle>, TextStyle>> styles; // own, restyled at `stylesSize`
    double stylesSize = 0;
    TextSpan restyle(const TextSpan& span, double size)
    {
        if (span.embedded || !span.children.empty()) {
            return restyleSpan(span, *state, size);
        }
        if (size != stylesSize) {
            styles.clear();
            stylesSize = size;
        }
        TextSpan out;
        out.text = span.text;
        for (const auto& [from, to] : styles) {
            if (from == span.style) {
                out.style = to;
                return out;
            }
        }
        const TextStyle merged = span.style ? mergeTextStyle(TextStyle {}, *span.style) : TextStyle {};
        out.style = restyleWithFitState(*state, merged, size);
        styles.emplace_back(span.style, *out.style);
        return out;
    }
};

// A trial that may stop on an estimate lays out at least this many rows of a table (its header
// and two more) and stops when they foretell the box filled at least this far.
constexpr int kRowsBeforeEstimate = 3;
constexpr double kEstimatedOverflow = 1.1;

double finiteOr(double value, double other)
{
    return std::isfinite(value) ? value : other;
}

// What an auto-fit box's last search is remembered under: everything its result depends on,
// as raw bytes (lengths before variable parts, so that no two keys share an encoding). Made on
// every layout of every box, so it is appended to one string.
class FitKey {
public:
    void tag(char t) { m_bytes += t; }
    template <typename T> void value(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <typename T> void optional(const std::optional<T>& v)
    {
        m_bytes += v ? '1' : '0';
        if (v) {
            value(*v);
        }
    }
    void bytes(const char* data, size_t size)
    {
        value(size);
        m_bytes.append(data, size);
    }
    void bytes(const std::string& data) { bytes(data.data(), data.size()); }
    void bytes(const QByteArray& data) { bytes(data.constData(), static_cast<size_t>(data.size())); }
    void string(const QString& text)
    {
        bytes(reinterpret_cast<const char*>(text.constData()), static_cast<size_t>(text.size()) * sizeof(QChar));
    }
    void span(const TextSpan& span) { appendSpanFitKey(m_bytes, span); }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class Layouter {
public:
    Layouter(TextMeasurer& measurer, const TextFitSettings& defaultFit)
        : m_measurer(measurer)
        , m_defaultFit(defaultFit)
    {
    }

    LaidOutNode layout(const LayoutNode& node, const Constraints& c)
    {
        LaidOutNode out;
        out.node = &node;
        if (m_fit && m_fit->aborted) {
            return out; // the trial has failed: the rest is not looked at
        }
        const TopFloor top(*this, topOfChildren(node));
        switch (node.kind) {
        case LayoutKind::row:
        case LayoutKind::column:
            layoutFlex(node, c, out);
            break;
        case LayoutKind::table:
            layoutTable(node, c, out);
            break;
        case LayoutKind::padding:
            layoutPadding(node, c, out);
            break;
        case LayoutKind::box:
            layoutBox(node, c, out);
            break;
        case LayoutKind::paragraph:
            layoutParagraph(node, c, out);
            break;
        case LayoutKind::painter: {
            const QSizeF preferred = node.painter ? node.painter->preferredSize() : QSizeF();
            out.size
                = c.constrain({finiteOr(c.maxWidth, preferred.width()), finiteOr(c.maxHeight, preferred.height())});
            break;
        }
        case LayoutKind::image:
            out.size = c.constrain({finiteOr(c.maxWidth, 0), finiteOr(c.maxHeight, 0)});
            break;
        case LayoutKind::stack:
            layoutStack(node, c, out);
            break;
        case LayoutKind::autoFit:
            layoutAutoFit(node, c, out);
            break;
        case LayoutKind::scaled:
            layoutScaled(node, c, out);
            break;
        }
        return out;
    }

private:
    // Sets the lowest top the children of a node can have in the box of the trial, for as long as
    // the node is laid out.
    class TopFloor {
    public:
        TopFloor(Layouter& layouter, double children)
            : m_layouter(layouter)
            , m_own(layouter.m_nodeTop)
        {
            layouter.m_nodeTop = children;
        }
        ~TopFloor() { m_layouter.m_nodeTop = m_own; }
        TopFloor(const TopFloor&) = delete;
        TopFloor& operator=(const TopFloor&) = delete;

    private:
        Layouter& m_layouter;
        double m_own;
    };

    // The lowest top the node's children can have: its own where every child is placed at or
    // below the node's top (a table places its rows itself), unknown otherwise.
    double topOfChildren(const LayoutNode& node) const
    {
        constexpr double unknown = -Constraints::infinity;
        switch (node.kind) {
        case LayoutKind::column:
            return node.spacing >= 0 ? m_nodeTop : unknown;
        case LayoutKind::row:
            return node.crossAxisAlignment == CrossAxisAlignment::start
                    || node.crossAxisAlignment == CrossAxisAlignment::stretch
                ? m_nodeTop
                : unknown;
        case LayoutKind::padding:
            return node.padding.top >= 0 ? m_nodeTop + node.padding.top : unknown;
        case LayoutKind::box:
            return !node.alignment && node.padding.top >= 0 ? m_nodeTop + node.padding.top : unknown;
        case LayoutKind::table:
        case LayoutKind::paragraph:
        case LayoutKind::painter:
        case LayoutKind::image:
            return m_nodeTop;
        case LayoutKind::stack:
        case LayoutKind::autoFit:
        case LayoutKind::scaled:
            break;
        }
        return unknown;
    }

    void layoutFlex(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        const bool horizontal = node.kind == LayoutKind::row;
        const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
        const double maxCross = horizontal ? c.maxHeight : c.maxWidth;
        const bool stretch = node.crossAxisAlignment == CrossAxisAlignment::stretch && std::isfinite(maxCross);
        const auto childConstraints = [&](double minMain, double maxMainChild) {
            const double minCross = stretch ? maxCross : 0.0;
            return horizontal ? Constraints {minMain, maxMainChild, minCross, maxCross}
                              : Constraints {minCross, maxCross, minMain, maxMainChild};
        };
        const auto mainOf = [&](QSizeF s) { return horizontal ? s.width() : s.height(); };

        const size_t n = node.children.size();
        out.children.resize(n);
        const double gaps = n > 1 ? node.spacing * static_cast<double>(n - 1) : 0.0;
        double used = gaps;
        int totalFlex = 0;
        // A column places each child below the ones before it, whatever its alignment: the
        // heights laid out so far raise the floor of the child's top (`topOfChildren`).
        const bool stacked = !horizontal && node.spacing >= 0;
        const double top = m_nodeTop;
        double above = 0;
        for (size_t i = 0; i < n; ++i) {
            const LayoutNode& child = node.children[i];
            if (child.flex > 0 && std::isfinite(maxMain)) {
                totalFlex += child.flex;
                above += node.spacing;
                continue;
            }
            {
                const TopFloor childTop(*this, stacked ? top + above : m_nodeTop);
                out.children[i] = layout(child, childConstraints(0, Constraints::infinity));
            }
            used += mainOf(out.children[i].size);
            above += out.children[i].size.height() + node.spacing;
        }
        if (totalFlex > 0) {
            const double free = std::max(0.0, maxMain - used);
            above = 0;
            for (size_t i = 0; i < n; ++i) {
                const LayoutNode& child = node.children[i];
                if (child.flex > 0) {
                    const double share = free * child.flex / totalFlex;
                    const TopFloor childTop(*this, stacked ? top + above : m_nodeTop);
                    out.children[i] = layout(child, childConstraints(share, share));
                    used += mainOf(out.children[i].size);
                }
                above += out.children[i].size.height() + node.spacing;
            }
        }
        placeFlex(node, c, used, out);
    }

    // Sizes a row or column whose children are laid out, `used` of its main axis, and places them.
    static void placeFlex(const LayoutNode& node, const Constraints& c, double used, LaidOutNode& out)
    {
        const bool horizontal = node.kind == LayoutKind::row;
        const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
        const double maxCross = horizontal ? c.maxHeight : c.maxWidth;
        const bool stretch = node.crossAxisAlignment == CrossAxisAlignment::stretch && std::isfinite(maxCross);
        const auto mainOf = [&](QSizeF s) { return horizontal ? s.width() : s.height(); };
        const auto crossOf = [&](QSizeF s) { return horizontal ? s.height() : s.width(); };
        const size_t n = out.children.size();
        double cross = 0;
        for (const auto& child : out.children) {
            cross = std::max(cross, crossOf(child.size));
        }
        if (stretch) {
            cross = maxCross;
        }
        const double main = (node.mainAxisMax && std::isfinite(maxMain)) ? maxMain : used;
        const QSizeF size = c.constrain(horizontal ? QSizeF(main, cross) : QSizeF(cross, main));
        out.size = size;
        const double boxMain = mainOf(size);
        const double boxCross = crossOf(size);

        const double free = std::max(0.0, boxMain - used);
        double lead = 0;
        double between = node.spacing;
        switch (node.mainAxisAlignment) {
        case MainAxisAlignment::start:
            break;
        case MainAxisAlignment::end:
            lead = free;
            break;
        case MainAxisAlignment::center:
            lead = free / 2;
            break;
        case MainAxisAlignment::spaceBetween:
            between += n > 1 ? free / static_cast<double>(n - 1) : 0.0;
            break;
        case MainAxisAlignment::spaceAround:
            lead = n > 0 ? free / static_cast<double>(n) / 2 : 0.0;
            between += n > 0 ? free / static_cast<double>(n) : 0.0;
            break;
        case MainAxisAlignment::spaceEvenly:
            lead = free / static_cast<double>(n + 1);
            between += free / static_cast<double>(n + 1);
            break;
        }
        double pos = lead;
        for (auto& child : out.children) {
            double crossPos = 0;
            switch (node.crossAxisAlignment) {
            case CrossAxisAlignment::start:
            case CrossAxisAlignment::stretch:
                break;
            case CrossAxisAlignment::end:
                crossPos = boxCross - crossOf(child.size);
                break;
            case CrossAxisAlignment::center:
                crossPos = (boxCross - crossOf(child.size)) / 2;
                break;
            }
            child.offset = horizontal ? QPointF(pos, crossPos) : QPointF(crossPos, pos);
            pos += mainOf(child.size) + between;
        }
    }

    void layoutTable(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        size_t columns = 0;
        for (const auto& row : node.children) {
            columns = std::max(columns, row.children.size());
        }
        std::vector<ColumnWidth> rules(columns, node.defaultColumnWidth);
        for (size_t i = 0; i < columns && i < node.columnWidths.size(); ++i) {
            rules[i] = node.columnWidths[i];
        }
        std::vector<double> widths(columns, 0.0);
        double fixedSum = 0;
        double flexSum = 0;
        for (size_t i = 0; i < columns; ++i) {
            if (rules[i].flex > 0) {
                flexSum += rules[i].flex;
            } else {
                widths[i] = rules[i].fixed;
                fixedSum += rules[i].fixed;
            }
        }
        if (flexSum > 0) {
            if (c.boundedWidth()) {
                const double free = std::max(0.0, c.maxWidth - fixedSum);
                for (size_t i = 0; i < columns; ++i) {
                    if (rules[i].flex > 0) {
                        widths[i] = free * rules[i].flex / flexSum;
                    }
                }
            } else {
                // Unbounded: a flex column is as wide as its widest cell.
                for (const auto& row : node.children) {
                    for (size_t i = 0; i < row.children.size(); ++i) {
                        if (rules[i].flex > 0) {
                            ++m_discarded;
                            widths[i] = std::max(widths[i], layout(row.children[i], Constraints {}).size.width());
                            --m_discarded;
                        }
                    }
                }
            }
        }
        double y = 0;
        out.children.reserve(node.children.size());
        out.rowHeights.reserve(node.children.size());
        const double top = m_nodeTop;
        const bool estimatesRows = m_fit && m_fit->abortable && m_discarded == 0 && std::isfinite(top);
        const int paragraphsThroughTable = estimatesRows ? m_fit->laidParagraphs + m_fit->paragraphsBelow(node) : 0;
        double firstRow = 0; // the header, most often
        const int rowCount = static_cast<int>(node.children.size());
        for (const auto& row : node.children) {
            const int rowsLaid = static_cast<int>(&row - node.children.data()) + 1; // this one too
            // Every cell of a row lies at or below the row's top.
            const TopFloor rowTop(*this, top + y);
            const std::optional<FitContext::TrialRow> outerRow = m_fit ? m_fit->row : std::nullopt;
            if (estimatesRows) {
                m_fit->row = FitContext::TrialRow {top + y, rowCount - rowsLaid, paragraphsThroughTable};
            }
            LaidOutNode rowOut;
            rowOut.node = &row;
            rowOut.offset = {0, y};
            rowOut.children.reserve(row.children.size());
            double height = 0;
            double x = 0;
            // Filled cells are laid out again at the row's height: this first pass only measures,
            // but for cells whose insides it lays out as they stay (`refillsInPlace`).
            const bool filled = node.cellAlignment == CellVerticalAlignment::fill;
            for (size_t i = 0; i < row.children.size(); ++i) {
                const bool measuring = filled && !refillsInPlace(row.children[i]);
                m_discarded += measuring ? 1 : 0;
                LaidOutNode cell
                    = layout(row.children[i], Constraints {widths[i], widths[i], 0, Constraints::infinity});
                m_discarded -= measuring ? 1 : 0;
                cell.offset = {x, 0};
                x += widths[i];
                height = std::max(height, cell.size.height());
                rowOut.children.push_back(std::move(cell));
            }
            // Once its height is known, a row with a text below the box fails the trial.
            const auto stopBelowBox = [&] {
                if (estimatesRows && m_fit->row->belowBox) {
                    const double bottom = top + y + height * (m_fit->row->rowsBelow + 1);
                    const double demand = std::max(
                        m_fit->row->ownDemand, m_fit->reachDemand(bottom, m_fit->row->paragraphsThroughTable));
                    m_fit->abortDemand = m_fit->aborted ? std::max(m_fit->abortDemand, demand) : demand;
                    m_fit->aborted = true;
                    m_fit->row->belowBox = false;
                }
            };
            stopBelowBox();
            for (size_t i = 0; i < rowOut.children.size(); ++i) {
                LaidOutNode& cell = rowOut.children[i];
                switch (node.cellAlignment) {
                case CellVerticalAlignment::top:
                    break;
                case CellVerticalAlignment::middle:
                    cell.offset.setY((height - cell.size.height()) / 2);
                    break;
                case CellVerticalAlignment::bottom:
                    cell.offset.setY(height - cell.size.height());
                    break;
                case CellVerticalAlignment::fill: {
                    const QPointF at = cell.offset;
                    if (refillsInPlace(row.children[i])) {
                        refill(row.children[i], Constraints::tight({widths[i], height}), cell);
                    } else {
                        cell = layout(row.children[i], Constraints::tight({widths[i], height}));
                    }
                    cell.offset = at;
                    break;
                }
                }
            }
            double total = 0;
            for (double w : widths) {
                total += w;
            }
            rowOut.size = {total, height};
            stopBelowBox(); // a text of a filled cell laid out again at the row's height
            firstRow = rowsLaid == 1 ? height : firstRow;
            if (estimatesRows && m_fit->mayEstimate && !m_fit->aborted && rowsLaid >= kRowsBeforeEstimate) {
                // The rows below as the ones under the first, on average.
                const double below = (y + height - firstRow) / (rowsLaid - 1);
                const double bottom = top + y + height + below * m_fit->row->rowsBelow;
                const double demand = m_fit->reachDemand(bottom, paragraphsThroughTable);
                if (demand >= kEstimatedOverflow) {
                    m_fit->aborted = true;
                    m_fit->estimated = true;
                    m_fit->abortDemand = demand;
                }
            }
            if (m_fit) {
                m_fit->row = outerRow;
            }
            out.rowHeights.push_back(height);
            y += height;
            out.children.push_back(std::move(rowOut));
        }
        double total = 0;
        for (double w : widths) {
            total += w;
        }
        out.columnWidths = widths;
        out.size = c.constrain({total, y});
    }

    // A box (no size or alignment of its own) around a column of children that take no share of
    // its height: at any height the column lays its children out in the same room, so a cell of
    // this kind laid out at its row's height keeps the children of its first layout in place.
    static bool refillsInPlace(const LayoutNode& cell)
    {
        if (cell.kind != LayoutKind::box || cell.width || cell.height || cell.alignment || cell.children.size() != 1
            || cell.padding.vertical() < 0) {
            return false;
        }
        const LayoutNode& column = cell.children.front();
        return column.kind == LayoutKind::column
            && std::none_of(
                column.children.begin(), column.children.end(), [](const LayoutNode& child) { return child.flex > 0; });
    }

    // What `layout` gives a `refillsInPlace` cell within `c`, from its layout in other room of
    // the same width: the box and the column sized and the column's children placed anew.
    void refill(const LayoutNode& cell, const Constraints& c, LaidOutNode& out) const
    {
        if ((m_fit && m_fit->aborted) || out.children.empty()) {
            out = LaidOutNode {};
            out.node = &cell;
            return; // the trial has failed: the rest is not looked at
        }
        const Insets& p = cell.padding;
        const Constraints inner = c.deflate(p);
        LaidOutNode& column = out.children.front();
        const LayoutNode& columnNode = cell.children.front();
        const size_t n = column.children.size();
        double used = n > 1 ? columnNode.spacing * static_cast<double>(n - 1) : 0.0;
        for (const auto& child : column.children) {
            used += child.size.height();
        }
        placeFlex(columnNode, inner, used, column);
        column.offset = {p.left, p.top};
        out.size = c.constrain({column.size.width() + p.horizontal(), column.size.height() + p.vertical()});
    }

    void layoutPadding(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        const Insets& p = node.padding;
        QSizeF inner;
        if (!node.children.empty()) {
            out.children.push_back(layout(node.children.front(), c.deflate(p)));
            out.children.back().offset = {p.left, p.top};
            inner = out.children.back().size;
        }
        out.size = c.constrain({inner.width() + p.horizontal(), inner.height() + p.vertical()});
    }

    void layoutBox(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        Constraints own = c;
        if (node.width) {
            const double w = std::clamp(*node.width, c.minWidth, std::max(c.minWidth, c.maxWidth));
            own.minWidth = own.maxWidth = w;
        }
        if (node.height) {
            const double h = std::clamp(*node.height, c.minHeight, std::max(c.minHeight, c.maxHeight));
            own.minHeight = own.maxHeight = h;
        }
        const Insets& p = node.padding;
        if (node.children.empty()) {
            out.size = own.constrain({own.boundedWidth() ? own.maxWidth : own.minWidth,
                own.boundedHeight() ? own.maxHeight : own.minHeight});
            return;
        }
        const Constraints inner = own.deflate(p);
        if (node.alignment) {
            LaidOutNode child = layout(node.children.front(), inner.loosen());
            const QSizeF size = own.constrain({own.boundedWidth() ? own.maxWidth : child.size.width() + p.horizontal(),
                own.boundedHeight() ? own.maxHeight : child.size.height() + p.vertical()});
            const double freeW = size.width() - p.horizontal() - child.size.width();
            const double freeH = size.height() - p.vertical() - child.size.height();
            child.offset = {p.left + freeW * (node.alignment->x + 1) / 2, p.top + freeH * (node.alignment->y + 1) / 2};
            out.size = size;
            out.children.push_back(std::move(child));
            return;
        }
        LaidOutNode child = layout(node.children.front(), inner);
        child.offset = {p.left, p.top};
        out.size = own.constrain({child.size.width() + p.horizontal(), child.size.height() + p.vertical()});
        out.children.push_back(std::move(child));
    }

    void layoutParagraph(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        const TextSpan* source = &node.text;
        bool collected = false;
        if (m_fit) {
            if (const auto it = m_fit->paragraphs.find(&node); it != m_fit->paragraphs.end()) {
                collected = true;
                source = &m_fit->restyledText(node, it->second.value_or(m_fit->state->currentFontSize));
            }
        }
        // Copied once, and only into a tree that is kept: a pass the layout throws away keeps no
        // text, nor does a search trial until its tree serves as the box's layout (`giveTexts`).
        const bool trial = m_fit && m_fit->abortable;
        if (m_discarded == 0 && !trial) {
            out.text = *source;
        }
        const TextSpan& measured = *source;
        const ParagraphTextParams text = paragraphTextParams(node, c.maxWidth);
        out.textSize = m_measurer.measure(measured, text.params, text.maxWidth);
        out.size = c.constrain(out.textSize);
        // The same test `allFit` makes of this paragraph in the laid-out tree: failing it fails
        // the trial. A pass the layout throws away (a table measuring its columns) may give the
        // paragraph other room than it ends up with, so it stops nothing.
        if (trial && m_discarded == 0 && collected
            && !textFitsBox(m_measurer, measured, out.size, node.softWrap, node.textDirection, node.textScale)) {
            m_fit->aborted = true;
            m_fit->abortDemand = ownDemand(out.textSize, out.size);
        } else if (trial && m_discarded == 0 && collected && m_nodeTop + out.size.height() > m_fit->boxHeight + 0.1) {
            // Its rectangle reaches below the box whatever the offsets still to come, which only
            // move it further down: `allFit` fails it. The texts not laid out yet come lower still
            // (the rows of a table below): the share laid out so far scales the reach, so that the
            // next size tried is near the one that fits rather than a step below this one.
            const double own = ownDemand(out.textSize, out.size);
            if (m_fit->row) {
                m_fit->row->belowBox = true;
                m_fit->row->ownDemand = std::max(m_fit->row->ownDemand, own);
            } else {
                m_fit->aborted = true;
                m_fit->abortDemand
                    = std::max(own, m_fit->reachDemand(m_nodeTop + out.size.height(), m_fit->laidParagraphs + 1));
            }
        }
        if (trial && m_discarded == 0 && collected) {
            ++m_fit->laidParagraphs;
        }
    }

    // How far a text fills the size it was given (infinite when it has no room at all).
    static double ownDemand(QSizeF text, QSizeF size)
    {
        if (!(size.width() > 0) || !(size.height() > 0)) {
            return Constraints::infinity;
        }
        return std::max(text.width() / (size.width() + 0.1), text.height() / (size.height() + 0.1));
    }

    void layoutStack(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        double right = 0;
        double bottom = 0;
        for (const auto& child : node.children) {
            LaidOutNode placed = layout(child, child.position ? Constraints {} : c.loosen());
            if (child.position) {
                placed.offset = *child.position;
            }
            right = std::max(right, placed.offset.x() + placed.size.width());
            bottom = std::max(bottom, placed.offset.y() + placed.size.height());
            out.children.push_back(std::move(placed));
        }
        out.size = c.constrain({c.boundedWidth() ? c.maxWidth : right, c.boundedHeight() ? c.maxHeight : bottom});
    }

    void layoutScaled(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        if (node.children.empty()) {
            out.size = c.constrain({});
            return;
        }
        out.children.push_back(layout(node.children.front(), Constraints {}));
        const QSizeF child = out.children.back().size;
        const double height = node.scaledMemory && node.scaledMemory->measuredHeight
            ? *node.scaledMemory->measuredHeight
            : child.height();
        out.size = c.constrain({child.width() * node.scale, height * node.scale});
    }

    // --- auto-fit ---------------------------------------------------------------------------

    struct Collected {
        std::vector<const LayoutNode*> paragraphs;
        std::unordered_map<const LayoutNode*, int> tableParagraphs; // how many lie below each table
        std::vector<const LayoutNode*> participants;
        FitKey layoutParams;
        bool nested = false; // an auto-fit box inside
    };

    static void collect(const LayoutNode& node, Collected& into)
    {
        FitKey& params = into.layoutParams;
        switch (node.kind) {
        case LayoutKind::paragraph: {
            const bool icon
                = node.text.style && node.text.style->fontFamily && isIconFamily(*node.text.style->fontFamily);
            if (!icon) {
                into.paragraphs.push_back(&node);
            }
            break;
        }
        case LayoutKind::painter:
            if (node.fitParticipant) {
                into.participants.push_back(&node);
            }
            break;
        case LayoutKind::row:
        case LayoutKind::column:
            params.tag('f');
            params.value(node.kind);
            params.value(node.mainAxisAlignment);
            params.value(node.crossAxisAlignment);
            params.value(node.mainAxisMax);
            params.value(node.spacing);
            break;
        case LayoutKind::table:
            params.tag('t');
            params.value(node.columnWidths.size());
            for (const auto& w : node.columnWidths) {
                params.value(w.fixed);
                params.value(w.flex);
            }
            params.value(node.defaultColumnWidth.fixed);
            params.value(node.defaultColumnWidth.flex);
            break;
        case LayoutKind::padding:
            params.tag('p');
            params.value(node.padding);
            break;
        case LayoutKind::box:
            params.tag('b');
            params.optional(node.width);
            params.optional(node.height);
            params.value(node.padding);
            break;
        case LayoutKind::scaled:
            params.tag('s');
            params.value(node.scale);
            break;
        case LayoutKind::autoFit:
            into.nested = true;
            return; // a box inside fits its own texts
        case LayoutKind::image:
        case LayoutKind::stack:
            break;
        }
        if (node.flex) {
            params.tag('x');
            params.value(node.flex);
        }
        const size_t before = into.paragraphs.size();
        for (const auto& child : node.children) {
            collect(child, into);
        }
        if (node.kind == LayoutKind::table) {
            into.tableParagraphs[&node] = static_cast<int>(into.paragraphs.size() - before);
        }
    }

    // Paragraphs and participants of a laid-out subtree with their rectangles in its coordinates.
    static void placed(const LaidOutNode& node, QPointF origin,
        std::unordered_map<const LayoutNode*, std::pair<const LaidOutNode*, QRectF>>& into)
    {
        const QPointF at = origin + node.offset;
        into[node.node] = {&node, QRectF(at, node.size)};
        if (node.node->kind == LayoutKind::autoFit) {
            return;
        }
        for (const auto& child : node.children) {
            placed(child, node.node->kind == LayoutKind::scaled ? at : at, into);
        }
    }

    // Every collected paragraph laid out below `node` by a trial that went through lies inside the
    // box, checked in tree order (the order of collection) up to the first that does not. Whether
    // each fits its text the trial has tested already (`layoutParagraph`).
    static bool allFit(const LaidOutNode& node, QPointF origin, QSizeF box, const FitContext& context)
    {
        const QPointF at = origin + node.offset;
        const LayoutNode& source = *node.node;
        if (source.kind == LayoutKind::paragraph && context.paragraphs.contains(&source)) {
            const QRectF rect(at, node.size);
            if (rect.left() < -0.1 || rect.top() < -0.1 || rect.right() > box.width() + 0.1
                || rect.bottom() > box.height() + 0.1) {
                return false;
            }
        }
        if (source.kind == LayoutKind::autoFit) {
            return true; // a box inside fits its own texts
        }
        for (const auto& child : node.children) {
            if (!allFit(child, at, box, context)) {
                return false;
            }
        }
        return true;
    }

    // How far the most crowded collected paragraph below `node` fills its room, as measured by
    // the layout: its text against its own size, and its rectangle against the box. Both grow
    // about in proportion to the font size, which makes this a guide to the next trial size.
    static double fitDemand(const LaidOutNode& node, QPointF origin, QSizeF box, const FitContext& context)
    {
        const QPointF at = origin + node.offset;
        const LayoutNode& source = *node.node;
        double demand = 0;
        if (source.kind == LayoutKind::paragraph && context.paragraphs.contains(&source)) {
            if (!(node.size.width() > 0) || !(node.size.height() > 0) || at.x() < -0.1 || at.y() < -0.1) {
                return Constraints::infinity; // no smaller size helps
            }
            // A room that the text itself gave (a table row as tall as its text), or that stretches
            // to the box (a flexible column), is full at every size and tells nothing of how much
            // larger the texts could be: the text's own extent does.
            const auto own = [](double text, double room) { return text == room ? 0.0 : text / (room + 0.1); };
            demand = std::max(
                {own(node.textSize.width(), node.size.width()), own(node.textSize.height(), node.size.height()),
                    (at.x() + std::min(node.textSize.width(), node.size.width())) / (box.width() + 0.1),
                    (at.y() + std::min(node.textSize.height(), node.size.height())) / (box.height() + 0.1)});
        }
        if (source.kind == LayoutKind::autoFit) {
            return demand;
        }
        for (const auto& child : node.children) {
            demand = std::max(demand, fitDemand(child, at, box, context));
        }
        return demand;
    }

    // The fonts of a box's restyled runs, each with its text scale; none when a size tells
    // more than its drawn size (a line height factor multiplies the size asked for, and the
    // participants draw their own texts).
    struct DrawnFonts {
        std::vector<std::pair<TextStyle, double>> fonts;
        bool exact = false;
    };
    DrawnFonts drawnFonts(const Collected& collected, FitContext& context, double size) const
    {
        DrawnFonts out;
        out.exact = !collected.participants.empty();
        std::set<std::tuple<std::optional<int>, std::optional<FontStyle>, std::optional<QString>,
            std::optional<QStringList>, double>>
            seen;
        for (const LayoutNode* p : collected.paragraphs) {
            if (out.exact) {
                break;
            }
            for (StyledRun& run : flattenSpan(context.restyledText(*p, size))) {
                if (run.style.height) {
                    out.exact = true;
                    break;
                }
                if (seen.insert({run.style.fontWeight, run.style.fontStyle, run.style.fontFamily,
                                    run.style.fontFamilyFallback, p->textScale})
                        .second) {
                    TextStyle font;
                    font.fontWeight = run.style.fontWeight;
                    font.fontStyle = run.style.fontStyle;
                    font.fontFamily = run.style.fontFamily;
                    font.fontFamilyFallback = run.style.fontFamilyFallback;
                    out.fonts.emplace_back(std::move(font), p->textScale);
                }
            }
        }
        return out;
    }
    // Whether the fonts are drawn at the same sizes for two common sizes: never when a size tells
    // more than its drawn size, nor without fonts.
    bool drawnAlike(const DrawnFonts& drawn, double a, double b) const
    {
        if (drawn.exact || drawn.fonts.empty()) {
            return false;
        }
        for (const auto& [font, scale] : drawn.fonts) {
            TextStyle sized = font;
            sized.fontSize = a * scale;
            const double at = m_measurer.drawnFontSize(sized);
            sized.fontSize = b * scale;
            if (m_measurer.drawnFontSize(sized) != at) {
                return false;
            }
        }
        return true;
    }

    void layoutAutoFit(const LayoutNode& node, const Constraints& c, LaidOutNode& out)
    {
        if (node.children.empty()) {
            out.size = c.constrain({});
            return;
        }
        const TextFitSettings settings = node.fitSettings ? *node.fitSettings : m_defaultFit;
        const double lowest = readableFontFloor(settings);
        const std::shared_ptr<AutoFitMemory> memory
            = node.fitMemory ? node.fitMemory : std::make_shared<AutoFitMemory>();
        if (!memory->state || memory->state->settings != settings) {
            memory->state = std::make_shared<TextFitState>(settings);
            memory->state->generation = memory->generation;
            memory->lastKey.reset();
            memory->lastFontSize.reset();
            memory->lastParagraphSizes.clear();
        }
        TextFitState& state = *memory->state;
        const LayoutNode& childNode = node.children.front();

        Collected collected;
        collect(childNode, collected);
        for (const LayoutNode* p : collected.participants) {
            p->fitParticipant->attachFitState(memory->state);
        }

        FitContext context;
        context.state = &state;
        for (const LayoutNode* p : collected.paragraphs) {
            context.paragraphs[p] = std::nullopt;
        }
        context.tableParagraphs = std::move(collected.tableParagraphs);
        FitContext* outer = m_fit;
        const auto layoutChild = [&](double common, bool trial = false, bool mayEstimate = false) {
            state.currentFontSize = common;
            m_fit = &context;
            context.abortable = trial;
            context.mayEstimate = trial && mayEstimate;
            context.aborted = false;
            context.estimated = false;
            context.laidParagraphs = 0;
            context.row.reset();
            context.boxHeight = std::max(c.minHeight, c.maxHeight);
            LaidOutNode laid;
            {
                const TopFloor top(*this, 0);
                laid = layout(childNode, c);
            }
            context.abortable = false;
            m_fit = outer;
            return laid;
        };

        // The participants' sizes enter the key, so they need a layout first.
        std::vector<QSizeF> participantSizes;
        if (!collected.participants.empty()) {
            const LaidOutNode first = layoutChild(state.currentFontSize);
            std::unordered_map<const LayoutNode*, std::pair<const LaidOutNode*, QRectF>> where;
            placed(first, {}, where);
            for (const LayoutNode* p : collected.participants) {
                const auto it = where.find(p);
                participantSizes.push_back(it == where.end() ? QSizeF() : it->second.second.size());
            }
        }

        FitKey key;
        key.string(settings.fontFamily);
        key.value(settings.minimumFontSize);
        key.value(settings.maximumFontSize);
        key.value(settings.allowDifferentFontSizes);
        key.value(lowest);
        key.bytes(collected.layoutParams.bytes());
        key.value(finiteOr(c.minWidth, -1));
        key.value(finiteOr(c.maxWidth, -1));
        key.value(finiteOr(c.minHeight, -1));
        key.value(finiteOr(c.maxHeight, -1));
        key.string(settings.language);
        key.value(memory->generation);
        key.value(collected.paragraphs.size());
        for (const LayoutNode* p : collected.paragraphs) {
            key.span(p->text);
            key.value(p->softWrap);
            key.value(p->textDirection);
            key.value(p->textScale);
            key.value(p->textAlign);
            key.optional(p->maxLines);
        }
        for (size_t i = 0; i < collected.participants.size(); ++i) {
            key.value(participantSizes[i].width());
            key.value(participantSizes[i].height());
            key.string(collected.participants[i]->fitParticipant->fitContentKey());
        }
        const QByteArray fitKey(key.bytes().data(), static_cast<qsizetype>(key.bytes().size()));

        LaidOutNode child;
        if (memory->lastFontSize && memory->lastKey == fitKey
            && memory->lastParagraphSizes.size() == collected.paragraphs.size()) {
            if (settings.allowDifferentFontSizes) {
                for (size_t i = 0; i < collected.paragraphs.size(); ++i) {
                    context.paragraphs[collected.paragraphs[i]] = memory->lastParagraphSizes[i];
                }
            }
            child = layoutChild(*memory->lastFontSize);
        } else {
            ++memory->searches;
            state.measurements.clear();
            double upper = settings.maximumFontSize;
            for (size_t i = 0; i < collected.participants.size(); ++i) {
                if (!participantSizes[i].isEmpty()) {
                    upper = std::min(
                        upper, collected.participants[i]->fitParticipant->maxFitFontSize(participantSizes[i]));
                }
            }
            // A crowded chart shrinks its own cells further; the titles and tables beside it stay
            // readable.
            upper = std::max(upper, lowest);
            // The layout of the last common size that fitted: the search most often ends on it, and
            // laying the child out at that size again gives the same tree. A box inside keeps the
            // memory of its own last search, so it is laid out again all the same.
            std::optional<std::pair<double, LaidOutNode>> fitted;
            const bool keepsFitted = !settings.allowDifferentFontSizes && !collected.nested;
            // A search that fails at the floor ends there, and the box is then laid out whole at
            // the floor all the same: a trial there is laid out whole at once, and serves.
            std::optional<LaidOutNode> atFloor;
            const auto fitsAt = [&](double common, bool mayEstimate) {
                const bool whole = keepsFitted && common == lowest;
                LaidOutNode trial = layoutChild(common, !whole, mayEstimate);
                if (context.aborted) {
                    context.aborted = false;
                    return FitTrial {false, context.abortDemand, context.estimated};
                }
                const QSizeF box = c.constrain(trial.size);
                const FitTrial outcome {allFit(trial, {}, box, context), fitDemand(trial, {}, box, context)};
                if (outcome.fits && keepsFitted) {
                    fitted.emplace(common, std::move(trial));
                } else if (whole) {
                    atFloor = std::move(trial);
                }
                return outcome;
            };
            double common = settings.maximumFontSize;
            if (!settings.allowDifferentFontSizes) {
                // Sizes whose fonts are drawn alike measure alike, and so fit alike.
                const DrawnFonts drawn = drawnFonts(collected, context, settings.maximumFontSize);
                // The search tries no two sizes drawn alike.
                common = searchFontSize(
                    fitsAt, lowest, upper, [&](double a, double b) { return drawnAlike(drawn, a, b); });
                // A size drawn as the one that fitted lays out as it did: its tree serves, with the
                // texts restyled at the size found.
                if (fitted && fitted->first != common) {
                    if (drawnAlike(drawn, common, fitted->first)) {
                        fitted->first = common;
                    } else {
                        fitted.reset();
                    }
                }
            } else {
                for (const LayoutNode* p : collected.paragraphs) {
                    context.paragraphs[p] = lowest;
                }
                for (const LayoutNode* p : collected.paragraphs) {
                    context.paragraphs[p] = searchFontSize(
                        [&](double size, bool mayEstimate) {
                            context.paragraphs[p] = size;
                            return fitsAt(settings.maximumFontSize, mayEstimate);
                        },
                        lowest, settings.maximumFontSize);
                }
            }
            if (fitted && fitted->first == common) {
                state.currentFontSize = common;
                child = std::move(fitted->second);
                giveTexts(child, context, common);
            } else if (atFloor && common == lowest) {
                state.currentFontSize = common;
                child = std::move(*atFloor);
            } else {
                child = layoutChild(common);
            }
            memory->lastKey = fitKey;
            memory->lastFontSize = common;
            memory->lastParagraphSizes.clear();
            for (const LayoutNode* p : collected.paragraphs) {
                memory->lastParagraphSizes.push_back(context.paragraphs[p].value_or(common));
            }
        }
        out.size = c.constrain(child.size);
        out.clip = markOverflow(child, {}, out.size, context);
        out.children.push_back(std::move(child));
    }

    // Marks each collected paragraph whose text overflows its own room to be drawn clipped to it;
    // true when any does or reaches beyond the box. Only texts at the smallest size allowed do:
    // wrapped, they still may not fit, and they are cut at their own edges rather than drawn
    // over their neighbours.
    static bool markOverflow(LaidOutNode& node, QPointF origin, QSizeF box, const FitContext& context)
    {
        const QPointF at = origin + node.offset;
        const LayoutNode& source = *node.node;
        bool overflows = false;
        if (source.kind == LayoutKind::paragraph && context.paragraphs.contains(&source)) {
            node.clip
                = node.textSize.width() > node.size.width() + 0.1 || node.textSize.height() > node.size.height() + 0.1;
            const QRectF rect(at, node.size);
            overflows = node.clip || rect.left() < -0.1 || rect.top() < -0.1 || rect.right() > box.width() + 0.1
                || rect.bottom() > box.height() + 0.1;
        }
        if (source.kind == LayoutKind::autoFit) {
            return overflows; // a box inside keeps its own texts
        }
        for (auto& child : node.children) {
            overflows = markOverflow(child, at, box, context) || overflows;
        }
        return overflows;
    }

    // Gives the paragraphs of a trial's tree the texts a layout at `size` gives them: the collected
    // ones restyled at it, the others their own.
    static void giveTexts(LaidOutNode& node, FitContext& context, double size)
    {
        if (node.node->kind == LayoutKind::paragraph) {
            node.text
                = context.paragraphs.contains(node.node) ? context.restyledText(*node.node, size) : node.node->text;
        }
        for (auto& child : node.children) {
            giveTexts(child, context, size);
        }
    }

    TextMeasurer& m_measurer;
    TextFitSettings m_defaultFit; // of the boxes that bring none
    FitContext* m_fit = nullptr;
    // The lowest top the node being laid out can have in the box of the trial (minus infinity
    // when not known).
    double m_nodeTop = -Constraints::infinity;
    int m_discarded = 0; // inside passes whose layout is thrown away
};

void collectKeyed(const LaidOutNode& node, QPointF origin, double scale, std::vector<std::pair<QString, QRectF>>& into)
{
    const QPointF at = origin + node.offset * scale;
    if (!node.node->key.isEmpty()) {
        into.emplace_back(node.node->key, QRectF(at, node.size * scale));
    }
    const double childScale = node.node->kind == LayoutKind::scaled ? scale * node.node->scale : scale;
    for (const auto& child : node.children) {
        collectKeyed(child, at, childScale, into);
    }
}

const LaidOutNode* findIn(const LaidOutNode& node, const QString& key)
{
    if (node.node->key == key) {
        return &node;
    }
    for (const auto& child : node.children) {
        if (const LaidOutNode* found = findIn(child, key)) {
            return found;
        }
    }
    return nullptr;
}

// Visits every node under the point, parents first, with the point in the node's own coordinates.
void visitHits(const LaidOutNode& node, QPointF point, const std::function<void(const LaidOutNode&, QPointF)>& visit)
{
    const QPointF local = point - node.offset;
    if (local.x() < 0 || local.y() < 0 || local.x() > node.size.width() || local.y() > node.size.height()) {
        return;
    }
    visit(node, local);
    const QPointF inner
        = node.node->kind == LayoutKind::scaled && node.node->scale > 0 ? local / node.node->scale : local;
    for (const auto& child : node.children) {
        visitHits(child, inner, visit);
    }
}

void collectHits(const LaidOutNode& root, QPointF point, QStringList& into)
{
    visitHits(root, point, [&into](const LaidOutNode& node, QPointF local) {
        if (!node.node->key.isEmpty()) {
            into.append(node.node->key);
        }
        if (node.node->kind == LayoutKind::painter && node.node->painter) {
            for (const auto& [name, region] : node.node->painter->hitRegions(node.size)) {
                if (region.contains(local)) {
                    into.append(name);
                }
            }
        }
    });
}

void lowestEdge(const LaidOutNode& node, QPointF origin, double& bottom)
{
    for (const auto& child : node.children) {
        const QPointF at = origin + child.offset;
        const double edge = at.y() + child.size.height();
        if (std::isfinite(edge) && edge > bottom) {
            bottom = edge;
        }
        lowestEdge(child, at, bottom);
    }
}

} // namespace

LaidOutNode layoutTree(
    const LayoutNode& root, const Constraints& constraints, TextMeasurer& measurer, const TextFitSettings& defaultFit)
{
    return Layouter(measurer, defaultFit).layout(root, constraints);
}

std::vector<std::pair<QString, QRectF>> keyedRects(const LaidOutNode& root)
{
    std::vector<std::pair<QString, QRectF>> rects;
    collectKeyed(root, {}, 1.0, rects);
    return rects;
}

const LaidOutNode* findLaidOut(const LaidOutNode& root, const QString& key)
{
    return findIn(root, key);
}

QStringList hitTest(const LaidOutNode& root, QPointF point)
{
    QStringList hits;
    collectHits(root, point, hits);
    return hits;
}

QString tooltipAt(const LaidOutNode& root, QPointF point)
{
    QString tooltip;
    visitHits(root, point, [&tooltip](const LaidOutNode& node, QPointF) {
        if (!node.node->tooltip.isEmpty()) {
            tooltip = node.node->tooltip;
        }
    });
    return tooltip;
}

double measureScaledContent(const LaidOutNode& scaled)
{
    if (scaled.children.empty()) {
        return 0;
    }
    const LaidOutNode& child = scaled.children.front();
    double bottom = child.size.height();
    lowestEdge(child, {}, bottom);
    return bottom;
}

bool updateScaledContent(const LaidOutNode& root)
{
    bool changed = false;
    if (root.node->kind == LayoutKind::scaled && root.node->scaledMemory && !root.children.empty()) {
        ScaledContentMemory& memory = *root.node->scaledMemory;
        const double bottom = measureScaledContent(root);
        if (memory.measuredHeight != bottom) {
            memory.measuredHeight = bottom;
            changed = true;
            if (memory.onHeightChanged) {
                memory.onHeightChanged(bottom);
            }
        }
    }
    for (const auto& child : root.children) {
        changed = updateScaledContent(child) || changed;
    }
    return changed;
}

void fontsChanged(const LayoutNode& root)
{
    forEachNode(root, [](const LayoutNode& node) {
        if (node.kind == LayoutKind::autoFit && node.fitMemory) {
            ++node.fitMemory->generation;
            if (node.fitMemory->state) {
                ++node.fitMemory->state->generation;
                node.fitMemory->state->measurements.clear();
            }
        }
    });
}

} // namespace kelvora
