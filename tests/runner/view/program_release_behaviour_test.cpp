#include <type_traits>

#include <QComboBox>
#include <QDate>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include "analysis/feature_runner.h"
#include "common/errors.h"
#include "common/preparing_view.h"
#include "common/view/screen_registry.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "printing/view/transit_report_dialog.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Starts the dialog's work with `start` from the event loop and destroys the dialog there as soon
// as `running` sees the work under way; whether the dialog went within a minute.
template <typename Dialog>
bool destroyedWhileRunning(Dialog* dialog, const std::function<void()>& start,
    const std::type_identity_t<std::function<bool(Dialog&)>>& running)
{
    const QPointer<Dialog> alive(dialog);
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (alive && running(*alive)) {
            watch.stop();
            delete alive.data();
        }
    });
    watch.start();
    QTimer::singleShot(0, dialog, start);
    return waitFor([&] { return !alive; }, 60000);
}

// The transit report opened as the Tools menu opens it, set to the Moon by sub-sub lord over
// thirty days: some 2400 rows, long enough to be caught while it runs.
TransitReportDialog* openLongTransitReport(MainWindow& window)
{
    EXPECT_TRUE(screenRegistry().open(QStringLiteral("transitPrint"), &window));
    TransitReportDialog* report = nullptr;
    EXPECT_TRUE(waitFor([&] { return (report = visibleTopLevel<TransitReportDialog>()) != nullptr; }, 5000));
    if (report) {
        const QDate start = QDate::fromString(report->startDateField()->text(), QStringLiteral("dd/MM/yyyy"));
        EXPECT_TRUE(start.isValid()) << report->startDateField()->text().toStdString();
        report->endDateField()->setText(start.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
        report->bodyBox()->setCurrentIndex(1);
        report->resolutionBox()->setCurrentIndex(3);
    }
    return report;
}

// The same with its rows found, ready for its outputs.
TransitReportDialog* calculatedLongTransitReport(MainWindow& window)
{
    TransitReportDialog* report = openLongTransitReport(window);
    if (report) {
        report->calculate();
        EXPECT_TRUE(report->rows()) << report->errorText().toStdString();
    }
    return report && report->rows() ? report : nullptr;
}

QString failureOf(QFuture<QByteArray> result)
{
    try {
        result.waitForFinished();
    } catch (const KelvoraError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(ProgramReleaseBehaviour, DestroyingTheChartEntryDialogDuringItsCalculationLowersTheHoldOnce)
{
    const FreshHome home;
    const QString path = chartInHome(home, QStringLiteral("new_york_january.kvra"));
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, path));
        ASSERT_TRUE(waitFor([] { return ProgressService::instance().holdCount() == 0; }));
        QTest::keyClick(&screen, Qt::Key_M, Qt::ControlModifier);
        ChartEntryDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = visibleTopLevel<ChartEntryDialog>()) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return dialog->pickedCityId().has_value(); }));

        int heldDuring = -1;
        bool stayedOnEscape = false;
        QPushButton* cast = dialog->castButton();
        EXPECT_TRUE(destroyedWhileRunning(
            dialog, [cast] { cast->click(); },
            [&](ChartEntryDialog& shown) {
                if (!shown.busy()) {
                    return false;
                }
                heldDuring = ProgressService::instance().holdCount();
                QTest::keyClick(&shown, Qt::Key_Escape);
                stayedOnEscape = shown.isVisible();
                return true;
            }));
        EXPECT_TRUE(stayedOnEscape);
        EXPECT_EQ(heldDuring, 1);
        // Lowered once when the calculation ended, and not again afterwards.
        EXPECT_TRUE(waitFor([] { return ProgressService::instance().holdCount() == 0; }, 5000));
        QTest::qWait(100);
        EXPECT_EQ(ProgressService::instance().holdCount(), 0);
        EXPECT_EQ(preparingViewTracker().runningJobs(), 0);
    });
}

TEST(ProgramReleaseBehaviour, DestroyingTheTransitReportWhileItRunsCancelsItsWork)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen&) {
        const int jobsBefore = preparingViewTracker().runningJobs();

        // While the search runs on the screen's thread.
        TransitReportDialog* report = openLongTransitReport(window);
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(destroyedWhileRunning(
            report, [report] { report->calculate(); }, [](TransitReportDialog& shown) { return shown.busy(); }));

        // While its PDF is built on a worker thread.
        report = calculatedLongTransitReport(window);
        ASSERT_NE(report, nullptr);
        QFuture<QByteArray> built;
        EXPECT_TRUE(destroyedWhileRunning(
            report, [report] { report->output(QStringLiteral("pdf")); },
            [&](TransitReportDialog& shown) {
                auto* worker = shown.findChild<TransitPdfWorker*>();
                if (worker) {
                    built = worker->result();
                    EXPECT_FALSE(built.isFinished()) << "the PDF was built before the report went";
                }
                return worker != nullptr;
            }));
        EXPECT_EQ(failureOf(built), QStringLiteral("Transit report cancelled"));

        // While its preview shows, building a page.
        report = calculatedLongTransitReport(window);
        ASSERT_NE(report, nullptr);
        QPointer<TransitPreviewDialog> preview;
        EXPECT_TRUE(destroyedWhileRunning(
            report, [report] { report->output(QStringLiteral("preview")); },
            [&](TransitReportDialog& shown) {
                preview = shown.findChild<TransitPreviewDialog*>();
                return preview && preview->isVisible();
            }));
        EXPECT_FALSE(preview);

        // The worker threads stop at their next page.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        EXPECT_EQ(preparingViewTracker().runningJobs(), jobsBefore);
    });
}
