#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "objects/object_kinds.h"
#include "settings/settings_enums.h"

namespace kelvora {

class DesignDocumentController;

// Geometry of a printed page in page units: A4 at 150 per inch, 12.7 mm margins.
struct PrintedPageGeometry {
    static constexpr double width = 1240.0;
    static constexpr double height = 1754.0;
    static constexpr double leftGuide = 74.99047619047619; // 12.7 mm of 210 mm
    static constexpr double rightGuide = 1165.009523809524;
    static constexpr double bandHeight = 75.0026936026936; // 12.7 mm of 297 mm
    static constexpr double bottomGuide = 1678.9973063973064;
};

// Shown unless "chartingStyle" names the other chart style: absent, null or common (2) always;
// north (0) only in the North Indian style, south (1) only in the South Indian one.
bool isChartingStyleShown(const DesignObject& object, ChartStyle chartStyle);

bool crossesLeftMargin(const DesignObject& object); // x < the left guide
bool crossesRightMargin(const DesignObject& object); // x + width > the right guide

// The objects restacked in one column of (width - 24) for a narrow view, sorted by y, x and list
// order; heights follow the object's shape. The given list is not changed.
QList<DesignObject> reflowPageObjects(const QList<DesignObject>& objects, double width = 402.0);

// One object's content at its stored size through the kind's builder; every kind but text gets
// the auto-fit box with the application's fit settings. An unregistered type, a builder that
// gives nothing or one that fails on a stored value gives an empty box of the stored size.
LayoutNode designObjectView(
    const ObjectKindRegistry& registry, const DesignObject& object, const ObjectBuildContext& context);

// The shown objects at their positions, later ones above earlier ones, clipped to the layer.
// Each object's node is keyed by its id.
LayoutNode buildPageObjectsLayer(const QList<DesignObject>& objects, ChartStyle chartStyle,
    const ObjectKindRegistry& registry, const ObjectBuildContext& context);

// What the printed page shows, read from the controller and the settings.
struct PrintedPageTexts {
    QString header; // "printHeader"
    QString templateName;
    QString pageName; // only with two or more pages
    QString footer; // "printFooter"
    QString credit;
    bool leftWarning = false;
    bool rightWarning = false;
    QList<DesignObject> shownObjects;
};
PrintedPageTexts printedPageTexts(const DesignDocumentController& controller, ChartStyle chartStyle,
    const QString& printHeader, const QString& printFooter, const std::function<QString(const QString&)>& translate);

// The 1240 by 1754 page of a print layout: white, header and footer bands, and the body between
// them holding `content` (the editing canvas) or else the objects layer. With content the margin
// guides are drawn over it (red where an object crosses a side margin) and the texts are dimmed.
struct PrintedPageColours {
    quint32 text = 0xFF000000; // the document foreground, or the theme's text colour
    quint32 guide = 0xFF9E9E9E;
};
LayoutNode buildPrintedPage(const PrintedPageTexts& texts, const PrintedPageColours& colours,
    std::optional<LayoutNode> content, const ObjectKindRegistry& registry, const ObjectBuildContext& context);

// The shortest text that reads back as the same double ("74.99047619047619").
QString shortestNumberText(double value);

} // namespace kelvora
