/*
 * Checks the print preview from its rules up to its windows: how preparations replace one another,
 * how file names and dialog rectangles are worked out, and how the pager, the panel and the PDF
 * dialog react to clicks, keys, drags and wheel events. PagerFixture puts a pager on a prepared
 * document, while PanelFixture lets the panel prepare its own, with a fake file chooser behind it.
 * Page images arrive through the event loop, so a test waits for them before it reads the state
 * that depends on them. Widgets are found by object name, so renaming one in the views breaks
 * these tests.
 */
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/platform/fake_platform.h"
#include "common/view/notice_area.h"
#include "print_fixture.h"
#include "printing/view/pdf_preview_dialog.h"
#include "printing/view/print_preview_pager.h"
#include "printing/view/print_preview_panel.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using namespace printtest;

// Runs the event loop until `done` holds or a minute passes.
bool waitUntil(const std::function<bool()>& done)
{
    // The limit is in milliseconds. Running out of time gives false and fails nothing by itself,
    // so a caller has to check the result with EXPECT_TRUE or ASSERT_TRUE.
    return QTest::qWaitFor(done, 60000);
}

// The overlap is made without threads: the first preparation calls loadFont, and that callback
// opens the second one before it returns. The outer call must then throw StateError rather than
// return its document, and current() must stay with the inner one.
TEST(PrintPreparations, TwoQuickLayoutChangesLeaveOnlyTheLastDocument)
{
    PrintFixture fixture({layoutOf(QStringLiteral("A"), 1), layoutOf(QStringLiteral("B"), 2)});
    PrintPreparations preparations;
    PrintDocument* inner = nullptr;
    auto first = fixture.source();
    // The second change comes while the first preparation still loads its fonts.
    first.loadFont = [&](const QString&) {
        // The guard starts the second preparation a single time, however often loadFont is called.
        // The inner call gets a fresh fixture.source() without this callback, so it does not nest
        // again.
        if (!inner) {
            fixture.controller->selectLayout(1);
            inner = preparations.openPrintDocument(fixture.source(), std::nullopt);
        }
    };
    try {
        preparations.openPrintDocument(first, std::nullopt);
        ADD_FAILURE() << "the overtaken preparation kept its document";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Print preview was closed."));
    }
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(preparations.current(), inner);
    // The overtaken preparation counts too: the outer call is generation 1 and the inner one is 2.
    // The two pages are those of layout B, selected in the callback.
    EXPECT_EQ(preparations.generation(), 2);
    EXPECT_EQ(inner->pageCount(), 2);
    EXPECT_FALSE(inner->isBundle());

    // A new preparation closes the document before it; a layout list makes a bundle print.
    const QPointer<PrintDocument> old(inner);
    // The indexes take layout B with 2 pages and layout A with 1, which makes the 3 pages expected
    // below.
    PrintDocument* bundle = preparations.openPrintDocument(fixture.source(), std::vector<int> {1, 0});
    EXPECT_TRUE(bundle->isBundle());
    EXPECT_EQ(bundle->pageCount(), 3);
    // The old document may be deleted or just closed. QPointer turns null on deletion, so
    // isClosed() is not called through a dangling pointer.
    EXPECT_TRUE(!old || old->isClosed());

    // A preparation finishing after the dialog closed discards its result.
    auto late = fixture.source();
    // Here close() runs in the middle of the preparation. It is final: the last call below uses a
    // plain source and still throws.
    late.loadFont = [&](const QString&) { preparations.close(); };
    EXPECT_THROW(preparations.openPrintDocument(late, std::nullopt), StateError);
    EXPECT_EQ(preparations.current(), nullptr);
    EXPECT_THROW(preparations.openPrintDocument(fixture.source(), std::nullopt), StateError);
}

TEST(PrintOutputFileName, BundleChartOrDefault)
{
    // The first argument wins if it has text, then the second, then the default name. In the first
    // case "/" and ":" each become "_" while the space stays; a name made of blanks counts as
    // empty.
    EXPECT_EQ(printOutputFileName({}, QStringLiteral("A/B: test")), QStringLiteral("A_B_ test.pdf"));
    EXPECT_EQ(printOutputFileName(QStringLiteral("Natal"), QStringLiteral("Ravi")), QStringLiteral("Natal.pdf"));
    EXPECT_EQ(printOutputFileName({}, {}), QStringLiteral("Kelvora.pdf"));
    EXPECT_EQ(printOutputFileName({}, QStringLiteral("  ")), QStringLiteral("Kelvora.pdf"));
}

