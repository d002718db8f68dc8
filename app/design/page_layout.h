#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

namespace kelvora {

// Looks up the text of a translation key; the design records take it where they name things.
using DesignTranslator = std::function<QString(const QString& key)>;

// One object on a page. Its properties are always normalised (see normalizeObjectProperties).
struct DesignObject {
    DesignObject(QString id, QString type, double x, double y, double width, double height, qint64 zIndex = 0,
        const Json& properties = Json::object());

    QString id;
    QString type; // stored name of the object kind, such as "VedicObjectWidget"
    double x = 0.0; // top-left corner in page units
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    qint64 zIndex = 0; // kept with the object; the stacking order is the list order
    Json properties;

    bool operator==(const DesignObject&) const = default;
};

struct LayoutPage {
    QString id;
    QString name;
    QList<DesignObject> objects; // stacking order: the first lies lowest

    bool operator==(const LayoutPage&) const = default;
};

struct PageLayout {
    QString id;
    QString name;
    QList<LayoutPage> pages;
    std::optional<QString> fixedReport; // only on ready-made print reports, which are read-only

    bool operator==(const PageLayout&) const = default;
};

// The name a layout, page or print bundle shows: the shipped ones' English names in the
// interface language, every other name (one the user typed) as it stands.
QString shownDesignName(const QString& name);

// "[#" + 20 random bits as five lower-case hex digits + "]", e.g. "[#0a3f1]".
QString newDesignId();
// The same, drawn again until `taken` says the id is free.
QString newDesignId(const std::function<bool(const QString&)>& taken);

// A new layout with one empty page named `firstPageName` (the translation of "uiPage1").
PageLayout newPageLayout(
    QString id, QString name, const QString& firstPageName, const std::function<bool(const QString&)>& taken = {});

// Drops every border key, gives every kind but images exactly the standard border values and
// leaves colours only to text and image objects. Idempotent; the input is not changed.
Json normalizeObjectProperties(const QString& type, const Json& properties);

// Stored forms. The readers are strict: a missing key or a value of another JSON type (an
// integer where a decimal is stored) throws TypeError and makes the whole document unreadable.
Json designObjectToJson(const DesignObject& object);
DesignObject designObjectFromJson(const Json& map);
Json layoutPageToJson(const LayoutPage& page);
LayoutPage layoutPageFromJson(const Json& map);
Json pageLayoutToJson(const PageLayout& layout);
PageLayout pageLayoutFromJson(const Json& map);

// A deep copy equal to the layout written to its stored form and read back.
PageLayout copyPageLayout(const PageLayout& layout);

} // namespace kelvora
