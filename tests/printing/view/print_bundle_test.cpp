/*
 * Exercises printing several layouts as one named bundle, from the stored list to the finished
 * PDF. The chooser loads bundles from a store in a temporary folder, the preview panel prepares
 * the selected one, and the editor creates or changes entries. The fixture ties these together:
 * tests first write the bundle file, then call open(), then press the real buttons while
 * replaceable functions answer the dialogs. Because page images and loads finish later, many
 * checks wait on the event loop. Separate tests use the editor and the layout labels on their own.
 */
#include <chrono>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/view/notice_area.h"
#include "design/design_test_support.h"
#include "print_fixture.h"
#include "printing/print_layout_label.h"
#include "printing/view/bundle_print_dialog.h"
#include "printing/view/print_bundle_editor.h"
#include "printing/view/print_preview_pager.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

using namespace printtest;

// Stands in for the translation, so expected texts are translation keys and do not change with the
// wording.
QString keyOnly(const QString& key)
{
    return key;
}

// The layout is taken by value, so the caller's copy keeps its id.
PageLayout withId(PageLayout layout, const QString& id)
{
    layout.id = id;
    return layout;
}

// Print layouts "a" (one page), "b" (two pages) and "r", a Vimshottari Bhukti range report.
QList<PageLayout> threeLayouts()
{
    return {withId(layoutOf(QStringLiteral("Alpha"), 1), QStringLiteral("a")),
        withId(layoutOf(QStringLiteral("Beta"), 2), QStringLiteral("b")),
        withId(layoutOf(QStringLiteral("Range"), 1, QStringLiteral("vimshottariBhukti")), QStringLiteral("r"))};
}

// A chooser over a print copy of `layouts` whose bundle file lives in a temporary folder; the
// editor and the delete question answer from the test.
struct ChooserFixture {
    // The members are used by reference or through `this` in the parts handed out below, so the
    // fixture has to stay in place and outlive the chooser and the panel.
    QTemporaryDir dir;
    test::RecordingSteps steps;
    PrintFixture print;
    FakeFileChooser files;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Left empty, it acts like an editor that was cancelled.
    std::function<std::optional<PrintBundle>(const std::optional<PrintBundle>&)> edit;
    bool confirm = true;
    PrintBundleChooser* chooser = nullptr;
    PrintPreviewPanel* panel = nullptr;

    explicit ChooserFixture(const QList<PageLayout>& layouts = threeLayouts())
        : print(layouts)
    {
        window->resize(1000, 800);
        window->show();
    }
    PrintBundleStoreParts storeParts()
    {
        PrintBundleStoreParts parts;
        parts.supportFolder = [this] { return dir.path(); };
        parts.steps = &steps;
        return parts;
    }
    // Gives a new store over the same folder at each call, so a test reads what is on disk and not
    // what the chooser holds in memory.
    PrintBundleStore store() { return PrintBundleStore(storeParts()); }
    // Call this before open() so that the chooser finds the bundles. It writes through the same
    // recorded steps, so it is subject to `failReplace` too.
    void saved(const QList<PrintBundle>& bundles) { store().savePrintBundles(bundles); }
    PrintBundleChooserParts chooserParts()
    {
        PrintBundleChooserParts parts;
        parts.store = storeParts();
        parts.translate = keyOnly;
        // `edit` is looked up at the time of the click, so a test can swap it between two clicks.
        parts.edit = [this](const std::optional<PrintBundle>& bundle, const QList<PrintBundle>&,
                         const QList<PageLayout>&) { return edit ? edit(bundle) : std::nullopt; };
        parts.confirmDelete = [this](const PrintBundle&) { return confirm; };
        return parts;
    }
    // The bundle print: the chooser loaded and at the head of the preview panel.
    void open()
    {
        // The chooser must be made first, since it refers to the controller that is moved into the
        // panel below. After that move the fixture's controller is gone, so open() works once per
        // fixture.
        chooser = new PrintBundleChooser(*print.controller, chooserParts());
        chooser->reloadPrintBundles();
        PrintPanelInputs base;
        base.source = [this] { return print.source(); };
        base.services.chooser = &files;
        base.services.translate = keyOnly;
        base.services.confirmOverwrite = [](QWidget*, const QString&) { return true; };
        // release() turns the result into a plain pointer, which the fixture itself never deletes.
        panel = makeBundlePrintPanel(std::move(print.controller), chooser, std::move(base), window.get()).release();
        panel->show();
    }
    bool shows() const
    {
        // The pager appears only once the pages are prepared, so the pointer is tested before its
        // image. The wait lasts at most 60 seconds.
        return QTest::qWaitFor([this] { return panel->pager() && panel->pager()->imageLoaded(); }, 60000);
    }
    QStringList names() const
    {
        QStringList list;
        for (const PrintBundle& b : chooser->bundles()) {
            list << b.name;
        }
        return list;
    }
};