TEST(PrintDialogRect, RestoredKeepsAnInsetAndALimit)
{
    // Restored, the size is the window less 24 on each side, but at most 1100 × 900. Here 1920 −
    // 48 = 1872 and 1080 − 48 = 1032 are both cut to the limit; 800 × 600 stays below it and gives
    // 752 × 552.
    EXPECT_EQ(printDialogRect({1920, 1080}, false).size(), QSize(1100, 900));
    EXPECT_EQ(printDialogRect({800, 600}, false), QRect(24, 24, 752, 552));
    // 30 − 48 and 40 − 48 are negative, so both sides stop at 0.
    EXPECT_EQ(printDialogRect({30, 40}, false).size(), QSize(0, 0));
    EXPECT_EQ(printDialogRect({1920, 1080}, true), QRect(0, 0, 1920, 1080));
}

// A visible pager on a document made from one layout with the given number of pages. The member
// order matters: the pager holds a plain pointer to the document, and as the last member it is
// destroyed first.
struct PagerFixture {
    PrintFixture print;
    std::unique_ptr<PrintDocument> document;
    std::unique_ptr<PrintPreviewPager> pager;

    // Returns once the first page image is in, so a test can read the pager at once. With bundle
    // set, the document is prepared from the layout list {0}; otherwise no list is passed, which
    // makes a layout print.
    PagerFixture(int pages, bool bundle)
        : print({layoutOf(QStringLiteral("Pages"), pages)})
        , document(
              preparePrintDocument(print.source(), bundle ? std::optional(std::vector<int> {0}) : std::nullopt, bundle))
        , pager(std::make_unique<PrintPreviewPager>(document.get(), false))
    {
        pager->resize(600, 800);
        pager->show();
        loaded();
    }
    void loaded()
    {
        EXPECT_TRUE(waitUntil([this] { return pager->imageLoaded(); }));
    }
    QLineEdit* field() const { return pager->findChild<QLineEdit*>(QStringLiteral("chart-page-number")); }
    QToolButton* button(const char* name) const { return pager->findChild<QToolButton*>(QLatin1String(name)); }
    // Enters the text as a user does, with Return to submit it, and then waits for the image, so
    // that the sheet read afterwards belongs to the page now shown.
    void typePage(const QString& text)
    {
        field()->setText(text);
        QTest::keyClick(field(), Qt::Key_Return);
        loaded();
    }
};

TEST(PrintPreviewPager, ZoomStaysBetweenFitAndFive)
{
    PagerFixture f(2, false);
    f.button("chart-page-zoom-out")->click();
    EXPECT_DOUBLE_EQ(f.pager->scale(), 1.0);
    // Each step multiplies the scale by 1.25, so seven steps from 1.0 give about 4.768. The eighth
    // would give about 5.96 and stops at 5.0.
    for (int i = 0; i < 7; ++i) {
        f.button("chart-page-zoom-in")->click();
    }
    EXPECT_NEAR(f.pager->scale(), 4.768, 0.001);
    f.button("chart-page-zoom-in")->click();
    EXPECT_DOUBLE_EQ(f.pager->scale(), 5.0);
    // A page change goes back to fit.
    f.button("chart-page-next")->click();
    f.loaded();
    EXPECT_EQ(f.pager->pageIndex(), 1);
    EXPECT_DOUBLE_EQ(f.pager->scale(), 1.0);
    f.button("chart-page-zoom-in")->click();
    f.button("chart-page-fit")->click();
    EXPECT_DOUBLE_EQ(f.pager->scale(), 1.0);
}

// The sheet's corners in the view's viewport, where the user sees them.
QRectF sheetInViewport(const PrintPreviewPager& pager)
{
    const PrintPreviewView* view = pager.view();
    const QRectF sheet = view->sheet()->scaledSheetRect();
    // mapTo gives the sheet widget's place relative to the viewport, and that place shifts as the
    // bars scroll. Without it the rectangle would not show which part of the page is in view.
    return sheet.translated(view->sheet()->mapTo(view->viewport(), QPoint(0, 0)));
}

