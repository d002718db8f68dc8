#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "drawing/text_style.h"

class QPainter; // painters are drawn by the view layer; the engine only holds them

namespace kelvora {

// The layout tree of a page object.
//
// Every design object (tables, charts, strings, text, images) describes its content as a small
// tree of these nodes, built by a pure function in the engine: plain data, no fonts measured.
// The same tree is then laid out for a size (`layoutTree`, with a text measurer: the view's
// QTextLayout one, or a fake in tests) and painted with QPainter (`paintLayout` in the view), on
// screen, into a QImage and into a QPdfWriter alike, so what prints is what shows.
//
// Layout follows box constraints, as in most retained-mode toolkits: a parent hands each child
// a minimum and maximum width and height, the child picks its size within them, and the parent
// places it. The kinds:
//   column / row   children one after another; `flex` children share the room that is left
//   table          rows of cells; column widths fixed or flex; a row is as tall as its tallest cell
//   padding        insets around one child
//   box            optional fixed size, fill, border, corner radius, inner padding, alignment
//   paragraph      a rich text with wrapping, alignment, a line limit and an ellipsis
//   painter        a participant that paints itself into its size (chart diagrams); may join
//                  the text fit (`TextFitParticipant`)
//   image          a picture drawn with a fit, loaded by the view
//   stack          children over one another; a child with a `position` sits at that offset
//   autoFit        the auto-fit text box: makes every paragraph below it as large as fits
//   scaled         the scaled content box: lays its child out unbounded and draws it scaled,
//                  measuring the content's true height after each paint
// Build trees with the helper functions below.

struct TextFitState;
struct TextFitSettings;

enum class LayoutKind { column, row, table, padding, box, paragraph, painter, image, stack, autoFit, scaled };

enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class CrossAxisAlignment { start, end, center, stretch };
enum class TextAlign { start, left, center, right, end, justify };
enum class TextDirection { leftToRight, rightToLeft };
enum class CellVerticalAlignment { top, middle, bottom, fill };
// How a picture fills its box: cover (filled, aspect kept, overflow cut), contain (all of it
// inside), fill (stretched), fitWidth, fitHeight, none (natural size), scaleDown (contain,
// never enlarged). Always centred.
enum class ImageFit { cover, contain, fill, fitWidth, fitHeight, none, scaleDown };

// Where a picture of `image` size is drawn for a fit in `box` (it may overflow the box; clip).
QRectF fittedImageRect(QSizeF image, const QRectF& box, ImageFit fit);

struct Insets {
    double left = 0, top = 0, right = 0, bottom = 0;
    static Insets all(double v) { return {v, v, v, v}; }
    static Insets symmetric(double horizontal, double vertical) { return {horizontal, vertical, horizontal, vertical}; }
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
    bool operator==(const Insets&) const = default;
};

// Alignment of a child in a larger box: factors from -1 (left, top) to 1 (right, bottom).
struct Alignment {
    double x = 0, y = 0;
    bool operator==(const Alignment&) const = default;
};

struct BorderSide {
    quint32 color = 0xFF000000;
    double width = 1.0;
    bool operator==(const BorderSide&) const = default;
};

// A table column: a fixed width, or a share (`flex`) of the width the fixed columns leave.
struct ColumnWidth {
    double fixed = 0;
    double flex = 0; // > 0: a flex column
    static ColumnWidth fixedWidth(double w) { return {w, 0}; }
    static ColumnWidth flexible(double f = 1) { return {0, f}; }
    bool operator==(const ColumnWidth&) const = default;
};

// Chart painters and other self-drawing content. `paint` draws into (0, 0, size) and must
// not throw. Hit regions let the screen answer taps and hover; print ignores them.
class PainterParticipant {
public:
    virtual ~PainterParticipant() = default;
    virtual void paint(QPainter& painter, QSizeF size) const = 0;
    // The size it wants when its parent leaves a dimension unbounded.
    virtual QSizeF preferredSize() const { return {}; }
    // Named regions within (0, 0, size), topmost last.
    virtual std::vector<std::pair<QString, QRectF>> hitRegions(QSizeF) const { return {}; }
};

// A painter that draws text itself and takes part in the auto-fit search of its box.
class TextFitParticipant {
public:
    virtual ~TextFitParticipant() = default;
    // The box's state, kept for painting (the painter sizes its labels from it).
    virtual void attachFitState(std::shared_ptr<TextFitState> state) = 0;
    // The largest common font size at which its texts fit when laid out at `size`.
    virtual double maxFitFontSize(QSizeF size) const = 0;
    // Changes whenever the texts it draws change.
    virtual QString fitContentKey() const = 0;
};

// The auto-fit box's memory between layouts: the fit state and what the last search found.
struct AutoFitMemory {
    std::shared_ptr<TextFitState> state;
    std::optional<QByteArray> lastKey;
    std::optional<double> lastFontSize;
    std::vector<double> lastParagraphSizes;
    int generation = 0; // bumped by `fontsChanged`
    int searches = 0; // full searches run, for the curious (tests)
};

// The scaled content box's memory between layouts and measurements.
struct ScaledContentMemory {
    std::optional<double> measuredHeight;
    std::function<void(double)> onHeightChanged;
    // The content height its host built it for; a rebuild for the same one keeps the measurement
    // (`keepBoxMemories`). Not a number: never the same.
    double contentHeight = std::numeric_limits<double>::quiet_NaN();
};

struct LayoutNode {
    LayoutKind kind = LayoutKind::box;
    QString key; // names the node for tests and hit tests ("print-header")
    QString tooltip; // the hover hint a page on screen shows over the node; empty: none
    std::vector<LayoutNode> children;