const PrintBundle kNatal {QStringLiteral("1"), QStringLiteral("Natal"), {QStringLiteral("a"), QStringLiteral("b")}};
const PrintBundle kDasa {QStringLiteral("2"), QStringLiteral("Dasa"), {QStringLiteral("b")}};
// The id "gone" belongs to none of the three layouts, which makes this bundle incomplete on
// purpose.
const PrintBundle kBroken {
    QStringLiteral("3"), QStringLiteral("Broken"), {QStringLiteral("a"), QStringLiteral("gone")}};

TEST(PrintLayoutLabel, FixedReportsTakeTheirLabelOthersTheirName)
{
    PageLayout layout = layoutOf(QStringLiteral("My page"), 1);
    EXPECT_EQ(printLayoutLabel(layout, keyOnly), QStringLiteral("My page"));
    // Some keys differ from the report names, for example "muddhaDasa" and "fixedMuddhaDasa", so
    // the pairs are written out and not derived.
    const std::pair<const char*, const char*> reports[]
        = {{"annualDasa", "annualDasa"}, {"ashtottariDasa", "ashtottariDasa"}, {"muddhaDasa", "fixedMuddhaDasa"},
            {"vimshottariDasa", "vimsottariDasa"}, {"vimshottariBhukti", "fixedVimshottariBhukti"},
            {"vimshottariAnthra", "fixedVimshottariAnthra"}, {"vimshottariShooksma", "fixedVimshottariShooksma"},
            {"jaiminiCharaDasa1", "jaiminiCharaCycle1"}, {"jaiminiCharaDasa2", "jaiminiCharaCycle2"},
            {"jaiminiCharaDasa3", "jaiminiCharaCycle3"}, {"jaiminiSthiraDasa", "jaiminiSthiraDasa"},
            {"yoginiDasa1", "yoginiCycle1"}, {"yoginiDasa2", "yoginiCycle2"}, {"yoginiDasa3", "yoginiCycle3"}};
    // The layout keeps its name "My page" throughout, so a report that is not recognised would
    // show up as that name.
    for (const auto& [report, key] : reports) {
        layout.fixedReport = QString::fromLatin1(report);
        EXPECT_EQ(printLayoutLabel(layout, keyOnly), QLatin1String(key)) << report;
    }
    // Exact comparison: another case is no fixed report of these.
    layout.fixedReport = QStringLiteral("AnnualDasa");
    EXPECT_EQ(printLayoutLabel(layout, keyOnly), QStringLiteral("My page"));
    layout.fixedReport = QStringLiteral("vimshottariBhukti");
    // Without a translate function the label comes out as the real English text.
    EXPECT_EQ(printLayoutLabel(layout), QStringLiteral("Vimshottari Dasa (Bhukti)"));
}

TEST(PrintBundleChooser, WithoutBundlesNothingCanBeEditedOrPrinted)
{
    ChooserFixture f;
    f.open();
    // An index of -1 means that no bundle is selected, which lets the placeholder show.
    EXPECT_EQ(f.chooser->selection()->currentIndex(), -1);
    EXPECT_EQ(f.chooser->selection()->placeholderText(), QStringLiteral("printBundleChoose"));
    EXPECT_TRUE(f.chooser->newButton()->isEnabled());
    EXPECT_FALSE(f.chooser->editButton()->isEnabled());
    EXPECT_FALSE(f.chooser->deleteButton()->isEnabled());
    EXPECT_EQ(f.chooser->panelKey(), QStringLiteral("empty"));
    EXPECT_EQ(f.panel->pageAreaText(), QStringLiteral("printBundleChoose"));
    EXPECT_EQ(f.panel->windowTitle(), QStringLiteral("print"));
}

