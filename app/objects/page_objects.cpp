/*
 * Turns design objects into layout trees, from one object's view up to a whole printed page. The
 * page layer and the printed page both place their objects through objectsLayer, which calls
 * designObjectView for each one, so a failing object costs its own box and not the page. For
 * print, printedPageTexts runs first: it filters the objects by chart style and gathers the margin
 * warnings, and buildPrintedPage draws that result without filtering again. The narrow-view
 * restacking stands apart and works on plain object lists. No state is kept between calls.
 */
#include "objects/page_objects.h"

#include <algorithm>
#include <numeric>

#include <QDebug>
#include <QLocale>

#include "common/errors.h"
#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "drawing/font_service.h"

namespace kelvora {

// Missing information shows the object, while a present value that cannot be matched hides it.
// Properties that are not a JSON object count as having no style.
bool isChartingStyleShown(const DesignObject& object, ChartStyle chartStyle)
{
    const Json& p = object.properties;
    if (!p.is_object()) {
        return true;
    }
    const auto it = p.find("chartingStyle");
    if (it == p.end() || it->is_null()) {
        return true;
    }
    // The test is on the JSON type, so 2.0 or "2" hides the object although the integer 2 shows
    // it.
    if (!it->is_number_integer()) {
        return false;
    }
    switch (it->get<long long>()) {
    case 2:
        return true;
    case 1:
        return chartStyle == ChartStyle::southIndian;
    case 0:
        return chartStyle == ChartStyle::northIndian;
    default:
        return false;
    }
}

// Strict comparison against the unrounded guide: an x of 74.99 already counts as crossing, since
// the guide is at 74.990476.
bool crossesLeftMargin(const DesignObject& object)
{
    return object.x < PrintedPageGeometry::leftGuide;
}

// Uses the stored width, not the drawn content: x 1000 with width 166 ends at 1166 and crosses the
// guide at about 1165.01.
bool crossesRightMargin(const DesignObject& object)
{
    return object.x + object.width > PrintedPageGeometry::rightGuide;
}

// Sorts indices rather than objects, then lays each one at x 12 below the previous one with a gap
// of 12. At the default width of 402 the column is 378 wide. Ids, types and stacking values are
// carried over.
QList<DesignObject> reflowPageObjects(const QList<DesignObject>& objects, double width)
{
    std::vector<int> order(static_cast<size_t>(objects.size()));
    std::iota(order.begin(), order.end(), 0);
    // The comparison ignores list order, so the sort has to be stable for objects at the same x
    // and y to keep it.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const DesignObject& oa = objects[a];
        const DesignObject& ob = objects[b];
        if (oa.y != ob.y) {
            return oa.y < ob.y;
        }
        return oa.x < ob.x;
    });
    const double column = std::max(width - 24.0, 1.0);
    double top = 12;
    QList<DesignObject> out;
    for (const int index : order) {
        const DesignObject& o = objects[index];
        const double w = o.width;
        const double h = o.height;
        // A width of zero or less would break both divisions; scale and ratio then fall back to 1,
        // which also makes the object count as square-like.
        const double s = w > 0 ? column / w : 1.0;
        const double r = w > 0 ? h / w : 1.0;
        const bool squareish = o.type == QLatin1String("ImageWidget") || (r >= 0.8 && r <= 1.2);
        double height;
        if (h > 64) {
            // Square-like objects and images scale in proportion: 300 by 300 becomes 378 by 378.
            // Others never grow taller and keep at least three quarters of their height: 756 by
            // 400 has scale 0.5, which would give 200, so 300 is used.
            height = squareish ? std::max(h * s, 1.0) : std::max(h * std::min(s, 1.0), h * 0.75);
        } else {
            // Objects up to 64 high are not scaled; they keep their height, raised to 30 if lower.
            height = std::max(h, 30.0);
        }
        out.append(DesignObject(o.id, o.type, 12, top, column, height, o.zIndex, parseJson(jsonCompact(o.properties))));
        top += height + 12;
    }
    return out;
}