    // Inside a row or column: the share of the remaining main-axis room (0: sized by itself).
    int flex = 0;
    // Inside a stack: the child's offset; children without one fill the stack.
    std::optional<QPointF> position;

    // column, row
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    bool mainAxisMax = true; // take all the main-axis room (when bounded), else only what children need
    double spacing = 0;

    // table: `children` are the rows, each a node whose children are the cells
    std::vector<ColumnWidth> columnWidths;
    ColumnWidth defaultColumnWidth = ColumnWidth::flexible();
    CellVerticalAlignment cellAlignment = CellVerticalAlignment::top;
    std::optional<BorderSide> tableBorder; // outer frame and inner lines

    // padding, and the inner padding of a box
    Insets padding;

    // box
    std::optional<double> width, height;
    std::optional<quint32> fill;
    std::optional<BorderSide> border;
    double radius = 0;
    std::optional<Alignment> alignment; // the child's place; the box then fills its room
    bool clip = false;

    // paragraph
    TextSpan text;
    bool softWrap = true;
    TextAlign textAlign = TextAlign::start;
    TextDirection textDirection = TextDirection::leftToRight;
    double textScale = 1.0;
    std::optional<int> maxLines;
    bool ellipsis = false;

    // painter
    std::shared_ptr<const PainterParticipant> painter;
    std::shared_ptr<TextFitParticipant> fitParticipant; // the same object, when it joins the fit

    // image
    QString imageMode; // "url", "asset" or "file"
    QString imageSource;
    ImageFit imageFit = ImageFit::cover;

    // autoFit
    std::shared_ptr<const TextFitSettings> fitSettings; // none: the layout's default (the settings')
    std::shared_ptr<AutoFitMemory> fitMemory;

    // scaled
    double scale = 1.0;
    std::shared_ptr<ScaledContentMemory> scaledMemory;
};

// Builders. Each returns a node; set further fields on the result where needed.

// Children for `columnNode`, `rowNode` or `stackNode`, moved in: a braced list copies each node,
// and a node holds its whole subtree.
template <typename... Nodes> std::vector<LayoutNode> nodeList(Nodes&&... nodes)
{
    std::vector<LayoutNode> list;
    list.reserve(sizeof...(nodes));
    (list.push_back(std::forward<Nodes>(nodes)), ...);
    return list;
}

LayoutNode columnNode(std::vector<LayoutNode> children, double spacing = 0);
LayoutNode rowNode(std::vector<LayoutNode> children, double spacing = 0);
LayoutNode tableNode(std::vector<std::vector<LayoutNode>> rows, std::vector<ColumnWidth> columnWidths = {});
LayoutNode paddingNode(Insets insets, LayoutNode child);
LayoutNode boxNode(std::optional<LayoutNode> child = std::nullopt);
LayoutNode sizedNode(
    std::optional<double> width, std::optional<double> height, std::optional<LayoutNode> child = std::nullopt);
LayoutNode paragraphNode(TextSpan text, TextAlign align = TextAlign::start, bool softWrap = true);
LayoutNode textNode(const QString& text, const TextStyle& style, TextAlign align = TextAlign::start);
LayoutNode painterNode(std::shared_ptr<const PainterParticipant> painter);
LayoutNode imageNode(const QString& mode, const QString& source, ImageFit fit);
LayoutNode stackNode(std::vector<LayoutNode> children);
LayoutNode positioned(QPointF position, LayoutNode child);
LayoutNode expanded(LayoutNode child, int flex = 1);
LayoutNode autoFitNode(LayoutNode child, std::shared_ptr<const TextFitSettings> settings = {});
LayoutNode scaledNode(LayoutNode child, double scale, std::function<void(double)> onHeightChanged = {},
    double contentHeight = std::numeric_limits<double>::quiet_NaN());

// Every node of the tree, parents before children.
void forEachNode(const LayoutNode& root, const std::function<void(const LayoutNode&)>& visit);
// The first node with this key, or null.
const LayoutNode* findNode(const LayoutNode& root, const QString& key);

} // namespace kelvora
