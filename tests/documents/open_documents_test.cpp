/*
 * Exercises the tabs of OpenDocuments on real chart files, with scripted prompts, file chooser and
 * session writer in place of the dialogs. The tests follow a tab from opening and editing through
 * saving to closing, and end with the closing of the window. A test that needs its own saving or
 * session object puts it into the fixture before make(), after which documents is used. Methods
 * such as saveChart() let failures out as exceptions, while their Command counterparts turn them
 * into a message or notice, so several tests call both. The recurring rule is that a failed save
 * leaves the old file and the unsaved state in place.
 */
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "documents_fixture.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Makes the replacing step of a file write fail. The text returned from replace() is the failure;
// the other steps stay as they are in the base class.
class FailingRename : public FileWriteSteps {
public:
    QString replace(const QString&, const QString&) override { return QStringLiteral("Input/output error"); }
};

// Stands in for the session file and logs the order of calls, which closeWindow() must get right.
// It can fail in two ways: failWrite throws before the write is logged, while declineWrite logs it
// and returns false.
class RecordingSession : public SessionWriter {
public:
    QStringList calls;
    QStringList written; // names of the last session's charts
    bool failWrite = false;
    bool declineWrite = false; // the write failed and was swallowed
    void suspendAutomaticWrites() override { calls << QStringLiteral("suspend"); }
    void resumeAutomaticWrites() override { calls << QStringLiteral("resume"); }
    bool writeFinalSession(const QList<std::shared_ptr<OpenDocument>>& entries, const std::optional<QString>&) override
    {
        if (failWrite) {
            throw IoError(QStringLiteral("Could not write session"));
        }
        calls << (declineWrite ? QStringLiteral("write failed") : QStringLiteral("write"));
        for (const auto& d : entries) {
            written << d->chart->name;
        }
        return !declineWrite;
    }
    void removeRunMarker() override { calls << QStringLiteral("marker"); }
};

QStringList names(const OpenDocuments& documents)
{
    QStringList result;
    for (const auto& d : documents.openDocuments()) {
        result << d->chart->name;
    }
    return result;
}

} // namespace

TEST_F(DocumentsTest, UnsavedMarkerAndDirtyRule)
{
    make();
    const auto fresh = openNew(QStringLiteral("Fresh"));
    EXPECT_FALSE(isDocumentDirty(*fresh));
    EXPECT_TRUE(showsUnsavedMarker(*fresh)); // never saved to a file

    const auto saved
        = newOpenDocument(namedChart(QStringLiteral("Saved")), QStringLiteral("x"), QStringLiteral("/c/x.kvra"));
    saved->chart->cloudGuid = QStringLiteral("guid");
    saved->chart->cloudRevision = QStringLiteral("r2");
    saved->chart->cloudMatch = Json::object();
    EXPECT_FALSE(isDocumentDirty(*saved)); // cloud fields alone
    EXPECT_FALSE(showsUnsavedMarker(*saved));

    // An explicit mark holds even when the chart's content returns to what it was; here it takes
    // markDocumentSaved() to clear it.
    documents->markDocumentChanged(*saved);
    const QString name = saved->chart->name;
    saved->chart->name = QStringLiteral("Other");
    saved->chart->name = name; // edited back
    EXPECT_TRUE(isDocumentDirty(*saved));
    documents->markDocumentSaved(*saved);
    EXPECT_FALSE(isDocumentDirty(*saved));
    // Not marked this time: the content alone, compared with the last saved state, is enough to
    // make the document dirty.
    saved->chart->time = QStringLiteral("10:00:00");
    EXPECT_TRUE(isDocumentDirty(*saved));
}

