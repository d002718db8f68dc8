#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "design/design_enums.h"
#include "design/page_layout.h"

// What the property panel offers for a selection of design objects, what it shows and what a
// typed value stores. The panel itself is a view over these rules.

namespace kelvora {

// One entry of a choice control: the stored value (an integer index or a text) and its label.
struct PropertyChoice {
    Json value;
    QString label;
    bool operator==(const PropertyChoice&) const = default;
};
using PropertyChoices = QList<PropertyChoice>;

// The keys a kind offers; "objectType" is held as "objectType:<type name>" so that it is offered
// only when every selected object is of one kind.
QSet<QString> propertiesOfKind(const QString& typeName);
// The keys every selected object offers; empty for an empty selection.
QSet<QString> offeredProperties(const QList<DesignObject>& selection);
// Whether `key` is offered; "objectType" is looked up for the primary object's kind.
bool isPropertyOffered(const QSet<QString>& offered, const QString& key, const DesignObject& primary);

// The stored value of `key`, or `defaultValue` when the object has none.
Json propertyOrDefault(const DesignObject& object, const QString& key, const Json& defaultValue);
// True when some selected object's value (or the default) differs from the primary's.
bool isPropertyMixed(
    const QList<DesignObject>& selection, const DesignObject& primary, const QString& key, const Json& defaultValue);

// The keys the reset of the appearance may remove.
const QStringList& appearanceKeys();
// The appearance keys the reset removes from this selection: those the selection offers.
QStringList resetAppearanceKeys(const QList<DesignObject>& selection, const DesignObject& primary);

// The label of a chart source ("uiNatalChart" .. "uiMovementChart" translated).
QString chartSourceLabel(KPChartSource member, const DesignTranslator& translate);
// The label of an alignment or image-fit name; any other name is translated as it stands.
QString optionLabel(const QString& name, const DesignTranslator& translate);

// The translation key of the kind's "objectType" control: "numElement" for numerology, "uiObject"
// for the others.
QString objectTypeLabelKey(const QString& typeName);
// The choices of a kind's members, by index: KP objects by their KP label, every other member by
// `optionLabel` of its name.
PropertyChoices objectTypeChoices(
    const QString& typeName, const QStringList& memberNames, const DesignTranslator& translate);
// The five chart sources of KP, nadi and cuspal links objects.
PropertyChoices sourceTypeChoices(const DesignTranslator& translate);
PropertyChoices chartingStyleChoices(const DesignTranslator& translate);
PropertyChoices alignmentChoices(const DesignTranslator& translate);
PropertyChoices imageFitChoices(const DesignTranslator& translate);
PropertyChoices sourceModeChoices(const DesignTranslator& translate);
PropertyChoices planetariumViewChoices(const DesignTranslator& translate);
// The three sample pictures, and the primary object's own source as a fourth when it has one.
PropertyChoices assetSourceChoices(const DesignObject& primary);

// The label shown for a stored value: that of the value, else of the default, else empty.
QString choiceLabelOf(const PropertyChoices& choices, const Json& stored, const Json& defaultValue);
// The choices whose lower-cased label holds the trimmed, lower-cased query, in their order.
PropertyChoices matchingChoices(const PropertyChoices& choices, const QString& query);

// What a number field stores for a typed text: a finite number not below 0 (and not 0 for
// "fontSize"); none otherwise.
std::optional<double> numberFieldValue(const QString& text, const QString& key);
// A value as the text and number fields show it: a stored 18.0 as "18.0".
QString propertyValueText(const Json& value);

} // namespace kelvora
