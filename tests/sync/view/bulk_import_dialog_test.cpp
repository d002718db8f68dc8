/*
 * Drives the bulk import dialog through its buttons, with scripted file choosers and a scripted
 * cloud behind a real sync service. Charts are written as files into a temporary folder, queued
 * through the choosers and sent with the queue button; the tests then read the status line, the
 * visible rows and the pending uploads of the service. A click on the queue button runs the whole
 * import before it returns, including the replace question, so answers to that question have to be
 * scheduled before the click.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "documents/chart_files.h"
#include "support/chart_fixtures.h"
#include "sync/view/bulk_import_dialog.h"
#include "sync/view/scripted_cloud.h"

using namespace kelvora;
using kelvora::test::CloudScript;

namespace {

// Starts each test with a connected service, one chart named "Ravi" in the cloud and an open
// dialog whose queue is empty.
class BulkImportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cloudCopy = kelvora::test::cloudChartNamed(QStringLiteral("Ravi"));
        cloud.charts = {kelvora::test::cloudRecordOf(cloudCopy)};
        service = std::make_shared<ChartSyncService>(
            kelvora::test::scriptedSyncParts(preferences, dir.filePath(QStringLiteral("support")), cloud));
        service->connectProvider(QStringLiteral("google"));
        // A failed assertion in `SetUp` keeps the test body from running, so no test goes on
        // without a dialog.
        ASSERT_TRUE(service->configured());
        BulkImportParts parts;
        parts.service = service;
        parts.fileChooser = &chooser;
        dialog = std::make_unique<BulkImportDialog>(parts);
        dialog->show();
    }

    // Returns the full path, which is also the text the dialog shows in the row for this file.
    QString chartFile(const QString& name, ChartRecord chart)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileAtomically(path, chartFileBytes(chart));
        return path;
    }
    // A chart the cloud does not hold: other birth data, no cloud id.
    QString newChartFile(const QString& name)
    {
        // A fresh id for each call keeps two files from counting as the same chart, although both
        // start from the same fixture.
        ChartRecord chart = kelvora::test::delhiChart();
        chart.id = newChartId();
        chart.name = name;
        chart.date = QStringLiteral("02/03/1990");
        return chartFile(name + QStringLiteral(".kvra"), chart);
    }
    QString editedCloudChart()
    {
        // The copy keeps its cloud id, so the import recognises the cloud chart, while the new
        // name makes the two differ. That combination is what brings up the replace question.
        ChartRecord chart = cloudCopy;
        chart.name = QStringLiteral("Ravi K");
        return chartFile(QStringLiteral("ravi.kvra"), chart);
    }

    // Null when no button has this name; the tests use the result unchecked, so a renamed button
    // shows up as a crash rather than a failed expectation.
    QPushButton* button(const QString& key) const { return dialog->findChild<QPushButton*>(key); }
    QString status() const
    {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("syncImportStatus"));
        return label->isVisibleTo(dialog.get()) ? label->text() : QStringLiteral("<none>");
    }
    QStringList shownRows() const
    {
        QStringList paths;
        for (QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("syncImportSource"))) {
            // A row that is hidden but still a child of the dialog must not count as queued.
            if (row->isVisibleTo(dialog.get())) {
                paths << row->findChild<QLabel*>(QStringLiteral("path"))->text();
            }
        }
        return paths;
    }
    // Runs `step` on the replace question once it shows in its own loop.
    void whenAsked(std::function<void(QDialog&)> step)
    {
        // The timer fires inside the event loop that the question runs while the click is still in
        // progress. Using the dialog as context drops a waiting timer when the dialog is
        // destroyed.
        QTimer::singleShot(10, dialog.get(), [this, step] {
            auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!question || question->objectName() != QLatin1String("syncQuestion")) {
                // Some other window, or none, is active: look again in 10 ms. Without this a
                // question that opens slowly would be missed and the click would never return.
                whenAsked(step);
                return;
            }
            step(*question);
        });
    }

    // Members are destroyed in reverse order, so the dialog goes first, then the service, and
    // after them the script, chooser, preferences and folder they work with.
    QTemporaryDir dir;
    MemoryPreferences preferences;
    FakeFileChooser chooser;
    CloudScript cloud;
    ChartRecord cloudCopy;
    std::shared_ptr<ChartSyncService> service;
    std::unique_ptr<BulkImportDialog> dialog;
};

} // namespace

// The choosers fill the queue in their order, each path once; a file queued alone and again
// through its folder is uploaded once, and a successful upload empties the queue.
TEST_F(BulkImportDialogTest, ChoosersFillTheQueueOnceAndAnUploadEmptiesIt)
{
    EXPECT_FALSE(button(QStringLiteral("syncQueueCharts"))->isEnabled());
    const QString a = newChartFile(QStringLiteral("Asha"));
    const QString b = newChartFile(QStringLiteral("Bala"));
    // One inner list answers one use of the file chooser. Naming `a` twice checks that repeats
    // within a single answer are dropped too.
    chooser.fileLists = {{a, b, a}};
    button(QStringLiteral("syncAddFiles"))->click();
    ASSERT_EQ(chooser.requests.size(), 1);
    ASSERT_EQ(chooser.requests[0].filters.size(), 1);
    EXPECT_EQ(chooser.requests[0].filters[0].label, QStringLiteral("Kelvora Vantel"));
    EXPECT_EQ(chooser.requests[0].filters[0].extensions, QStringList({"kvra"}));
    // The same folder is chosen twice and must give one row. With both answers used up, the later
    // clicks act as cancelled choosers.
    chooser.answers = {dir.path(), dir.path()};
    button(QStringLiteral("syncAddFolder"))->click();
    button(QStringLiteral("syncAddFolder"))->click();
    // Cancelled choosers add nothing.
    button(QStringLiteral("syncAddFiles"))->click();
    button(QStringLiteral("syncAddFolder"))->click();
    EXPECT_EQ(shownRows(), QStringList({a, b, dir.path()}));
    EXPECT_TRUE(button(QStringLiteral("syncQueueCharts"))->isEnabled());

    QToolButton* removeB = nullptr;
    for (QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("syncImportSource"))) {
        if (row->isVisibleTo(dialog.get()) && row->findChild<QLabel*>(QStringLiteral("path"))->text() == b) {
            removeB = row->findChild<QToolButton*>(QStringLiteral("syncRemoveSource"));
        }
    }
    // Stops here when the row for `b` was not found, before the pointer is used.
    ASSERT_TRUE(removeB);
    removeB->click();
    EXPECT_EQ(dialog->queue().paths(), QStringList({a, dir.path()}));

    // The folder holds both charts: Bala goes up through it, Asha once.
    button(QStringLiteral("syncQueueCharts"))->click();
    // The queue is now `a` and the folder. The folder yields Asha and Bala, and Asha is already
    // there as `a`, so the total is 2 and the repeat is not counted as skipped.
    EXPECT_EQ(status(), QStringLiteral("Queued for upload: 2. Skipped: 0. Failed: 0."));
    EXPECT_TRUE(dialog->queue().isEmpty());
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("syncQueueCharts"))->isEnabled());
    EXPECT_EQ(service->pending().size(), 2);
}

// While the replace question is open the upload runs: the dialog cannot be closed and nothing
// that changes the queue works. Closing the question keeps the cloud copy; "syncUseLocal" uploads.
TEST_F(BulkImportDialogTest, TheReplaceQuestionLocksTheDialogAndOnlyUseLocalReplaces)
{
    const QString file = editedCloudChart();
    chooser.fileLists = {{file}};
    button(QStringLiteral("syncAddFiles"))->click();

    // Filled in while the question is open and checked after the click returns; the step may hold
    // references to these locals because it runs before they go out of scope.
    QString text;
    QStringList enabled;
    bool progress = false;
    whenAsked([&](QDialog& question) {
        for (QLabel* label : question.findChildren<QLabel*>()) {
            text += label->text() + QLatin1Char('|');
        }
        for (const char* key : {"syncAddFiles", "syncAddFolder", "close", "syncQueueCharts"}) {
            if (button(QLatin1String(key))->isEnabled()) {
                enabled << QLatin1String(key);
            }
        }
        progress = dialog->findChild<QProgressBar*>(QStringLiteral("syncProgress"))->isVisibleTo(dialog.get());
        // Tries to close the dialog in the middle of the run. The check for `isVisible()` further
        // down shows that this had no effect.
        dialog->reject();
        // Ends the question without a choice, which counts as skipped. It also lets the blocked
        // click return.
        question.reject();
    });
    button(QStringLiteral("syncQueueCharts"))->click();
    // The question names the chart as the local file has it, "Ravi K" and not "Ravi", followed by
    // the path of the file.
    EXPECT_TRUE(text.contains(QStringLiteral("Ravi K\n") + file + QStringLiteral("\n\n"))) << text.toStdString();
    EXPECT_TRUE(enabled.isEmpty()) << enabled.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(progress);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(status(), QStringLiteral("Queued for upload: 0. Skipped: 1. Failed: 0."));
    EXPECT_TRUE(service->pending().isEmpty());

    // The earlier answer is used up, so the chooser needs a new one before the file can be picked
    // again.
    chooser.fileLists = {{file}};
    button(QStringLiteral("syncAddFiles"))->click();
    whenAsked([](QDialog& question) { question.findChild<QPushButton*>(QStringLiteral("syncUseLocal"))->click(); });
    button(QStringLiteral("syncQueueCharts"))->click();
    EXPECT_EQ(status(), QStringLiteral("Queued for upload: 1. Skipped: 0. Failed: 0."));
    ASSERT_EQ(service->pending().size(), 1);
    // The upload goes under the id of the existing cloud chart, so it replaces that chart instead
    // of adding a second one.
    EXPECT_EQ(service->pending().first().id, *cloudCopy.cloudGuid);
    EXPECT_FALSE(dialog->findChild<QProgressBar*>(QStringLiteral("syncProgress"))->isVisibleTo(dialog.get()));
}

TEST_F(BulkImportDialogTest, AFailedRunKeepsTheQueueAndShowsSyncFailed)
{
    const QString file = newChartFile(QStringLiteral("Asha"));
    chooser.fileLists = {{file}};
    button(QStringLiteral("syncAddFiles"))->click();
    // Set after `SetUp` has connected, so the failure meets the import run and not the connection.
    cloud.accountFailure = QStringLiteral("syncReconnect");
    button(QStringLiteral("syncQueueCharts"))->click();
    // A failure of the whole run gives this general text in place of the three counts, and does
    // not show the key of the error.
    EXPECT_EQ(status(), QStringLiteral("Cloud sync failed."));
    // The file stays queued and the button enabled, so the user can start the run again without
    // choosing anew.
    EXPECT_EQ(dialog->queue().paths(), QStringList({file}));
    EXPECT_TRUE(button(QStringLiteral("syncQueueCharts"))->isEnabled());
}
