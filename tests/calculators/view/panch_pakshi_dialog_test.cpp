/*
 * Drives the Panch Pakshi dialog against a fake environment whose weekday, paksha and birth star
 * are fixed by lambdas, so that the expected texts are constants. The fixture puts charts into one
 * shared document store, hands that store to the dialog, and the tests then set the combo boxes by
 * stored value and read the outcome from accessors or from child widgets found by object name.
 * Printing records the selection it was given, after running an optional hook, while exporting to
 * PDF throws; between them they cover the success, busy and failure paths of the output.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "calculators/view/panch_pakshi_dialog.h"
#include "common/errors.h"
#include "documents/documents_fixture.h"
#include "settings/translation_service.h"
#include "support/english_texts_fixture.h"

namespace kelvora {
namespace {

using test::englishText;

// The environment's lambdas keep a pointer to this fixture and to its translations. Each dialog is
// a local of a test body, so it is gone before the fixture is.
class PanchPakshiDialogTest : public test::DocumentsTest {
protected:
    TranslationService translations;
    // Selections that reached the print action, in order; an empty list shows that the dialog
    // refused the output.
    std::vector<PanchPakshiSelection> printed;
    // Runs inside the print action, before the selection is recorded, so a test can look at the
    // dialog in the middle of an output. Left empty, it is skipped.
    std::function<void()> duringOutput;

    // With documents, the store that openChart made is reused, so charts opened earlier are the
    // ones the dialog sees. Without them, the documents field keeps its default and the dialog has
    // no charts to offer.
    PanchPakshiDialogEnvironment environment(bool withDocuments = true)
    {
        PanchPakshiDialogEnvironment e;
        if (withDocuments) {
            e.documents = documents ? documents.get() : &make();
        }
        // Broken charts fail as an unreadable date does; every other chart is born in Anuradha
        // of a Krishna paksha (the Crow).
        e.birthNakshatraAndPaksha = [](const ChartRecord& chart) {
            if (chart.name == QLatin1String("Broken")) {
                throw ArgumentError(QStringLiteral("Invalid chart date or time: 99/99/1985 16:00:15"));
            }
            // Star 16 with the Krishna half is the same pair that the nakshatra test picks by hand
            // as "16" and "1", and both must lead to the Crow.
            return BirthStarAndPaksha {16, true};
        };
        // The clock says Wednesday (3) and the calculated present says Tuesday (2). The two
        // differ, so a "Tue" or "Wed" in the dialog tells which source it took.
        e.todayWeekday = [] { return 3; };
        e.weekdayAndTithiHalf = [] { return WeekdayAndPaksha {2, true}; };
        e.translations = &translations;
        e.actions.print = [this](QWidget*, const PanchPakshiSelection& selection) {
            if (duringOutput) {
                duringOutput();
            }
            printed.push_back(selection);
        };
        e.actions.exportPdf
            = [](QWidget*, const PanchPakshiSelection&) { throw StateError(QStringLiteral("printer on fire")); };
        return e;
    }

    // Each chart opened becomes the active one, so after two calls the dialog starts on the
    // second. The document is returned so that a test can compare its chart's id with the dialog's
    // selection.
    std::shared_ptr<OpenDocument> openChart(const QString& name)
    {
        OpenDocuments& docs = documents ? *documents : make();
        auto document = newOpenDocument(test::namedChart(name), QString());
        document->id = document->chart->id;
        docs.addDocument(document);
        return document;
    }

    // Finds the item by its stored value, not by its shown text, so a translation cannot break it.
    // Qt signals a changed index only when it differs, so choosing the current value again sets
    // nothing in motion. A failed ASSERT leaves this helper alone; the calling test goes on.
    static void choose(QComboBox* box, const QString& value)
    {
        ASSERT_NE(box, nullptr);
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        box->setCurrentIndex(index);
    }

    static QStringList values(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) {
            out << box->itemData(i).toString();
        }
        return out;
    }

    static QStringList headings(const PanchPakshiDialog& dialog)
    {
        QStringList out;
        for (const QLabel* label : dialog.resultsArea()->findChildren<QLabel*>(QStringLiteral("ppHeading"))) {
            out << label->text();
        }
        return out;
    }

    // The tables belong to the results area. The tests fetch them after their last choice, because
    // a pointer taken earlier might not outlive a rebuilt result.
    static std::vector<PakshiTableView*> tables(const PanchPakshiDialog& dialog)
    {
        const auto found = dialog.resultsArea()->findChildren<PakshiTableView*>();
        return {found.begin(), found.end()};
    }
};

// Without charts: the bird is chosen directly, the present's weekday and paksha are taken, and
// both periods show with the night on the day's clock.
TEST_F(PanchPakshiDialogTest, StartsWithTheBirdAndThePresentDay)
{
    PanchPakshiDialog dialog(environment());
    dialog.show();
    EXPECT_EQ(dialog.chooseBy(), PakshiInput::bird);
    EXPECT_EQ(dialog.birdTerm(), QStringLiteral("Vulture"));
    EXPECT_EQ(dialog.methodTerm(), QStringLiteral("Kakath Pujandar Method"));
    // The store is there but holds no chart, so "chart" is not among the inputs; with charts open
    // the list has three entries.
    EXPECT_EQ(values(dialog.choice(QStringLiteral("ppChooseBy"))),
        (QStringList {QStringLiteral("bird"), QStringLiteral("nakshatra")}));
    EXPECT_EQ(dialog.weekdayTerm(), QStringLiteral("Tue"));
    EXPECT_EQ(dialog.schedulePaksha(), QStringLiteral("Krishna"));
    EXPECT_EQ(dialog.birthPaksha(), 1);
    EXPECT_FALSE(dialog.currentPakshaError());
    EXPECT_EQ(dialog.choice(QStringLiteral("ppMethod"))->width(), 360);
    EXPECT_EQ(dialog.choice(QStringLiteral("ppWeekday"))->width(), 240);
    EXPECT_LE(dialog.maximumWidth(), 1240);
    EXPECT_LE(dialog.maximumHeight(), 900);

    EXPECT_EQ(headings(dialog),
        (QStringList {QStringLiteral("Day · Vulture · Tuesday · Krishna Paksha"),
            QStringLiteral("Night · Vulture · Tuesday · Krishna Paksha")}));
    const auto shown = tables(dialog);
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0]->header().value(0), QStringLiteral("Yamam / Time"));
    // A part of 06:00 – 08:24 lasts 144 minutes, so five of them fill twelve hours, and 25 rows
    // give each part five. The part's label stands in its first row and the row below leaves that
    // cell empty.
    ASSERT_EQ(shown[1]->rows().size(), 25);
    EXPECT_EQ(shown[1]->rows()[0][0], QStringLiteral("1) 06:00 – 08:24"));
    EXPECT_TRUE(shown[1]->rows()[1][0].isEmpty());
    EXPECT_EQ(dialog.birthBirdLabel()->text(), QStringLiteral("Birth Pakshi: Vulture"));
    EXPECT_EQ(dialog.exportButton()->text(), QStringLiteral("Export PDF"));
    EXPECT_TRUE(dialog.printButton()->isEnabled());
}

// The Shukla Sunday day of the Kakath method as the table shows it, and a Sleep-with-Walk row's dash.
TEST_F(PanchPakshiDialogTest, TableCellsOfAKnownDay)
{
    PanchPakshiDialog dialog(environment());
    dialog.show();
    choose(dialog.choice(QStringLiteral("ppSchedulePaksha")), QStringLiteral("Shukla"));
    choose(dialog.choice(QStringLiteral("ppWeekday")), QStringLiteral("Sun"));
    const auto shown = tables(dialog);
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0]->rows()[1],
        (QStringList {QString(), QStringLiteral("Vulture – Eat"), QStringLiteral("Owl – Walk"), QStringLiteral("30"),
            QStringLiteral("06:36 – 07:06"), QStringLiteral("Enemy"), QStringLiteral("0.30"), QStringLiteral("Average"),
            QStringLiteral("***")}));
    auto* padu = dialog.resultsArea()->findChild<QLabel*>(QStringLiteral("ppNamedBirds"));
    ASSERT_NE(padu, nullptr);
    EXPECT_EQ(padu->text(), QStringLiteral("Padu Pakshi: Owl    Bharana Pakshi: Crow"));
    // Columns 6, 7 and 8 hold the number, its word and its stars, as in 0.30, Average, *** above.
    // For 0.08 and Very Bad the last cell must hold a dash, in at least one row of the day or the
    // night.
    bool dash = false;
    for (const QStringList& row : shown[0]->rows() + shown[1]->rows()) {
        if (row[7] == QStringLiteral("Very Bad") && row[6] == QStringLiteral("0.08") && row[8] == QStringLiteral("—")) {
            dash = true;
        }
    }
    EXPECT_TRUE(dash);
    // In proportion to the first value, 1300 would give about 1.18; the result stays at 1.0, so a
    // wide view does not enlarge the table.
    EXPECT_DOUBLE_EQ(PakshiTableView::scaleFor(550), 0.5);
    EXPECT_DOUBLE_EQ(PakshiTableView::scaleFor(1300), 1.0);
}

TEST_F(PanchPakshiDialogTest, NakshatraAndPakshaGiveTheBirthBird)
{
    PanchPakshiDialog dialog(environment());
    dialog.show();
    choose(dialog.choice(QStringLiteral("ppChooseBy")), QStringLiteral("nakshatra"));
    // isVisible() is true only when the parents are shown too, which is why the dialog is shown
    // before these checks.
    EXPECT_FALSE(dialog.choice(QStringLiteral("ppBird"))->isVisible());
    EXPECT_TRUE(dialog.choice(QStringLiteral("ppBirthPaksha"))->isVisible());
    choose(dialog.choice(QStringLiteral("nakshatra")), QStringLiteral("16"));
    choose(dialog.choice(QStringLiteral("ppBirthPaksha")), QStringLiteral("1"));
    EXPECT_EQ(dialog.selectedBirthBird(), QStringLiteral("Crow"));
    // The star stays at 16 and only the paksha changes, so the move from Crow to Cock shows that
    // both take part in the choice.
    choose(dialog.choice(QStringLiteral("ppBirthPaksha")), QStringLiteral("0"));
    EXPECT_EQ(dialog.selectedBirthBird(), QStringLiteral("Cock"));
    // Stars count from zero: Anuradha is the seventeenth, hence row 16.
    EXPECT_EQ(dialog.choice(QStringLiteral("nakshatra"))->itemData(16, Qt::ToolTipRole).toString(),
        englishText(QStringLiteral("anurada")));
}

// With charts open the active one is chosen; closing the last chart goes back to the bird.
TEST_F(PanchPakshiDialogTest, FollowsTheOpenedCharts)
{
    openChart(QStringLiteral("First"));
    const auto second = openChart(QStringLiteral("Second"));
    PanchPakshiDialog dialog(environment());
    dialog.show();
    EXPECT_EQ(dialog.chooseBy(), PakshiInput::chart);
    EXPECT_EQ(dialog.selectedChartId(), second->chart->id);
    EXPECT_EQ(values(dialog.choice(QStringLiteral("ppChooseBy"))).size(), 3);
    EXPECT_EQ(dialog.choice(QStringLiteral("ppOpenedChart"))->count(), 2);
    EXPECT_EQ(dialog.selectedBirthBird(), QStringLiteral("Crow"));
    auto* line = dialog.findChild<QLabel*>(QStringLiteral("ppBirthLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(),
        QStringLiteral("Birth Nakshatra: %1 · Krishna Paksha").arg(englishText(QStringLiteral("anurada"))));
    auto* chartLine = dialog.findChild<QLabel*>(QStringLiteral("ppChartLine"));
    EXPECT_TRUE(chartLine->text().startsWith(QStringLiteral("Second · ")));
    EXPECT_TRUE(chartLine->text().contains(QStringLiteral(" · UTC +05:30 · DST +00:00")));

    prompts.answers = {SaveChoice::discard, SaveChoice::discard}; // charts never saved to a file
    // The list is read anew on each turn because closing shortens it. A refused close ends the
    // test here; otherwise the loop would not end.
    while (!documents->openDocuments().isEmpty()) {
        ASSERT_TRUE(documents->closeDocument(documents->openDocuments().front()));
    }
    EXPECT_EQ(dialog.chooseBy(), PakshiInput::bird);
    EXPECT_FALSE(dialog.selectedChartId());
    EXPECT_EQ(values(dialog.choice(QStringLiteral("ppChooseBy"))).size(), 2);
    EXPECT_EQ(dialog.selectedBirthBird(), QStringLiteral("Vulture"));
}

TEST_F(PanchPakshiDialogTest, AnUnreadableChartShowsTheBirthError)
{
    openChart(QStringLiteral("Broken"));
    PanchPakshiDialog dialog(environment());
    dialog.show();
    ASSERT_EQ(dialog.chooseBy(), PakshiInput::chart);
    const QString error = QStringLiteral(
        "Unable to calculate birth Nakshatra and Paksha: Invalid chart date or time: 99/99/1985 16:00:15");
    EXPECT_EQ(dialog.birthError(), error);
    auto* message = dialog.resultsArea()->findChild<QLabel*>(QStringLiteral("ppNoBird"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), error);
    EXPECT_TRUE(tables(dialog).empty());
    EXPECT_FALSE(dialog.birthBirdLabel()->isVisible());
    EXPECT_FALSE(dialog.printButton()->isEnabled());
    EXPECT_FALSE(dialog.exportButton()->isEnabled());
    // A direct call goes round the disabled buttons, so the dialog itself has to refuse an output
    // without a bird.
    dialog.output(true);
    EXPECT_TRUE(printed.empty());
}

TEST_F(PanchPakshiDialogTest, APresentThatCannotBeFoundIsShown)
{
    PanchPakshiDialogEnvironment e = environment(false);
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit the function's type.
    e.weekdayAndTithiHalf = []() -> WeekdayAndPaksha { throw StateError(QStringLiteral("no ephemeris")); };
    PanchPakshiDialog dialog(std::move(e));
    dialog.show();
    EXPECT_EQ(dialog.currentPakshaError(), englishText(QStringLiteral("ppCurrentPakshaError")));
    EXPECT_EQ(dialog.weekdayTerm(), QStringLiteral("Wed")); // today's, from the clock
    EXPECT_EQ(dialog.schedulePaksha(), QStringLiteral("Shukla"));
    auto* shown = dialog.findChild<QLabel*>(QStringLiteral("ppCurrentPakshaError"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
}

// While the output runs the buttons are off and export reads "Preparing…"; a failure is shown
// until the next output starts.
TEST_F(PanchPakshiDialogTest, OutputBusyAndFailure)
{
    PanchPakshiDialog dialog(environment(false));
    dialog.show();
    choose(dialog.choice(QStringLiteral("ppBird")), QStringLiteral("Peacock"));
    // Shows that the hook ran at all; the expectations inside it would otherwise be skipped
    // without a sound.
    bool checked = false;
    duringOutput = [&] {
        checked = true;
        EXPECT_TRUE(dialog.busy());
        EXPECT_FALSE(dialog.printButton()->isEnabled());
        EXPECT_FALSE(dialog.exportButton()->isEnabled());
        EXPECT_EQ(dialog.exportButton()->text(), englishText(QStringLiteral("ppPreparing")));
        // Were this call let through, the print action would run the hook again, and that would
        // call output again without end.
        dialog.output(true); // ignored while busy
    };
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    EXPECT_TRUE(checked);
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].birdTerm, QStringLiteral("Peacock"));
    EXPECT_EQ(printed[0].weekdayTerm, QStringLiteral("Tue"));
    EXPECT_EQ(printed[0].source, PakshiInput::bird);
    EXPECT_FALSE(dialog.busy());

    duringOutput = {};
    // The export action throws "printer on fire", which the dialog appends to its own sentence.
    // The buttons come back on afterwards, so a failure does not leave the dialog busy.
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.outputError(), QStringLiteral("Unable to prepare the Panch Pakshi report: printer on fire"));
    auto* error = dialog.findChild<QLabel*>(QStringLiteral("ppOutputError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(dialog.exportButton()->isEnabled());
    // This print succeeds, and the error left by the export is gone with it.
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.outputError());
}

TEST_F(PanchPakshiDialogTest, FollowsTheLanguage)
{
    PanchPakshiDialog dialog(environment(false));
    dialog.show();
    // The text goes straight into the table, so changed() is emitted by hand to make the dialog
    // read its texts again.
    translations.builtInEnglish().translations.insert(QStringLiteral("ppVulture"), QStringLiteral("Gridhra"));
    Q_EMIT translations.changed();
    EXPECT_EQ(dialog.birthBirdLabel()->text(), QStringLiteral("Birth Pakshi: Gridhra"));
    EXPECT_EQ(dialog.choice(QStringLiteral("ppBird"))->itemText(0), QStringLiteral("Gridhra"));
    EXPECT_EQ(dialog.birdTerm(), QStringLiteral("Vulture")); // the stored value stays English
}

} // namespace
} // namespace kelvora
