/*
 * Turns design objects into a JSON text and back, and places the decoded objects on a page. A
 * paste parses the text, moves the group as a whole, then checks each object and gives it a fresh
 * id; a single bad object makes the result empty, so there are no partial pastes. The paste
 * counter is shared by the whole process and grows only for pastes without a target.
 */
#include "design/design_clipboard.h"

#include <cmath>

#include <QSet>

#include "design/design_geometry.h"

namespace kelvora {

namespace {

int g_pasteCount = 0;

constexpr double kPasteStep = 16.0;

bool isValidPastedObject(const DesignObject& object)
{
    // A NaN width compares false with <= 0, so only this test catches it.
    const bool finite = std::isfinite(object.x) && std::isfinite(object.y) && std::isfinite(object.width)
        && std::isfinite(object.height);
    if (!finite || object.width <= 0 || object.height <= 0) {
        return false;
    }
    const auto style = object.properties.find("chartingStyle");
    if (style == object.properties.end()) {
        return true;
    }
    // Only an integer JSON number passes, so 1.0 is refused as well as 3.
    return style->is_number_integer() && style->get<long long>() >= 0 && style->get<long long>() <= 2;
}

QList<DesignObject> readClipboardDocument(const QString& text)
{
    QList<DesignObject> objects;
    try {
        const Json document = parseJson(text.toUtf8());
        if (!document.is_object() || requireString(document, "format") != kDesignClipboardFormat) {
            return {};
        }
        const Json& widgets = requireKey(document, "widgets");
        if (!widgets.is_array()) {
            return {};
        }
        for (const Json& widget : widgets) {
            objects.append(designObjectFromJson(widget));
        }
    } catch (const std::exception&) {
        return {};
    }
    return objects;
}

} // namespace

QString designClipboardText(const QList<DesignObject>& objects)
{
    Json widgets = Json::array();
    for (const DesignObject& object : objects) {
        widgets.push_back(designObjectToJson(object));
    }
    Json document = Json::object();
    document["format"] = kDesignClipboardFormat;
    document["widgets"] = std::move(widgets);
    return QString::fromStdString(jsonCompact(document));
}

int designPasteCount()
{
    return g_pasteCount;
}

void resetDesignPasteCount()
{
    g_pasteCount = 0;
}

QList<DesignObject> decodeClipboardObjects(
    const std::optional<QString>& text, QSizeF pageSize, std::optional<QPointF> target, const DesignIdTaken& taken)
{
    QList<DesignObject> objects = readClipboardDocument(text.value_or(QString()));
    if (objects.isEmpty()) {
        return {};
    }
    const QRectF bounds = objectsBounds(objects);
    if (!target) {
        ++g_pasteCount;
        // The third paste without a target aims 48 units right of and below the copied group's
        // top-left.
        target = bounds.topLeft() + QPointF(kPasteStep * g_pasteCount, kPasteStep * g_pasteCount);
    }
    const QPointF placed = clampObjectPosition(*target, bounds.size(), pageSize);
    // One shift for all objects keeps their positions relative to each other.
    const QPointF delta = placed - bounds.topLeft();
    // Every operation acts on all objects of an id, so a pasted id must be free in the document
    // and among the other pasted objects.
    QSet<QString> drawn;
    const auto isTaken = [&](const QString& id) { return drawn.contains(id) || (taken && taken(id)); };
    for (DesignObject& object : objects) {
        if (!isValidPastedObject(object)) {
            return {};
        }
        object.id = newDesignId(isTaken);
        // Recorded at once, so that the next object cannot draw the same id.
        drawn.insert(object.id);
        object.x += delta.x();
        object.y += delta.y();
    }
    return objects;
}

} // namespace kelvora
