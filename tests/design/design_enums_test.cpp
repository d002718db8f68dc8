/*
 * Pins the order, count and text forms of the design enums. A member's position is its stored
 * index, as in the "objectType" number of a layout object, so inserting or moving a member changes
 * the meaning of numbers already written to layout files. The first test covers the way from index
 * to member and back, the second the texts, names and label keys made from members.
 */
#include <gtest/gtest.h>

#include "design/design_enums.h"

using namespace kelvora;

TEST(DesignEnums, MemberCountsAndStoredIndexes)
{
    EXPECT_EQ(memberCount<VedicObject>(), 127);
    EXPECT_EQ(memberCount<ChartStrings>(), 99);
    EXPECT_EQ(memberCount<TransitStrings>(), 43);
    EXPECT_EQ(memberCount<VarshphalaStrings>(), 60);
    EXPECT_EQ(memberCount<VarshPhalaObject>(), 34);
    EXPECT_EQ(memberCount<KPObject>(), 11);
    EXPECT_EQ(memberCount<CuspLinkObject>(), 8);
    EXPECT_EQ(memberCount<DasaObject>(), 6);
    EXPECT_EQ(memberCount<NadiObject>(), 6);
    EXPECT_EQ(memberCount<JamakolObject>(), 8);
    EXPECT_EQ(memberCount<NumerologyElement>(), 8);
    EXPECT_EQ(memberCount<MiscObject>(), 2);
    EXPECT_EQ(memberCount<DasaPrintRangeKind>(), 3);
    EXPECT_EQ(memberCount<KPChartSource>(), 5);
    EXPECT_EQ(memberCount<ChartingStyle>(), 3);

    // Spot checks where the lists are not alphabetical, and at both ends.
    EXPECT_EQ(memberAt<VedicObject>(0), VedicObject::akshavedamsa);
    EXPECT_EQ(memberAt<VedicObject>(27), VedicObject::birthChart);
    EXPECT_EQ(memberAt<VedicObject>(29), VedicObject::gocharaBhavaChalit);
    EXPECT_EQ(memberAt<VedicObject>(85), VedicObject::planetaryPositions);
    EXPECT_EQ(memberAt<VedicObject>(126), VedicObject::sarvatoBhadraChakra);
    // With 127 members the last index is 126, so 127 is the first number past the end. Both it and
    // a negative number give nullopt, not a neighbouring member.
    EXPECT_EQ(memberAt<VedicObject>(127), std::nullopt);
    EXPECT_EQ(memberAt<VedicObject>(-1), std::nullopt);
    EXPECT_EQ(memberAt<ChartStrings>(55), ChartStrings::personName);
    EXPECT_EQ(memberAt<ChartStrings>(98), ChartStrings::numPersonalDay);
    EXPECT_EQ(memberAt<TransitStrings>(42), TransitStrings::tamilDate);
    EXPECT_EQ(memberAt<VarshphalaStrings>(37), VarshphalaStrings::karnaatSunrise);
    EXPECT_EQ(memberAt<VarshphalaStrings>(59), VarshphalaStrings::akas);
    EXPECT_EQ(memberAt<VarshPhalaObject>(15), VarshPhalaObject::harshaBala);
    EXPECT_EQ(memberAt<VarshPhalaObject>(33), VarshPhalaObject::suryaKundli);
    EXPECT_EQ(memberAt<KPChartSource>(3), KPChartSource::transit);
    EXPECT_EQ(memberAt<ChartingStyle>(1), ChartingStyle::south);
    EXPECT_EQ(storedIndex(CuspLinkObject::cuspalPoints), 3);
}

TEST(DesignEnums, NamesTextFormAndLabels)
{
    EXPECT_EQ(enumText(KPChartSource::transit), QStringLiteral("KPChartSource.transit"));
    EXPECT_EQ(enumText(VedicObject::birthChart), QStringLiteral("VedicObject.birthChart"));
    // "delete" is a C++ keyword, so the member is called remove while its text form keeps the
    // other word.
    EXPECT_EQ(enumText(EditCommand::remove), QStringLiteral("EditCommand.delete"));
    // Names are compared letter for letter, so respelling a member breaks this check.
    EXPECT_EQ(memberName(ChartStrings::tihiBegining), QStringLiteral("tihiBegining"));
    EXPECT_EQ(memberName(KPObject::primeSiginificators), QStringLiteral("primeSiginificators"));
    EXPECT_EQ(memberNamed<VedicObject>(u"binashtakVargaAcendant"), VedicObject::binashtakVargaAcendant);
    // The lookup is case-sensitive: "birthChart" is a member name, "BirthChart" is not.
    EXPECT_EQ(memberNamed<VedicObject>(u"BirthChart"), std::nullopt);

    // A label key may differ from the member name, as in the first four checks, or equal it, as in
    // the last.
    EXPECT_EQ(labelKey(KPObject::natalChart), QStringLiteral("kpChart"));
    EXPECT_EQ(labelKey(KPObject::generalSignificatorPlanets), QStringLiteral("GeneralSignificatorsPlnt"));
    EXPECT_EQ(labelKey(KPChartSource::movement), QStringLiteral("uiMovementChart"));
    EXPECT_EQ(labelKey(ChartingStyle::common), QStringLiteral("uiCommonBoth"));
    EXPECT_EQ(labelKey(DasaObject::currentDasaTable), QStringLiteral("currentDasaTable"));
}