TEST(PrintPreviewPager, ZoomedPagePansToEveryEdge)
{
    PagerFixture f(2, false);
    PrintPreviewView* view = f.pager->view();
    QScrollBar* across = view->horizontalScrollBar();
    QScrollBar* down = view->verticalScrollBar();
    // At fit size the sheet lies wholly in the area and nothing scrolls.
    EXPECT_EQ(across->maximum(), 0);
    EXPECT_EQ(down->maximum(), 0);
    EXPECT_TRUE(QRectF(view->viewport()->rect()).contains(sheetInViewport(*f.pager)));

    for (int i = 0; i < 4; ++i) {
        f.button("chart-page-zoom-in")->click();
    }
    // Four steps of 1.25 give about 2.44. These are asserts because the panning below means
    // nothing unless both bars have a range to move in.
    ASSERT_NEAR(f.pager->scale(), 2.44, 0.01);
    ASSERT_GT(across->maximum(), 0);
    ASSERT_GT(down->maximum(), 0);
    // Zoomed about the centre; the scroll bars reach each corner of the page.
    EXPECT_NEAR(across->value(), across->maximum() / 2.0, 1);
    const QRectF area = view->viewport()->rect();
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    EXPECT_TRUE(area.contains(sheetInViewport(*f.pager).topLeft()));
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QPointF bottomRight = sheetInViewport(*f.pager).bottomRight();
    // The bars hold whole pixels while the sheet's size can be fractional, so the corner may lie
    // up to one pixel past the edge of the area.
    EXPECT_TRUE(area.adjusted(0, 0, 1, 1).contains(bottomRight));

    // A drag moves the page with the pointer: dragging right and down shows more of the top left.
    QWidget* sheet = view->sheet();
    // Mouse events go to the sheet in its own coordinates, and the zoomed sheet is larger than the
    // viewport. The viewport's centre is mapped back so that the press lands on a visible part.
    const QPoint from = sheet->mapFrom(view->viewport(), view->viewport()->rect().center());
    QTest::mousePress(sheet, Qt::LeftButton, {}, from);
    QTest::mouseMove(sheet, from + QPoint(120, 90));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, from + QPoint(120, 90));
    // Both bars stood at their maximum, so there is room for the whole drag and the values fall by
    // exactly its 120 and 90 pixels.
    EXPECT_EQ(across->value(), across->maximum() - 120);
    EXPECT_EQ(down->value(), down->maximum() - 90);

    // The wheel scrolls; with Ctrl it zooms. (A wheel over the sheet reaches the area's viewport.)
    const int before = down->value();
    QWidget* viewport = view->viewport();
    const QPointF at = viewport->rect().center();
    // An angle delta of 120 is one notch of a usual wheel. Positive means away from the user, so
    // the view moves up and the bar's value falls.
    QWheelEvent wheel(
        at, viewport->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_LT(down->value(), before);
    QWheelEvent zoom(at, viewport->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &zoom);
    // One notch towards the user with Ctrl is one step out. The factor 0.8 undoes 1.25, so 2.44
    // becomes about 1.95.
    EXPECT_NEAR(f.pager->scale(), 2.44 * 0.8, 0.01);

    // Fit takes the scroll bars away again.
    f.button("chart-page-fit")->click();
    EXPECT_EQ(across->maximum(), 0);
    EXPECT_EQ(down->maximum(), 0);
}

