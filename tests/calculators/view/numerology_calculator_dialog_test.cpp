/*
 * Drives the numerology calculator dialogs and the widgets that draw their results. A kind string
 * decides which inputs a dialog has; a change to an input recalculates at once and rebuilds the
 * results area, the error and the state of the buttons. The environment supplies the chart, the
 * date order, the clock, the date picker and the output actions, so the tests control everything
 * that comes from outside. Results are read back from the shown labels as well as from the
 * dialog's data, which catches a display that lags behind. The last test checks the table, grid
 * and pyramid widgets on their own.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "calculators/view/numerology_calculator_dialog.h"
#include "calculators/view/numerology_section_views.h"
#include "common/errors.h"
#include "common/view/help_button.h"
#include "support/english_texts_fixture.h"

namespace kelvora {
namespace {

using namespace std::chrono;
using test::englishText;

// A fixed present moment, 4 November 2025 at 10:00, so that the reference date does not depend on
// the day the tests run.
const LocalDateTime kNow {year_month_day {year {2025}, month {11}, day {4}}, 10, 0, 0, 0};

// The standard surroundings: day before month, the fixed clock, and a date picker that answers as
// if the user had cancelled. Tests change single members before they build the dialog.
NumerologyDialogEnvironment environment(std::shared_ptr<const ChartRecord> chart = nullptr)
{
    NumerologyDialogEnvironment e;
    e.chart = std::move(chart);
    e.monthFirst = false;
    e.now = [] { return kNow; };
    e.pickDate = [](QWidget*, DatePickerRange, year_month_day) { return std::optional<year_month_day>(); };
    return e;
}

// Only the date and the kind are set, which is all the dialog needs here to fill its birth date.
// The text is in day, month, year order.
std::shared_ptr<const ChartRecord> natalChart(const QString& date)
{
    auto chart = std::make_shared<ChartRecord>();
    chart->date = date;
    chart->chartType = ChartKind::natal;
    return chart;
}

// Reads the titles from the labels on screen by their object name, so renaming that object would
// make the list come back empty.
QStringList sectionTitles(const NumerologyCalculatorDialog& dialog)
{
    QStringList titles;
    for (const QLabel* label : dialog.resultsArea()->findChildren<QLabel*>(QStringLiteral("numSectionTitle"))) {
        titles << label->text();
    }
    return titles;
}

// The text of the table row whose first cell reads `label`, as the dialog shows it.
QString shownValue(const NumerologyCalculatorDialog& dialog, const QString& label)
{
    for (const NumerologyTableView* table : dialog.resultsArea()->findChildren<NumerologyTableView*>()) {
        // Row 0 is the header, so the search starts at 1. The loop relies on cell() returning null
        // past the last row.
        for (int row = 1; table->cell(row, 0); ++row) {
            // The casts assume that the first two columns hold labels in every table searched.
            if (static_cast<QLabel*>(table->cell(row, 0))->text() == label) {
                return static_cast<QLabel*>(table->cell(row, 1))->text();
            }
        }
    }
    // The null string for a label that was not found fails the comparison in the caller, since the
    // values expected there are not empty.
    return {};
}

// A natal chart fills both date fields, and the birth-date calculator shows its core numbers at
// once; the date comparison waits for the second date.
TEST(NumerologyCalculatorDialog, NatalChartShowsTheCoreNumbersAtOnce)
{
    NumerologyCalculatorDialog dialog(
        QStringLiteral("numDateCalculator"), environment(natalChart(QStringLiteral("29/11/1990"))));
    EXPECT_EQ(dialog.birthDateField()->text(), QStringLiteral("29/11/1990"));
    // The reference date comes from the clock and not from the chart.
    EXPECT_EQ(dialog.referenceDateField()->text(), QStringLiteral("04/11/2025"));
    EXPECT_EQ(sectionTitles(dialog), QStringList {englishText(QStringLiteral("numCoreNumbers"))});
    // The day decides the birth number: 29 gives 2 + 9 = 11, and 11 gives 2.
    EXPECT_EQ(shownValue(dialog, englishText(QStringLiteral("numBirthNumber"))), QStringLiteral("2"));
    EXPECT_FALSE(dialog.error());
    EXPECT_TRUE(dialog.printButton()->isEnabled());

    NumerologyCalculatorDialog compare(
        QStringLiteral("numDateCompatibility"), environment(natalChart(QStringLiteral("29/11/1990"))));
    EXPECT_EQ(compare.birthDateField()->text(), QStringLiteral("29/11/1990"));
    // One date of two is an unfinished entry and not a wrong one, so there is neither a result nor
    // an error.
    EXPECT_TRUE(compare.results().empty());
    EXPECT_FALSE(compare.error());
    QTest::keyClicks(compare.secondBirthDateField(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(sectionTitles(compare), QStringList {englishText(QStringLiteral("numDateCompatibility"))});

    // Without a chart the birth date stays empty and nothing is shown.
    NumerologyCalculatorDialog empty(QStringLiteral("numDateCalculator"), environment());
    EXPECT_TRUE(empty.birthDateField()->text().isEmpty());
    EXPECT_TRUE(empty.results().empty());
}

// Emptying a required field takes the results away without an error; a bad entry shows its
// message, which the next change clears again.
TEST(NumerologyCalculatorDialog, EmptyingARequiredFieldRemovesTheResultsSilently)
{
    NumerologyCalculatorDialog dialog(QStringLiteral("numNumberCalculator"), environment());
    EXPECT_TRUE(dialog.results().empty());
    // Printing and exporting stay off for as long as there is nothing to hand over.
    EXPECT_FALSE(dialog.printButton()->isEnabled());
    EXPECT_FALSE(dialog.exportButton()->isEnabled());
    QTest::keyClicks(dialog.numberField(), QStringLiteral("1979"));
    ASSERT_EQ(dialog.results().size(), 1U);
    // The row shows the whole path: the digits add up to 26, and 2 + 6 gives 8.
    EXPECT_EQ(
        shownValue(dialog, englishText(QStringLiteral("calculation"))), QStringLiteral("1 + 9 + 7 + 9 = 26 -> 8"));
    EXPECT_TRUE(dialog.exportButton()->isEnabled());

    dialog.numberField()->clear();
    EXPECT_TRUE(dialog.results().empty());
    EXPECT_FALSE(dialog.error());
    EXPECT_TRUE(dialog.errorLabel()->isHidden());
    // Widgets marked with deleteLater would still be found as children until the event loop runs,
    // so the old tables have to leave the results area at once.
    EXPECT_TRUE(dialog.resultsArea()->findChildren<NumerologyTableView*>().isEmpty());
    EXPECT_FALSE(dialog.printButton()->isEnabled());

    // A blank between digits is an error, whereas the text of blanks alone further down counts as
    // an empty field and clears the message.
    QTest::keyClicks(dialog.numberField(), QStringLiteral("12 34"));
    EXPECT_EQ(dialog.error(), englishText(QStringLiteral("numDigitsRequired")));
    EXPECT_FALSE(dialog.errorLabel()->isHidden());
    EXPECT_EQ(dialog.errorLabel()->text(), englishText(QStringLiteral("numDigitsRequired")));
    dialog.numberField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.error());
    EXPECT_TRUE(dialog.results().empty());
}

// The Y box shows under Pythagorean only; hidden, it keeps its state for the way back.
TEST(NumerologyCalculatorDialog, YBoxHidesUnderChaldeanAndKeepsItsValue)
{
    NumerologyCalculatorDialog dialog(QStringLiteral("numNameCalculator"), environment());
    QCheckBox* y = dialog.yVowelBox();
    ASSERT_NE(y, nullptr);
    // Chaldean is the system a new dialog starts with, which is why the box is hidden at first.
    EXPECT_EQ(dialog.inputs().system, NumerologySystem::numChaldean);
    EXPECT_TRUE(y->isHidden());
    // The index is the enum value itself, so the entries of the choice must keep the order of the
    // enum.
    dialog.systemChoice()->setCurrentIndex(static_cast<int>(NumerologySystem::numPythagorean));
    EXPECT_FALSE(y->isHidden());
    y->setChecked(true);
    EXPECT_TRUE(dialog.inputs().yIsVowel);
    dialog.systemChoice()->setCurrentIndex(static_cast<int>(NumerologySystem::numChaldean));
    EXPECT_TRUE(y->isHidden());
    EXPECT_TRUE(y->isChecked());
    // The inputs still report the hidden box as checked, so code that uses them has to look at the
    // system as well.
    EXPECT_TRUE(dialog.inputs().yIsVowel);
    dialog.systemChoice()->setCurrentIndex(static_cast<int>(NumerologySystem::numPythagorean));
    EXPECT_FALSE(y->isHidden());
    EXPECT_TRUE(y->isChecked());

    // With Y a vowel, YVES has the vowel total 12 and the soul urge 3; without, 5.
    QTest::keyClicks(dialog.nameField(), QStringLiteral("YVES"));
    // In the Pythagorean table Y counts 7 and E counts 5: together 12, then 1 + 2 = 3. With Y as a
    // consonant only E remains, which gives 5.
    EXPECT_EQ(shownValue(dialog, englishText(QStringLiteral("numSoulUrge"))), QStringLiteral("3"));
    // Switching the box recalculates right away, without touching the name.
    y->setChecked(false);
    EXPECT_EQ(shownValue(dialog, englishText(QStringLiteral("numSoulUrge"))), QStringLiteral("5"));
}

// Which inputs each kind shows, and the help topic of its title.
TEST(NumerologyCalculatorDialog, ControlsAndHelpTopicPerKind)
{
    // The flags stand in the order of the checks below. False means that the dialog has no such
    // control at all.
    struct Case {
        const char* kind;
        const char* topic;
        bool birth, second, reference, name, candidates, number, element, system, method;
    };
    const Case cases[] = {
        {"numDateCalculator", "numerology-date", true, false, true, false, false, false, true, false, false},
        {"numNameCalculator", "numerology-name", false, false, false, true, false, false, false, true, false},
        {"numPyramid", "numerology-pyramid", true, false, false, true, false, false, false, true, true},
        {"numNameCompare", "numerology-comparison", false, false, false, false, true, false, false, true, false},
        {"numDateCompatibility", "numerology-compatibility", true, true, false, false, false, false, false, false,
            false},
        {"numNumberCalculator", "numerology-number", false, false, false, false, false, true, false, false, false},
    };
    // A control that a kind does not use is a null pointer rather than a hidden widget, so other
    // code must test the pointer before using it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        NumerologyCalculatorDialog dialog(QString::fromLatin1(c.kind), environment());
        EXPECT_EQ(dialog.titleRow()->helpButton()->topic(), QString::fromLatin1(c.topic));
        EXPECT_EQ(dialog.titleRow()->titleLabel()->text(), englishText(QString::fromLatin1(c.kind)));
        EXPECT_EQ(dialog.birthDateField() != nullptr, c.birth);
        EXPECT_EQ(dialog.secondBirthDateField() != nullptr, c.second);
        EXPECT_EQ(dialog.referenceDateField() != nullptr, c.reference);
        EXPECT_EQ(dialog.nameField() != nullptr, c.name);
        EXPECT_EQ(dialog.candidatesField() != nullptr, c.candidates);
        EXPECT_EQ(dialog.numberField() != nullptr, c.number);
        EXPECT_EQ(dialog.elementChoice() != nullptr, c.element);
        EXPECT_EQ(dialog.systemChoice() != nullptr, c.system);
        EXPECT_EQ(dialog.methodChoice() != nullptr, c.method);
        // The target belongs to the name comparison alone, so it is derived from the kind instead
        // of having a column. QByteArray makes this a comparison of the text and not of two
        // pointers.
        EXPECT_EQ(dialog.targetRootChoice() != nullptr, QByteArray(c.kind) == "numNameCompare");
        EXPECT_LE(dialog.maximumWidth(), 1150);
        EXPECT_LE(dialog.maximumHeight(), 900);
    }
    // An unknown kind falls back to the general help topic.
    EXPECT_EQ(numerologyHelpTopic(QStringLiteral("somethingElse")), QStringLiteral("numerology"));
    // The date fields name the pattern of the settings' order.
    NumerologyDialogEnvironment monthFirst = environment();
    monthFirst.monthFirst = true;
    // The pyramid serves as the example because it has a birth date field, and the order of the
    // settings has to reach its label too.
    NumerologyCalculatorDialog dialog(QStringLiteral("numPyramid"), monthFirst);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("numDateOfBirthLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), englishText(QStringLiteral("numDateOfBirth")) + QStringLiteral(" (MM/dd/yyyy)"));
}

// A picked date goes into the field in the settings' order and updates the results at once; the
// calendar offers the years 1 to 9999 and starts at today.
TEST(NumerologyCalculatorDialog, PickedDateIsWrittenInTheSettingsOrder)
{
    NumerologyDialogEnvironment e = environment();
    e.monthFirst = true;
    std::optional<DatePickerRange> offered;
    std::optional<year_month_day> started;
    // Records what the dialog offers and answers with 29 November 1990. The captures are
    // references, so the recorded values can be read after the call.
    e.pickDate = [&](QWidget*, DatePickerRange range, year_month_day initial) {
        offered = range;
        started = initial;
        return std::optional(year_month_day {year {1990}, month {11}, day {29}});
    };
    NumerologyCalculatorDialog dialog(QStringLiteral("numDateCalculator"), e);
    // The same fourth of November as elsewhere, now with the month first.
    EXPECT_EQ(dialog.referenceDateField()->text(), QStringLiteral("11/04/2025"));
    // The picker answers immediately, so the field is already filled when this call returns.
    dialog.pickDate(dialog.birthDateField());
    EXPECT_EQ(dialog.birthDateField()->text(), QStringLiteral("11/29/1990"));
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->first.year(), year {1});
    EXPECT_EQ(offered->last.year(), year {9999});
    // The birth date field was empty when the calendar opened, so it has no date of its own to
    // start from.
    EXPECT_EQ(started, kNow.date);
    EXPECT_EQ(sectionTitles(dialog), QStringList {englishText(QStringLiteral("numCoreNumbers"))});
}

// The conflict warning shows before any candidate is typed and is not repeated as a note.
TEST(NumerologyCalculatorDialog, TargetConflictWarningShowsOnce)
{
    NumerologyCalculatorDialog dialog(QStringLiteral("numNameCompare"), environment());
    // The label sits in a container that is hidden as a whole, so the container is what gets
    // checked. isHidden also works here although the dialog itself is never shown.
    EXPECT_TRUE(dialog.warningLabel()->parentWidget()->isHidden());
    dialog.targetRootChoice()->setCurrentIndex(3);
    // 29 reduces to 11 and then to 2, which conflicts with the root chosen above.
    QTest::keyClicks(dialog.targetCompoundField(), QStringLiteral("29"));
    EXPECT_FALSE(dialog.warningLabel()->parentWidget()->isHidden());
    const QString warning = dialog.warningLabel()->text();
    EXPECT_TRUE(warning.contains(QStringLiteral("29")));
    EXPECT_TRUE(dialog.results().empty());
    // The empty line between the names is part of the test: the input still gives a single
    // section.
    dialog.candidatesField()->setPlainText(QStringLiteral("JOHN\n\nMARY"));
    ASSERT_EQ(dialog.results().size(), 1U);
    // The warning stays in the data of the section, and only the display leaves it out, because it
    // already stands above the results.
    EXPECT_TRUE(dialog.results().front().notes.contains(warning));
    for (const QLabel* note : dialog.resultsArea()->findChildren<QLabel*>(QStringLiteral("numNote"))) {
        EXPECT_NE(note->text(), warning);
    }
    // Without a wanted root there is nothing to contradict, although 29 is still in the field.
    dialog.targetRootChoice()->setCurrentIndex(0); // "Any"
    EXPECT_TRUE(dialog.warningLabel()->parentWidget()->isHidden());
}

// Print and export hand a copy of the results on while the buttons are off; a failure shows
// "numOutputError" and the results stay.
TEST(NumerologyCalculatorDialog, OutputRunsOnceAndReportsFailure)
{
    NumerologyDialogEnvironment e = environment();
    int exports = 0;
    // The export callback needs the dialog, but the dialog is built from the environment that
    // holds the callback. The pointer closes this circle and must be set before the first export.
    NumerologyCalculatorDialog* self = nullptr;
    e.actions.exportPdf = [&](QWidget* dialog, const QString& kind, const std::vector<NumerologySection>& sections) {
        ++exports;
        EXPECT_EQ(dialog, self);
        EXPECT_EQ(kind, QStringLiteral("numNumberCalculator"));
        EXPECT_EQ(sections.size(), 1U);
        // The busy state has to be set before the action starts and lifted after it ends; the
        // checks after the click cover the second half.
        EXPECT_TRUE(self->busy());
        EXPECT_FALSE(self->exportButton()->isEnabled());
        EXPECT_FALSE(self->printButton()->isEnabled());
        // Without the guard this call would enter the same callback again, and the count below
        // would not stay at 1.
        self->output(false); // a second start while busy does nothing
    };
    // Stands for a printer that fails. The exception must end inside the dialog and not escape
    // through the click.
    e.actions.print = [](QWidget*, const QString&, const std::vector<NumerologySection>&) {
        throw StateError(QStringLiteral("printer gone"));
    };
    NumerologyCalculatorDialog dialog(QStringLiteral("numNumberCalculator"), e);
    self = &dialog;
    dialog.output(false); // no results: nothing happens
    EXPECT_EQ(exports, 0);
    QTest::keyClicks(dialog.numberField(), QStringLiteral("29"));
    ASSERT_FALSE(dialog.results().empty());
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    EXPECT_EQ(exports, 1);
    EXPECT_FALSE(dialog.busy());
    EXPECT_FALSE(dialog.error());

    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    // The user sees the general message and not the text of the exception.
    EXPECT_EQ(dialog.error(), englishText(QStringLiteral("numOutputError")));
    EXPECT_FALSE(dialog.errorLabel()->isHidden());
    EXPECT_EQ(dialog.results().size(), 1U);
    EXPECT_FALSE(dialog.busy());
    // The results and the buttons survive the failure, so printing can be tried again without
    // entering anything anew.
    EXPECT_TRUE(dialog.printButton()->isEnabled());
}

// The section views: the table's flexible column takes the free width, the content columns
// keep their width; a grid cell repeats its digit; the pyramid's middle box is marked.
TEST(NumerologySectionViews, TableWeightsGridCellsAndPyramidMiddle)
{
    NumerologySection section;
    section.header = {QStringLiteral("Element"), QStringLiteral("Number"), QStringLiteral("Calculation")};
    section.rows = {{QStringLiteral("Birth"), QStringLiteral("2"), QStringLiteral("29 -> 11 -> 2")}};
    // The third column is the flexible one; the first two are meant to keep the width of their
    // content.
    section.columnWeights = {1, 1, 3};
    NumerologyTableView table(section);
    table.resize(800, table.sizeHint().height());
    table.show();
    // Lets the pending layout run, as the cell widths are not final before that.
    QCoreApplication::processEvents();
    const int first = table.cell(0, 0)->width();
    const int last = table.cell(1, 2)->width();
    // A plain split of 800 by the weights 1, 1 and 3 would give 160, 160 and 480. Both limits rule
    // that out: the last column must be wider and the first narrower.
    EXPECT_GT(last, 500);
    EXPECT_LT(first, 150);
    EXPECT_EQ(static_cast<QLabel*>(table.cell(1, 2))->text(), QStringLiteral("29 -> 11 -> 2"));
    // Row 0 is the header, whose labels are bold.
    EXPECT_TRUE(static_cast<QLabel*>(table.cell(0, 1))->font().bold());

    // The digit comes first and its count second: 1 found three times reads "1 1 1", and a digit
    // found zero times leaves the cell empty.
    EXPECT_EQ(NumerologyGridView::cellText(1, 3), QStringLiteral("1 1 1"));
    EXPECT_EQ(NumerologyGridView::cellText(5, 0), QString());
    NumerologySection grid;
    grid.gridLayout = std::array<int, 9> {4, 9, 2, 3, 5, 7, 8, 1, 6};
    NumerologyGridView gridView(grid);
    // The grid has its height without being shown or resized, so it does not wait for a layout.
    EXPECT_EQ(gridView.height(), NumerologyGridView::kHeight);

    // MARIA by addition: rows 5, 4, 3, 2, 1 long; the middle row [6, 1, 1] marks its middle.
    auto maria = std::make_shared<NamePyramid>(
        analyseName(QStringLiteral("MARIA"), NumerologySystem::numPythagorean, false), PyramidMethod::numAddition);
    // The letters count 4, 1, 9, 9, 1. Adding neighbours and reducing gives 5, 1, 9, 1, then 6, 1,
    // 1, then 7, 2 and finally 9.
    NamePyramidView view(maria);
    view.resize(500, view.minimumSizeHint().height());
    // The height is one line of letters plus one row for each of the five levels.
    EXPECT_EQ(view.height(), NamePyramidView::kLetterHeight + 5 * NamePyramidView::kRowHeight);
    EXPECT_DOUBLE_EQ(view.cellWidth(), NamePyramidView::kMaxCell); // 100 a letter, held at 42
    const std::optional<QRectF> middle = view.highlightedBox();
    ASSERT_TRUE(middle);
    // The pyramid is centred in the width of 500, and the middle box of a row of three lies on
    // that centre line.
    EXPECT_DOUBLE_EQ(middle->center().x(), 250.0);
    // Two rows, of five and four boxes, lie above the middle one.
    EXPECT_DOUBLE_EQ(middle->top(), NamePyramidView::kLetterHeight + 2.0 * NamePyramidView::kRowHeight);
    auto four = std::make_shared<NamePyramid>(
        analyseName(QStringLiteral("JOHN"), NumerologySystem::numPythagorean, false), PyramidMethod::numAddition);
    // Four letters give rows of 4, 3, 2 and 1. An even number of rows has no middle one, so no box
    // is marked.
    EXPECT_FALSE(NamePyramidView(four).highlightedBox());
}

} // namespace
} // namespace kelvora
