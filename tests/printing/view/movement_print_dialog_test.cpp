/*
 * Drives the movement print dialog from its fields to a saved PDF. MovementFixture supplies fixed
 * charts, place and date, a fake file chooser and a painter that keeps each page it records. A
 * press on Print marks the dialog busy and returns; the calculation, the page recording and then
 * the saving run from the event loop, so the tests process events until the dialog is idle or
 * hidden. Hooks in the painter and the chooser look at, or interrupt, a run midway. Page counts
 * and text are read with pdfinfo and pdftotext, and the last test compares the first page with a
 * reviewed image.
 */
#include <algorithm>
#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/fake_platform.h"
#include "drawing/view/layout_painter.h"
#include "objects/view/object_views.h"
#include "print_fixture.h"
#include "printing/view/movement_print_dialog.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::printtest;
using namespace std::chrono;

namespace {

// Built once and kept for the life of the program, because each print source holds a bare pointer
// to this registry.
const ObjectKindRegistry& programKinds()
{
    static const ObjectKindRegistry kinds = [] {
        ObjectKindRegistry r;
        registerDesignObjectKinds(r);
        installProgramObjectViews(r);
        return r;
    }();
    return kinds;
}

// A painter that keeps the page trees it records and can fail on one page.
class RecordingPainter : public QtPrintPagePainter {
public:
    std::vector<LayoutNode> pages;
    int failOnPage = 0; // 1 for the first; 0: never
    std::function<void()> duringRecording;
    // The page is kept before the hook and the failure check, so pages also counts the page being
    // drawn. After the push the size is at least 1, which is why a failOnPage of 0 cannot match.
    QByteArray pageRecording(const LayoutNode& page) override
    {
        pages.push_back(page);
        if (duringRecording) {
            duringRecording();
        }
        if (static_cast<int>(pages.size()) == failOnPage) {
            throw StateError(QStringLiteral("Page %1 could not be drawn.").arg(failOnPage));
        }
        // The base class still does the real recording, so the saved PDF has true content to
        // examine.
        return QtPrintPagePainter::pageRecording(page);
    }
};

// A movement print of the Delhi chart from 1 March 2027 at Delhi, saving into a temporary folder.
struct MovementFixture {
    // Must stay ahead of target, whose initial value is built from this folder; members are
    // initialised in the order of their declaration.
    QTemporaryDir folder;
    QString target = folder.filePath(QStringLiteral("movement.pdf"));
    FakeFileChooser chooser;
    std::shared_ptr<RecordingPainter> painter = std::make_shared<RecordingPainter>();
    std::optional<bool> replace; // the answer to the overwrite question; none: never asked
    int overwriteQuestions = 0;
    // The status line puts the date in place of {0}. A key without an entry here comes back
    // unchanged, so most expected texts are keys.
    std::map<QString, QString> texts = {{QStringLiteral("uiCalculating0"), QStringLiteral("Calculating {0}")}};

    MovementPrintInputs inputs(bool printDocument = true)
    {
        MovementPrintInputs in;
        // Without the print copy the dialog stays on its waiting page and refuses to print.
        if (printDocument) {
            in.printCopy = printCopy({});
        }
        // This callback and those below capture the fixture, so it has to outlive the dialog; the
        // tests declare it first for that reason.
        in.source = [this] {
            PrintSource s;
            s.analysis = test::delhiAnalysis();
            s.record = std::make_shared<ChartRecord>(test::delhiChart());
            s.settings = globalSettings();
            s.registry = &programKinds();
            s.context.designTheme = defaultDesignTheme({});
            s.painter = painter;
            return s;
        };
        in.place = [] { return DefaultPlace {0, 28.6139, 77.2090, QStringLiteral("Asia/Kolkata")}; };
        in.pageBackground = [] { return 0xFFFFF8E1u; };
        // A fixed day in place of the clock. It becomes the selected date at the start and sets
        // the titles that the tests look for.
        in.today = 2027y / March / 1d;
        in.services.chooser = &chooser;
        in.services.confirmOverwrite = [this](QWidget*, const QString&) {
            ++overwriteQuestions;
            return replace.value_or(true);
        };
        in.translate = [this](const QString& key) {
            const auto it = texts.find(key);
            return it != texts.end() ? it->second : key;
        };
        return in;
    }
};

// The fields are found by object name and the result is dereferenced unchecked, so renaming one in
// the dialog crashes the tests instead of failing an expectation.
QLineEdit& daysField(MovementPrintDialog& dialog)
{
    return *dialog.findChild<QLineEdit*>(QStringLiteral("movement-print-days"));
}

QPushButton& printButton(MovementPrintDialog& dialog)
{
    return *dialog.findChild<QPushButton*>(QStringLiteral("movement-print-print"));
}

QString statusLine(MovementPrintDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("movement-print-status"))->text();
}

