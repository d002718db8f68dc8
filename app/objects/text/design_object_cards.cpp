/*
 * Turns stored page objects into card data, without touching widgets. The list function reflows
 * the objects into one column and passes each to the single-card function, which picks a title and
 * decides between a text and the object's own view. String kinds are finished early from their
 * evaluated item; the text kind and the remaining kinds share the later half. Stored properties
 * are read with type checks, so a missing or mistyped entry falls back to a default instead of
 * throwing.
 */
#include "objects/text/design_object_cards.h"

#include <algorithm>

#include <QRegularExpression>

#include "objects/page_objects.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QString translated(const std::function<QString(const QString&)>& translateKey, const QString& key)
{
    return translateKey ? translateKey(key) : translate(key);
}

// The number is read as a double and truncated, so 3 and 3.0 both give 3. A missing or non-numeric
// entry gives 0, the same as a stored 0.
int storedObjectType(const DesignObject& object)
{
    const Json& p = object.properties;
    if (p.is_object()) {
        const auto it = p.find("objectType");
        if (it != p.end() && it->is_number()) {
            return static_cast<int>(it->get<double>());
        }
    }
    return 0;
}

bool storedShowTitle(const DesignObject& object)
{
    const Json& p = object.properties;
    if (p.is_object()) {
        const auto it = p.find("showTitle");
        if (it != p.end() && it->is_boolean()) {
            return it->get<bool>();
        }
    }
    return true;
}

} // namespace

QString designObjectTypeLabel(const ObjectKindRegistry& registry, const QString& typeName,
    const std::function<QString(const QString&)>& translateKey)
{
    return objectKindLabel(registry, typeName, translateKey);
}

QString kpObjectSourceLabel(KPObject kind, const std::function<QString(const QString&)>& translateKey)
{
    return translated(translateKey, labelKey(kind));
}

DesignObjectCard designObjectCard(
    const DesignObject& object, const ObjectKindRegistry& registry, const ObjectBuildContext& context)
{
    // The text starts out unset. It stays so unless a branch below fills it, and an unset text is
    // what tells the view to host the object itself.
    DesignObjectCard card {{}, true, std::nullopt, 16.0, object};
    const int index = storedObjectType(object);
    const QString member = objectMemberName(object.type, index);

    if (isStringKind(object.type)) {
        const bool annual = object.type == QLatin1String("VarshaphalaStringWidget");
        // Annual strings ignore the stored flag: their card has a title line, so a label inside
        // the text would show the title twice.
        const bool showLabel = !annual && storedShowTitle(object);
        const StringItem item = context.evaluateStringItem
            ? context.evaluateStringItem(object.type, member, showLabel)
            : StringItem {translated(context.translate, member), QString(), showLabel};
        // "Label: " becomes "Label" for the title, while the text below keeps the colon as
        // separator before the value.
        static const QRegularExpression trailingColon(QStringLiteral(":\\s*$"));
        card.title = QString(item.title).remove(trailingColon);
        card.text = showLabel ? item.title + QLatin1Char(' ') + item.value : item.value;
        card.showTitleLine = annual;
        return card;
    }

    // The range check comes before the dereference; an index outside the enumeration drops through
    // to the member name and then to the kind's label.
    if (object.type == QLatin1String("KPObjectWidget") && memberAt<KPObject>(index)) {
        card.title = kpObjectSourceLabel(*memberAt<KPObject>(index), context.translate);
    } else if (!member.isEmpty()) {
        card.title = translated(context.translate, member);
    } else {
        card.title = designObjectTypeLabel(registry, object.type, context.translate);
    }
    // Only the card's copy is changed, never the caller's object. The card draws the title above
    // the content, so the view must not draw it again.
    if (card.object.properties.is_object()) {
        card.object.properties["showTitle"] = false;
    } else {
        card.object.properties = Json {{"showTitle", false}};
    }
    if (object.type == QLatin1String("TextWidget")) {
        const Json& p = object.properties;
        // Properties that are no object yield the end iterator, so one test covers that case and a
        // missing key. A stored empty string is kept as it is.
        const auto text = p.is_object() ? p.find("text") : p.end();
        card.text = text != p.end() && text->is_string()
            ? QString::fromStdString(text->get<std::string>())
            : translated(context.translate, QStringLiteral("uiDefaultText"));
        const auto size = p.is_object() ? p.find("fontSize") : p.end();
        card.fontSize = size != p.end() && size->is_number() ? size->get<double>() : 16.0;
    }
    return card;
}

QList<DesignObjectCard> designObjectCardList(const QList<DesignObject>& objects, double width,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context)
{
    QList<DesignObjectCard> cards;
    // The 24 equals the 12 left and 12 right that the card column uses as margins; a view 400 wide
    // reflows to 376.
    for (const DesignObject& object : reflowPageObjects(objects, width - 24.0)) {
        cards.append(designObjectCard(object, registry, context));
    }
    return cards;
}

double designObjectCardScale(double scale)
{
    return std::clamp(scale, 1.0, 4.0);
}

} // namespace kelvora
