#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "charts/chart_record.h"
#include "common/json.h"
#include "design/design_theme.h"
#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "drawing/text_style.h"
#include "objects/page_sources.h"

namespace kelvora {

// The fourteen kinds of design object, in the order they are registered and offered.
struct DesignObjectKindInfo {
    const char* typeName; // stored "type" of the object
    const char* labelKey; // translation key of its label
    int defaultMember; // default "objectType" index; -1 for kinds without one (text, image)
    int memberCount; // members of its "objectType" enumeration; 0 without one
};
const std::vector<DesignObjectKindInfo>& designObjectKinds();
// The row of a stored type name, or null when the name is not one of the fourteen.
const DesignObjectKindInfo* designObjectKind(const QString& typeName);
// The member name of an "objectType" index of a kind ("personName"); empty when out of range.
QString objectMemberName(const QString& typeName, int index);

bool isStringKind(const QString& typeName); // the three "…StringWidget" kinds
bool isTableKind(const QString& typeName); // KP, cuspal links, vedic, varshaphala and dasa

// The colours an object takes on a page that are not its own: the design theme (text objects)
// and the document-object colours of the application theme (every other kind). ARGB.
struct ObjectThemeColors {
    quint32 foreground = 0xFF000000;
    quint32 background = 0x00000000;
    quint32 titleBackground = 0xBF014C81;
    quint32 titleForeground = 0xFFFFFFFF;
    quint32 border = 0xFF000000;
};

// Everything a kind's builder needs besides the object.
struct StringItem {
    QString title;
    QString value;
    bool showTitle = true;
};
struct ObjectBuildContext {
    DesignTheme designTheme;
    ObjectThemeColors colors;
    std::function<QString(const QString&)> translate; // null: the process-wide translation
    DocumentFont font; // of the string texts and the page bands; text objects default to its family
    // Title and value of a string object's member, by the object's stored type (which chart it is
    // about); null: the member's label and no value.
    std::function<StringItem(const QString& typeName, const QString& member, bool showTitle)> evaluateStringItem;
    // The active document's chart, for the objects that read its record; null: no chart.
    std::function<std::shared_ptr<const ChartRecord>()> activeChart;
    // What the page's objects read of the program: the analysis, the document, the palette and
    // theme, the dasa navigation and the sky views; none: a page that only draws.
    std::shared_ptr<const PageSources> page;
};

// Builds the content of one object: its layout tree for the object's size. None: an empty box.
using ObjectViewBuilder = std::function<std::optional<LayoutNode>(const DesignObject&, const ObjectBuildContext&)>;

// The shared table from stored type name to label key and builder, in registration order.
class ObjectKindRegistry {
public:
    struct Entry {
        QString typeName;
        QString labelKey;
        ObjectViewBuilder builder;
    };
    // Appends a kind; a type registered before is replaced in place.
    void registerObjectKind(const QString& typeName, const QString& labelKey, ObjectViewBuilder builder);
    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* find(const QString& typeName) const;
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};
using DesignObjectRegistry = ObjectKindRegistry;

// The process-wide registry, created empty on first use and filled once at start-up.
ObjectKindRegistry& objectKindRegistry();

// The translated label of a kind; an unregistered type name is itself translated.
QString objectKindLabel(const ObjectKindRegistry& registry, const QString& typeName,
    const std::function<QString(const QString&)>& translate);

// Where a new image's picture comes from until the user gives one: a picture shipped with the
// program, so that no image ever fetches an address the user did not type.
inline const QString kImagePlaceholderSource = QStringLiteral("assets/images/placeholder.png");

// Properties of a new object of a kind taken from the palette (before normalisation).
Json defaultPropertiesForKind(const QString& typeName);
// A fresh object of the kind at 0, 0 with a new id: 550 by 30 for natal strings, else 300 by 300.
DesignObject newObjectOfKind(const QString& typeName, const std::function<bool(const QString&)>& idTaken = {});

// ----------------------------------------------------------------------------------------------
// View settings, read once when an object's view is made. The readers are strict: a present key
// of the wrong JSON type, or an "objectType" / "sourceType" outside its member list, throws
// TypeError, and the object then draws an empty box (the page goes on).

struct TableViewSettings {
    int member = 0;
    int source = 0; // KP and cuspal links: index in KPChartSource
    bool movementPrint = false; // KP
    bool showTitle = true;
    quint32 textColor = 0, titleTextColor = 0, borderColor = 0, titleBorderColor = 0, background = 0,
            titleBackground = 0;
    double borderWidth = 1.0;
    double titleBorderRadius = 8.0;
};

struct BoxDecoration {
    QString alignment = QStringLiteral("center");
    QString borderStyle = QStringLiteral("None");
    double borderWidth = 1.0;
    double borderRadius = 8.0;
};

struct StringViewSettings {
    int member = 0;
    bool showTitle = true;
    double fontSize = 16.0;
    DocumentFont font;
    BoxDecoration decoration;
    quint32 textColor = 0, background = 0, borderColor = 0;
};

struct TextViewSettings {
    QString text;
    QString fontFamily;
    double fontSize = 16.0;
    BoxDecoration decoration;
    quint32 textColor = 0, background = 0, borderColor = 0;
};

struct ImageViewSettings {
    QString sourceMode = QStringLiteral("url");
    QString source;
    QString imageFit = QStringLiteral("cover");
};

TableViewSettings readTableViewSettings(const DesignObject& object, const ObjectBuildContext& context);
TableViewSettings readCuspalLinksViewSettings(const DesignObject& object, const ObjectBuildContext& context);
TableViewSettings readDasaViewSettings(const DesignObject& object, const ObjectBuildContext& context);
TableViewSettings readKpViewSettings(const DesignObject& object, const ObjectBuildContext& context);
TableViewSettings readVarshaphalaViewSettings(const DesignObject& object, const ObjectBuildContext& context);
TableViewSettings readVedicViewSettings(const DesignObject& object, const ObjectBuildContext& context);
StringViewSettings readStringViewSettings(const DesignObject& object, const ObjectBuildContext& context);
StringViewSettings readNatalStringViewSettings(const DesignObject& object, const ObjectBuildContext& context);
StringViewSettings readTransitStringViewSettings(const DesignObject& object, const ObjectBuildContext& context);
StringViewSettings readVarshaphalaStringViewSettings(const DesignObject& object, const ObjectBuildContext& context);
TextViewSettings readTextViewSettings(const DesignObject& object, const ObjectBuildContext& context);
ImageViewSettings readImageViewSettings(const DesignObject& object);

// The lenient index readers of the nadi, misc, numerology and jamakol renderers: any number,
// truncated; nadi (0–5), misc (0–1) and sources (0–4) clamped, numerology and jamakol (0–7)
// replaced by 0 when outside.
int readClampedIndex(const Json& properties, const char* key, int defaultIndex, int lastIndex);
int readIndexOrFirst(const Json& properties, const char* key, int defaultIndex, int lastIndex);

} // namespace kelvora