TEST(PrintBundleChooser, ABundleNamingADeletedLayoutAsksForRepairAndCannotPrint)
{
    ChooserFixture f;
    f.saved({kBroken, kNatal});
    f.open();
    // The first bundle of the list is selected on loading, even though it is incomplete.
    EXPECT_EQ(f.chooser->selectedId(), QStringLiteral("3"));
    EXPECT_FALSE(f.chooser->repairLine()->isHidden());
    EXPECT_EQ(f.chooser->repairLine()->text(), QStringLiteral("printBundleRepair"));
    // "a" is the layout at index 0. "gone" yields no index, so the list is shorter than the bundle
    // and the chooser is not ready.
    EXPECT_EQ(f.chooser->layoutIndexes(), std::vector<int> {0});
    EXPECT_FALSE(f.chooser->ready());
    EXPECT_EQ(f.panel->pageAreaText(), QStringLiteral("printBundleChoose"));
    EXPECT_FALSE(f.panel->findChild<QPushButton*>(QStringLiteral("chart-preview-save"))->isEnabled());

    // Choosing a whole bundle prints its layouts in bundle order, under its name.
    f.chooser->selection()->activated(1);
    EXPECT_TRUE(f.chooser->repairLine()->isHidden());
    ASSERT_TRUE(f.shows());
    // "a" has one page and "b" has two, which makes three.
    EXPECT_EQ(f.panel->document()->pageCount(), 3);
    EXPECT_TRUE(f.panel->document()->isBundle());
    EXPECT_EQ(f.panel->fileName(), QStringLiteral("Natal.pdf"));
}

TEST(PrintBundleChooser, NewBundlesAreAppendedAndEditedOnesKeepTheirPlaceAndId)
{
    ChooserFixture f;
    f.saved({kNatal, kDasa});
    f.open();
    ASSERT_TRUE(f.shows());
    // Remembered so that the wait below can tell a new preparation from the one already on show.
    const int generation = f.panel->preparations().generation();
    // The New button passes no bundle to the editor; the Edit button further down passes the
    // selected one.
    f.edit = [](const std::optional<PrintBundle>& bundle) {
        EXPECT_FALSE(bundle.has_value());
        return PrintBundle {QStringLiteral("9"), QStringLiteral("Range"), {QStringLiteral("b"), QStringLiteral("a")}};
    };
    f.chooser->newButton()->click();
    EXPECT_EQ(f.names(), (QStringList {"Natal", "Dasa", "Range"}));
    EXPECT_EQ(f.chooser->selectedId(), QStringLiteral("9"));
    // Read back from the file, to show that the list on screen was also saved.
    EXPECT_EQ(f.store().loadPrintBundles().size(), 3);
    // Another bundle on show: a fresh preparation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.panel->preparations().generation() > generation; }, 60000));

    f.chooser->selectBundle(QStringLiteral("1"));
    f.edit = [](const std::optional<PrintBundle>& bundle) {
        EXPECT_EQ(bundle->id, QStringLiteral("1"));
        return PrintBundle {bundle->id, QStringLiteral("Natal 2"), {QStringLiteral("b")}};
    };
    f.chooser->editButton()->click();
    // The edited bundle replaces the old one at the same position, so the order of the others is
    // untouched.
    EXPECT_EQ(f.names(), (QStringList {"Natal 2", "Dasa", "Range"}));
    EXPECT_EQ(f.chooser->bundles().first().id, QStringLiteral("1"));
    EXPECT_EQ(f.chooser->selectedId(), QStringLiteral("1"));
    EXPECT_EQ(f.store().loadPrintBundles().first().name, QStringLiteral("Natal 2"));

    // A cancelled editor changes nothing.
    f.edit = nullptr;
    f.chooser->editButton()->click();
    EXPECT_EQ(f.names(), (QStringList {"Natal 2", "Dasa", "Range"}));
}

