/*
 * Sends paths through a method channel into an open-documents object and checks the tabs, the
 * active chart and the notices that follow, then loads the recent charts from a stored preference.
 * The fixture shares the documents, registers the channel on a file-open state and joins that
 * state to the documents, so one send runs the complete path.
 */
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/method_channel.h"
#include "documents/documents_fixture.h"
#include "shell/file_open_channel.h"
#include "startup/startup_documents.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

class StartupDocumentsTest : public DocumentsTest {
protected:
    MethodChannel channel {QStringLiteral("kelvora/files-of-documents")};
    FileOpenState state;
    std::shared_ptr<OpenDocuments> shared;

    void SetUp() override
    {
        make();
        // The documents change to shared ownership here; `documents` is empty afterwards and the
        // tests go through `shared`.
        shared = std::shared_ptr<OpenDocuments>(std::move(documents));
        registerFileOpenChannel(channel, state);
        openFileChannelPathsIn(
            state, shared, [this](const QString& text) { prompts.showNotice(text, kNoticeDuration); });
        // No start-up runs here, so the flag is set by hand. With it set, the effect of a send can
        // be checked right after the call.
        state.startupFinished = true;
    }
    void send(const QString& path) { channel.invokeMethod(QStringLiteral("openFile"), path); }
};

} // namespace

TEST_F(StartupDocumentsTest, PathsOfTheFileChannelOpenInTabsAndBringOpenOnesForward)
{
    const QString path = chartFile(*namedChart(QStringLiteral("Ram")), QStringLiteral("ram.kvra"));
    send(path);
    // The second send must find the tab already open, so the count stays at 1.
    send(path);
    ASSERT_EQ(shared->openDocuments().size(), 1);
    EXPECT_EQ(shared->openDocuments().front()->path, path);
    EXPECT_EQ(shared->activeChart().value()->name, QStringLiteral("Ram"));

    // What does not open names the file and says why; a missing file too.
    const QString root = chartsFolder() + QStringLiteral("/root.kvra");
    const QString missing = chartsFolder() + QStringLiteral("/missing.kvra");
    writeBytes(root, "[]");
    EXPECT_NO_THROW(send(root));
    EXPECT_NO_THROW(send(missing));
    EXPECT_NO_THROW(send(chartsFolder()));
    EXPECT_EQ(prompts.notices,
        (QStringList {QStringLiteral("Could not open %1: the file is not a Kelvora chart, or it is damaged.").arg(root),
            QStringLiteral("Could not open %1: the file does not exist.").arg(missing),
            QStringLiteral("Could not open %1: it is not a file.").arg(chartsFolder())}));
    EXPECT_EQ(shared->openDocuments().size(), 1);

    // The tab of a chart whose file has gone since still comes forward, without a word.
    send(chartFile(*namedChart(QStringLiteral("Sita")), QStringLiteral("sita.kvra")));
    ASSERT_TRUE(QFile::remove(path));
    send(path);
    EXPECT_EQ(shared->activeChart().value()->name, QStringLiteral("Ram"));
    EXPECT_EQ(prompts.notices.size(), 3);

    shared.reset(); // the channel outlives the documents at the end of the run
    EXPECT_NO_THROW(send(path));
}

TEST_F(StartupDocumentsTest, TheRecentChartsStepReadsTheDocumentsList)
{
    const QString path = chartFile(*namedChart(QStringLiteral("Sita")), QStringLiteral("sita.kvra"));
    // Both stored paths are bare file names. "gone.kvra" has no file and drops out, so one of the
    // two entries remains, with the full path that chartFile returned.
    preferences.setValue(QLatin1String(kRecentChartsKey),
        QStringLiteral(R"([{"id":"s","name":"Sita","path":"sita.kvra"},{"id":"g","name":"Gone","path":"gone.kvra"}])"));
    DocumentsRecentChartsLoad step(shared);
    step.loadRecentCharts();
    ASSERT_EQ(shared->recentCharts().entries().size(), 1);
    EXPECT_EQ(shared->recentCharts().entries().front().path, path);
}
