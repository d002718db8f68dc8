/*
 * Checks the card list built for a page's objects, one text object and one image object. The kind
 * registry and a stubbed text evaluator feed the view, and the resulting widgets are then looked
 * up by object name. The scale is requested outside its range both at construction and later, so
 * clamping and the rebuild are covered together.
 */
#include <QApplication>
#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include "objects/text/view/design_object_cards_view.h"
#include "objects/view/object_views.h"

namespace kelvora {
namespace {

QStringList shownTexts(const QWidget& widget, const char* name)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>(QLatin1String(name))) {
        texts.append(label->text());
    }
    return texts;
}

TEST(DesignObjectCardsView, ShowsTheCardsOfAPageAndRebuildsForANewScale)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    ObjectBuildContext context;
    // Stands in for the chart's text evaluation. The label is the member name plus a colon, so the
    // member "date" ends up on the card as "date: 15/07/1985 Monday".
    context.evaluateStringItem = [](const QString&, const QString& member, bool showLabel) {
        return StringItem {member + QLatin1Char(':'), QStringLiteral("15/07/1985 Monday"), showLabel};
    };
    const QList<DesignObject> objects = {
        DesignObject(
            QStringLiteral("[#a]"), QStringLiteral("NatalStringWidget"), 0, 10, 550, 30, 0, Json {{"objectType", 19}}),
        DesignObject(QStringLiteral("[#b]"), QStringLiteral("ImageWidget"), 0, 80, 200, 200, 0, Json::object()),
    };
    DesignObjectCards cards(registry, context, objects, 9.0);
    cards.resize(480, 600);
    cards.show();
    QApplication::processEvents();

    // The requested 9.0 is cut to the upper bound 4.0; the 0.1 set below is raised to the lower
    // bound 1.0.
    EXPECT_EQ(cards.scale(), 4.0);
    ASSERT_EQ(cards.cards().size(), 2);
    EXPECT_EQ(shownTexts(cards, "card-text"), QStringList {QStringLiteral("date: 15/07/1985 Monday")});
    // The string card has no title line; the image card is titled by its kind.
    EXPECT_EQ(shownTexts(cards, "card-title").size(), 1);
    const QScrollArea* content = cards.findChild<QScrollArea*>(QStringLiteral("card-content"));
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->widget());
    EXPECT_EQ(content->widget()->objectName(), QStringLiteral("[#b]"));

    cards.setScale(0.1);
    EXPECT_EQ(cards.scale(), 1.0);
    // Two frames, not four: cards from before the scale change must no longer be children of the
    // view.
    EXPECT_EQ(cards.findChildren<QFrame*>(QStringLiteral("object-card")).size(), 2);
}

} // namespace
} // namespace kelvora
