/*
 * Drives the whole program from its window to the Panch Pakshi dialog along two routes and checks
 * how the dialog starts on each. From the home card it starts by bird; from the Tools menu, with a
 * chart open, it starts by that chart and derives the bird from it. Both tests run inside
 * runProgram in a fresh home and fetch the dialog through shownDialog after the click.
 */
#include <algorithm>

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "calculators/view/panch_pakshi_dialog.h"
#include "documents/view/all_tools_panel.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

PanchPakshiDialog* shownDialog()
{
    PanchPakshiDialog* dialog = nullptr;
    // The condition assigns the pointer on each poll, so the last lookup is what gets returned.
    // After 5000 ms without a dialog the test is marked failed but goes on with null, hence the
    // ASSERT_NE in each caller.
    EXPECT_TRUE(waitFor([&] { return (dialog = visibleTopLevel<PanchPakshiDialog>()) != nullptr; }, 5000));
    return dialog;
}

} // namespace

TEST(ProgramPanchPakshi, TheHomeCardOpensTheCalculatorWithTheBird)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        ToolCard* card = nullptr;
        for (ToolCard* candidate : screen.findChildren<ToolCard*>()) {
            if (candidate->key() == QLatin1String("panchPakshi")) {
                card = candidate;
            }
        }
        ASSERT_NE(card, nullptr);
        card->click();
        PanchPakshiDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->chooseBy(), PakshiInput::bird);
        EXPECT_EQ(dialog->selectedBirthBird(), QStringLiteral("Vulture"));
        EXPECT_EQ(dialog->choice(QStringLiteral("ppChooseBy"))->count(), 2);
        EXPECT_TRUE(dialog->exportButton()->isEnabled());
        dialog->close();
    });
}

// The Delhi chart (15 July 1985, 16:00:15 at +05:30): the Moon at 58.8° Lahiri in Mrigashira, 329.6°
// ahead of the Sun, so a Krishna paksha, whose bird is the Peacock.
//   swetest -b15.7.1985 -ut10:30:15 -p01 -fPl -head -sid1 -eswe
TEST(ProgramPanchPakshi, TheToolsMenuOpensItForTheOpenedChart)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(clickToolsMenuEntry(screen, QStringLiteral("panchPakshi")));
        PanchPakshiDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->chooseBy(), PakshiInput::chart);
        EXPECT_EQ(dialog->choice(QStringLiteral("ppChooseBy"))->currentData().toString(), QStringLiteral("chart"));
        EXPECT_EQ(dialog->selectedChartId(), screen.documents().activeChart().value()->id);
        EXPECT_FALSE(dialog->birthError()) << dialog->birthError().value_or(QString()).toStdString();
        ASSERT_TRUE(dialog->chartBirthInfo());
        // Nakshatras count from zero: 58.8° / 13.333° = 4.41, so index 4, the fifth. The
        // elongation of 329.6° is past 180°, which makes the half dark.
        EXPECT_EQ(dialog->chartBirthInfo()->nakshatra, 4);
        EXPECT_TRUE(dialog->chartBirthInfo()->darkHalf);
        EXPECT_EQ(dialog->selectedBirthBird(), QStringLiteral("Peacock"));
        dialog->close();
    });
}
