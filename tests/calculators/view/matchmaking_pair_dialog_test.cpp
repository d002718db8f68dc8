/*
 * Drives the dialog that picks a boy's and a girl's chart for matchmaking and has both analysed
 * before it accepts. The fixture replaces the file chooser, the notices and the analysis, so the
 * tests run without real dialogs or calculations. Charts reach a side through the constructor, the
 * candidate list or a chart file, and a side takes only a chart of its sex. Confirming runs the
 * analyses while the controls are locked; success closes the dialog with a pair, and failure
 * leaves it open for another try.
 */
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/feature_runner.h"
#include "calculators/view/matchmaking_pair_dialog.h"
#include "documents/chart_files.h"
#include "documents/documents_fixture.h"
#include "settings/translation_service.h"
#include "support/matchmaking_fixture.h"

namespace kelvora {
namespace {

using test::chartOf;

// Supplies the dialog's services and the chart files. The services read these members when they
// are called, so a test may change the flags after the dialog has been built.
class MatchmakingPairDialogTest : public test::DocumentsTest {
protected:
    // Collects the notices in order in place of message boxes.
    QStringList notices;
    // Runs inside each analysis, which lets a test look at the dialog while it is busy.
    std::function<void()> duringAnalysis;
    bool analysisFails = false;

    // Saves a chart under its own name and returns the path. A second chart of the same name in
    // the same folder overwrites the first. The file is closed when this function returns, so the
    // caller can have it read at once.
    QString writeChart(const ChartRecord& chart, const QString& folder)
    {
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + chart.name + QStringLiteral(".kvra");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(chartFileBytes(chart));
        return path;
    }

    // Creates the open documents if the test has not done so yet. The lambdas hold the documents
    // and the fixture by reference, so the services must not outlive either.
    MatchmakingDialogServices services()
    {
        MatchmakingDialogServices s;
        OpenDocuments& docs = documents ? *documents : make();
        s.candidates = [&docs] { return matchmakingCandidates(docs); };
        s.fileChooser = &chooser;
        s.notice = [this](const QString& text) { notices << text; };
        s.analyse = [this](const std::shared_ptr<const ChartRecord>&) -> std::shared_ptr<const ChartAnalysis> {
            if (duringAnalysis) {
                // The hook comes before the failure check, so it also sees the dialog in a run
                // that is about to fail.
                duringAnalysis();
            }
            if (analysisFails) {
                throw std::runtime_error("no ephemeris");
            }
            // An empty analysis is enough, as these tests look only at the charts of the pair and
            // not at any result.
            return std::make_shared<const ChartAnalysis>();
        };
        return s;
    }

    // Opens the same chart in two documents with one id, so that the candidates contain a
    // duplicate. The documents must already exist, hence the earlier make().
    void openTwice(const std::shared_ptr<ChartRecord>& chart)
    {
        for (int n = 0; n < 2; ++n) {
            auto document = std::make_shared<OpenDocument>();
            document->id = chart->id;
            document->chart = chart;
            documents->addDocument(document);
        }
    }
};

TEST_F(MatchmakingPairDialogTest, ACandidateIsListedOnceAndOnlyOnTheSideOfItsSex)
{
    make();
    const auto ravi = chartOf(QStringLiteral("1"), QStringLiteral("Ravi"), QStringLiteral("Male"));
    openTwice(ravi);
    // Ravi now exists three times, in two open documents and as a file, and must still be listed
    // once.
    writeChart(*ravi, documents->chartsFolder());
    {
        // A side without a chart of its sex says so.
        MatchmakingPairDialog dialog(services(), nullptr, nullptr);
        dialog.show();
        MatchmakingChartChooser* none = dialog.pickChart(MatchmakingSide::girl);
        // isVisibleTo asks whether the list would show along with its chooser, so the answer does
        // not depend on the windows around it.
        EXPECT_FALSE(none->candidateList()->isVisibleTo(none));
        EXPECT_EQ(none->emptyText()->text(), translate(QStringLiteral("nochartselected")));
    }
    writeChart(
        *chartOf(QStringLiteral("2"), QStringLiteral("Sita"), QStringLiteral("Female")), documents->chartsFolder());
    const QList<ChartRecord> candidates = matchmakingCandidates(*documents);
    // Sita exists only as a file and Ravi is open as well; both sources feed the one list, and
    // Ravi comes first.
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[0].name, "Ravi");