TEST_F(DocumentsTest, ClosingMakesTheLeftNeighbourActiveOrTheNewFirstTab)
{
    struct Case {
        int active;
        int closed;
        const char* nowActive;
    };
    // With A, B and C open, closing the active B (1, 1) goes left to A, while closing the active A
    // (0, 0) finds no left neighbour and goes to B. In the last two cases a tab other than the
    // active one closes, so the active one stays, even when its index shifts from 2 to 1.
    const Case cases[] = {{0, 0, "B"}, {2, 2, "B"}, {1, 1, "A"}, {0, 2, "A"}, {2, 0, "C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " closed " << c.closed);
        make();
        std::shared_ptr<OpenDocument> tabs[]
            = {openNew(QStringLiteral("A")), openNew(QStringLiteral("B")), openNew(QStringLiteral("C"))};
        for (const auto& t : tabs) {
            t->path = chartFile(*t->chart, t->chart->name + QStringLiteral(".kvra")); // nothing to ask
        }
        documents->activateDocument(tabs[c.active]);
        // Gives the close something to empty, so that the check below can tell a cleared analysis
        // from one that was never there.
        analysis.setAnalysis(std::make_shared<ChartAnalysis>());
        const int revision = documents->documentsRevision().value();
        EXPECT_TRUE(documents->closeDocument(tabs[c.closed]));
        EXPECT_EQ(documents->activeChart().value()->name, QLatin1String(c.nowActive));
        EXPECT_EQ(documents->openDocuments().size(), 2);
        EXPECT_EQ(documents->documentsRevision().value(), revision + 1);
        EXPECT_EQ(analysis.analysis() == nullptr, c.active == c.closed); // emptied only when the active one changed
        EXPECT_TRUE(prompts.asked.isEmpty());
    }
}

TEST_F(DocumentsTest, ClosingTheOnlyTabLeavesNoActiveChartAndCancelKeepsIt)
{
    make();
    const auto only = openNew(QStringLiteral("Only"));
    // Without an argument the active tab is meant, and false reports that it stays open.
    EXPECT_FALSE(documents->closeDocument()); // never saved: asked, and the script cancels
    EXPECT_EQ(prompts.asked, QStringList {QStringLiteral("Do you want to save changes to \"Only\"?")});
    EXPECT_EQ(documents->openDocuments().size(), 1);

    prompts.answers = {SaveChoice::discard};
    EXPECT_TRUE(documents->closeDocument());
    EXPECT_TRUE(documents->openDocuments().isEmpty());
    EXPECT_EQ(documents->activeChart().value(), nullptr);
    // One completed close, one step: opening the tab and the cancelled close had left the revision
    // at 0.
    EXPECT_EQ(documents->documentsRevision().value(), 1);
    EXPECT_TRUE(documents->closeDocument(only)); // no longer open: nothing to do
    EXPECT_EQ(documents->documentsRevision().value(), 1);
}

TEST_F(DocumentsTest, TheOpenDialogStartsInTheFolderOfTheLastChartElseDocumentsElseHome)
{
    make();
    const auto startedIn = [&] {
        chooser.requests.clear();
        documents->openChartFile();
        EXPECT_EQ(chooser.requests.size(), 1);
        EXPECT_EQ(chooser.requests.front().filters.front().label, QStringLiteral("Kelvora Chart"));
        EXPECT_TRUE(chooser.requests.front().suggestedName.isEmpty());
        return chooser.requests.front().initialDirectory;
    };
    // No documents folder yet: the home folder, never a missing folder the dialog takes for a name.
    ASSERT_FALSE(QFileInfo::exists(documentsFolder()));
    EXPECT_EQ(startedIn(), QDir::homePath());
    QDir().mkpath(documentsFolder());
    EXPECT_EQ(startedIn(), documentsFolder());

    // After a chart is saved elsewhere, that folder.
    openNew(QStringLiteral("Elsewhere"));
    const QString chosen = home.filePath(QStringLiteral("charts2/elsewhere"));
    chooser.answers = {chosen};
    documents->saveChartAsCommand();
    EXPECT_EQ(startedIn(), home.filePath(QStringLiteral("charts2")));
}

TEST_F(DocumentsTest, OpeningAFileOfAnOpenChartOnlyBringsItsTabForward)
{
    make();
    const auto chart = namedChart(QStringLiteral("Ram"));
    const QString path = chartFile(*chart, QStringLiteral("ram.kvra"));
    documents->openChartPath(path);
    ASSERT_EQ(documents->openDocuments().size(), 1);
    const auto ram = documents->openDocuments().front();
    EXPECT_EQ(ram->path, path);
    EXPECT_EQ(documents->recentCharts().entries().front().id, chart->id);
    ram->chart->name = QStringLiteral("Ram, unsaved");
    openNew(QStringLiteral("Other"));

    // The same chart under another file name: an open tab is recognised by the chart's id, not by
    // the path.
    const QString copy = chartFile(*chart, QStringLiteral("copy of ram.kvra"));
    documents->openChartPath(copy);
    // The unsaved name survives, so the file was not read into the tab again, and the tab keeps
    // its first path instead of taking the copy's.
    EXPECT_EQ(names(*documents), (QStringList {QStringLiteral("Ram, unsaved"), QStringLiteral("Other")}));
    EXPECT_EQ(documents->activeChart().value(), ram->chart);
    EXPECT_EQ(ram->path, path);

    documents->openChartPath(chartsFolder() + QStringLiteral("/missing.kvra")); // nothing, no failure
    EXPECT_EQ(documents->openDocuments().size(), 2);
}

TEST_F(DocumentsTest, AFileThatDoesNotReadOpensNothingAndTouchesNothing)
{
    make();
    documents->openChartPath(chartFile(*namedChart(QStringLiteral("Kept")), QStringLiteral("kept.kvra")));
    const auto recent = preferences.string(QLatin1String(kRecentChartsKey));
    const QString bad = chartsFolder() + QStringLiteral("/bad.kvra");
    // Three ways to be unreadable: valid JSON that is not an object, a byte that is not valid
    // UTF-8, and an id that is not text.
    for (const QByteArray& bytes : {QByteArray("[]"), QByteArray("{\"id\":\"\xFF\"}"), QByteArray("{\"id\":1}")}) {
        SCOPED_TRACE(bytes.toStdString());
        prompts.notices.clear();
        writeBytes(bad, bytes);
        documents->openRecentOrPathCommand(bad);
        EXPECT_EQ(prompts.notices.size(), 1); // the reason, as a notice
        EXPECT_EQ(documents->openDocuments().size(), 1);
        EXPECT_EQ(readFile(bad), bytes);
        // A file that fails to open must not enter the recent list, nor change what is already in
        // it.
        EXPECT_EQ(preferences.string(QLatin1String(kRecentChartsKey)), recent);
    }
    // The file by name and why in words; the reader's own "Invalid type for id" goes to the diagnostics.
    EXPECT_EQ(prompts.notices,
        QStringList {QStringLiteral("Could not open %1: the file is not a Kelvora chart, or it is damaged.")
                         .arg(QDir::toNativeSeparators(bad))});
}

TEST_F(DocumentsTest, SaveAsWritesTheExtensionIntoNewFoldersAndAsACopyKeepsOneTabInPlace)
{
    make();
    openNew(QStringLiteral("Left"));
    // The name ends in the extension in capitals, which is still cut off for the suggestion:
    // "Ram.KVRA" becomes "Ram".
    const auto middle = openNew(QStringLiteral("Ram.KVRA"));
    // Set so that the copy can be seen to lose them. If it kept them, two different charts would
    // refer to the same cloud entry.
    middle->chart->cloudGuid = QStringLiteral("guid");
    middle->chart->cloudScope = QStringLiteral("scope");
    openNew(QStringLiteral("Right"));
    documents->activateDocument(middle);

    const QString chosen = home.filePath(QStringLiteral("new/folders/x"));
    chooser.answers = {chosen};
    documents->saveChartAsCommand();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests.front().suggestedName, QStringLiteral("Ram"));
    EXPECT_EQ(chooser.requests.front().initialDirectory, documentsFolder());
    EXPECT_EQ(chooser.requests.front().filters.front().label, QStringLiteral("Kelvora Chart"));

    ASSERT_EQ(documents->openDocuments().size(), 3);
    // The copy takes the original's place at index 1, so there are still three tabs and their
    // order holds.
    const auto copy = documents->openDocuments().at(1);
    EXPECT_NE(copy, middle);
    // The copy gets a new chart id and the tab's id follows it. Open tabs are matched by chart id,
    // so with a shared id the copy and the original could not be told apart.
    EXPECT_NE(copy->chart->id, middle->chart->id);
    EXPECT_EQ(copy->id, copy->chart->id);
    EXPECT_EQ(copy->chart->cloudGuid, std::nullopt);
    EXPECT_EQ(copy->chart->cloudScope, std::nullopt);
    EXPECT_EQ(copy->path, chosen + QStringLiteral(".kvra"));
    EXPECT_EQ(documents->activeChart().value(), copy->chart);
    EXPECT_FALSE(showsUnsavedMarker(*copy));
    EXPECT_EQ(birthData(chartRecordFromJson(readChartFile(chosen + QStringLiteral(".kvra")))), birthData(*copy->chart));
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Saved x.kvra")});
    EXPECT_EQ(documents->recentCharts().entries().front().id, copy->id);
}