// Types the days, presses Print and waits for the run to end.
void printDays(MovementPrintDialog& dialog, const QString& days)
{
    QLineEdit& field = daysField(dialog);
    // Selecting first makes the typed digits replace the initial "30" instead of adding to it.
    field.selectAll();
    QTest::keyClicks(&field, days);
    QTest::mouseClick(&printButton(dialog), Qt::LeftButton);
    ASSERT_TRUE(test::processEventsUntil([&] { return !dialog.isBusy(); }));
}

QString pdfInfo(const QString& path)
{
    return test::programOutput(QStringLiteral("pdfinfo"), {path});
}

} // namespace

TEST(MovementPrintDialog, ShowsItsInputsOnlyWithAPrintDocument)
{
    MovementFixture fixture;
    MovementPrintDialog dialog(fixture.inputs());
    dialog.show();
    auto* stack = dialog.findChild<QStackedWidget*>();
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("movement-print-form"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("movement-print-title"))->text(),
        QStringLiteral("print movement chart"));
    EXPECT_EQ(
        dialog.findChild<QPushButton*>(QStringLiteral("movement-print-date"))->text(), QStringLiteral("01/03/2027"));
    EXPECT_EQ(daysField(dialog).text(), QStringLiteral("30"));
    EXPECT_EQ(dialog.days(), 30);
    EXPECT_TRUE(printButton(dialog).isEnabled());

    // A pick becomes the selected date; a calendar closed without one leaves it.
    std::optional<year_month_day> answer = 2030y / July / 4d;
    DatePickerRange asked {};
    std::vector<year_month_day> initials;
    MovementPrintInputs picking = fixture.inputs();
    picking.pickDate = [&](QWidget*, DatePickerRange range, year_month_day initial) {
        asked = range;
        initials.push_back(initial);
        return answer;
    };
    MovementPrintDialog withPicker(std::move(picking));
    withPicker.findChild<QPushButton*>(QStringLiteral("movement-print-date"))->click();
    EXPECT_EQ(asked.first, 1900y / January / 1d);
    EXPECT_EQ(asked.last, 2100y / January / 1d);
    EXPECT_EQ(withPicker.selectedDate(), 2030y / July / 4d);
    EXPECT_EQ(withPicker.findChild<QPushButton*>(QStringLiteral("movement-print-date"))->text(),
        QStringLiteral("04/07/2030"));
    answer.reset();
    withPicker.pickMovementPrintDate();
    EXPECT_EQ(withPicker.selectedDate(), 2030y / July / 4d);
    // The first calendar opens at today's date, the second at the date picked before.
    EXPECT_EQ(initials, (std::vector<year_month_day> {2027y / March / 1d, 2030y / July / 4d}));

    MovementPrintDialog waiting(fixture.inputs(false));
    waiting.show();
    EXPECT_EQ(
        waiting.findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("movement-print-busy"));
    // Called directly, past the form that is not shown: the method itself must refuse while there
    // is no print document.
    waiting.printMovementChart();
    EXPECT_FALSE(waiting.isBusy());
    EXPECT_TRUE(fixture.painter->pages.empty());
}