// The field counts pages from 1 and pageIndex() from 0. Numbers out of range go to the nearest
// page: 999 shows "7" and gives index 6, while 0 and −4 both give index 0.
TEST(PrintPreviewPager, PageFieldAndNavigation)
{
    PagerFixture f(7, true);
    EXPECT_EQ(f.pager->findChild<QLabel*>(QStringLiteral("chart-page-count"))->text(), QStringLiteral("/ 7"));
    EXPECT_FALSE(f.button("chart-page-previous")->isEnabled());
    EXPECT_TRUE(f.button("chart-page-next")->isEnabled());
    EXPECT_EQ(f.pager->sheet()->numberText(), QStringLiteral("1 / 7"));

    f.typePage(QStringLiteral("999"));
    EXPECT_EQ(f.pager->pageIndex(), 6);
    EXPECT_EQ(f.field()->text(), QStringLiteral("7"));
    EXPECT_EQ(f.pager->sheet()->numberText(), QStringLiteral("7 / 7"));
    EXPECT_FALSE(f.button("chart-page-next")->isEnabled());
    f.typePage(QStringLiteral("0"));
    EXPECT_EQ(f.pager->pageIndex(), 0);
    EXPECT_EQ(f.field()->text(), QStringLiteral("1"));
    f.typePage(QStringLiteral("3"));
    EXPECT_EQ(f.pager->pageIndex(), 2);
    f.typePage(QStringLiteral("-4"));
    EXPECT_EQ(f.pager->pageIndex(), 0);
    f.typePage(QStringLiteral("3"));
    // Text that is not a number keeps the page at index 2 and puts "3" back in the field.
    f.field()->setText(QStringLiteral("abc"));
    QTest::keyClick(f.field(), Qt::Key_Return);
    EXPECT_EQ(f.pager->pageIndex(), 2);
    EXPECT_EQ(f.field()->text(), QStringLiteral("3"));

    // While the dialog is busy the navigation is off and zoom stays usable.
    f.pager->setBusy(true);
    EXPECT_FALSE(f.button("chart-page-previous")->isEnabled());
    EXPECT_FALSE(f.field()->isEnabled());
    // Being busy blocks the call itself as well as the controls, so the index stays at 2.
    f.pager->goToPage(4);
    EXPECT_EQ(f.pager->pageIndex(), 2);
    EXPECT_TRUE(f.button("chart-page-zoom-in")->isEnabled());
}

TEST(PrintPreviewPager, LayoutPrintsShowNoNumberAndOnePageHasNoNavigation)
{
    PagerFixture f(1, false);
    EXPECT_EQ(f.pager->findChild<QLabel*>(QStringLiteral("chart-page-count"))->text(), QStringLiteral("/ 1"));
    EXPECT_FALSE(f.button("chart-page-previous")->isEnabled());
    EXPECT_FALSE(f.button("chart-page-next")->isEnabled());
    // A bundle print writes "1 / 7" on the sheet, as the test above shows, and a layout print
    // leaves that text empty. The count label beside the field is filled in both cases.
    EXPECT_TRUE(f.pager->sheet()->numberText().isEmpty());
    // The sheet is A4 and centred: 600 × 800 leaves 568 × 768, so the height decides.
    const QRectF sheet = PrintPreviewSheet::sheetRect({600, 800});
    // A margin of 16 on each side gives the 568 × 768. At full width an A4 sheet would be 568 ×
    // 297 / 210, about 803 high, which does not fit, so the height is 768 and the width about 543.
    EXPECT_NEAR(sheet.width(), 768 * 210.0 / 297.0, 1e-9);
    EXPECT_NEAR(sheet.height(), 768, 1e-9);
    EXPECT_NEAR(sheet.center().x(), 300, 1e-9);
}

// A panel in a 1000 × 800 window. The panel is a child of window, which deletes it; window is
// declared after print and chooser, so the panel goes while the objects it was given still exist.
struct PanelFixture {
    PrintFixture print;
    FakeFileChooser chooser;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PrintPreviewPanel* panel = nullptr;
    std::vector<bool> busyCalls;

    explicit PanelFixture(const QList<PageLayout>& layouts, std::optional<std::vector<int>> bundle = std::nullopt,
        std::function<bool()> resultsPending = {})
        : print(layouts)
    {
        window->resize(1000, 800);
        window->show();
        PrintPanelInputs inputs;
        inputs.layoutIndexes = std::move(bundle);
        // A list of layouts makes this a bundle print, and then the bundle name names the file.
        // Without a list the name is empty and the file name comes from chartName.
        inputs.bundleName = inputs.layoutIndexes ? QStringLiteral("Natal") : QString();
        inputs.chartName = QStringLiteral("A/B: test");
        inputs.source = [this] { return print.source(); };
        inputs.services.chooser = &chooser;
        // Texts come back as their own keys, so the tests compare keys and do not depend on a
        // language.
        inputs.services.translate = [](const QString& key) { return key; };
        inputs.services.confirmOverwrite = [](QWidget*, const QString&) { return true; };
        inputs.busyChanged = [this](bool busy) { busyCalls.push_back(busy); };
        inputs.resultsPending = std::move(resultsPending);
        // The controller passes to the panel here. The fixture must stay in place for as long as
        // the panel lives, because the source and busyChanged callbacks reach back into it through
        // this.
        panel = new PrintPreviewPanel(std::move(print.controller), std::move(inputs), window.get());
        panel->show();
    }
    // There may be no pager until a document is ready, so the pointer is tested before its image.
    bool shows() const
    {
        return waitUntil([this] { return panel->pager() && panel->pager()->imageLoaded(); });
    }
    template <typename T> T* child(const char* name) const { return panel->findChild<T*>(QLatin1String(name)); }
};