// Every path returns a node of the stored size, so callers can place the result without checking
// for failure.
LayoutNode designObjectView(
    const ObjectKindRegistry& registry, const DesignObject& object, const ObjectBuildContext& context)
{
    std::optional<LayoutNode> content;
    if (const auto* entry = registry.find(object.type); entry && entry->builder) {
        try {
            // When the builder throws, the assignment does not happen and content stays empty,
            // which leads to the same empty box as an unknown type.
            content = entry->builder(object, context);
        } catch (const KelvoraError& error) {
            // A stored value the kind cannot read concerns this object alone.
            qWarning("Object %s not shown: %s", qPrintable(object.id), qPrintable(error.message()));
        } catch (const std::exception& error) {
            qWarning("Object %s not shown: %s", qPrintable(object.id), error.what());
        }
    }
    if (!content) {
        return sizedNode(object.width, object.height);
    }
    if (object.type != QLatin1String("TextWidget")) {
        content = autoFitNode(std::move(*content));
    }
    return sizedNode(object.width, object.height, std::move(*content));
}

namespace {

// An empty `shown` function places all objects; the printed page uses this because its list is
// already filtered. List order becomes stacking order here, and zIndex is not consulted, so the
// caller must pass the list in the order wanted.
LayoutNode objectsLayer(const QList<DesignObject>& objects, const std::function<bool(const DesignObject&)>& shown,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context)
{
    std::vector<LayoutNode> placed;
    for (const DesignObject& object : objects) {
        if (shown && !shown(object)) {
            continue;
        }
        LayoutNode view = positioned({object.x, object.y}, designObjectView(registry, object, context));
        view.key = object.id;
        placed.push_back(std::move(view));
    }
    LayoutNode layer = stackNode(std::move(placed));
    layer.clip = true;
    layer.key = QStringLiteral("page-objects");
    return layer;
}

} // namespace

LayoutNode buildPageObjectsLayer(const QList<DesignObject>& objects, ChartStyle chartStyle,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context)
{
    return objectsLayer(
        objects, [chartStyle](const DesignObject& o) { return isChartingStyleShown(o, chartStyle); }, registry,
        context);
}

// `translate` must be callable, as it is used without a check. With no print layouts the header,
// footer and credit are still filled, but the names and shown objects stay empty.
PrintedPageTexts printedPageTexts(const DesignDocumentController& controller, ChartStyle chartStyle,
    const QString& printHeader, const QString& printFooter, const std::function<QString(const QString&)>& translate)
{
    PrintedPageTexts texts;
    texts.header = printHeader;
    texts.footer = printFooter;
    texts.credit = translate(QStringLiteral("uiCreatedUsingKelvoraVantel"));
    const QList<PageLayout>& layouts = controller.printLayouts();
    if (layouts.isEmpty()) {
        return texts;
    }
    // The stored index may lie outside the list, so it is clamped. The upper bound is valid
    // because an empty list has already returned; the page index below relies on its own size
    // check in the same way.
    const PageLayout& layout = layouts[std::clamp(controller.currentPrintLayout(), 0, int(layouts.size()) - 1)];
    texts.templateName = shownDesignName(layout.name);
    if (layout.pages.size() >= 2) {
        texts.pageName = layout.pages[std::clamp(controller.currentPrintPage(), 0, int(layout.pages.size()) - 1)].name;
        texts.pageName = shownDesignName(texts.pageName);
    }
    for (const DesignObject& object : controller.designObjectSource()) {
        // Hidden objects are skipped before the margin tests, so an object of the other chart
        // style cannot raise a warning.
        if (isChartingStyleShown(object, chartStyle)) {
            texts.shownObjects.append(object);
            texts.leftWarning = texts.leftWarning || crossesLeftMargin(object);
            texts.rightWarning = texts.rightWarning || crossesRightMargin(object);
        }
    }
    return texts;
}