TEST_F(DocumentsTest, SaveOfADocumentWhoseFileIsGoneAsksForAFile)
{
    make();
    EXPECT_NO_THROW(documents->saveChart()); // nothing open: nothing happens
    EXPECT_TRUE(chooser.requests.isEmpty());

    const auto chart = namedChart(QStringLiteral("Sita"));
    const QString path = chartFile(*chart, QStringLiteral("sita.kvra"));
    documents->openChartPath(path);
    documents->activeChart().value()->time = QStringLiteral("11:00:00");
    documents->saveChartCommand();
    EXPECT_TRUE(chooser.requests.isEmpty());
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Chart saved")});
    EXPECT_EQ(chartRecordFromJson(readChartFile(path)).time, QStringLiteral("11:00:00"));

    // The tab still has its path. It is the missing file, noticed at the save, that brings up the
    // dialog instead of the old path being written again.
    QFile::remove(path);
    const QString elsewhere = chartsFolder() + QStringLiteral("/sita again.kvra");
    chooser.answers = {elsewhere};
    documents->saveChartCommand();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(documents->openDocuments().front()->path, elsewhere);
    EXPECT_EQ(documents->openDocuments().front()->chart->id, chart->id); // in place, not a copy
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

TEST_F(DocumentsTest, AFailedRenameLeavesTheOldFileAndTheDocumentDirty)
{
    FailingRename steps;
    saving = std::make_shared<LocalChartSaving>(steps);
    make();
    const QString path = chartFile(*namedChart(QStringLiteral("Old")), QStringLiteral("old.kvra"));
    const QByteArray before = readFile(path);
    documents->openChartPath(path);
    const auto document = documents->openDocuments().front();
    document->chart->name = QStringLiteral("New");
    const int revision = documents->documentsRevision().value();

    EXPECT_THROW(documents->saveChart(), IoError);
    documents->saveChartCommand();
    EXPECT_EQ(prompts.messages, QStringList {QStringLiteral("Could not save chart")});

    // Answering "save" runs into the same failure, and closing the tab after that would lose the
    // edit.
    prompts.answers = {SaveChoice::save};
    EXPECT_FALSE(documents->closeDocument()); // the failed save counts as cancel
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(isDocumentDirty(*document));
    EXPECT_EQ(documents->documentsRevision().value(), revision);
    // QDir::Hidden is included so that a hidden temporary file left beside the chart would be
    // found too.
    EXPECT_EQ(QDir(chartsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("old.kvra")});
    EXPECT_TRUE(prompts.notices.isEmpty());
}

TEST_F(DocumentsTest, AChartWithACoordinateBeyondItsLimitIsNeverWritten)
{
    // The reader refuses such a file, so writing it would lose the chart at the next start.
    make();
    const QString path = chartFile(*namedChart(QStringLiteral("Far")), QStringLiteral("far.kvra"));
    const QByteArray before = readFile(path);
    documents->openChartPath(path);
    const auto document = documents->openDocuments().front();
    document->chart->longitude = QStringLiteral("181");
    // A try block instead of EXPECT_THROW because the message is checked as well; another
    // exception type would leave the test body and fail the test.
    try {
        documents->saveChart();
        ADD_FAILURE() << "saved";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Longitude must lie between -180 and 180 degrees."));
    }
    documents->saveChartCommand();
    EXPECT_EQ(prompts.messages, QStringList {QStringLiteral("Could not save chart")});
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(isDocumentDirty(*document));

    // The longitude is valid again, so the latitude of -90.5 is the only thing left to refuse.
    document->chart->longitude = QStringLiteral("77.2");
    document->chart->latitude = QStringLiteral("-90.5");
    EXPECT_THROW(documents->saveChart(), ArgumentError);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(DocumentsTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    make();
    auto chart = namedChart(QStringLiteral("Large"));
    // Four mebibytes make a write long enough for a kill to land inside it, and a single repeated
    // letter makes a mixed file easy to detect.
    chart->address = QString(4 * 1024 * 1024, QLatin1Char('o'));
    const QString path = chartFile(*chart, QStringLiteral("large.kvra"));
    documents->openChartPath(path);
    const auto document = documents->openDocuments().front();
    // A fixed seed gives the same series of delays on each run, from 2 to just under 42 ms.
    std::mt19937 random(2024);
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child has its own copy of the document and saves in an endless loop, so it is
            // meant to run until the signal and not to reach the rest of the test. The letter
            // changes with each save, from 'a' to 'z' and then from 'a' again.
            for (int i = 0;; ++i) {
                document->chart->address = QString(4 * 1024 * 1024, QLatin1Char(char('a' + i % 26)));
                documents->saveChart();
            }
        }
        // fork() returns -1 on failure, and kill(-1, SIGKILL) would hit every process the user may
        // signal, so the test must stop here first.
        ASSERT_GT(pid, 0);
        ::usleep(useconds_t(2000 + random() % 40000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const ChartRecord read = chartRecordFromJson(readChartFile(path));
        ASSERT_EQ(read.id, chart->id) << "round " << round;
        // A missing address becomes an empty text and fails the size check before front() is
        // called on it.
        const QString address = read.address.value_or(QString());
        ASSERT_EQ(address.size(), 4 * 1024 * 1024) << "round " << round;
        // All letters equal means that one save wrote the whole text; a part of the old and a part
        // of the new would show two letters.
        ASSERT_EQ(address.count(address.front()), address.size()) << "round " << round;
    }
}

TEST_F(DocumentsTest, SavingTheSameChartTwiceKeepsOneRecentEntryAtTheHead)
{
    make();
    const QString first = chartFile(*namedChart(QStringLiteral("First")), QStringLiteral("first.kvra"));
    const QString second = chartFile(*namedChart(QStringLiteral("Second")), QStringLiteral("second.kvra"));
    documents->openChartPath(first);
    documents->openChartPath(second);
    // Second heads the list after the two openings, so the saves have to move First up rather than
    // find it there.
    documents->activateDocument(documents->openDocuments().front());
    documents->saveChart();
    documents->saveChart();
    const auto& entries = documents->recentCharts().entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).name, QStringLiteral("First"));
    EXPECT_EQ(entries.at(1).name, QStringLiteral("Second"));
    // Inside the charts folder the stored path is relative to it.
    const Json stored = parseJson(preferences.string(QLatin1String(kRecentChartsKey))->toUtf8());
    EXPECT_EQ(stored.at(0).at("path"), "first.kvra");

    documents->openRecentOrPath(second); // its tab comes forward and heads the list
    EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("Second"));
    EXPECT_EQ(documents->recentCharts().entries().front().name, QStringLiteral("Second"));
    EXPECT_EQ(documents->openDocuments().size(), 2);
}