TEST(PrintPreviewPanel, PreparesOnOpenAndRestartsOnlyForAnotherLayout)
{
    PanelFixture f({layoutOf(QStringLiteral("A"), 1), layoutOf(QStringLiteral("B"), 3)});
    ASSERT_TRUE(f.shows());
    EXPECT_EQ(f.panel->fileName(), QStringLiteral("A_B_ test.pdf"));
    EXPECT_EQ(f.child<QLabel>("chart-preview-title")->text(), QStringLiteral("printLayouts · preview"));
    EXPECT_TRUE(f.child<QPushButton>("chart-preview-save")->isEnabled());
    EXPECT_FALSE(f.child<QPushButton>("chart-preview-range")->isVisible());
    const int generation = f.panel->preparations().generation();
    auto* layouts = f.child<QComboBox>("chart-preview-layout");
    ASSERT_NE(layouts, nullptr);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test sends
    // the signal itself. Choosing the shown layout must leave the generation as it is.
    layouts->activated(0); // the layout on show
    EXPECT_EQ(f.panel->preparations().generation(), generation);
    // The index is set as well, so that the box and the signal agree, as they do after a real
    // choice.
    layouts->setCurrentIndex(1);
    layouts->activated(1);
    ASSERT_TRUE(f.shows());
    EXPECT_EQ(f.panel->preparations().generation(), generation + 1);
    EXPECT_EQ(f.panel->document()->pageCount(), 3);

    // Restored, the dialog keeps 24 in from each side of the window.
    f.panel->setMaximised(false);
    // 1000 − 48 = 952 and 800 − 48 = 752, both below the limit of 1100 × 900.
    EXPECT_EQ(f.panel->size(), QSize(952, 752));
    EXPECT_EQ(f.child<QToolButton>("chart-preview-maximize")->toolTip(), QStringLiteral("maximizeWindow"));
    f.panel->setMaximised(true);
    EXPECT_EQ(f.panel->size(), QSize(1000, 800));
}

TEST(PrintPreviewPanel, OpenedBeforeTheResultsPreparesWhenTheyArrive)
{
    // The analysis is shared by the whole process. The guard clears it on leaving the test, also
    // after a failed ASSERT, so that it does not reach later tests.
    const auto clear = qScopeGuard([] { CurrentChartAnalysis::instance().setAnalysis(nullptr); });
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
    PanelFixture f(
        {layoutOf(QStringLiteral("A"), 2)}, std::nullopt, [] { return !CurrentChartAnalysis::instance().analysis(); });
    // Lets queued work run, so that a preparation started too early would show up in the checks
    // below.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.panel->document(), nullptr);
    EXPECT_FALSE(f.panel->preparing());
    EXPECT_FALSE(f.child<QPushButton>("chart-preview-save")->isEnabled());

    // The test calls nothing on the panel here: the arrival of the analysis alone has to start the
    // first preparation, which is generation 1.
    CurrentChartAnalysis::instance().setAnalysis(test::delhiAnalysis());
    ASSERT_TRUE(f.shows());
    EXPECT_EQ(f.panel->document()->pageCount(), 2);
    EXPECT_EQ(f.panel->preparations().generation(), 1);
    // Another analysis of the same chart does not prepare again.
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
    CurrentChartAnalysis::instance().setAnalysis(test::delhiAnalysis());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.panel->preparations().generation(), 1);
}

