#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "design/design_enums.h"
#include "design/page_layout.h"
#include "objects/object_kinds.h"

// The card list: a second way to show a page's objects, one card per object in reading order,
// each titled by its kind and holding the object's content at the card's width.

namespace kelvora {

// The translated label of a stored type name's kind; an unregistered name is itself translated.
QString designObjectTypeLabel(const ObjectKindRegistry& registry, const QString& typeName,
    const std::function<QString(const QString&)>& translate = {});

// The card title of a KP object kind ("KP Aspects (Small)").
QString kpObjectSourceLabel(KPObject kind, const std::function<QString(const QString&)>& translate = {});

struct DesignObjectCard {
    QString title;
    bool showTitleLine = true; // natal and transit string cards show their content alone
    // String and text objects show one text at `fontSize`; every other object its own view.
    std::optional<QString> text;
    double fontSize = 16.0;
    // The object as the card shows it: for the own view, its "showTitle" set to false.
    DesignObject object;
};

// The card of one (reflowed) object. String objects are evaluated through the context's
// `evaluateStringItem` (without one: the member's label and no value). An "objectType" outside
// its enumeration titles the card by the kind's label.
DesignObjectCard designObjectCard(
    const DesignObject& object, const ObjectKindRegistry& registry, const ObjectBuildContext& context);

// The cards of a page for a view `width` wide: the objects reflowed into one column of width − 24
// (`reflowPageObjects` keeps its own margin), in reading order. No objects, no cards.
QList<DesignObjectCard> designObjectCardList(const QList<DesignObject>& objects, double width,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context);

// The scale the cards draw the objects' own views at: held to 1 … 4.
double designObjectCardScale(double scale);

} // namespace kelvora
