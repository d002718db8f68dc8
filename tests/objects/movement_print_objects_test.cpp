/*
 * Checks that buildMovementPrintObjects returns two tables per slot, for 5 slots and for 1, with
 * fixed geometry and print properties and no colour properties. The objects come in pairs: index i
 * belongs to slot i / 2, the even index being the left table and the odd one the right.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "objects/kp/movement_print_objects.h"

using namespace kelvora;

TEST(MovementPrintObjects, TwoTablesPerSlotInTheirBands)
{
    const QList<DesignObject> objects = buildMovementPrintObjects(5);
    ASSERT_EQ(objects.size(), 10);
    // Tops step by 330, a table 300 high plus a gap of 30, so the fifth slot ends at 1370 + 300 =
    // 1670.
    const double tops[] = {50, 380, 710, 1040, 1370};
    QSet<QString> ids;
    for (int i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const DesignObject& o = objects[i];
        const int slot = i / 2;
        const bool left = i % 2 == 0;
        EXPECT_EQ(o.type, QStringLiteral("KPObjectWidget"));
        EXPECT_TRUE(o.id.startsWith(QStringLiteral("[#")) && o.id.endsWith(u']'));
        ids.insert(o.id);
        EXPECT_EQ(o.x, left ? 50.0 : 850.0);
        EXPECT_EQ(o.y, tops[slot]);
        EXPECT_EQ(o.width, left ? 760.0 : 350.0);
        EXPECT_EQ(o.height, 300.0);
        // The left table ends at 810 and the right one at 1200, which leaves 40 between them.
        EXPECT_LE(o.x + o.width, 1240.0);
        EXPECT_EQ(o.zIndex, slot);
        const Json& p = o.properties;
        EXPECT_EQ(p.at("objectType"), left ? 7 : 8);
        EXPECT_EQ(p.at("sourceType"), 4);
        EXPECT_EQ(p.at("chartingStyle"), 2);
        EXPECT_EQ(p.at("showTitle"), true);
        EXPECT_EQ(p.at("isMovementPrint"), true);
        EXPECT_EQ(p.at("borderWidth"), 1.0);
        EXPECT_EQ(p.at("titleBorderWidth"), 1.0);
        EXPECT_EQ(p.at("titleBorderRadius"), 8.0);
        for (const char* colour : {"color", "textColor", "titleColor", "borderColor", "backgroundColor"}) {
            EXPECT_FALSE(p.contains(colour)) << colour;
        }
    }
    EXPECT_EQ(ids.size(), 10);
    EXPECT_EQ(objects.back().y + objects.back().height, 1670.0);
    EXPECT_EQ(buildMovementPrintObjects(1).size(), 2);
}
