/*
 * Checks the transit report from the PDF renderer through its worker to the report and preview
 * dialogs. Rows are made up at one-minute steps, and the dialogs get a fake search and a spawn
 * function that records each request, so a test can count the builds and look at what was asked
 * for. A future may settle through the event loop, which is why settle() comes between an action
 * and its checks. The rendered PDFs are read back with pdftotext, which has to be installed.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/failure_text.h"
#include "common/platform/fake_platform.h"
#include "printing/view/transit_report_dialog.h"
#include "support/english_texts_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;
using test::englishText;

const QString kRoboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");

QList<QByteArray> robotoFonts()
{
    return {test::readFile(kRoboto + QStringLiteral("Roboto-Regular.ttf")),
        test::readFile(kRoboto + QStringLiteral("Roboto-Bold.ttf"))};
}

const Moment kStart = momentOfUtc(2025, 3, 9, 6, 34, 31, 250017);

// Makes rows one minute apart from kStart, with as many level values per row as the resolution has
// levels. The vector needs its round brackets: they mean a count and a value, whereas braces would
// make a list of two numbers.
std::vector<TransitRow> rows(int count, TransitResolution resolution)
{
    std::vector<TransitRow> made;
    for (int i = 0; i < count; ++i) {
        made.push_back({kStart + i * 1min, i % 12, std::vector<int>(std::size_t(transitLevel(resolution)), i % 9)});
    }
    return made;
}

// A request for body 1, which the tests see titled as the Moon, in the zone UTC+05:30. The offset
// 0 and the missing total let the report number its own pages; the preview sets both. The range
// stays one hour whatever the number of rows.
TransitPdfRequest request(int count, TransitResolution resolution)
{
    const KeyTranslator english = [](const QString& key) { return englishText(key); };
    TransitPdfRequest r {rows(count, resolution), 1, resolution, kStart, kStart + 1h, 5h + 30min,
        buildTransitReportHeader(resolution, 1, english, false), 0, std::nullopt};
    r.header.fonts = robotoFonts();
    return r;
}

// Gives the text of each page. The split at form feeds leaves an empty piece at the end, and
// removing empty strings makes the list size the number of pages with text.
QStringList pdfPages(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transit.pdf"));
    test::writeFile(path, pdf);
    QStringList pages
        = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
              .split(QChar(0x0C));
    pages.removeAll(QString());
    return pages;
}

// "n / N" as pdftotext gives it back, with or without the blanks.
QRegularExpression pageNumber(int page, int pages)
{
    // The number has to end its line, which MultilineOption allows anywhere in the page text, and
    // the word boundary keeps "1 / 2" from matching inside "11 / 2".
    return QRegularExpression(
        QStringLiteral("\\b%1 ?/ ?%2\\s*$").arg(page).arg(pages), QRegularExpression::MultilineOption);
}

// Settles the continuations of finished tasks.
void settle()
{
    // Handling one event may queue another, so a single round might stop halfway.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

TEST(TransitReportPdf, PagesCarryTheirBlocksTimesAndNumbers)
{
    // 25 rows at "sub3": one page, times to the microsecond in the zone, the range with its zone.
    const QStringList deep = pdfPages(renderTransitReportPdf(request(25, TransitResolution::sub3)));
    ASSERT_EQ(deep.size(), 1);
    // kStart is 06:34:31.250017 UTC, which is 12:04:31.250017 at +05:30. Row 25 is 24 minutes
    // later, 12:28:31. A block holds 24 rows, so 25 rows need two blocks and two column headers.
    EXPECT_TRUE(deep[0].contains(QStringLiteral("Transit Print — Moon")));
    EXPECT_TRUE(deep[0].contains(QStringLiteral("09/03/2025 12:04:31.250017"))) << deep[0].toStdString();
    EXPECT_TRUE(deep[0].contains(QStringLiteral("09/03/2025 12:28:31.250017"))) << "row 25, in the second block";
    EXPECT_TRUE(deep[0].contains(QStringLiteral("(UTC+05:30)")));
    EXPECT_TRUE(deep[0].contains(QStringLiteral("Created using Kelvora Vantel")));
    EXPECT_TRUE(deep[0].contains(pageNumber(1, 1)));
    EXPECT_EQ(deep[0].count(QStringLiteral("Date / Time")), 2);

    // 73 rows at "star": the second page has one block with a header and no others.
    const QStringList star = pdfPages(renderTransitReportPdf(request(73, TransitResolution::star)));
    // Three blocks of 24 make 72 rows to a page, so row 73 stands alone on the second page.
    ASSERT_EQ(star.size(), 2);
    EXPECT_EQ(star[0].count(QStringLiteral("Date / Time")), 3);
    EXPECT_EQ(star[1].count(QStringLiteral("Date / Time")), 1);
    EXPECT_FALSE(star[1].contains(QStringLiteral(".250017"))) << "no sub-second times above \"sub3\"";
    EXPECT_TRUE(star[1].contains(pageNumber(2, 2)));

    // A preview page numbers itself within the whole report.
    TransitPdfRequest third = request(6, TransitResolution::sign);
    // Two pages come before this one, so its first page is number 3 of 3. The negative zone must
    // keep its sign for hours and minutes together, as "-05:30".
    third.pageOffset = 2;
    third.totalPages = 3;
    third.zoneOffset = -(5h + 30min);
    const QStringList page = pdfPages(renderTransitReportPdf(third));
    ASSERT_EQ(page.size(), 1);
    EXPECT_TRUE(page[0].contains(pageNumber(3, 3)));
    EXPECT_TRUE(page[0].contains(QStringLiteral("(UTC-05:30)")));

    int asked = 0;
    // The check answers false once and true from the second time on, so the rendering has begun
    // when it is cancelled. It has to ask again while it works and then leave with StateError.
    EXPECT_THROW(
        renderTransitReportPdf(request(200, TransitResolution::sign), [&asked] { return ++asked > 1; }), StateError);
}

// A task whose future the test settles.
struct ManualTask {
    std::shared_ptr<QPromise<QByteArray>> promise = std::make_shared<QPromise<QByteArray>>();
    std::function<bool()> cancelled;
    int spawns = 0;
    // The returned function refers to this object, so the task has to outlive the worker. Each
    // call makes a new promise, because a finished one cannot serve the next worker, and keeps the
    // worker's cancel check for the test to ask.
    TransitPdfWorker::Spawn spawn()
    {
        return [this](TransitPdfRequest, std::function<bool()> check) {
            ++spawns;
            cancelled = check;
            promise = std::make_shared<QPromise<QByteArray>>();
            promise->start();
            return promise->future();
        };
    }
};

// Gives the message of a failed future and an empty string for a successful one. result() blocks
// until the future is finished and rethrows its exception, so the future has to be settled first.
QString failureOf(const QFuture<QByteArray>& future)
{
    try {
        future.result();
    } catch (...) {
        return failureText(std::current_exception());
    }
    return QString();
}

TEST(TransitPdfWorker, SettlesOnceWithTheBytesTheMessageOrTheCancel)
{
    ManualTask task;
    {
        TransitPdfWorker worker(task.spawn());
        const QFuture<QByteArray> result = worker.start({});
        task.promise->addResult(QByteArray("%PDF"));
        task.promise->finish();
        settle();
        ASSERT_TRUE(result.isFinished());
        EXPECT_EQ(result.result(), QByteArray("%PDF"));
        // A cancel after the end changes nothing, even when repeated: the bytes stay the result.
        worker.cancel();
        worker.cancel();
        EXPECT_EQ(worker.result().result(), QByteArray("%PDF"));
        EXPECT_TRUE(task.cancelled()) << "the task is told to stop once settled";
    }
    {
        TransitPdfWorker worker(task.spawn());
        const QFuture<QByteArray> result = worker.start({});
        // The cancel settles the result at once, without settle(). The bytes that the task
        // delivers afterwards are dropped and the message stays.
        worker.cancel();
        worker.cancel();
        EXPECT_EQ(failureOf(result), QStringLiteral("Transit report cancelled"));
        EXPECT_TRUE(task.cancelled());
        task.promise->addResult(QByteArray("late"));
        task.promise->finish();
        settle();
        EXPECT_EQ(failureOf(worker.result()), QStringLiteral("Transit report cancelled"));
    }
    {
        TransitPdfWorker worker(task.spawn());
        const QFuture<QByteArray> result = worker.start({});
        // The task finishes without a result or an exception, which has to become a failure of its
        // own, since a caller would otherwise wait for bytes that do not come.
        task.promise->finish();
        settle();
        EXPECT_EQ(failureOf(result), QStringLiteral("PDF worker exited before completion"));
    }
    {
        TransitPdfWorker worker(task.spawn());
        const QFuture<QByteArray> result = worker.start({});
        task.promise->setException(std::make_exception_ptr(std::runtime_error("disk full")));
        task.promise->finish();
        settle();
        EXPECT_EQ(failureOf(result), QStringLiteral("disk full"));
    }
    {
        // The real worker thread.
        TransitPdfWorker worker;
        const QFuture<QByteArray> result = worker.start(request(30, TransitResolution::sub));
        // Keeps this thread's events running, as settle() does above, until the result of the real
        // thread is in.
        while (!result.isFinished()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_TRUE(result.result().startsWith("%PDF"));
    }
}

// The outside world of the report dialog, with a count of the searches and a list of the builds.
// The functions in environment() refer to this object, so it has to outlive the dialog, and a test
// may change duringSearch or build between two actions.
struct DialogFixture {
    FakeFileChooser chooser;
    FakePrintingService printing;
    QTemporaryDir dir;
    std::vector<TransitPdfRequest> requests;
    int searches = 0;
    std::function<void(const TransitSearchHooks&)> duringSearch;
    std::function<QFuture<QByteArray>(TransitPdfRequest)> build;

    TransitReportEnvironment environment()
    {
        TransitReportEnvironment e;
        e.now = [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); };
        e.chartView = [] {
            ChartViewState view;
            // −19800 seconds are −05:30, so the fixed time of 06:30 UTC shows as 01:00 in the
            // dialog.
            view.timeZoneTransitSeconds = -19800;
            return std::optional<ChartViewState>(view);
        };
        e.search = [this](int, Moment start, Moment, TransitResolution resolution, const TransitSearchHooks& hooks) {
            ++searches;
            // The hook runs before the cancel check, so a cancel made inside it is seen by this
            // same search.
            if (duringSearch) {
                duringSearch(hooks);
            }
            if (hooks.cancelled && hooks.cancelled()) {
                throw StateError(QStringLiteral("Transit report cancelled"));
            }
            std::vector<TransitRow> found = rows(3, resolution);
            // The first row carries the start the dialog passed, which lets a test check how the
            // typed time was converted.
            found.front().instant = start;
            return found;
        };
        e.loadFonts = [] { return robotoFonts(); };
        e.spawn = [this](TransitPdfRequest r, std::function<bool()>) {
            requests.push_back(r);
            return build ? build(r) : QtFuture::makeReadyFuture(QByteArray("%PDF-1.4 transit"));
        };
        e.pdf.chooser = &chooser;
        e.pdf.printing = &printing;
        e.pdf.confirmOverwrite = [](QWidget*, const QString&) { return true; };
        return e;
    }
};

TEST(TransitReportDialog, CalculatesInTheChartsZoneAndRefusesABackwardRange)
{
    DialogFixture fixture;
    TransitReportDialog dialog(fixture.environment());
    EXPECT_EQ(dialog.zoneOffset(), -(5h + 30min));
    EXPECT_EQ(dialog.startDateField()->text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(dialog.startTimeField()->text(), QStringLiteral("01:00:00"));
    EXPECT_EQ(dialog.endDateField()->text(), QStringLiteral("02/01/2025"));

    // With the end date set to the start date, the end is no longer after the start. The dialog
    // has to refuse before it searches, so the count stays 0.
    dialog.endDateField()->setText(dialog.startDateField()->text());
    dialog.calculate();
    EXPECT_EQ(dialog.errorText(), QStringLiteral("End must be after start."));
    EXPECT_EQ(fixture.searches, 0);
    EXPECT_FALSE(dialog.rows());

    dialog.endDateField()->setText(QStringLiteral("02/01/2025"));
    dialog.calculate();
    ASSERT_TRUE(dialog.rows());
    EXPECT_EQ(dialog.rows()->front().instant, momentOfUtc(2025, 1, 1, 6, 30, 0)) << "the typed wall time, in UTC";
    EXPECT_TRUE(dialog.errorText().isEmpty());
    EXPECT_FALSE(dialog.busy());

    // Another resolution clears the results; typing the old one back does not restore them.
    dialog.resolutionBox()->setCurrentIndex(3);
    EXPECT_FALSE(dialog.rows());
    dialog.resolutionBox()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.rows());
}

TEST(TransitReportDialog, CancelDuringTheSearchLeavesNoRowsAndNoError)
{
    DialogFixture fixture;
    TransitReportDialog dialog(fixture.environment());
    // Cancels from inside the search, while calculate() is still running. The StateError this
    // causes must not reach the user as an error text.
    fixture.duringSearch = [&dialog](const TransitSearchHooks&) { dialog.cancelRun(); };
    dialog.calculate();
    EXPECT_EQ(fixture.searches, 1);
    EXPECT_FALSE(dialog.rows());
    EXPECT_TRUE(dialog.errorText().isEmpty());
    EXPECT_FALSE(dialog.busy());
}

TEST(TransitReportDialog, OutputsBuildOncePerResultAndShowOnlyTheFailuresMessage)
{
    DialogFixture fixture;
    TransitReportDialog dialog(fixture.environment());
    dialog.bodyBox()->setCurrentIndex(dialog.bodyBox()->findData(1));
    dialog.resolutionBox()->setCurrentIndex(3);
    dialog.calculate();
    ASSERT_TRUE(dialog.rows());
    // One answer for each save. The second save writes to its own path from the bytes already
    // built, so a single request serves both files and the print that follows.
    fixture.chooser.answers
        = {fixture.dir.filePath(QStringLiteral("a.pdf")), fixture.dir.filePath(QStringLiteral("b.pdf"))};
    dialog.output(QStringLiteral("pdf"));
    dialog.output(QStringLiteral("pdf"));
    EXPECT_EQ(fixture.requests.size(), 1u);
    ASSERT_EQ(fixture.chooser.requests.size(), 2);
    EXPECT_EQ(fixture.chooser.requests[0].suggestedName, QStringLiteral("Transit_moon_subSub.pdf"));
    EXPECT_EQ(fixture.requests[0].pageOffset, 0);
    EXPECT_FALSE(fixture.requests[0].totalPages);
    EXPECT_EQ(fixture.requests[0].header.title, QStringLiteral("Transit Print — Moon"));
    EXPECT_EQ(test::readFile(fixture.dir.filePath(QStringLiteral("b.pdf"))), QByteArray("%PDF-1.4 transit"));
    dialog.output(QStringLiteral("print"));
    EXPECT_EQ(fixture.requests.size(), 1u);
    EXPECT_EQ(fixture.printing.printed.size(), 1);

    // A new calculation builds again; a failing build shows the message after the prefix.
    dialog.startTimeField()->setText(QStringLiteral("02:00:00"));
    dialog.calculate();
    fixture.build = [](TransitPdfRequest) {
        return QtFuture::makeExceptionalFuture<QByteArray>(
            std::make_exception_ptr(ArgumentError(QStringLiteral("No fonts"))));
    };
    dialog.output(QStringLiteral("print"));
    EXPECT_EQ(dialog.errorText(), QStringLiteral("Unable to generate transit report: No fonts"));
    EXPECT_FALSE(dialog.pdfBytes());

    // Cancelling the build leaves no bytes and no message; the next output builds again.
    QPromise<QByteArray> pending;
    pending.start();
    fixture.build = [&pending](TransitPdfRequest) { return pending.future(); };
    // The future is left unfinished, so output() would go on waiting. The timer is queued
    // beforehand and fires in the event loop that runs during the wait, which is how the cancel
    // gets in.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.cancelRun(); });
    dialog.output(QStringLiteral("print"));
    EXPECT_FALSE(dialog.pdfBytes());
    EXPECT_TRUE(dialog.errorText().isEmpty());
    EXPECT_FALSE(dialog.busy());
    const std::size_t before = fixture.requests.size();
    fixture.build = nullptr;
    dialog.output(QStringLiteral("print"));
    // One more request shows that the cancelled build was not kept as a result.
    EXPECT_EQ(fixture.requests.size(), before + 1);
    EXPECT_TRUE(dialog.pdfBytes());
    pending.finish();
}

TEST(TransitPreview, BuildsOnePageAtATimeAndKeepsTheLastThree)
{
    std::vector<TransitPdfRequest> requests;
    const TransitPdfWorker::Spawn spawn = [&requests](TransitPdfRequest r, std::function<bool()>) {
        requests.push_back(r);
        return QtFuture::makeReadyFuture(QByteArray("%PDF page"));
    };
    TransitPdfRequest whole = request(300, TransitResolution::sign);
    const TransitPreviewInput input {whole.rows, 1, TransitResolution::sign, kStart, kStart + 1h, 0s, whole.header};
    TransitPreviewDialog preview(input, spawn, {});
    settle();
    // At 72 rows to a page, 300 rows need 5 pages: four full ones and a last one with 300 − 288 =
    // 12 rows.
    EXPECT_EQ(preview.pageCount(), 5);
    EXPECT_EQ(preview.pageTotal()->text(), QStringLiteral(" / 5"));
    for (int page = 1; page <= 3; ++page) {
        preview.goToPage(page);
        settle();
    }
    // Opening builds the first page and the loop three more. The request at index 2 is for the
    // third page, which starts at row 2 × 72 = 144 and has two pages before it.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].rows.size(), 72u);
    EXPECT_EQ(requests[2].rows.front().instant, whole.rows[144].instant);
    EXPECT_EQ(requests[2].pageOffset, 2);
    EXPECT_EQ(requests[2].totalPages, 5);
    // Three pages are kept, so the fourth build pushed out page 0. Going back to it below costs a
    // fifth request.
    EXPECT_EQ(preview.cachedPages(), (std::vector<int> {1, 2, 3}));
    preview.goToPage(1);
    preview.goToPage(3);
    preview.goToPage(3);
    settle();
    EXPECT_EQ(requests.size(), 4u) << "kept pages and the page shown build nothing";
    preview.goToPage(0);
    settle();
    EXPECT_EQ(requests.size(), 5u);

    // The page field: a number beyond the last shows the last, a word keeps the page.
    preview.pageField()->setText(QStringLiteral("999"));
    Q_EMIT preview.pageField()->returnPressed();
    EXPECT_EQ(preview.page(), 4);
    EXPECT_EQ(preview.pageField()->text(), QStringLiteral("5"));
    settle();
    EXPECT_EQ(requests.back().rows.size(), 12u);
    preview.pageField()->setText(QStringLiteral("page"));
    Q_EMIT preview.pageField()->returnPressed();
    EXPECT_EQ(preview.page(), 4);
    EXPECT_EQ(preview.pageField()->text(), QStringLiteral("5"));
    preview.pageField()->setText(QStringLiteral("0"));
    Q_EMIT preview.pageField()->returnPressed();
    EXPECT_EQ(preview.page(), 0);
}

TEST(TransitPreview, PrintsTheWholeReportAsTransitPdf)
{
    FakePrintingService printing;
    std::vector<TransitPdfRequest> requests;
    const TransitPdfWorker::Spawn spawn = [&requests](TransitPdfRequest r, std::function<bool()>) {
        requests.push_back(r);
        return QtFuture::makeReadyFuture(QByteArray("%PDF whole"));
    };
    TransitPdfRequest whole = request(100, TransitResolution::sign);
    PdfOutputServices pdf;
    pdf.printing = &printing;
    TransitPreviewDialog preview(
        {whole.rows, 1, TransitResolution::sign, kStart, kStart + 1h, 0s, whole.header}, spawn, pdf);
    settle();
    preview.printReport();
    // The first request is the page on show, the second the whole report: all 100 rows, with
    // offset 0 and no total, so that it numbers its own pages.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rows.size(), 100u);
    EXPECT_EQ(requests[1].pageOffset, 0);
    EXPECT_FALSE(requests[1].totalPages);
    EXPECT_EQ(printing.printed, QList<QByteArray> {QByteArray("%PDF whole")});
    EXPECT_FALSE(preview.printing());
    EXPECT_TRUE(preview.errorText().isEmpty());
}

} // namespace
} // namespace kelvora
