/*
 * Prints a chart and shares a calculator's PDF through the program's own dialogs, with fake
 * platform services standing at the end of the path to record what they are given. Each test takes
 * a pointer to its fake from the services callback of runProgram, drives the dialogs in the main
 * callback, and copies the record out while the program still runs. The checks on the PDF itself
 * follow after the program has ended, on those copies or on the shared file.
 */
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "calculators/view/numerology_calculator_dialog.h"
#include "common/platform/fake_platform.h"
#include "common/view/screen_registry.h"
#include "documents/view/menu_bar.h"
#include "drawing/theme_palettes.h"
#include "printing/print_document.h"
#include "printing/view/pdf_preview_dialog.h"
#include "printing/view/print_preview_pager.h"
#include "printing/view/print_preview_panel.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Pixels of `image` within 2 of `argb` in each channel.
int pixelsNear(const QImage& image, quint32 argb)
{
    // Format_RGB32 holds one 32-bit value per pixel, which is what makes reading a scan line as
    // QRgb valid whatever format the image came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Alpha is ignored. A channel of 238 in argb accepts 236 to 240 in the image.
            if (std::abs(qRed(line[x]) - qRed(argb)) <= 2 && std::abs(qGreen(line[x]) - qGreen(argb)) <= 2
                && std::abs(qBlue(line[x]) - qBlue(argb)) <= 2) {
                ++count;
            }
        }
    }
    return count;
}

// The first page of a PDF as poppler draws it, at 40 dots per inch.
QImage firstPageOf(const QByteArray& pdf)
{
    // The directory is deleted on return; the image has been read into memory by then and does not
    // need the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("print.pdf"));
    writeFile(path, pdf);
    // With -singlefile the output is named page.png, without a page number. At 40 dots per inch an
    // A4 page becomes about 331 by 468 pixels. If no file was written, the returned image is null,
    // which the caller checks.
    programOutput(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), path,
            dir.filePath(QStringLiteral("page"))});
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

} // namespace

TEST(ProgramPrinting, ThePrintDialogOpenedBeforeTheResultsShowsThePagesInThePrintPalette)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    // Set by the services callback at the end of runProgram's arguments. The services keep
    // ownership, so the pointer must not be used once the program has ended; pdf and screenColours
    // are copies that outlast it.
    FakePrintingService* printing = nullptr;
    QByteArray pdf;
    bool driven = false;
    std::optional<DocumentObjectColors> screenColours;
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            ASSERT_TRUE(openChartPage(screen, chart));
            if (const ThemeColorSets* sets = attachedThemeColorSets()) {
                screenColours = sets->documentObjects;
            }
            // The start-up's work after the first frame runs first; then the chart is open with its
            // results still to come, as while the tabs of the last session are restored.
            QTest::qWait(50);
            CurrentChartAnalysis::instance().setAnalysis(nullptr);
            // Registered before the menu entry is clicked, because a dialog can run its own event
            // loop and hold up the code after the click.
            whenShown<PrintPreviewPanel>(window, [&](PrintPreviewPanel& panel) {
                // Sets the flag on every way out, including a failed ASSERT, which only returns
                // from this lambda. Otherwise the wait for driven below would run until its
                // timeout.
                const auto finished = qScopeGuard([&] { driven = true; });
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                EXPECT_EQ(panel.document(), nullptr); // waiting for the results
                screen.analysisRefresh().refreshChartAnalysis();
                ASSERT_TRUE(waitFor([&] { return panel.pager() && panel.pager()->imageLoaded(); }));
                ASSERT_GT(panel.document()->pageCount(), 0);

                // The layout of design objects with title bars, chosen as the user chooses it.
                auto* layouts = panel.findChild<QComboBox*>(QStringLiteral("chart-preview-layout"));
                ASSERT_TRUE(layouts);
                const int standard = layouts->findText(QStringLiteral("Standard A4"));
                ASSERT_GE(standard, 0);
                if (layouts->currentIndex() != standard) {
                    // Kept only to compare addresses: a different document with its image loaded
                    // shows that the new layout has been built, not that the old one is still
                    // there.
                    const PrintDocument* before = panel.document();
                    layouts->setCurrentIndex(standard);
                    // QComboBox emits activated only for a user's choice, not for setCurrentIndex,
                    // so the signal is sent by hand.
                    Q_EMIT layouts->activated(standard);
                    ASSERT_TRUE(waitFor([&] {
                        return panel.document() && panel.document() != before && panel.pager()
                            && panel.pager()->imageLoaded();
                    }));
                }

                // Zoomed in, the page pans to its far corner.
                PrintPreviewPager& pager = *panel.pager();
                // The zoom has to make the page larger than the view in both directions, or the
                // scroll bars have no range and the panning below proves nothing.
                for (int i = 0; i < 3; ++i) {
                    pager.findChild<QToolButton*>(QStringLiteral("chart-page-zoom-in"))->click();
                }
                PrintPreviewView& view = *pager.view();
                ASSERT_GT(view.horizontalScrollBar()->maximum(), 0);
                ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
                view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
                view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
                // The page's bottom right corner in viewport coordinates: the sheet's origin
                // mapped there, plus the corner of the scaled page within the sheet.
                const QPointF corner = view.sheet()->mapTo(view.viewport(), QPoint(0, 0))
                    + view.sheet()->scaledSheetRect().bottomRight();
                // One pixel of slack for rounding: a view of 800 by 600 accepts a corner up to
                // (801, 601).
                EXPECT_TRUE(QRectF(view.viewport()->rect()).adjusted(0, 0, 1, 1).contains(corner));

                panel.findChild<QPushButton*>(QStringLiteral("chart-preview-print"))->click();
                ASSERT_TRUE(waitFor([&] { return !panel.isBusy(); }));
                if (printing && !printing->printed.isEmpty()) {
                    // The last job is the one just sent. If nothing was printed, pdf stays empty
                    // and the check for %PDF after the run fails.
                    pdf = printing->printed.last();
                }
            });
            ASSERT_TRUE(clickFileMenuEntry(screen, QStringLiteral("printLayouts")));
            // The menu may open the dialog from the event loop.
            ASSERT_TRUE(waitFor([&] { return driven; }));
        },
        [&](PlatformServices& services) { printing = static_cast<FakePrintingService*>(services.printing.get()); });

    // What the printing service received is drawn in the print palette, whatever the screen's.
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QImage page = firstPageOf(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(pixelsNear(page, kPrintPalette[3]), 300); // the title bars
    ASSERT_TRUE(screenColours);
    // The two palettes must be far enough apart for the next count to mean something. 0xEE is 238,
    // so the screen's red has to be below 230 or above 246, well outside the 2 that pixelsNear
    // allows.
    ASSERT_GT(std::abs(qRed(screenColours->titleBackground) - 0xEE), 8);
    EXPECT_LT(pixelsNear(page, screenColours->titleBackground), 20);
}