TEST(PrintPreviewPanel, SavePdfLocksTheControlsAndReleasesThemAfterAFailure)
{
    PanelFixture f({layoutOf(QStringLiteral("A"), 2)}, std::vector<int> {0});
    ASSERT_TRUE(f.shows());
    EXPECT_EQ(f.panel->fileName(), QStringLiteral("Natal.pdf"));
    EXPECT_TRUE(f.panel->document()->isBundle());
    QTemporaryDir dir;
    // The chosen path is a folder, so the write fails.
    f.chooser.answers = {dir.path()};
    bool lockedDuringSave = false;
    // Runs while the document is being recorded, in the middle of the save, and keeps what it sees
    // in a flag that is checked once the save is over.
    f.print.painter->duringRecording = [&] {
        lockedDuringSave = f.panel->isBusy() && !f.child<QPushButton>("chart-preview-save")->isEnabled()
            && !f.child<QPushButton>("chart-preview-print")->isEnabled()
            && !f.child<QToolButton>("chart-preview-close")->isEnabled()
            && !f.panel->pager()->findChild<QLineEdit*>(QStringLiteral("chart-page-number"))->isEnabled();
    };
    f.child<QPushButton>("chart-preview-save")->click();
    f.child<QPushButton>("chart-preview-save")->click(); // ignored while busy
    // The save goes on after click() returns, so its results can be read only when the panel is no
    // longer busy.
    ASSERT_TRUE(waitUntil([&] { return !f.panel->isBusy(); }));
    EXPECT_TRUE(lockedDuringSave);
    // One request to the chooser, and below one pair of true and false, show that the second click
    // started nothing.
    EXPECT_EQ(f.chooser.requests.size(), 1);
    EXPECT_EQ(f.panel->notices()->text(), QStringLiteral("chartPrintOutputFailed"));
    EXPECT_EQ(f.busyCalls, (std::vector<bool> {true, false}));
    EXPECT_TRUE(f.child<QPushButton>("chart-preview-save")->isEnabled());
    EXPECT_TRUE(f.child<QToolButton>("chart-preview-close")->isEnabled());

    // Saved to a new path the file is the PDF, and the document stays for the next output.
    f.chooser.answers = {dir.filePath(QStringLiteral("out.pdf"))};
    f.child<QPushButton>("chart-preview-save")->click();
    ASSERT_TRUE(waitUntil([&] { return !f.panel->isBusy(); }));
    EXPECT_TRUE(test::readFile(dir.filePath(QStringLiteral("out.pdf"))).startsWith("%PDF"));
}

TEST(PrintPreviewPanel, CancelledRangeShowsRetryAndTheRangeButtonAsksAgain)
{
    PanelFixture f({layoutOf(QStringLiteral("Bhukti"), 1, QStringLiteral("vimshottariBhukti"))});
    int asked = 0;
    // This can be set after the panel is built because the first question comes later, while
    // waitUntil runs the event loop. The empty optional stands for a cancelled question. The count
    // of 3 is one for opening, one for retry and one for the range button.
    f.print.askRangesOverride = [&](auto, auto) {
        ++asked;
        return std::optional<std::map<DasaRangeLevel, DasaRange>>();
    };
    ASSERT_TRUE(waitUntil([&] { return !f.panel->pageAreaText().isEmpty(); }));
    EXPECT_EQ(f.panel->pageAreaText(), QStringLiteral("dasaRangeCancelled"));
    EXPECT_TRUE(f.child<QPushButton>("chart-preview-range")->isVisible());
    f.child<QPushButton>("chart-preview-retry")->click();
    f.child<QPushButton>("chart-preview-range")->click();
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(f.child<QPushButton>("chart-preview-save")->isEnabled());
}

QByteArray twoPagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("one"));
    writer.newPage();
    painter.drawText(100, 100, QStringLiteral("two"));
    // Ending the painter here completes the PDF before bytes is returned. Left to the destructors,
    // that would happen after the return value is made.
    painter.end();
    return bytes;
}

