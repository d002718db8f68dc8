/*
 * Runs matchmaking end to end through its two entrances. From the menu bar, two open charts are
 * matched in a separate window, the result is exported to a PDF whose text is read back, and the
 * window is closed and opened again. From the home card, a pair picked in the dialog opens as a
 * page covering the main window. Both routes end in a matchmaking screen whose pair and shown
 * layout tree are checked. Much of the work finishes in later turns of the event loop, so steps
 * wait for a state before using it.
 */
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "calculators/view/matchmaking_pair_dialog.h"
#include "common/platform/fake_platform.h"
#include "documents/view/all_tools_panel.h"
#include "matchmaking_program_fixture.h"
#include "objects/view/matchmaking_screen.h"
#include "objects/view/matchmaking_window.h"
#include "printing/view/matchmaking_pdf.h"
#include "printing/view/pdf_preview_dialog.h"
#include "program_fixture.h"
#include "settings/translation_service.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Each paragraph ends with a bar, so a search cannot match across two neighbours: "to" and "tal"
// give "to|tal|", which does not contain "total".
QString treeText(const LayoutNode& tree)
{
    QString text;
    forEachNode(tree, [&](const LayoutNode& node) {
        if (node.kind == LayoutKind::paragraph) {
            text += node.text.text + QLatin1Char('|');
        }
    });
    return text;
}

} // namespace

TEST(ProgramMatchmakingWindow, TwoOpenChartsAreMatchedInTheMenuBarsWindowAndExported)
{
    const FreshHome home;
    const QString boy = chartInHome(home, QStringLiteral("dump/delhi.kvra"));
    const QString girl = chartInHome(home, QStringLiteral("dump/new_york.kvra"));
    // Declared outside the run, so the directory and the PDF in it last until the program has
    // ended.
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("match.pdf"));
    runProgram(
        [&](MainWindow&, MainScreen& screen) {
            ASSERT_TRUE(openChartPage(screen, boy));
            // The second chart comes in through the file channel while the first is open, and the
            // wait requires both to stay open.
            MethodChannel::named(QLatin1String(kFileChannelName)).invokeMethod(QLatin1String(kOpenFileMethod), girl);
            ASSERT_TRUE(waitFor([&] { return screen.documents().openDocuments().size() == 2; }));
            QToolButton* button = screen.menuBar()->matchmakingButton();
            ASSERT_TRUE(waitFor([&] { return button->isVisible(); }, 5000));
            button->click();
            MatchmakingWindow* window = nullptr;
            // The condition also stores what it finds, so the pointer is set once the wait
            // succeeds.
            ASSERT_TRUE(
                waitFor([&] { return (window = screen.window()->findChild<MatchmakingWindow*>()) != nullptr; }));
            MatchmakingScreen* matching = window->screen();
            // New York, the active chart, is the girl: Delhi is her one candidate.
            ASSERT_TRUE(waitFor([&] { return matching->anchorAnalysis() != nullptr; }));
            const auto candidates = matching->partnerCandidates();
            ASSERT_EQ(candidates.size(), 1u);
            EXPECT_EQ(candidates[0].chart->name, QStringLiteral("delhi"));
            matching->selectMatchPartner(candidates[0].id);
            // The pair may be ready only some time after the partner is selected, and the tree
            // checked below shows its result.
            ASSERT_TRUE(waitFor([&] { return matching->pair().has_value(); }));
            ASSERT_TRUE(matching->shownTree());
            EXPECT_TRUE(findNode(*matching->shownTree(), QStringLiteral("koota-table")));
            EXPECT_TRUE(treeText(*matching->shownTree()).contains(translate(QStringLiteral("total"))));

            // Export: the options confirmed as they are, the preview saved to the chosen file.
            QTimer driver;
            // The options dialog can still be visible at a later tick. The flag keeps it from
            // being confirmed twice and lets those ticks go on to look for the preview.
            bool confirmed = false;
            QObject::connect(&driver, &QTimer::timeout, [&] {
                if (auto* options = visibleTopLevel<MatchmakingOutputOptionsDialog>(); options && !confirmed) {
                    confirmed = true;
                    options->mainAction()->click();
                } else if (auto* preview = visibleTopLevel<PdfPreviewDialog>()) {
                    // Stopped before saving, so that no further tick can save again if events are
                    // handled meanwhile.
                    driver.stop();
                    preview->save();
                    preview->findChild<QToolButton*>(QStringLiteral("pdf-preview-close"))->click();
                }
            });
            // Started before the click, so the dialogs are answered even if the click returns only
            // after they close.
            driver.start(20);
            matching->exportButton()->click();
            // Neither condition is enough alone: the file may exist before it is fully written,
            // and no output is being produced before the export begins.
            ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(target) && !matching->producingOutput(); }));
            // The "-" makes pdftotext write to standard output instead of a file.
            const QString text = programOutput(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
            EXPECT_TRUE(text.contains(QStringLiteral("delhi"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("new_york"))) << text.toStdString();

            // Closing the window clears the pair; the button opens a new window afterwards.
            matching->closeButton()->click();
            ASSERT_TRUE(waitFor([&] { return !screen.menuBar()->matchmakingWindow(); }));
            // The pair is held outside the window, so its being cleared is checked separately from
            // the window's going away.
            EXPECT_FALSE(matchmakingPair().value());
            button->click();
            ASSERT_TRUE(waitFor([&] { return screen.menuBar()->matchmakingWindow() != nullptr; }));
            auto* reopened = screen.window()->findChild<MatchmakingWindow*>();
            ASSERT_NE(reopened, nullptr);
            EXPECT_FALSE(reopened->screen()->selectedPartnerId());
        },
        [&](PlatformServices& services) {
            // Queues the path the file chooser answers with when the preview is saved. The cast is
            // unchecked and relies on the chooser being a FakeFileChooser.
            static_cast<FakeFileChooser&>(*services.fileChooser).answers.push_back(target);
        });
}