TEST(PrintBundleChooser, DeletingSelectsTheFirstRemainingAndTheLastLeavesNone)
{
    ChooserFixture f;
    f.saved({kNatal, kDasa});
    f.open();
    f.chooser->selectBundle(QStringLiteral("2"));
    // A refused question must leave the list as it was; the same click with a yes then deletes.
    f.confirm = false;
    f.chooser->deleteButton()->click();
    EXPECT_EQ(f.names(), (QStringList {"Natal", "Dasa"}));
    f.confirm = true;
    f.chooser->deleteButton()->click();
    EXPECT_EQ(f.names(), QStringList {"Natal"});
    // The selected bundle is gone, so the selection moves to the first one left.
    EXPECT_EQ(f.chooser->selectedId(), QStringLiteral("1"));
    f.chooser->deleteButton()->click();
    EXPECT_TRUE(f.chooser->bundles().isEmpty());
    EXPECT_FALSE(f.chooser->selectedId().has_value());
    EXPECT_FALSE(f.chooser->editButton()->isEnabled());
    EXPECT_TRUE(f.store().loadPrintBundles().isEmpty());
    EXPECT_EQ(f.panel->pageAreaText(), QStringLiteral("printBundleChoose"));
}

TEST(PrintBundleChooser, AFailedSaveKeepsTheListAndTheFileAndSaysSo)
{
    ChooserFixture f;
    f.saved({kNatal});
    // Taken before the failing save, to compare the file byte for byte afterwards.
    const QByteArray before = test::readFile(f.store().printBundleFile());
    f.open();
    // From here the final replace step of a write fails, so the new bundle must reach neither the
    // list nor the file.
    f.steps.failReplace = true;
    f.edit = [](const std::optional<PrintBundle>&) { return kDasa; };
    f.chooser->newButton()->click();
    EXPECT_EQ(f.names(), QStringList {"Natal"});
    EXPECT_EQ(f.chooser->selectedId(), QStringLiteral("1"));
    EXPECT_EQ(test::readFile(f.store().printBundleFile()), before);
    EXPECT_EQ(f.panel->notices()->text(), QStringLiteral("printBundleSaveFailed"));
    // The chooser is locked during a save and has to be released after a failed one too, or no
    // further try would be possible.
    EXPECT_FALSE(f.chooser->isBusy());
    EXPECT_TRUE(f.chooser->newButton()->isEnabled());
    // The store's own check refuses a list the editor let through.
    f.steps.failReplace = false;
    // " natal" equals the existing "Natal" once spaces and case are set aside. The function here
    // skips the editor's own name check, so the refusal has to come from the store.
    f.edit = [](const std::optional<PrintBundle>&) {
        return PrintBundle {QStringLiteral("7"), QStringLiteral(" natal"), {QStringLiteral("a")}};
    };
    f.chooser->newButton()->click();
    EXPECT_EQ(f.names(), QStringList {"Natal"});
    EXPECT_EQ(test::readFile(f.store().printBundleFile()), before);
}

TEST(PrintBundleChooser, ALoadFailureOffersRetryAndClose)
{
    ChooserFixture f;
    // A file with this version number is refused by the store, which gives a load failure without
    // any file error.
    test::writeFile(f.store().printBundleFile(), R"({"version":2,"bundles":[]})");
    // This test never calls open(), so the fixture still holds the controller that the chooser
    // refers to.
    PrintBundleChooser chooser(*f.print.controller, f.chooserParts());
    EXPECT_TRUE(chooser.loading());
    chooser.reloadPrintBundles();
    EXPECT_EQ(chooser.errorText(), QStringLiteral("printBundleLoadFailed"));
    PrintBundleLoadPanel load(chooser, f.window.get());
    load.show();
    EXPECT_EQ(load.size(), QSize(500, 200));
    EXPECT_EQ(load.message(), QStringLiteral("printBundleLoadFailed"));
    EXPECT_EQ(load.retryButton()->text(), QStringLiteral("chartPrintRetry"));
    EXPECT_EQ(load.closeButton()->text(), QStringLiteral("close"));
    // A retry on the same file fails again; once the file reads, the panel gives way to the print.
    load.retryButton()->click();
    // The retry does not finish inside the click, so the chooser is still loading here and the
    // result has to be waited for.
    EXPECT_TRUE(chooser.loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser.loading(); }, 5000));
    EXPECT_EQ(load.message(), QStringLiteral("printBundleLoadFailed"));
    // A failed load must not overwrite the file it could not read.
    EXPECT_EQ(test::readFile(f.store().printBundleFile()), QByteArray(R"({"version":2,"bundles":[]})"));
    f.saved({kDasa});
    load.retryButton()->click();
    // A successful retry closes the load panel as accepted, and the single bundle is selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return load.result() == QDialog::Accepted; }, 5000));
    EXPECT_EQ(chooser.selectedId(), QStringLiteral("2"));
}