TEST_F(DocumentsTest, NewAndEditedChartsReachTheTabsThroughTheEntryDialog)
{
    make();
    const auto document = openNew(QStringLiteral("New"));
    EXPECT_EQ(documents->activeChart().value(), document->chart);
    EXPECT_EQ(document->path, std::nullopt);
    int changes = 0;
    // Connected after the chart is open, so that only the signals of the edit are counted.
    QObject::connect(&documents->activeChart(), &ObservableBase::changed, [&] { ++changes; });
    documents->editActiveChart();
    EXPECT_EQ(changes, 2); // through none and back, so every view computes again
    EXPECT_EQ(documents->activeChart().value(), document->chart);
    EXPECT_EQ(document->chart->name, QStringLiteral("Edited"));
    EXPECT_TRUE(isDocumentDirty(*document));
}

TEST_F(DocumentsTest, CancellingTheSecondPromptOfACloseKeepsEveryChartAndTheFirstSaved)
{
    auto recording = std::make_shared<RecordingSession>();
    session = recording;
    make();
    const auto first = openNew(QStringLiteral("First"));
    const auto second = openNew(QStringLiteral("Second"));
    const QString firstPath = chartsFolder() + QStringLiteral("/first.kvra");
    chooser.answers = {firstPath};
    // The first answer saves First through the chooser, the second cancels at Second. What was
    // saved before the cancel stays saved.
    prompts.answers = {SaveChoice::save, SaveChoice::cancel};
    std::optional<bool> nested;
    // Runs while the first close waits for an answer, as when the window is closed again
    // meanwhile. The inner call has to return false without asking, which the two prompts counted
    // below confirm.
    prompts.whileAsking = [&] {
        if (!nested) {
            nested = documents->closeWindow();
        }
    };
    bool replaced = false;
    EXPECT_FALSE(documents->closeWindow([&] { replaced = true; }));
    EXPECT_EQ(nested, false); // a second close while the first asks
    EXPECT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(names(*documents), (QStringList {QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(first->path, firstPath);
    EXPECT_FALSE(showsUnsavedMarker(*first));
    EXPECT_TRUE(showsUnsavedMarker(*second));
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(documents->closingFlag());
    // Automatic writes are suspended for the close and resumed when it is called off. No final
    // session was written, and the run marker stays.
    EXPECT_EQ(recording->calls, (QStringList {QStringLiteral("suspend"), QStringLiteral("resume")}));

    // With "always" nothing is asked and every chart goes into the session.
    restore = RestoreTabsChoice::always;
    prompts.asked.clear();
    recording->calls.clear();
    EXPECT_TRUE(documents->closeWindow([&] { replaced = true; }));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(replaced);
    // Second is in the session although it has no file, which is why nothing has to be asked.
    EXPECT_EQ(recording->written, (QStringList {QStringLiteral("First"), QStringLiteral("Second")}));
    // There is no resume after a completed close, since a later automatic write could replace the
    // final session. The marker goes last, once that session is written.
    EXPECT_EQ(
        recording->calls, (QStringList {QStringLiteral("suspend"), QStringLiteral("write"), QStringLiteral("marker")}));
}

TEST_F(DocumentsTest, AFailedSessionWriteShowsTheClosingDialogAndKeepsTheWindow)
{
    auto recording = std::make_shared<RecordingSession>();
    recording->failWrite = true;
    session = recording;
    restore = RestoreTabsChoice::always;
    make();
    openNew(QStringLiteral("Open"));
    EXPECT_FALSE(documents->closeWindow());
    EXPECT_EQ(prompts.messages, QStringList {QStringLiteral("Could not finish closing")});
    // Resumed last, so the window that stays open goes on with its automatic session writes.
    EXPECT_EQ(recording->calls.last(), QStringLiteral("resume"));
    EXPECT_FALSE(documents->closingFlag());
    EXPECT_EQ(documents->openDocuments().size(), 1);

    recording->failWrite = false;
    EXPECT_TRUE(documents->closeWindow()); // not stuck in the running state
    EXPECT_TRUE(documents->closingFlag());
}

TEST_F(DocumentsTest, AnUnwrittenLastSessionClosesTheWindowAndKeepsTheRunMarker)
{
    auto recording = std::make_shared<RecordingSession>();
    recording->declineWrite = true;
    session = recording;
    restore = RestoreTabsChoice::always;
    make();
    openNew(QStringLiteral("Open"));
    // A false result from writeFinalSession() does not hold the window open, unlike an exception,
    // which does.
    EXPECT_TRUE(documents->closeWindow());
    EXPECT_TRUE(documents->closingFlag());
    // The next start still finds the marker and offers the last session that was written.
    EXPECT_EQ(recording->calls, (QStringList {QStringLiteral("suspend"), QStringLiteral("write failed")}));
}
