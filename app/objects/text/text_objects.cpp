/*
 * Builds the layout trees of text and string objects. The view builders read the settings from the
 * object; for strings they also obtain a title and value and choose one of two row layouts by type
 * name. Every path ends in the same box helper, which applies size, padding, alignment, fill,
 * clipping and outline, so a change there reaches all of these objects. Nothing is kept between
 * calls except a constant table of alignment names.
 */
#include "objects/text/text_objects.h"

#include <QHash>

#include "drawing/font_service.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// The outline of "Solid" (exactly) with its rounded corners; no outline and square corners else.
void decorate(LayoutNode& box, const BoxDecoration& decoration, quint32 borderColor)
{
    if (decoration.borderStyle == QLatin1String("Solid")) {
        box.border = BorderSide {borderColor, decoration.borderWidth};
        box.radius = decoration.borderRadius;
    }
}

// The box has the object's stored size whatever the content needs; content that runs past it is
// clipped and does not enlarge the box. The content is taken by value and moved in, so callers
// hand over their node.
LayoutNode objectBox(const DesignObject& object, LayoutNode content, const BoxDecoration& decoration,
    quint32 borderColor, quint32 fill, double padding)
{
    LayoutNode box = sizedNode(object.width, object.height, std::move(content));
    box.padding = Insets::all(padding);
    box.alignment = alignmentFromName(decoration.alignment);
    box.fill = fill;
    box.clip = true;
    decorate(box, decoration, borderColor);
    return box;
}

// An empty weight leaves the choice to the app text style. Title and value texts get the same key
// here; the row builders then set distinct keys on the nodes they make from them.
LayoutNode stringText(const QString& text, const StringViewSettings& settings, std::optional<int> weight)
{
    TextStyleRequest request;
    request.color = settings.textColor;
    request.fontSize = settings.fontSize;
    request.fontWeight = weight;
    LayoutNode node = textNode(text, appTextStyle(request, settings.font));
    node.key = QStringLiteral("string-text");
    return node;
}

// Without an evaluator the title is the translated member name and the value is empty. The flag
// travels inside the returned item, and the layouts read it from there rather than from the
// settings, so an evaluator has the last word on whether a title shows.
StringItem evaluate(const DesignObject& object, const StringViewSettings& settings, const ObjectBuildContext& context)
{
    const QString member = objectMemberName(object.type, settings.member);
    if (context.evaluateStringItem) {
        return context.evaluateStringItem(object.type, member, settings.showTitle);
    }
    return {context.translate ? context.translate(member) : translate(member), QString(), settings.showTitle};
}

} // namespace

// The first factor runs from left to right, the second from top to bottom, so "topRight" is 1, -1.
// A differently cased name such as "TopLeft" is not found and centres.
Alignment alignmentFromName(const QString& name)
{
    static const QHash<QString, Alignment> names = {
        {QStringLiteral("topLeft"), {-1, -1}},
        {QStringLiteral("topCenter"), {0, -1}},
        {QStringLiteral("topRight"), {1, -1}},
        {QStringLiteral("centerLeft"), {-1, 0}},
        {QStringLiteral("center"), {0, 0}},
        {QStringLiteral("centerRight"), {1, 0}},
        {QStringLiteral("bottomLeft"), {-1, 1}},
        {QStringLiteral("bottomCenter"), {0, 1}},
        {QStringLiteral("bottomRight"), {1, 1}},
    };
    return names.value(name, Alignment {0, 0});
}

// The font family is applied through the font service to a fresh style, whereas string objects go
// through the app text style.
LayoutNode buildTextObjectBox(const DesignObject& object, const TextViewSettings& settings)
{
    TextStyle style;
    style.fontSize = settings.fontSize;
    style.color = settings.textColor;
    LayoutNode text = textNode(settings.text, withFontFamily(fontService(), settings.fontFamily, style));
    text.key = QStringLiteral("text-object-text");
    return objectBox(object, std::move(text), settings.decoration, settings.borderColor, settings.background, 8);
}

// In a box 200 wide the padding of 3 leaves 194 inside: the title takes 100 and the value the
// remaining 94. The title width is taken from the full object width, not from the padded one.
LayoutNode buildWideTitleStringBox(
    const DesignObject& object, const StringViewSettings& settings, const StringItem& item)
{
    if (!item.showTitle) {
        return objectBox(object, stringText(item.value, settings, std::nullopt), settings.decoration,
            settings.borderColor, settings.background, 3);
    }
    LayoutNode title = sizedNode(object.width / 2, {}, stringText(item.title, settings, 500));
    title.key = QStringLiteral("string-title");
    LayoutNode value = expanded(stringText(item.value, settings, std::nullopt));
    value.key = QStringLiteral("string-value");
    LayoutNode row = rowNode(nodeList(std::move(title), std::move(value)));
    // With start alignment both columns begin at the same top edge when one of them wraps to more
    // lines than the other.
    row.crossAxisAlignment = CrossAxisAlignment::start;
    return objectBox(object, std::move(row), settings.decoration, settings.borderColor, settings.background, 3);
}

LayoutNode buildSplitStringBox(const DesignObject& object, const StringViewSettings& settings, const StringItem& item)
{
    // The value alone gets padding 8 here but 3 in the wide layout, so the two branches cannot
    // share one padding constant.
    if (!item.showTitle) {
        return objectBox(object, stringText(item.value, settings, std::nullopt), settings.decoration,
            settings.borderColor, settings.background, 8);
    }
    // For a width of 200 each part is 94, together 188, which fits into the 194 left by the
    // padding of 3.
    const double part = object.width / 2 - 6;
    LayoutNode title = sizedNode(part, {}, stringText(item.title, settings, std::nullopt));
    title.key = QStringLiteral("string-title");
    LayoutNode value = sizedNode(part, {}, stringText(item.value, settings, std::nullopt));
    value.key = QStringLiteral("string-value");
    LayoutNode row = rowNode(nodeList(std::move(title), std::move(value)));
    row.crossAxisAlignment = CrossAxisAlignment::start;
    // The row takes only the width of its two parts, which leaves the box's alignment to place it
    // within the spare width.
    row.mainAxisMax = false;
    return objectBox(object, std::move(row), settings.decoration, settings.borderColor, settings.background, 3);
}

bool usesWideTitleLayout(const QString& typeName)
{
    return typeName == QLatin1String("NatalStringWidget");
}

std::optional<LayoutNode> buildTextObjectView(const DesignObject& object, const ObjectBuildContext& context)
{
    return buildTextObjectBox(object, readTextViewSettings(object, context));
}

// The item is evaluated once, before the layout is chosen, so both layouts receive the same title,
// value and flag.
std::optional<LayoutNode> buildStringObjectView(const DesignObject& object, const ObjectBuildContext& context)
{
    const StringViewSettings settings = readStringViewSettings(object, context);
    const StringItem item = evaluate(object, settings, context);
    return usesWideTitleLayout(object.type) ? buildWideTitleStringBox(object, settings, item)
                                            : buildSplitStringBox(object, settings, item);
}

} // namespace kelvora