TEST(PdfPreviewDialog, ShowsThePagesSavesAndCloses)
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    FakeFileChooser chooser;
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("match.pdf"));
    chooser.answers = {saved};
    PdfPreviewRequest request;
    request.bytes = twoPagePdf();
    request.title = QStringLiteral("Ravi-Sita.pdf");
    // The heading is built from titleKey. The file name in title does not appear in it.
    request.titleKey = QStringLiteral("matchmaking");
    request.kind = QStringLiteral("matchmaking");
    request.pageLayout = a4PrintPageLayout();
    request.services.chooser = &chooser;
    request.services.confirmOverwrite = [](QWidget*, const QString&) { return true; };
    request.services.translate = [](const QString& key) { return key; };
    // Declared after window, its parent, so it is destroyed first and leaves the window's
    // children. In the other order the window would delete an object that lives on the stack.
    PdfPreviewDialog dialog(request, &window);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("pdf-preview-title"))->text(),
        QStringLiteral("matchmaking · preview"));
    EXPECT_EQ(dialog.document()->pageCount(), 2);
    auto* formats = dialog.findChild<QComboBox*>(QStringLiteral("pdf-preview-format"));
    EXPECT_EQ(formats->count(), 2);
    EXPECT_EQ(formats->itemText(0), QStringLiteral("A4"));
    EXPECT_EQ(formats->itemText(1), QStringLiteral("Letter"));
    EXPECT_EQ(dialog.box()->geometry(), QRect(0, 0, 1000, 700));
    dialog.setMaximised(false);
    EXPECT_EQ(dialog.box()->size(), QSize(952, 652));

    // While the chooser waits, save and close are off; the file holds the bytes as they are.
    bool lockedWhileChoosing = false;
    // whileSaving is called within the click below, so the flag is already set when click()
    // returns.
    chooser.whileSaving = [&] {
        lockedWhileChoosing = !dialog.findChild<QPushButton*>(QStringLiteral("pdf-preview-save"))->isEnabled()
            && !dialog.findChild<QToolButton*>(QStringLiteral("pdf-preview-close"))->isEnabled();
    };
    dialog.findChild<QPushButton*>(QStringLiteral("pdf-preview-save"))->click();
    EXPECT_TRUE(lockedWhileChoosing);
    EXPECT_EQ(test::readFile(saved), request.bytes);
    EXPECT_TRUE(dialog.isVisible());

    // A failed write shows the notice and leaves the dialog usable; a tap beside the box closes.
    chooser.answers = {dir.path()};
    chooser.whileSaving = nullptr;
    dialog.findChild<QPushButton*>(QStringLiteral("pdf-preview-save"))->click();
    EXPECT_EQ(dialog.notices()->text(), QStringLiteral("matchmakingSaveFailed"));
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("pdf-preview-save"))->isEnabled());
    // The click needs the restored box: maximised, the box covers the whole 1000 × 700 and the
    // point (5, 5) would lie inside it.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PdfPreviewDialog, SharesTheBytesUnderTheSuggestedName)
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    QTemporaryDir cache;
    FakeShareService share;
    PdfPreviewRequest request;
    request.bytes = twoPagePdf();
    request.title = QStringLiteral("Ravi-Sita.pdf");
    request.titleKey = QStringLiteral("matchmaking");
    request.pageLayout = a4PrintPageLayout();
    request.services.translate = [](const QString& key) { return key; };

    // No share service, none of the program's: nothing to offer.
    {
        // At this point the request has no share service, so the button stays hidden. The block
        // destroys this dialog before the next one is made.
        PdfPreviewDialog bare(request, &window);
        bare.show();
        EXPECT_FALSE(bare.findChild<QToolButton*>(QStringLiteral("pdf-preview-share"))->isVisible());
    }
    request.services.share = &share;
    request.services.shareFolder = cache.path();
    PdfPreviewDialog dialog(request, &window);
    dialog.show();
    auto* button = dialog.findChild<QToolButton*>(QStringLiteral("pdf-preview-share"));
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->toolTip(), QStringLiteral("uiShare"));
    button->click();
    button->click();
    ASSERT_EQ(share.shared.size(), 2);
    // The file goes into shared_pdfs under the share folder and takes its name from title. The
    // service is given its path, not the bytes.
    EXPECT_EQ(share.shared[0], QStringList {cache.filePath(QStringLiteral("shared_pdfs/Ravi-Sita.pdf"))});
    EXPECT_EQ(test::readFile(share.shared[0].front()), request.bytes);
    EXPECT_NE(share.shared[1], share.shared[0]); // a second share never writes over the first file
    EXPECT_TRUE(dialog.isVisible());
}

TEST(PrintPreviewPanel, NotReadyAsksForABundle)
{
    PrintFixture print({layoutOf(QStringLiteral("A"), 1)});
    QWidget window;
    PrintPanelInputs inputs;
    inputs.titleKey = QStringLiteral("print");
    // An empty list still asks for a bundle print, one with nothing chosen, unlike no list at all.
    // No source is set, so the panel has to show its text without preparing anything.
    inputs.layoutIndexes = std::vector<int> {};
    inputs.ready = false;
    inputs.services.translate = [](const QString& key) { return key; };
    PrintPreviewPanel panel(std::move(print.controller), std::move(inputs), &window);
    EXPECT_EQ(panel.pageAreaText(), QStringLiteral("printBundleChoose"));
    EXPECT_EQ(panel.findChild<QComboBox*>(), nullptr);
}

} // namespace
} // namespace kelvora
