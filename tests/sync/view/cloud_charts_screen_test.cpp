/*
 * Tests the screen that lists cloud charts, from filtering to opening and deleting, with a real
 * sync service and a real set of open documents over a scripted cloud. The service starts
 * unconnected; tests that need entries connect it first and then build a screen. Opening goes from
 * a click on a row through a download into a tab, and the tests check both the result of the
 * dialog and the tabs. Deleting goes through a confirmation replaced by the fixture, which can
 * change the account while the question is up.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "documents/document_prompts.h"
#include "documents/open_document.h"
#include "documents/open_documents.h"
#include "support/chart_fixtures.h"
#include "sync/chart_sync_service.h"
#include "sync/view/cloud_charts_screen.h"
#include "sync/view/scripted_cloud.h"

using namespace kelvora;
using kelvora::test::CloudScript;
using kelvora::test::ScriptedClient;

namespace {

// Records notices so that a test can compare them, ignores messages, and answers a save question
// with cancel, so nothing is saved or discarded behind the back of a test.
class NoticePrompts : public DocumentPrompts {
public:
    QStringList notices;
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::cancel; }
    void showMessage(const QString&, const QString&, const QString&) override { }
    void showNotice(const QString& text, std::chrono::milliseconds) override { notices << text; }
};

// The record gets its own id, separate from the id of the chart inside it. Cloud calls such as
// deleting use the record id, whereas an open tab is matched with the chart.
RevisionRecord cloudChart(const QString& name, const QString& sex)
{
    ChartRecord chart = kelvora::test::delhiChart();
    chart.id = newChartId();
    chart.name = name;
    chart.sex = sex;
    RevisionRecord record;
    // Written without braces because cloud chart ids consist of letters, digits and dashes.
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.chartId = chart.id;
    // Stored in full and not as a summary, so that `openTab` can build a local chart from the same
    // record.
    record.data = chartRecordToCloudJson(chart);
    record.revision = QStringLiteral("rev-1");
    record.createdAt = QStringLiteral("2026-02-01T10:00:00Z");
    record.originalFileName = name + QStringLiteral(".kvra");
    return record;
}

// Holds two cloud charts, Ravi (Male) and Sita (Female), in that order; tests refer to them by
// index.
class CloudChartsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cloud.charts = {cloudChart(QStringLiteral("Ravi"), QStringLiteral("Male")),
            cloudChart(QStringLiteral("Sita"), QStringLiteral("Female"))};
        service = std::make_shared<ChartSyncService>(
            kelvora::test::scriptedSyncParts(preferences, dir.filePath(QStringLiteral("support")), cloud));
        DocumentServices services;
        // These are plain pointers to members declared before `documents`, which therefore outlive
        // it.
        services.preferences = &preferences;
        services.fileChooser = &chooser;
        services.prompts = &prompts;
        services.documentsFolder = dir.filePath(QStringLiteral("documents"));
        services.supportFolder = dir.filePath(QStringLiteral("support"));
        documents = std::make_unique<OpenDocuments>(std::move(services));
        service->setOpenDocuments(documents.get());
    }

    // Builds a new screen on each call over the shared service and documents, so a test can use
    // one, drop it and look at the state again through another.
    std::unique_ptr<CloudChartsScreen> screen()
    {
        CloudChartsParts parts;
        parts.service = service;
        parts.documents = documents.get();
        parts.prompts = &prompts;
        // Stands in for the delete question: notes its text, runs the hook if one is set, and
        // agrees.
        parts.confirmDelete = [this](QWidget*, const QString&, const QString& text) {
            questions << text;
            if (duringQuestion) {
                // The hook is taken out before it runs, so it acts on one question and a later
                // delete in the same test is undisturbed.
                std::exchange(duringQuestion, {})();
            }
            return true;
        };
        return std::make_unique<CloudChartsScreen>(parts);
    }

    // Expects both scripted charts, which on a second connection also shows that nothing was
    // deleted in between.
    void connectGoogle()
    {
        service->connectProvider(QStringLiteral("google"));
        ASSERT_EQ(service->cloudChartEntries().size(), 2);
    }

    // Visibility is judged relative to `root`, so this works for a screen that was never shown, as
    // in most of the tests here.
    template <typename T> static QList<T*> shown(QWidget& root, const QString& name)
    {
        QList<T*> result;
        for (T* widget : root.findChildren<T*>(name)) {
            if (widget->isVisibleTo(&root)) {
                result << widget;
            }
        }
        return result;
    }
    static QString label(QWidget& root, const QString& name)
    {
        const auto labels = shown<QLabel>(root, name);
        return labels.isEmpty() ? QStringLiteral("<none>") : labels.first()->text();
    }
    // The open button of the row showing `name`.
    static QPushButton* rowOf(QWidget& root, const QString& name)
    {
        // Goes through visible rows only, so a chart removed by a filter gives null. Tests use
        // that to check that a row is absent.
        for (QWidget* row : shown<QWidget>(root, QStringLiteral("syncCloudChart"))) {
            if (row->findChild<QLabel*>(QStringLiteral("title"))->text() == name) {
                return row->findChild<QPushButton*>(QStringLiteral("open"));
            }
        }
        return nullptr;
    }
    std::shared_ptr<OpenDocument> openTab(const RevisionRecord& record)
    {
        // The chart is read from the data of the record and so has the same chart id, which lets
        // the screen find this tab when the cloud chart is opened. The returned document is shared
        // with `documents`, so a test sees what happens to it.
        auto chart = std::make_shared<ChartRecord>(chartRecordFromJson(*record.data));
        auto document = newOpenDocument(chart, chart->id, dir.filePath(QStringLiteral("local.kvra")));
        documents->addDocument(document);
        return document;
    }

    QTemporaryDir dir;
    MemoryPreferences preferences;
    FakeFileChooser chooser;
    NoticePrompts prompts;
    CloudScript cloud;
    std::shared_ptr<ChartSyncService> service;
    std::unique_ptr<OpenDocuments> documents;
    QStringList questions;
    std::function<void()> duringQuestion;
};

} // namespace

TEST_F(CloudChartsScreenTest, UnconfiguredShowsNoChartsAndGenderFilterFindsStoredSexes)
{
    {
        // The inner block ends this screen before the connection is made; the later one is built
        // with the entries already loaded.
        const auto view = screen();
        EXPECT_EQ(label(*view, QStringLiteral("syncChartCount")), QStringLiteral("Charts: 0"));
        EXPECT_EQ(label(*view, QStringLiteral("syncNoCharts")), QStringLiteral("No charts in the cloud"));
    }
    connectGoogle();
    const auto view = screen();
    EXPECT_EQ(label(*view, QStringLiteral("syncChartCount")), QStringLiteral("Charts: 2"));
    CloudChartFilters filters;
    // The filter value is lower case while the records store "Male" and "Female". Sita must be
    // left out although "female" contains "male", so a search for part of the word would not do.
    filters.gender = QStringLiteral("male");
    view->setFilters(filters);
    EXPECT_TRUE(rowOf(*view, QStringLiteral("Ravi")));
    EXPECT_FALSE(rowOf(*view, QStringLiteral("Sita")));
    EXPECT_EQ(label(*view, QStringLiteral("syncChartCount")), QStringLiteral("Charts: 1"));
}

TEST_F(CloudChartsScreenTest, ClearFiltersEmptiesEveryChoiceWithoutApply)
{
    CloudChartFilters filters;
    filters.gender = QStringLiteral("female");
    filters.uploadDevice = QStringLiteral("d1");
    filters.uploadRange = DayRange {QDate(2026, 1, 1), QDate(2026, 1, 2)};
    CloudChartFilterDialog dialog(filters, {});
    // Index 2 is the entry for "female".
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("gender"))->currentIndex(), 2);
    // An upload device that is not among the devices shows as "all".
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("syncUploadDevice"))->currentText(), QStringLiteral("All"));
    dialog.findChild<QPushButton*>(QStringLiteral("syncClearFilters"))->click();
    // The clear button closes the dialog as accepted by itself, so the emptied choices take effect
    // without a further click.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.choices().active());
}

TEST_F(CloudChartsScreenTest, OpenAddsATabOrReplacesACleanOneButNeverADirtyOne)
{
    connectGoogle();
    {
        const auto view = screen();
        // No tab holds this chart yet, so opening adds one.
        rowOf(*view, QStringLiteral("Sita"))->click();
        EXPECT_EQ(view->result(), QDialog::Accepted);
        ASSERT_EQ(documents->openDocuments().size(), 1);
        EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("Sita"));
    }
    auto tab = openTab(cloud.charts[0]);
    // Counted after the local tab was added: an unchanged number below means that the cloud chart
    // went into that tab and not into a new one.
    const int tabs = documents->openDocuments().size();
    {
        const auto view = screen();
        rowOf(*view, QStringLiteral("Ravi"))->click();
        EXPECT_EQ(view->result(), QDialog::Accepted);
        EXPECT_EQ(documents->openDocuments().size(), tabs);
        // The tab loses its link to "local.kvra" and is marked as changed, so the cloud copy is
        // not taken for the contents of that file. The chart now also carries the id of its cloud
        // record.
        EXPECT_FALSE(tab->path);
        EXPECT_TRUE(tab->markedChanged);
        EXPECT_EQ(tab->chart->cloudGuid, cloud.charts[0].id);
        EXPECT_EQ(documents->activeChart().value(), tab->chart);
    }
    // With unsaved changes: a notice, and the tab keeps its chart.
    tab->chart->name = QStringLiteral("Ravi edited");
    // Keeps the pointer, so the comparison below checks that the tab still has the very same chart
    // object and not an equal copy.
    const auto edited = tab->chart;
    const auto view = screen();
    rowOf(*view, QStringLiteral("Ravi"))->click();
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Save or close the open copy of this chart first.")});
    EXPECT_EQ(tab->chart, edited);
    EXPECT_EQ(tab->chart->name, QStringLiteral("Ravi edited"));
    // Still at its initial value: the refusal leaves the screen open instead of accepting it.
    EXPECT_EQ(view->result(), 0);
    EXPECT_EQ(documents->openDocuments().size(), tabs);
}

TEST_F(CloudChartsScreenTest, WhileOpeningEverythingIsLockedAndOnlyThatRowShowsProgress)
{
    connectGoogle();
    const auto view = screen();
    // Needed for the `isVisible()` check below, which is true only for a window that is really
    // shown.
    view->show();
    // Proves that the callback ran; its expectations would otherwise be passed over without a
    // failure.
    bool looked = false;
    cloud.whileDownloading = [&] {
        looked = true;
        EXPECT_EQ(shown<QProgressBar>(*view, QStringLiteral("rowProgress")).size(), 1);
        for (QPushButton* open : shown<QPushButton>(*view, QStringLiteral("open"))) {
            EXPECT_FALSE(open->isEnabled());
        }
        // The row being opened hides its delete button, so one of the two remains, and that one is
        // disabled.
        EXPECT_TRUE(shown<QToolButton>(*view, QStringLiteral("syncDeleteCloud")).size() == 1); // the other row
        for (QToolButton* remove : shown<QToolButton>(*view, QStringLiteral("syncDeleteCloud"))) {
            EXPECT_FALSE(remove->isEnabled());
        }
        EXPECT_FALSE(view->findChild<QToolButton*>(QStringLiteral("syncNow"))->isEnabled());
        EXPECT_FALSE(view->findChild<QToolButton*>(QStringLiteral("close"))->isEnabled());
        // Both ways of closing are tried during the download and must leave the screen open. The
        // final result is still Accepted, so they do not spoil the opening either.
        view->close();
        view->reject();
        EXPECT_TRUE(view->isVisible());
    };
    rowOf(*view, QStringLiteral("Ravi"))->click();
    EXPECT_TRUE(looked);
    EXPECT_EQ(view->result(), QDialog::Accepted);
}

TEST_F(CloudChartsScreenTest, DeleteAsksAndIsDroppedWhenTheAccountChangedMeanwhile)
{
    connectGoogle();
    const auto view = screen();
    // Disconnects while the question is up. The answer is yes all the same, so an empty `deleted`
    // shows that the account is checked again after the question.
    duringQuestion = [this] { service->disconnect(); };
    view->deleteEntry(service->cloudChartEntries().first());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(cloud.deleted.isEmpty());

    connectGoogle();
    // A copy, so the name and id stay usable whatever the deletion does to the scripted list.
    const RevisionRecord sita = cloud.charts[1];
    view->deleteEntry(sita);
    EXPECT_EQ(
        questions.last(), QStringLiteral("Delete \"Sita\" from Google Drive? Chart files on your computers are kept."));
    EXPECT_EQ(cloud.deleted, QStringList {sita.id});
}