TEST(BundlePrint, ARangeLayoutAsksForTheRangeAgainOnRetryAndRangeButton)
{
    ChooserFixture f;
    f.saved({{QStringLiteral("1"), QStringLiteral("Periods"), {QStringLiteral("a"), QStringLiteral("r")}}});
    int asked = 0;
    // Counts the questions and returns an empty optional, which is how a cancelled range question
    // looks to the print.
    f.print.askRangesOverride = [&](auto, auto) {
        ++asked;
        return std::optional<std::map<DasaRangeLevel, DasaRange>>();
    };
    f.open();
    // The page area stays empty until the preparation stops with a message, here the one for the
    // cancelled range.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.panel->pageAreaText().isEmpty(); }, 60000));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.panel->pageAreaText(), QStringLiteral("dasaRangeCancelled"));
    auto* range = f.panel->findChild<QPushButton*>(QStringLiteral("chart-preview-range"));
    EXPECT_TRUE(range->isVisible());
    f.panel->findChild<QPushButton*>(QStringLiteral("chart-preview-retry"))->click();
    // Both buttons ask again within the click, so the count can be checked without waiting.
    EXPECT_EQ(asked, 2);
    range->click();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(f.panel->pageAreaText(), QStringLiteral("dasaRangeCancelled"));
}

TEST(BundlePrint, SavePdfLocksTheChooserUntilItEnds)
{
    ChooserFixture f;
    f.saved({kNatal, kDasa});
    f.open();
    ASSERT_TRUE(f.shows());
    QTemporaryDir out;
    f.files.answers = {out.filePath(QStringLiteral("natal.pdf"))};
    // Starts as false, so the test also fails if the recording never runs the function below.
    bool locked = false;
    // Runs in the middle of making the PDF. It notes that the chooser's controls are disabled and
    // then tries to select bundle "2", which must have no effect.
    f.print.painter->duringRecording = [&] {
        locked = f.chooser->isBusy() && !f.chooser->selection()->isEnabled() && !f.chooser->newButton()->isEnabled()
            && !f.chooser->editButton()->isEnabled() && !f.chooser->deleteButton()->isEnabled();
        // Nothing can be chosen meanwhile.
        f.chooser->selectBundle(QStringLiteral("2"));
    };
    const int generation = f.panel->preparations().generation();
    f.panel->findChild<QPushButton*>(QStringLiteral("chart-preview-save"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.panel->isBusy(); }, 60000));
    EXPECT_TRUE(locked);
    EXPECT_EQ(f.chooser->selectedId(), QStringLiteral("1"));
    // An unchanged generation shows that the attempted selection did not start a new preparation
    // either.
    EXPECT_EQ(f.panel->preparations().generation(), generation);
    EXPECT_TRUE(f.chooser->selection()->isEnabled());
    EXPECT_TRUE(f.chooser->editButton()->isEnabled());
    EXPECT_TRUE(test::readFile(out.filePath(QStringLiteral("natal.pdf"))).startsWith("%PDF"));
    ASSERT_EQ(f.files.requests.size(), 1);
}

// ---- Editor ------------------------------------------------------------------------------------