namespace {

// Held to a single line with an ellipsis, because a wrapped text would not fit the fixed band
// height.
LayoutNode bandText(const QString& text, const char* key, int weight, double size, quint32 colour, TextAlign align,
    const DocumentFont& font)
{
    TextStyleRequest request;
    request.color = colour;
    request.fontWeight = weight;
    request.fontSize = size;
    request.height = 1.1;
    LayoutNode node = textNode(text, appTextStyle(request, font), align);
    node.softWrap = false;
    node.ellipsis = true;
    node.maxLines = 1;
    node.key = QLatin1String(key);
    return node;
}

// The side padding equals the left guide, which lines the texts up with both margins. With 8 above
// and below, about 59 units remain of the 75 for the lines.
LayoutNode band(std::vector<LayoutNode> lines)
{
    LayoutNode column = columnNode(std::move(lines), 4);
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    LayoutNode box = sizedNode(PrintedPageGeometry::width, PrintedPageGeometry::bandHeight, std::move(column));
    box.padding = {PrintedPageGeometry::leftGuide, 8, PrintedPageGeometry::leftGuide, 8};
    box.alignment = Alignment {0, 0};
    return box;
}

LayoutNode guideLine(double x, double y, double w, double h, quint32 colour, const QString& key)
{
    LayoutNode line = positioned({x, y}, sizedNode(w, h));
    line.fill = colour;
    line.key = key;
    return line;
}

} // namespace

LayoutNode buildPrintedPage(const PrintedPageTexts& texts, const PrintedPageColours& colours,
    std::optional<LayoutNode> content, const ObjectKindRegistry& registry, const ObjectBuildContext& context)
{
    using G = PrintedPageGeometry;
    const bool editing = content.has_value();
    // Scales the alpha to 45 percent, rounded, and keeps the colour bits: 0xFF gives 114.75, then
    // 115, so 0xFF000000 becomes 0x73000000.
    const quint32 text = editing
        ? ((colours.text & 0x00FFFFFF) | (static_cast<quint32>((colours.text >> 24) * 0.45 + 0.5) << 24))
        : colours.text;
    LayoutNode names = rowNode(
        {expanded(bandText(texts.templateName, "print-template-name", 700, 20, text, TextAlign::left, context.font)),
            expanded(bandText(texts.pageName, "print-page-name", 700, 20, text, TextAlign::right, context.font))},
        24);
    names.crossAxisAlignment = CrossAxisAlignment::start;
    LayoutNode header = band(
        {bandText(texts.header, "print-header", 700, 26, text, TextAlign::center, context.font), std::move(names)});
    LayoutNode footer = band({bandText(texts.footer, "print-footer", 400, 16, text, TextAlign::center, context.font),
        bandText(texts.credit, "print-credit", 400, 14, text, TextAlign::right, context.font)});

    // Given content replaces the objects layer entirely; texts.shownObjects is then not drawn,
    // though the warnings taken from it still colour the guides.
    LayoutNode bodyContent = editing ? std::move(*content) : objectsLayer(texts.shownObjects, {}, registry, context);
    LayoutNode body = sizedNode(G::width, G::height - 2 * G::bandHeight, std::move(bodyContent));
    body.clip = true;
    body.key = QStringLiteral("print-body");

    std::vector<LayoutNode> layers;
    layers.push_back(positioned({0, 0}, std::move(header)));
    layers.push_back(positioned({0, G::bandHeight}, std::move(body)));
    layers.push_back(positioned({0, G::height - G::bandHeight}, std::move(footer)));
    // These layers come last so that they lie above the body. Each line is 1 thick and shifted by
    // half of that, which centres it on its guide.
    if (editing) {
        constexpr quint32 red = 0xFFF44336;
        layers.push_back(guideLine(G::leftGuide - 0.5, 0, 1, G::height, texts.leftWarning ? red : colours.guide,
            QStringLiteral("print-side-guide-") + shortestNumberText(G::leftGuide)));
        layers.push_back(guideLine(G::rightGuide - 0.5, 0, 1, G::height, texts.rightWarning ? red : colours.guide,
            QStringLiteral("print-side-guide-") + shortestNumberText(G::rightGuide)));
        layers.push_back(guideLine(0, G::bandHeight - 0.5, G::width, 1, colours.guide, QString()));
        layers.push_back(guideLine(0, G::bottomGuide - 0.5, G::width, 1, colours.guide, QString()));
        LayoutNode outline = positioned({0, 0}, sizedNode(G::width, G::height));
        outline.border = BorderSide {colours.guide, 1};
        layers.push_back(std::move(outline));
    }
    LayoutNode page = sizedNode(G::width, G::height, stackNode(std::move(layers)));
    page.fill = 0xFFFFFFFF;
    page.clip = true;
    page.key = QStringLiteral("printed-page");
    return page;
}

// The side guide keys are built from this text, so a change of format changes those keys. The
// default six digits would give 74.9905 instead.
QString shortestNumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace kelvora