TEST(MovementPrintDialog, DaysBelowOneAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* text;
        int days;
    };
    // Text that is not a number counts as the default of 30 days.
    const Case counted[] = {{"", 30}, {"abc", 30}, {"7", 7}};
    MovementFixture fixture;
    MovementPrintDialog dialog(fixture.inputs());
    dialog.show();
    for (const Case& c : counted) {
        SCOPED_TRACE(c.text);
        daysField(dialog).setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.days(), c.days);
        EXPECT_EQ(daysField(dialog).text(), QString::fromLatin1(c.text)); // not corrected on screen
    }
    // These do parse as numbers, so they get no default and are refused with a message.
    for (const char* refused : {"0", "-3"}) {
        SCOPED_TRACE(refused);
        // The chooser has an answer ready, so a print that started by mistake would really create
        // the file and be noticed.
        fixture.chooser.answers.push_back(fixture.target);
        printDays(dialog, QString::fromLatin1(refused));
        EXPECT_EQ(statusLine(dialog), QStringLiteral("uiMovementPrintNeedsADay"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(fixture.painter->pages.empty());
        EXPECT_TRUE(fixture.chooser.requests.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fixture.target));
        fixture.chooser.answers.clear();
    }
}

TEST(MovementPrintDialog, OneDayPrintsOnePageOfThreeMomentsAndCloses)
{
    MovementFixture fixture;
    fixture.chooser.answers.push_back(fixture.target);
    MovementPrintDialog dialog(fixture.inputs());
    dialog.show();
    daysField(dialog).setText(QStringLiteral("1"));
    QStringList seen;
    // Notes the status while a page is drawn and again while the file is saved. One page gives one
    // entry from each hook, in that order.
    fixture.painter->duringRecording = [&] { seen << dialog.status(); };
    fixture.chooser.whileSaving = [&] { seen << dialog.status(); };

    QTest::mouseClick(&printButton(dialog), Qt::LeftButton);
    // Busy from the press on: Print is disabled, and a second press starts nothing.
    EXPECT_TRUE(dialog.isBusy());
    EXPECT_FALSE(printButton(dialog).isEnabled());
    EXPECT_EQ(statusLine(dialog), QStringLiteral("Calculating 01/03/2027"));
    dialog.printMovementChart();
    ASSERT_TRUE(test::processEventsUntil([&] { return !dialog.isVisible(); }));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(seen, (QStringList {QStringLiteral("Preparing....."), QStringLiteral("Finalizing.....")}));
    ASSERT_EQ(fixture.chooser.requests.size(), 1);
    EXPECT_EQ(fixture.chooser.requests[0].suggestedName, QStringLiteral("Kelvora.pdf"));
    ASSERT_EQ(fixture.painter->pages.size(), 1u);
    const QString info = pdfInfo(fixture.target);
    // The line end in the pattern keeps a count such as 18 from passing for 1.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("1240 x 1754 pts"))) << info.toStdString();

    // The tables of each slot carry that slot's moment as their title.
    const QString text = test::programOutput(QStringLiteral("pdftotext"), {fixture.target, QStringLiteral("-")});
    // One day has three moments, four hours apart. Each title is counted twice because a slot
    // holds two tables.
    for (const char* title : {"01/03/2027 08:00:00", "01/03/2027 12:00:00", "01/03/2027 16:00:00"}) {
        EXPECT_EQ(text.count(QLatin1String(title)), 2) << title;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("02/03/2027")));

    // One point a page unit: the first slot's titles sit in its band, one over each table.
    const QString boxes = test::programOutput(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fixture.target, QStringLiteral("-")});
    // The date and the time are separate words in this output, so the time alone finds the first
    // slot. The captures are left, top and right edge.
    const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">08:00:00</word>)re"));
    std::vector<std::array<double, 3>> found;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        found.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    ASSERT_EQ(found.size(), 2u) << boxes.toStdString();
    // Ordered by left edge, so the left table's title comes first whatever order the tool lists
    // them in.
    std::sort(found.begin(), found.end());
    EXPECT_GT(found[0][0], 50.0);
    EXPECT_LT(found[0][2], 810.0);
    EXPECT_GT(found[1][0], 850.0);
    EXPECT_LT(found[1][2], 1200.0);
    for (const auto& box : found) {
        EXPECT_GT(box[1], 50.0);
        EXPECT_LT(box[1], 100.0);
    }
}

TEST(MovementPrintDialog, PagesOfFiveMomentsFillTheirPdfPages)
{
    struct Case {
        const char* days;
        int pages;
    };
    // Three moments a day and five a page: 2 days make 6 moments, so 2 pages with the second
    // mostly empty, and 30 days make 90 moments, exactly 18 pages.
    const Case cases[] = {{"2", 2}, {"30", 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        MovementFixture fixture;
        fixture.chooser.answers.push_back(fixture.target);
        MovementPrintDialog dialog(fixture.inputs());
        dialog.show();
        printDays(dialog, QString::fromLatin1(c.days));
        ASSERT_TRUE(test::processEventsUntil([&] { return !dialog.isVisible(); }));
        const QString info = pdfInfo(fixture.target);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(c.pages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("1240 x 1754 pts"))) << info.toStdString();
    }
}