TEST(ProgramMatchmakingWindow, TheHomeCardsPairOpensTheFullScreenPage)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        copyMatchmakingCharts(screen);
        ToolCard* card = matchmakingCard(screen);
        ASSERT_NE(card, nullptr);
        card->click();
        MatchmakingPairDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = visibleTopLevel<MatchmakingPairDialog>()) != nullptr; }, 5000));
        // Each side has one fitting chart, so row 0 is the choice. Emitting itemClicked stands in
        // for a mouse click on that row.
        for (MatchmakingSide side : {MatchmakingSide::boy, MatchmakingSide::girl}) {
            MatchmakingChartChooser* chooser = dialog->pickChart(side);
            ASSERT_NE(chooser, nullptr);
            ASSERT_EQ(chooser->candidateList()->count(), 1);
            Q_EMIT chooser->candidateList()->itemClicked(chooser->candidateList()->item(0));
        }
        // Checked only after both sides are chosen, since a click on a disabled button does
        // nothing.
        ASSERT_TRUE(dialog->confirmButton()->isEnabled());
        dialog->confirmButton()->click();
        QWidget* page = nullptr;
        ASSERT_TRUE(waitFor([&] {
            return (page = screen.window()->findChild<QWidget*>(QStringLiteral("matchmakingPage"))) != nullptr;
        }));
        auto* matching = page->findChild<MatchmakingScreen*>();
        ASSERT_NE(matching, nullptr);
        EXPECT_TRUE(matching->fullScreen());
        // The partner was already chosen in the dialog, and the full-screen page has no row for
        // choosing one.
        EXPECT_FALSE(matching->partnerRow());
        EXPECT_EQ(page->size(), screen.window()->size());
        ASSERT_TRUE(matching->pair());
        EXPECT_EQ(matching->pair()->boyChart->name, QStringLiteral("delhi"));
        ASSERT_TRUE(matching->shownTree());
        EXPECT_TRUE(findNode(*matching->shownTree(), QStringLiteral("koota-table")));
        matching->closeButton()->click();
        EXPECT_TRUE(waitFor([&] { return !screen.window()->findChild<QWidget*>(QStringLiteral("matchmakingPage")); }));
    });
}