TEST(PrintBundleEditor, NamesMustBeGivenAndUniqueExceptTheBundlesOwn)
{
    const QList<PrintBundle> bundles {kNatal, kDasa};
    PrintBundleEditor fresh(std::nullopt, bundles, threeLayouts(), keyOnly);
    // Names are compared without outer spaces and without regard to case, so "  natal " clashes
    // with "Natal". A name of spaces counts as not given.
    EXPECT_EQ(fresh.validateName(QStringLiteral("  natal ")), QStringLiteral("printBundleNameExists"));
    EXPECT_EQ(fresh.validateName(QStringLiteral("   ")), QStringLiteral("printBundleNameRequired"));
    EXPECT_EQ(fresh.validateName(QStringLiteral("Natal 2")), std::nullopt);
    fresh.nameField()->setText(QStringLiteral("  natal "));
    // With a layout checked, the name is the one thing left that can stop the save.
    fresh.setLayoutChecked(QStringLiteral("a"), true);
    fresh.save();
    EXPECT_EQ(fresh.nameErrorText(), QStringLiteral("printBundleNameExists"));
    EXPECT_FALSE(fresh.result().has_value());

    PrintBundleEditor own(kNatal, bundles, threeLayouts(), keyOnly);
    // The bundle being edited is left out of the comparison, so it may keep its name in another
    // case; "dasa" still clashes with the other bundle.
    EXPECT_EQ(own.validateName(QStringLiteral("NATAL")), std::nullopt);
    EXPECT_EQ(own.validateName(QStringLiteral("dasa")), QStringLiteral("printBundleNameExists"));
    own.nameField()->setText(QStringLiteral(" Natal  "));
    own.save();
    ASSERT_TRUE(own.result().has_value());
    EXPECT_EQ(own.result()->id, QStringLiteral("1"));
    // The name is stored without the spaces around it.
    EXPECT_EQ(own.result()->name, QStringLiteral("Natal"));
    EXPECT_EQ(own.result()->layoutIds, kNatal.layoutIds);
}

TEST(PrintBundleEditor, AMissingLayoutMustBeRemovedBeforeSaving)
{
    PrintBundleEditor editor(kBroken, {kBroken}, threeLayouts(), keyOnly);
    // The missing layout keeps a row of its own, so the user can see it and remove it.
    EXPECT_EQ(editor.orderTitles(), (QStringList {"1. Alpha", "2. printBundleMissing"}));
    editor.save();
    EXPECT_EQ(editor.errorText(), QStringLiteral("printBundleSelectLayouts"));
    EXPECT_FALSE(editor.result().has_value());
    // Rows are counted from 0, so this takes out the missing layout and leaves "a".
    editor.removeRow(1);
    editor.save();
    ASSERT_TRUE(editor.result().has_value());
    EXPECT_EQ(editor.result()->layoutIds, QStringList {"a"});

    // An empty order is refused the same way.
    PrintBundleEditor empty(std::nullopt, {}, threeLayouts(), keyOnly);
    empty.nameField()->setText(QStringLiteral("New"));
    empty.save();
    EXPECT_EQ(empty.errorText(), QStringLiteral("printBundleSelectLayouts"));
}

