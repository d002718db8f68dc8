/*
 * Starts the program in a fresh home, prints a one-day movement chart to a PDF through the File
 * menu and its dialog, then reads the file back with pdfinfo and pdftotext. The fake file chooser
 * supplies the target path, and the dialog handler records the headings to look for. The PDF is
 * read after runProgram has returned.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "printing/view/movement_print_dialog.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

TEST(ProgramMovementPrint, TheFileMenuOpensItAndOneDayPrintsOnePage)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("movement.pdf"));
    FakeFileChooser* chooser = nullptr;
    bool driven = false;
    QStringList titles;
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            // No chart, no entry.
            EXPECT_FALSE(
                std::any_of(screen.menuBar()->menus()[0].children.begin(), screen.menuBar()->menus()[0].children.end(),
                    [](const MenuEntry& entry) { return entry.key == QLatin1String("movementPrint"); }));
            ASSERT_TRUE(openChartPage(screen, chart));
            ASSERT_TRUE(waitFor([] { return currentChartAnalysis() != nullptr; }));
            const auto& file = screen.menuBar()->menus()[0].children;
            const auto print = std::find_if(
                file.begin(), file.end(), [](const MenuEntry& entry) { return entry.key == QLatin1String("print"); });
            ASSERT_NE(print, file.end());
            ASSERT_NE(print + 1, file.end());
            EXPECT_EQ((print + 1)->key, QStringLiteral("movementPrint"));
            EXPECT_EQ((print + 1)->label, QStringLiteral("Print Movement Chart"));

            // The second lambda passed to runProgram sets chooser, so it has to run before this
            // one. The answer is queued before the print button is clicked.
            chooser->answers.push_back(target);
            whenShown<MovementPrintDialog>(window, [&](MovementPrintDialog& dialog) {
                // The guard sets driven on any exit, including the early return of a failed
                // ASSERT, so the wait at the end doesn't run into its time limit.
                const auto finished = qScopeGuard([&] { driven = true; });
                auto* stack = dialog.findChild<QStackedWidget*>();
                ASSERT_TRUE(stack);
                EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("movement-print-form"));
                auto* days = dialog.findChild<QLineEdit*>(QStringLiteral("movement-print-days"));
                // Typing replaces the selected text; without the selection the 1 would be added to
                // what the field already holds.
                days->selectAll();
                QTest::keyClicks(days, QStringLiteral("1"));
                QTest::mouseClick(
                    dialog.findChild<QPushButton*>(QStringLiteral("movement-print-print")), Qt::LeftButton);
                ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
                const auto date = dialog.selectedDate();
                for (const int hour : {8, 12, 16}) {
                    // Day, month and hour are padded to two digits: 5 March 2025 at hour 8 gives
                    // "05/03/2025 08:00:00".
                    titles << QStringLiteral("%1/%2/%3 %4:00:00")
                                  .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'))
                                  .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'))
                                  .arg(static_cast<int>(date.year()))
                                  .arg(hour, 2, 10, QLatin1Char('0'));
                }
            });
            ASSERT_TRUE(clickFileMenuEntry(screen, QStringLiteral("movementPrint")));
            ASSERT_TRUE(waitFor([&] { return driven; }));
        },
        [&](PlatformServices& services) { chooser = static_cast<FakeFileChooser*>(services.fileChooser.get()); });

    const QString info = programOutput(QStringLiteral("pdfinfo"), {target});
    // The space before the 1 and the line break after it keep counts such as 10 or 11 from
    // matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("1240 x 1754 pts"))) << info.toStdString();
    const QString text = programOutput(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    // With an empty list the loop below would check nothing and pass.
    ASSERT_EQ(titles.size(), 3);
    for (const QString& title : titles) {
        EXPECT_EQ(text.count(title), 2) << title.toStdString() << "\n" << text.toStdString();
    }
}
