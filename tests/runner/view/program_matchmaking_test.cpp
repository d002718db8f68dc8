/*
 * Drives the running program from the home screen's matchmaking card to the pair dialog and on to
 * the boy's chart chooser, then closes both without making a choice.
 */
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

#include "calculators/view/matchmaking_pair_dialog.h"
#include "documents/view/all_tools_panel.h"
#include "matchmaking_program_fixture.h"
#include "program_fixture.h"
#include "settings/translation_service.h"

using namespace kelvora;
using namespace kelvora::test;

TEST(ProgramMatchmaking, TheHomeCardOpensThePairDialogAndTheBoysChooserListsTheMaleChart)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        copyMatchmakingCharts(screen);
        ToolCard* card = matchmakingCard(screen);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->text(), translate(QStringLiteral("matchmaking")));
        card->click();
        MatchmakingPairDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = visibleTopLevel<MatchmakingPairDialog>()) != nullptr; }, 5000));
        // Neither side has a chart yet, so there is no pair to confirm.
        EXPECT_FALSE(dialog->confirmButton()->isEnabled());
        MatchmakingChartChooser* chooser = dialog->pickChart(MatchmakingSide::boy);
        ASSERT_NE(chooser, nullptr);
        // Fatal, because item(0) of an empty list is null and the next line dereferences it.
        ASSERT_EQ(chooser->candidateList()->count(), 1);
        // The line break in the prefix makes "delhi" the whole first line of the entry.
        EXPECT_TRUE(chooser->candidateList()->item(0)->text().startsWith(QStringLiteral("delhi\n")));
        chooser->reject();
        dialog->close();
    });
}