TEST(ProgramPrinting, ThePdfPreviewSharesThroughTheShareService)
{
    const FreshHome home;
    FakeShareService* share = nullptr;
    QList<QStringList> shared;
    runProgram(
        [&](MainWindow& window, MainScreen&) {
            ASSERT_TRUE(screenRegistry().open(QStringLiteral("numNameCalculator"), &window));
            NumerologyCalculatorDialog* calculator = nullptr;
            // The dialog is looked up as a child of the main window and must also be visible
            // before keys are sent to its name field.
            ASSERT_TRUE(waitFor([&] {
                calculator = window.findChild<NumerologyCalculatorDialog*>();
                return calculator && calculator->isVisible();
            }));
            QTest::keyClicks(calculator->nameField(), QStringLiteral("Ravi Kumar"));
            ASSERT_TRUE(waitFor([&] { return !calculator->results().empty(); }));
            bool shown = false;
            // Must be in place before the export button is clicked. The flag is checked right
            // after that click without waiting, so the preview has to be shown and handled within
            // it.
            whenShown<PdfPreviewDialog>(window, [&](PdfPreviewDialog& preview) {
                shown = true;
                auto* button = preview.findChild<QToolButton*>(QStringLiteral("pdf-preview-share"));
                ASSERT_TRUE(button && button->isVisible());
                button->click();
            });
            calculator->exportButton()->click();
            EXPECT_TRUE(shown);
            calculator->close();
            if (share) {
                shared = share->shared; // the services end with the program
            }
        },
        [&](PlatformServices& services) { share = static_cast<FakeShareService*>(services.share.get()); });
    // One entry for each call of the share service, each a list of paths: one click must give one
    // call with one file.
    ASSERT_EQ(shared.size(), 1);
    ASSERT_EQ(shared.front().size(), 1);
    const QString path = shared.front().front();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(path.contains(QStringLiteral("/shared_pdfs/")));
    // Read after the program has ended, so the shared file must outlive the preview and the
    // calculator.
    EXPECT_TRUE(readFile(path).startsWith("%PDF"));
}
