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
        shared = std::shared_ptr<OpenDocuments>(std::move(documents));
        registerFileOpenChannel(channel, state);
        openFileChannelPathsIn(state, shared);
        state.startupFinished = true;
    }
    void send(const QString& path) { channel.invokeMethod(QStringLiteral("openFile"), path); }
};

} // namespace

TEST_F(StartupDocumentsTest, PathsOfTheFileChannelOpenInTabsAndBringOpenOnesForward)
{
    const QString path = chartFile(*namedChart(QStringLiteral("Ram")), QStringLiteral("ram.kvra"));
    send(path);
    send(path);
    ASSERT_EQ(shared->openDocuments().size(), 1);
    EXPECT_EQ(shared->openDocuments().front()->path, path);
    EXPECT_EQ(shared->activeChart().value()->name, QStringLiteral("Ram"));

    writeBytes(chartsFolder() + QStringLiteral("/root.kvra"), "[]");
    EXPECT_NO_THROW(send(chartsFolder() + QStringLiteral("/root.kvra")));
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Chart must be a JSON object.")});
    EXPECT_EQ(shared->openDocuments().size(), 1);

    shared.reset(); // the channel outlives the documents at the end of the run
    EXPECT_NO_THROW(send(path));
}

TEST_F(StartupDocumentsTest, TheRecentChartsStepReadsTheDocumentsList)
{
    const QString path = chartFile(*namedChart(QStringLiteral("Sita")), QStringLiteral("sita.kvra"));
    preferences.setValue(QLatin1String(kRecentChartsKey),
        QStringLiteral(R"([{"id":"s","name":"Sita","path":"sita.kvra"},{"id":"g","name":"Gone","path":"gone.kvra"}])"));
    DocumentsRecentChartsLoad step(shared);
    step.loadRecentCharts();
    ASSERT_EQ(shared->recentCharts().entries().size(), 1);
    EXPECT_EQ(shared->recentCharts().entries().front().path, path);
}