    MatchmakingPairDialog dialog(services(), nullptr, nullptr);
    dialog.show();
    // pickChart returns while the chooser is still open, so the test can work with it and has to
    // close it itself.
    MatchmakingChartChooser* boys = dialog.pickChart(MatchmakingSide::boy);
    ASSERT_EQ(boys->candidateList()->count(), 1);
    EXPECT_EQ(boys->candidateList()->item(0)->text(), "Ravi\n15/07/1985  16:00:15");
    boys->reject();
}

TEST_F(MatchmakingPairDialogTest, AChartFileOfTheOtherSexIsRefusedAndTheChooserStays)
{
    make();
    const QString sita = writeChart(*chartOf(QStringLiteral("2"), QStringLiteral("Sita"), QStringLiteral("Female")),
        home.filePath(QStringLiteral("elsewhere")));
    const QString ravi = writeChart(*chartOf(QStringLiteral("1"), QStringLiteral("Ravi"), QStringLiteral("Male")),
        home.filePath(QStringLiteral("elsewhere")));
    MatchmakingPairDialog dialog(services(), nullptr, nullptr);
    dialog.show();
    MatchmakingChartChooser* chooserDialog = dialog.pickChart(MatchmakingSide::boy);
    // The click below takes this path as the user's answer, without a real file dialog.
    chooser.answers = {sita};
    chooserDialog->openChartButton()->click();
    EXPECT_EQ(notices, (QStringList {"Select a Male chart."}));
    EXPECT_TRUE(chooserDialog->isVisible());
    EXPECT_FALSE(dialog.sheet().boyChart);
    ASSERT_EQ(chooser.requests.size(), 1);
    // The file dialog must offer chart files by their extension.
    EXPECT_EQ(chooser.requests[0].filters[0].extensions, QStringList {"kvra"});

    // A file that cannot be read is reported with another message than one of the wrong sex, but
    // it also leaves the chooser open and the side unchanged.
    chooserDialog->openChartFile(home.filePath(QStringLiteral("missing.kvra")));
    EXPECT_EQ(notices.last(), translate(QStringLiteral("chartCalculationFailed")));
    EXPECT_TRUE(chooserDialog->isVisible());

    // The right sex closes the chooser and fills both the sheet and the text of the row.
    chooserDialog->openChartFile(ravi);
    EXPECT_FALSE(chooserDialog->isVisible());
    ASSERT_TRUE(dialog.sheet().boyChart);
    EXPECT_EQ(dialog.sheet().boyChart->name, "Ravi");
    EXPECT_TRUE(dialog.row(MatchmakingSide::boy)->text().endsWith(QStringLiteral("Ravi")));
}

TEST_F(MatchmakingPairDialogTest, ConfirmWaitsForBothChartsAndLocksTheDialogWhileComputing)
{
    const auto ravi = chartOf(QStringLiteral("1"), QStringLiteral("Ravi"), QStringLiteral("Male"));
    // The boy is given at the start, so only the girl is missing and confirming must stay off.
    MatchmakingPairDialog dialog(services(), ravi, nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.row(MatchmakingSide::girl)->text().endsWith(translate(QStringLiteral("nochartselected"))));
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());

    writeChart(
        *chartOf(QStringLiteral("2"), QStringLiteral("Sita"), QStringLiteral("Female")), documents->chartsFolder());
    MatchmakingChartChooser* girls = dialog.pickChart(MatchmakingSide::girl);
    ASSERT_EQ(girls->candidateList()->count(), 1);
    // Item views take mouse input on their viewport, so the click goes there, at the centre of the
    // first item. That single click chooses the chart.
    QTest::mouseClick(girls->candidateList()->viewport(), Qt::LeftButton, {},
        girls->candidateList()->visualItemRect(girls->candidateList()->item(0)).center());
    ASSERT_TRUE(dialog.sheet().girlChart);
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());

    int checks = 0;
    duringAnalysis = [&] {
        ++checks;
        EXPECT_FALSE(dialog.closeButton()->isEnabled());
        EXPECT_FALSE(dialog.row(MatchmakingSide::boy)->isEnabled());
        EXPECT_FALSE(dialog.row(MatchmakingSide::girl)->isEnabled());
        EXPECT_FALSE(dialog.confirmButton()->isEnabled());
        EXPECT_TRUE(dialog.busyCircle()->isVisible());
        EXPECT_TRUE(dialog.confirmButton()->text().isEmpty());
    };
    dialog.confirmButton()->click();
    // One analysis for each chart. The count also proves that the expectations inside the hook
    // really ran.
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.pair());
    EXPECT_EQ(dialog.pair()->boyChart->name, "Ravi");
    EXPECT_EQ(dialog.pair()->girlChart->name, "Sita");
}

TEST_F(MatchmakingPairDialogTest, AFailedAnalysisOrARunningMatchingKeepsTheDialogOpen)
{
    // Besides filling the services this call creates the documents, whose charts folder is needed
    // below.
    auto sheetServices = services();
    MatchmakingPairDialog dialog(
        sheetServices, chartOf(QStringLiteral("1"), QStringLiteral("Ravi"), QStringLiteral("Male")), nullptr);
    dialog.show();
    writeChart(
        *chartOf(QStringLiteral("2"), QStringLiteral("Sita"), QStringLiteral("Female")), documents->chartsFolder());
    // writeChart names the file after the chart, which gives Sita.kvra.
    chooser.answers = {documents->chartsFolder() + QStringLiteral("/Sita.kvra")};
    dialog.pickChart(MatchmakingSide::girl)->openChartButton()->click();
    ASSERT_TRUE(dialog.sheet().girlChart);

    analysisFails = true;
    dialog.confirmButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.errorLabel()->text(), translate(QStringLiteral("chartCalculationFailed")));
    EXPECT_FALSE(dialog.errorLabel()->isHidden());
    // The busy state must be lifted after a failure, or the user could neither try again nor close
    // the dialog.
    EXPECT_FALSE(dialog.sheet().busy);
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());
    EXPECT_FALSE(dialog.busyCircle()->isVisible());

    // Cleared so that only the matching already in progress can stop the next attempt.
    analysisFails = false;
    // The click happens inside a run of the matchmaking kind, so the dialog's own attempt meets
    // one that has not finished. It must then stay open without a pair and must not remain busy.
    runOncePerKind(FeatureKind::matchmaking, [&] {
        dialog.confirmButton()->click();
        return true;
    });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.pair());
    EXPECT_FALSE(dialog.sheet().busy);
}

} // namespace
} // namespace kelvora
