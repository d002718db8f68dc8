/*
 * Checks what happens to finished PDF bytes: saving to a chosen path, printing, and writing to a
 * private folder for sharing. File dialogs and the printer are fakes whose answers are set before
 * each call, while the files themselves are real and live in temporary folders. Saving and
 * printing share one lock, which the second test probes by starting both from inside an open save
 * dialog.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/fake_platform.h"
#include "printing/pdf_share.h"
#include "printing/view/pdf_output.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using test::readFile;
using test::writeFile;

// Replaces just the last step of a file write. The returned text reports the failure, so the steps
// before it run as usual and the new content never takes the old file's place.
class FailingRename : public FileWriteSteps {
public:
    QString replace(const QString&, const QString&) override { return QStringLiteral("injected rename failure"); }
};

TEST(SavePdfFile, AsksOnceBeforeReplacingAndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    writeFile(path, "old pdf");
    QWidget screen;
    FakeFileChooser chooser;
    QStringList asked;
    // Captured by reference, so changing it later changes what the overwrite question answers.
    bool answer = false;
    PdfOutputServices services;
    services.chooser = &chooser;
    services.confirmOverwrite = [&](QWidget*, const QString& name) {
        asked << name;
        return answer;
    };

    // Refusing the overwrite leaves the old file.
    chooser.answers = {path};
    EXPECT_FALSE(savePdfFile(&screen, "new pdf", QStringLiteral("chart.pdf"), services));
    EXPECT_EQ(asked, QStringList {QStringLiteral("chart.pdf")});
    EXPECT_EQ(readFile(path), QByteArray("old pdf"));
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_FALSE(chooser.requests[0].confirmOverwrite); // the platform dialog does not ask again
    EXPECT_EQ(chooser.requests[0].filters.front().extensions, QStringList {QStringLiteral("pdf")});

    // A failed rename leaves the old file byte for byte and reaches the caller.
    answer = true;
    FailingRename failing;
    services.writeSteps = &failing;
    chooser.answers = {path};
    EXPECT_THROW(savePdfFile(&screen, "new pdf", QStringLiteral("chart.pdf"), services), IoError);
    EXPECT_EQ(readFile(path), QByteArray("old pdf"));
    // The new bytes must not be left behind in a second visible file after the failed rename.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("chart.pdf")});

    // Without steps of its own the service goes back to the ordinary file writing.
    services.writeSteps = nullptr;
    chooser.answers = {path};
    EXPECT_TRUE(savePdfFile(&screen, "new pdf", QStringLiteral("chart.pdf"), services));
    EXPECT_EQ(readFile(path), QByteArray("new pdf"));

    // A new path is written without a question; cancelling writes nothing.
    asked.clear();
    chooser.answers = {dir.filePath(QStringLiteral("fresh.pdf"))};
    EXPECT_TRUE(savePdfFile(&screen, "fresh", QStringLiteral("fresh.pdf"), services));
    EXPECT_TRUE(asked.isEmpty());
    // An empty answer stands for a cancelled dialog.
    chooser.answers = {std::nullopt};
    EXPECT_FALSE(savePdfFile(&screen, "none", QStringLiteral("none.pdf"), services));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));
}

TEST(SavePdfFile, OneSaveOrPrintAtATime)
{
    QTemporaryDir dir;
    QWidget screen;
    FakeFileChooser chooser;
    FakePrintingService printing;
    PdfOutputServices services;
    services.chooser = &chooser;
    services.printing = &printing;
    // Both start as true, so the checks also fail if the code inside the dialog never runs.
    bool secondSave = true;
    bool secondPrint = true;
    chooser.whileSaving = [&] {
        chooser.whileSaving = nullptr;
        secondSave = savePdfFile(&screen, "b", QStringLiteral("b.pdf"), services);
        secondPrint
            = printOrExportDocument(&screen, "b", QStringLiteral("b.pdf"), a4PrintPageLayout(), false, services);
    };
    chooser.answers = {dir.filePath(QStringLiteral("a.pdf"))};
    EXPECT_TRUE(savePdfFile(&screen, "a", QStringLiteral("a.pdf"), services));
    EXPECT_FALSE(secondSave);
    EXPECT_FALSE(secondPrint);
    EXPECT_EQ(chooser.requests.size(), 1); // the second save showed no dialog
    EXPECT_TRUE(printing.printed.isEmpty());

    // Printing hands the bytes unchanged, whatever the page format.
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF());
    // The first save has ended, so the lock is free again and printing goes through.
    EXPECT_TRUE(printOrExportDocument(&screen, "pdf bytes", QStringLiteral("a.pdf"), letter, true, services));
    EXPECT_EQ(printing.printed, QList<QByteArray> {"pdf bytes"});
    // A failed print is reported by an exception and not by a false result, which the refused
    // calls above return.
    printing.outcome = PrintOutcome::failed;
    EXPECT_THROW(printOrExportDocument(&screen, "x", QStringLiteral("a.pdf"), letter, false, services), StateError);
}

TEST(SharedPdfs, PrivateFolderSafeNamesAndCleanup)
{
    QTemporaryDir cache;
    struct Case {
        const char* suggested;
        const char* base;
    };
    // "../../etc/A:B.pdf" loses its folders and has the colon replaced, giving "A_B.pdf". Leading
    // dots are dropped, a missing ".pdf" is added, and an empty name falls back to a fixed one.
    const Case cases[]
        = {{"../../etc/A:B.pdf", "A_B.pdf"}, {"..hidden", "hidden.pdf"}, {"", "Kelvora.pdf"}, {"Natal", "Natal.pdf"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sharedPdfBaseName(QString::fromUtf8(c.suggested)), QLatin1String(c.base));
    }
    const QString first = writeSharedPdf(cache.path(), "one", QStringLiteral("Natal.pdf"));
    // The same name a second time gets a number before the extension, so the first file keeps its
    // content.
    const QString second = writeSharedPdf(cache.path(), "two", QStringLiteral("Natal.pdf"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/shared_pdfs/Natal.pdf")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("/shared_pdfs/Natal (2).pdf"))); // never over another file
    EXPECT_EQ(readFile(first), QByteArray("one"));
    const auto mode = QFile::permissions(cache.path() + QStringLiteral("/shared_pdfs"));
    // The owner needs all three rights, while a single bit for the group or for others fails the
    // next check.
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_FALSE(mode
        & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
            | QFile::ExeOther));
    clearSharedPdfs(cache.path());
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
}

} // namespace
} // namespace kelvora