TEST(MovementPrintDialog, ARefusedOverwriteKeepsTheFileAndStillCloses)
{
    MovementFixture fixture;
    test::writeFile(fixture.target, "old");
    fixture.chooser.answers.push_back(fixture.target);
    // The user declines to overwrite. That counts as a finished run and not as an error, so the
    // dialog closes all the same.
    fixture.replace = false;
    MovementPrintDialog dialog(fixture.inputs());
    dialog.show();
    printDays(dialog, QStringLiteral("1"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(fixture.overwriteQuestions, 1);
    EXPECT_EQ(test::readFile(fixture.target), QByteArray("old"));
}

TEST(MovementPrintDialog, AFailedPageShowsItsTextAndKeepsTheDialogOpen)
{
    MovementFixture fixture;
    fixture.painter->failOnPage = 3;
    fixture.chooser.answers.push_back(fixture.target);
    MovementPrintDialog dialog(fixture.inputs());
    dialog.show();
    // Split as 5 + 5 + 2, so the failure strikes on the last page, after two good ones.
    printDays(dialog, QStringLiteral("4")); // twelve moments: three pages
    EXPECT_EQ(statusLine(dialog), QStringLiteral("Page 3 could not be drawn."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(printButton(dialog).isEnabled());
    // The file is asked for after all pages are recorded, so a failed page leaves neither a
    // question nor a file.
    EXPECT_TRUE(fixture.chooser.requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fixture.target));

    // The next press runs again from the start.
    fixture.painter->failOnPage = 0;
    // The painter counts its pages across runs; without this the count below would include the
    // three of the failed run.
    fixture.painter->pages.clear();
    // The failed run did not use up the chooser's answer, so it serves this one.
    printDays(dialog, QStringLiteral("1"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(fixture.painter->pages.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(fixture.target));
}

TEST(MovementPrintDialog, ClosingEndsARunningPrint)
{
    MovementFixture fixture;
    fixture.chooser.answers.push_back(fixture.target);
    MovementPrintDialog dialog(fixture.inputs());
    dialog.show();
    daysField(dialog).setText(QStringLiteral("30"));
    // Closes the dialog from within the recording of its first page. Thirty days would make 18
    // pages, so the run has to notice the closing before it goes on to the second.
    fixture.painter->duringRecording = [&] { dialog.reject(); };
    dialog.printMovementChart();
    ASSERT_TRUE(test::processEventsUntil([&] { return !dialog.isBusy(); }));
    // Gives events still queued a chance to run, since a late one could record another page or
    // open the chooser.
    QTest::qWait(20);
    EXPECT_EQ(fixture.painter->pages.size(), 1u);
    EXPECT_TRUE(fixture.chooser.requests.isEmpty());
}

TEST(MovementPrintRender, TheFirstPageOfTheDelhiChart)
{
    // Set before anything is drawn, because the shapes of the letters decide whether the picture
    // matches.
    test::useChartTestFonts();
    MovementFixture fixture;
    fixture.texts.clear();
    MovementPrintInputs inputs = fixture.inputs();
    inputs.translate = {};
    MovementPrintDialog dialog(std::move(inputs));
    dialog.show();
    // No save answer is queued; the check needs just the page tree, which the painter keeps before
    // any saving starts.
    printDays(dialog, QStringLiteral("1"));
    ASSERT_FALSE(fixture.painter->pages.empty());
    // Drawn at half scale, so the page of 1240 by 1754 units becomes 620 by 877 pixels.
    const QImage image = renderToImage(
        fixture.painter->pages.front(), QSizeF(PrintGeometry::pageWidth, PrintGeometry::pageHeight), 0.5)
                             .convertToFormat(QImage::Format_ARGB32);
    // The page's background is the theme's canvas colour, here a light amber.
    EXPECT_EQ(image.pixel(5, image.height() - 5), 0xFFFFF8E1u);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/movement_print_delhi_page1.png"), 400);
}