TEST(PrintBundleEditor, RowsMoveByDragArrowsAndChecks)
{
    PrintBundleEditor editor(std::nullopt, {}, threeLayouts(), keyOnly);
    for (const char* id : {"a", "b", "r"}) {
        editor.setLayoutChecked(QLatin1String(id), true);
    }
    EXPECT_EQ(editor.printOrder(), (QStringList {"a", "b", "r"}));
    // `from` is a row and `to` is a gap between rows as they stand before the move: three rows
    // have the gaps 0 to 3.
    struct Drag {
        int from;
        int to;
        QStringList order;
    };
    // Moving row 0 to gap 2 takes "a" out, which shifts that gap to 1 and gives b, a, r. For row 1
    // the gaps 1 and 2 are its own edges, so nothing changes.
    const Drag drags[] = {
        {0, 2, {"b", "a", "r"}}, // forwards: lands one before the gap
        {0, 3, {"b", "r", "a"}},
        {2, 0, {"r", "a", "b"}}, // backwards: lands at the gap
        {1, 1, {"a", "b", "r"}},
        {1, 2, {"a", "b", "r"}},
    };
    for (const Drag& d : drags) {
        // A new editor for each case, so every drag starts from a, b, r.
        PrintBundleEditor drag(PrintBundle {"x", "X", {"a", "b", "r"}}, {}, threeLayouts(), keyOnly);
        drag.moveRow(d.from, d.to);
        EXPECT_EQ(drag.printOrder(), d.order) << d.from << "→" << d.to;
    }
    editor.moveUp(0); // the first row has nowhere to go
    editor.moveDown(0);
    EXPECT_EQ(editor.printOrder(), (QStringList {"b", "a", "r"}));
    // The last row cannot move down, so only the following move up counts: b, a, r becomes b, r,
    // a.
    editor.moveDown(2);
    editor.moveUp(2);
    EXPECT_EQ(editor.printOrder(), (QStringList {"b", "r", "a"}));
    EXPECT_FALSE(editor.orderList()
                     ->itemWidget(editor.orderList()->item(0))
                     ->findChild<QToolButton*>(QStringLiteral("print-bundle-up"))
                     ->isEnabled());
    EXPECT_FALSE(editor.orderList()
                     ->itemWidget(editor.orderList()->item(2))
                     ->findChild<QToolButton*>(QStringLiteral("print-bundle-down"))
                     ->isEnabled());
    // Unchecking a layout removes its row, and the rest keep their order and are numbered again
    // from 1.
    editor.setLayoutChecked(QStringLiteral("r"), false);
    EXPECT_EQ(editor.printOrder(), (QStringList {"b", "a"}));
    EXPECT_EQ(editor.orderTitles(), (QStringList {"1. Beta", "2. Alpha"}));

    // A new bundle's id is the time in microseconds since 1970.
    editor.nameField()->setText(QStringLiteral("Fresh"));
    const auto now
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    editor.save();
    ASSERT_TRUE(editor.result().has_value());
    bool digits = false;
    const qint64 id = editor.result()->id.toLongLong(&digits);
    EXPECT_TRUE(digits);
    // The difference may be up to 60 million microseconds, which is one minute. Values of this
    // size are below 2^53, so the conversion to double loses nothing.
    EXPECT_NEAR(double(id), double(now), 60e6);
}

TEST(PrintBundleEditor, AvailableLayoutsShowPagesOrTheRangeNoteAndFilterInLowerCase)
{
    QList<PageLayout> layouts = threeLayouts();
    // No translate function is passed, so the expected texts below are the English ones.
    PrintBundleEditor editor(kNatal, {kNatal}, layouts);
    EXPECT_GE(editor.sizeHint().width(), PrintBundleEditor::kWidth);
    const auto rows = editor.availableRows();
    ASSERT_EQ(rows.size(), 3);
    // Sorted by label: "Alpha", "Beta", "Vimshottari Dasa (Bhukti)".
    EXPECT_EQ(rows[0].title, QStringLiteral("Alpha"));
    // The same wording serves any count, so a single page also reads "pages".
    EXPECT_EQ(rows[0].subtitle, QStringLiteral("1 pages"));
    EXPECT_TRUE(rows[0].checked);
    EXPECT_EQ(rows[1].subtitle, QStringLiteral("2 pages"));
    EXPECT_EQ(rows[2].title, QStringLiteral("Vimshottari Dasa (Bhukti)"));
    // This layout's page count depends on the range chosen at print time, so a note takes the
    // place of a number.
    EXPECT_EQ(rows[2].subtitle, QStringLiteral("Date and number of pages chosen when printing"));
    EXPECT_FALSE(rows[2].checked);
    // The filter ignores outer spaces and case and looks at the shown label: this layout is named
    // "Range", yet "dasa" finds it.
    editor.filterField()->setText(QStringLiteral(" DASA "));
    ASSERT_EQ(editor.availableRows().size(), 1);
    EXPECT_EQ(editor.availableRows()[0].title, QStringLiteral("Vimshottari Dasa (Bhukti)"));
    EXPECT_EQ(editor.availableList()->count(), 1);
    editor.filterField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(editor.availableList()->count(), 0);
}

} // namespace
} // namespace kelvora
