/*
 * Tests the way layout documents travel between the bundled assets, the user's support folder and
 * PageLayout values. The shipped assets are checked for exact round trips and useful content; the
 * other tests work in a temporary folder, where loading merges or replaces stored layouts and
 * saving writes through a temporary name followed by a rename. RecordingSteps stands in for the
 * file operations to count writes and to make renames fail. The rule behind most failure cases is
 * that the user's stored file stays as it was unless its replacement, or its kept copy, is
 * complete.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "design/design_enums.h"
#include "design/design_geometry.h"
#include "design/design_test_support.h"

using namespace kelvora;
using kelvora::test::idsOf;
using kelvora::test::LayoutFolder;
using kelvora::test::layoutListText;
using kelvora::test::printDocumentText;
using kelvora::test::RecordingSteps;

namespace {

// Takes a bare array as well as an object with a "layouts" member, because readLayoutList handles
// both; the print asset has the second form.
QList<PageLayout> readAll(const QByteArray& text)
{
    QList<PageLayout> layouts;
    for (const Json& layout : readLayoutList(parseJson(text))) {
        layouts.append(pageLayoutFromJson(layout));
    }
    return layouts;
}

// The reverse of readAll for the list alone. A version beside the list is lost on the way, so a
// caller that compares whole print documents has to add it again.
Json toJsonList(const QList<PageLayout>& layouts)
{
    Json list = Json::array();
    for (const PageLayout& layout : layouts) {
        list.push_back(pageLayoutToJson(layout));
    }
    return list;
}

// The kinds the shipped layouts use and the member list their "objectType" indexes.
int memberCountOfKind(const QString& type)
{
    if (type == QLatin1String("VedicObjectWidget")) {
        return memberCount<VedicObject>();
    }
    if (type == QLatin1String("DasaObjectWidget")) {
        return memberCount<DasaObject>();
    }
    if (type == QLatin1String("KPObjectWidget")) {
        return memberCount<KPObject>();
    }
    if (type == QLatin1String("NatalStringWidget")) {
        return memberCount<ChartStrings>();
    }
    // Zero marks a kind that the shipped layouts are not expected to use; expectUsefulLayout
    // asserts a count above zero and so reports it.
    return 0;
}

// Checks one workspace layout against a page size, with the margin applied to the left and right
// only. A failing ASSERT here leaves this function, not the calling test, which carries on with
// its next check.
void expectUsefulLayout(const PageLayout& layout, QSizeF page, double margin)
{
    const QStringList pageNames = {QStringLiteral("Birth Chart"), QStringLiteral("Dasa"), QStringLiteral("KP"),
        QStringLiteral("Strength"), QStringLiteral("Divisional Charts")};
    // Must stop on a mismatch: the loop indexes pageNames by page, and the checks at the end reach
    // up to page index 4.
    ASSERT_EQ(layout.pages.size(), pageNames.size());
    // Collects the ids of the layout, its pages and its objects in one set, where a duplicate adds
    // nothing. With 5 pages and 20 objects the set must end with 26 ids; 25 would mean that one
    // was used twice.
    QSet<QString> ids {layout.id};
    for (int p = 0; p < layout.pages.size(); ++p) {
        const LayoutPage& lp = layout.pages[p];
        EXPECT_EQ(lp.name, pageNames[p]);
        ids.insert(lp.id);
        for (const DesignObject& object : lp.objects) {
            SCOPED_TRACE(object.id.toStdString());
            ids.insert(object.id);
            // For the A4 call, 1240 wide with margin 74.99, this spans x 74.99 to 1165.01. An
            // object from 75 to 1165 therefore fits with 0.01 to spare at either side.
            const QRectF inner(margin, 0, page.width() - 2 * margin, page.height());
            EXPECT_TRUE(inner.contains(objectRect(object))) << "lies on the page";
            EXPECT_GE(object.width, 50.0);
            EXPECT_GE(object.height, 30.0);
            const int members = memberCountOfKind(object.type);
            ASSERT_GT(members, 0) << object.type.toStdString();
            const Json& member = object.properties["objectType"];
            // A number written as 3.0 is a float to the JSON library and fails here, even though
            // its value is whole.
            ASSERT_TRUE(member.is_number_integer());
            // The index counts from zero, so the count itself is already out of range: 126 is the
            // highest for VedicObject.
            EXPECT_LT(member.get<int>(), members);
        }
    }
    int objects = 0;
    for (const LayoutPage& lp : layout.pages) {
        objects += static_cast<int>(lp.objects.size());
    }
    EXPECT_EQ(ids.size(), 1 + layout.pages.size() + objects) << "every id is unique";

    // Looks for an object by kind and index together, since the same number names different
    // members in different kinds. The page is found by position, which the page name checks above
    // have tied to its subject.
    const auto has = [&](int pageIndex, const char* type, int member) {
        const auto& list = layout.pages[pageIndex].objects;
        return std::any_of(list.begin(), list.end(), [&](const DesignObject& o) {
            return o.type == QLatin1String(type) && o.properties["objectType"] == member;
        });
    };
    EXPECT_TRUE(has(0, "VedicObjectWidget", storedIndex(VedicObject::birthChart)));
    EXPECT_TRUE(has(0, "VedicObjectWidget", storedIndex(VedicObject::navamsha)));
    EXPECT_TRUE(has(0, "VedicObjectWidget", storedIndex(VedicObject::planetaryPositions)));
    EXPECT_TRUE(has(0, "NatalStringWidget", storedIndex(ChartStrings::personName)));
    EXPECT_TRUE(has(1, "DasaObjectWidget", storedIndex(DasaObject::vimsottariDasa)));
    EXPECT_TRUE(has(1, "DasaObjectWidget", storedIndex(DasaObject::currentDasaTable)));
    EXPECT_TRUE(has(2, "KPObjectWidget", storedIndex(KPObject::natalChart)));
    EXPECT_TRUE(has(2, "KPObjectWidget", storedIndex(KPObject::cuspalPositions)));
    EXPECT_TRUE(has(2, "KPObjectWidget", storedIndex(KPObject::generalSignificators)));
    EXPECT_TRUE(has(3, "VedicObjectWidget", storedIndex(VedicObject::shadbalaTable)));
    EXPECT_TRUE(has(3, "VedicObjectWidget", storedIndex(VedicObject::bhavabalaTable)));
    EXPECT_TRUE(has(3, "VedicObjectWidget", storedIndex(VedicObject::sarashatakVargaTable)));
    EXPECT_TRUE(has(4, "VedicObjectWidget", storedIndex(VedicObject::dashamsha)));
}

} // namespace

// Equal bytes prove more than equal values: a field that the reader drops, or a number that the
// writer formats differently, shows up here.
TEST(ShippedLayouts, RoundTripByteForByte)
{
    const QByteArray main = readBundledAsset(LayoutFiles::mainAssetName);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(jsonPrettyBytes(toJsonList(readAll(main))), main);

    const QByteArray print = readBundledAsset(LayoutFiles::printAssetName);
    const Json printDocument = parseJson(print);
    ASSERT_TRUE(printDocument.is_object());
    // toJsonList returns only the array, so the enclosing object and its version are rebuilt
    // before the comparison.
    Json rewritten = Json::object();
    rewritten["version"] = readLayoutsVersion(printDocument);
    rewritten["layouts"] = toJsonList(readAll(print));
    EXPECT_EQ(jsonPrettyBytes(rewritten), print);
    // A missing or non-integer version reads as 0, so at least 1 proves that the asset carries a
    // real one.
    EXPECT_GE(readLayoutsVersion(printDocument), 1);
}

TEST(ShippedLayouts, GiveAUsefulWorkspaceOnScreenAndOnA4)
{
    const QList<PageLayout> screen = readAll(readBundledAsset(LayoutFiles::mainAssetName));
    ASSERT_FALSE(screen.isEmpty());
    expectUsefulLayout(screen.front(), QSizeF(1920, 959), 0);
    const QList<PageLayout> print = readAll(readBundledAsset(LayoutFiles::printAssetName));
    ASSERT_FALSE(print.isEmpty());
    expectUsefulLayout(print.front(), QSizeF(1240, 1754), 74.99);
    // The first print layout has to be the ordinary workspace; the fixed reports come after it.
    EXPECT_FALSE(print.front().fixedReport.has_value());
    // Ids must also differ between the two documents, which the uniqueness check inside one layout
    // cannot show.
    QSet<QString> screenIds;
    for (const PageLayout& l : screen) {
        screenIds.insert(l.id);
    }
    for (const PageLayout& l : print) {
        EXPECT_FALSE(screenIds.contains(l.id));
    }
}

// The asset ends up with five entries: "a", "b", one with an empty id, one with a numeric id, and
// "b" again. The stored file has only "a", so the single layout to add is "b". Name prefixes and
// object counts, 1 shipped and 2 stored, show which version of "a" survived.
TEST(LayoutFileMerge, StoredLayoutsComeFirstThenNewShippedOnes)
{
    LayoutFolder folder;
    folder.assets[LayoutFiles::mainAssetName] = layoutListText({"a", "b"}, 1, "shipped ");
    Json withOddIds = parseJson(layoutListText({"x", "y"}));
    withOddIds[0]["id"] = "";
    withOddIds[1]["id"] = 7;
    Json asset = parseJson(folder.assets[LayoutFiles::mainAssetName]);
    asset.push_back(withOddIds[0]);
    asset.push_back(withOddIds[1]);
    asset.push_back(asset[1]); // "b" twice in the asset is taken once
    folder.assets[LayoutFiles::mainAssetName] = jsonPrettyBytes(asset);
    folder.write(LayoutFiles::mainFileName, layoutListText({"a"}, 2, "mine "));

    LayoutFiles files(folder.dir.path(), folder.reader());
    const QList<PageLayout> layouts = files.loadLayouts(true);
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0].name, QStringLiteral("mine a"));
    EXPECT_EQ(layouts[0].pages[0].objects.size(), 2);
    EXPECT_EQ(layouts[1].name, QStringLiteral("shipped b"));
    EXPECT_EQ(idsOf(folder.read(LayoutFiles::mainFileName)), (QStringList {"a", "b"}));
    EXPECT_EQ(folder.files(QStringLiteral("*.tmp*")), QStringList());

    // A second load finds nothing new and leaves the file as it is.
    const QByteArray merged = folder.read(LayoutFiles::mainFileName);
    // Recording the steps tells an untouched file from one rewritten with the same bytes, which
    // comparing contents alone would miss.
    RecordingSteps steps;
    LayoutFiles again(folder.dir.path(), folder.reader(), &steps);
    again.loadLayouts(true);
    EXPECT_TRUE(steps.written.isEmpty());
    EXPECT_EQ(folder.read(LayoutFiles::mainFileName), merged);
}

// The asset is a bare array while the stored file is an object, and the merge keeps the stored
// form. Only the list inside it grows, from "a" to "a" and "b"; the version and the unrelated
// "note" stay.
TEST(LayoutFileMerge, ObjectDocumentKeepsItsOtherMembers)
{
    LayoutFolder folder;
    folder.assets[LayoutFiles::mainAssetName] = layoutListText({"a", "b"});
    Json stored = Json::object();
    stored["version"] = 2;
    stored["layouts"] = parseJson(layoutListText({"a"}));
    stored["note"] = 1;
    folder.write(LayoutFiles::mainFileName, jsonPrettyBytes(stored));
    LayoutFiles(folder.dir.path(), folder.reader()).loadLayouts(true);
    const Json written = parseJson(folder.read(LayoutFiles::mainFileName));
    EXPECT_EQ(written["version"], 2);
    EXPECT_EQ(written["note"], 1);
    EXPECT_EQ(idsOf(folder.read(LayoutFiles::mainFileName)), (QStringList {"a", "b"}));
}

// Runs the stored version against asset version 4 in three states: no file, 3 and 5. Only the
// lower one leads to a replacement.
TEST(LayoutFileMerge, PrintVersions)
{
    LayoutFolder folder;
    folder.assets[LayoutFiles::printAssetName] = printDocumentText(4, layoutListText({"s1", "s2"}, 1));
    LayoutFiles files(folder.dir.path(), folder.reader());

    // No stored file: the asset is copied unchanged, version included.
    files.loadLayouts(false);
    EXPECT_EQ(folder.read(LayoutFiles::printFileName), folder.assets[LayoutFiles::printAssetName]);

    // An older stored version is replaced as a whole, and the user's file is kept beside it.
    const QByteArray older = printDocumentText(3, layoutListText({"mine"}, 3));
    folder.write(LayoutFiles::printFileName, older);
    const QList<PageLayout> upgraded = files.loadLayouts(false);
    ASSERT_EQ(upgraded.size(), 2);
    EXPECT_EQ(upgraded[0].id, QStringLiteral("s1"));
    EXPECT_EQ(folder.read(LayoutFiles::printFileName), folder.assets[LayoutFiles::printAssetName]);
    // The kept copy's name carries the version it came from, 3 here; the wildcard covers the rest
    // of the name.
    const QStringList kept = folder.files(LayoutFiles::printFileName + ".version3-*");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(folder.read(kept[0]), older);

    // A newer stored version stays, and a later save keeps its number.
    const QByteArray newer = printDocumentText(5, layoutListText({"s1", "s2", "mine"}));
    folder.write(LayoutFiles::printFileName, newer);
    files.loadLayouts(false);
    EXPECT_EQ(folder.read(LayoutFiles::printFileName), newer);
    // The argument is a bare list without a version and the asset says 4, so the 5 expected below
    // can come from neither. Comparing compact text leaves the indentation out of the check.
    files.savePrintLayouts(QString::fromUtf8(layoutListText({"mine"})));
    const Json saved = parseJson(folder.read(LayoutFiles::printFileName));
    EXPECT_EQ(jsonCompact(saved), jsonCompact(parseJson(printDocumentText(5, layoutListText({"mine"})))));
}

// Every rename fails here, so the replacement cannot go ahead without its kept copy. The load has
// to report that by throwing, with the user's older file still in place, rather than return the
// shipped layouts.
TEST(LayoutFileMerge, AKeptCopyThatCannotBeWrittenStopsTheReplacement)
{
    LayoutFolder folder;
    folder.assets[LayoutFiles::printAssetName] = printDocumentText(4, layoutListText({"s1"}));
    const QByteArray older = printDocumentText(3, layoutListText({"mine"}));
    folder.write(LayoutFiles::printFileName, older);
    RecordingSteps steps;
    steps.failReplace = true;
    LayoutFiles files(folder.dir.path(), folder.reader(), &steps);
    EXPECT_THROW(files.loadLayouts(false), IoError);
    EXPECT_EQ(folder.read(LayoutFiles::printFileName), older);
}

TEST(LayoutFileReading, UnreadableDocuments)
{
    struct Case {
        const char* text;
        const char* message; // empty: any TypeError
    };
    // In order: an object without "layouts", an entry that is not an object, "layouts" that is not
    // a list, text cut off in the middle, and a layout without "pages". The first three must give
    // the exact message; the last two need only the error type.
    const Case cases[] = {
        {"{}", "Invalid layout list"},
        {"[1]", "Invalid layout list"},
        {R"({"layouts": {}})", "Invalid layout list"},
        {"[{\"id\": \"a\", \"name\": \"x\", \"pa", ""},
        {R"([{"id": "a", "name": "x"}])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LayoutFolder folder;
        // The asset is valid, so the error can only come from the stored text.
        folder.assets[LayoutFiles::mainAssetName] = layoutListText({"a"});
        folder.write(LayoutFiles::mainFileName, c.text);
        try {
            LayoutFiles(folder.dir.path(), folder.reader()).loadLayouts(true);
            // Reached only when loading returned normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const TypeError& error) {
            if (*c.message) {
                EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
            }
        }
    }
    // Only a JSON integer counts as a version. The string "3", the float 3.0 and a document that
    // is a list all read as 0, without an error.
    EXPECT_EQ(readLayoutsVersion(parseJson(std::string(R"({"version": "3"})"))), 0);
    EXPECT_EQ(readLayoutsVersion(parseJson(std::string(R"({"version": 3.0})"))), 0);
    EXPECT_EQ(readLayoutsVersion(parseJson(std::string("[]"))), 0);
}

TEST(LayoutFileWriting, SingleChangeSavesNeverLeaveAHalfWrittenFile)
{
    LayoutFolder folder;
    const QByteArray original = layoutListText({"a"});
    folder.write(LayoutFiles::mainFileName, original);
    RecordingSteps steps;
    steps.failReplace = true;
    LayoutFiles files(folder.dir.path(), folder.reader(), &steps);
    // No load comes first and the folder has no assets, so this save depends on neither. The new
    // bytes are written under a temporary name and the failure comes at the rename.
    EXPECT_THROW(files.saveMainLayouts(QString::fromUtf8(layoutListText({"a", "b"}))), IoError);
    EXPECT_EQ(folder.read(LayoutFiles::mainFileName), original);
    // Listing all files shows that the temporary one was removed after the failure, while the
    // recorded name below shows that it had been written.
    EXPECT_EQ(folder.files(), QStringList {LayoutFiles::mainFileName});
    EXPECT_EQ(steps.written, QStringList {LayoutFiles::mainFileName + ".tmp"});
}

// Both snapshots are JSON texts with a "screen" and a "print" list, and comparing them decides
// which files are due. Here the screen lists are equal and print gains "q", so one write is
// expected.
TEST(LayoutFileWriting, DesignEditWritesOnlyTheChangedFile)
{
    LayoutFolder folder;
    folder.assets[LayoutFiles::printAssetName] = printDocumentText(2, layoutListText({"s1"}));
    folder.write(LayoutFiles::mainFileName, layoutListText({"a"}));
    folder.write(LayoutFiles::printFileName, printDocumentText(2, layoutListText({"p"})));
    const auto snapshot = [](const QByteArray& screen, const QByteArray& print) {
        Json s = Json::object();
        s["screen"] = parseJson(screen);
        s["print"] = parseJson(print);
        return QString::fromStdString(jsonCompact(s));
    };
    const QString saved = snapshot(layoutListText({"a"}), layoutListText({"p"}));
    const QString current = snapshot(layoutListText({"a"}), layoutListText({"p", "q"}));
    RecordingSteps steps;
    LayoutFiles files(folder.dir.path(), folder.reader(), &steps);
    files.writeChangedLayoutFiles(saved, current);
    EXPECT_EQ(steps.written, QStringList {LayoutFiles::printFileName + ".pending"});
    EXPECT_EQ(idsOf(folder.read(LayoutFiles::printFileName)), (QStringList {"p", "q"}));
    // The snapshots hold no version, so the write has to supply the 2 itself.
    EXPECT_EQ(readLayoutsVersion(parseJson(folder.read(LayoutFiles::printFileName))), 2);
    EXPECT_EQ(folder.files(QStringLiteral("*.pending*")), QStringList());

    // A failed rename leaves the stored file and no ".pending" behind, and reports the failure.
    steps.failReplace = true;
    const QByteArray before = folder.read(LayoutFiles::mainFileName);
    // Now the screen list differs and the print list is the same in both texts, so the main file
    // is the one due. The print file already holds "p" and "q" by this time, but it is the two
    // texts that are compared.
    EXPECT_THROW(files.writeChangedLayoutFiles(saved, snapshot(layoutListText({"b"}), layoutListText({"p"}))), IoError);
    EXPECT_EQ(folder.read(LayoutFiles::mainFileName), before);
    EXPECT_EQ(folder.files(QStringLiteral("*.pending*")), QStringList());
}

TEST(LayoutFileWriting, AFileThatCannotBeSetAsideIsNeverOverwritten)
{
    LayoutFolder folder;
    folder.write(LayoutFiles::mainFileName, "[{\"id\":");
    // LayoutFiles gets a pointer to the steps, so switching failReplace later changes what the
    // same object does. The steps are declared first and so outlive it.
    RecordingSteps steps;
    steps.failReplace = true;
    LayoutFiles files(folder.dir.path(), folder.reader(), &steps);
    // nullopt means a failed rename here but nothing to do at the end of the test, so the refusal
    // is checked separately.
    EXPECT_EQ(files.setAsideUnreadableFile(true), std::nullopt);
    EXPECT_TRUE(files.writesRefused(LayoutFiles::mainFileName));
    // While the broken file is still in place, a save would destroy the only copy of its text, so
    // it throws instead of writing.
    EXPECT_THROW(files.saveMainLayouts(QStringLiteral("[]")), IoError);
    EXPECT_EQ(folder.read(LayoutFiles::mainFileName), QByteArray("[{\"id\":"));

    steps.failReplace = false;
    const auto aside = files.setAsideUnreadableFile(true);
    ASSERT_TRUE(aside.has_value());
    EXPECT_TRUE(aside->contains(QStringLiteral("main_layout.json.corrupt-")));
    // Once the broken file has been moved under its new name, the main name is free and writing is
    // allowed again.
    EXPECT_FALSE(files.writesRefused(LayoutFiles::mainFileName));
    EXPECT_EQ(files.setAsideUnreadableFile(true), std::nullopt) << "nothing left to set aside";
}

// The stored file parses well, but the asset reader throws IoError for a name it does not have.
// The file must therefore keep its name and not be moved to a ".corrupt-" one.
TEST(LayoutFileWriting, ASoundFileIsNotCalledCorruptWhenTheFailureLayElsewhere)
{
    LayoutFolder folder; // no assets at all: the merge step fails
    const QByteArray mine = layoutListText({"mine"});
    folder.write(LayoutFiles::mainFileName, mine);
    LayoutFiles files(folder.dir.path(), folder.reader());
    EXPECT_THROW(files.loadLayouts(true), IoError);
    EXPECT_EQ(files.setAsideUnreadableFile(true), std::nullopt);
    EXPECT_EQ(folder.files(), QStringList {LayoutFiles::mainFileName});
    // Saving is still refused after this failed load: the user's layouts never reached the caller,
    // and writing an empty list would erase them.
    EXPECT_THROW(files.saveMainLayouts(QStringLiteral("[]")), IoError);
    EXPECT_EQ(folder.read(LayoutFiles::mainFileName), mine);
}

TEST(LayoutFileWriting, MainFileIsCreatedOnceFromTheAsset)
{
    LayoutFolder folder;
    folder.assets[LayoutFiles::mainAssetName] = layoutListText({"a", "b"});
    LayoutFiles files(folder.dir.path(), folder.reader());
    files.ensureMainLayoutFile();
    EXPECT_EQ(folder.read(LayoutFiles::mainFileName), folder.assets[LayoutFiles::mainAssetName]);
    folder.write(LayoutFiles::mainFileName, layoutListText({"mine"}));
    // With a file present this call neither copies nor merges: "a" and "b" from the asset are not
    // added to "mine", as loadLayouts would do.
    files.ensureMainLayoutFile();
    EXPECT_EQ(idsOf(folder.read(LayoutFiles::mainFileName)), QStringList {"mine"});
}

// The fixed dasa reports ship after "Standard A4", one empty page each, and reach a user file
// that predates them without the version moving (a higher one would replace the user's layouts).
TEST(ShippedLayouts, FixedDasaReportsMergeIntoAnExistingPrintFile)
{
    const QByteArray shipped = readBundledAsset(LayoutFiles::printAssetName);
    const QList<PageLayout> print = readAll(shipped);
    const QStringList reports {"annualDasa", "ashtottariDasa", "muddhaDasa", "vimshottariDasa", "vimshottariBhukti",
        "vimshottariAnthra", "vimshottariShooksma", "jaiminiCharaDasa1", "jaiminiCharaDasa2", "jaiminiCharaDasa3",
        "jaiminiSthiraDasa", "yoginiDasa1", "yoginiDasa2", "yoginiDasa3"};
    // The extra one is "Standard A4" at index 0, so report i is found at i + 1. Stopping on a
    // mismatch keeps that index in range.
    ASSERT_EQ(print.size(), reports.size() + 1);
    EXPECT_EQ(print.front().name, QStringLiteral("Standard A4"));
    for (qsizetype i = 0; i < reports.size(); ++i) {
        const PageLayout& layout = print[i + 1];
        EXPECT_EQ(layout.fixedReport, reports[i]);
        ASSERT_EQ(layout.pages.size(), 1);
        EXPECT_TRUE(layout.pages[0].objects.isEmpty());
    }

    LayoutFolder folder;
    folder.assets[LayoutFiles::printAssetName] = shipped;
    Json mine = Json::object();
    // An equal version leads to a merge; a lower one would have the whole file replaced, and "My
    // A4" with it.
    mine["version"] = readLayoutsVersion(parseJson(shipped));
    // The copy keeps its id and changes only its name. The merge matches by id, so it counts as
    // already present and the shipped "Standard A4" is not added beside it.
    Json standard = pageLayoutToJson(print.front());
    standard["name"] = "My A4";
    mine["layouts"] = Json::array({standard});
    folder.write(LayoutFiles::printFileName, jsonPrettyBytes(mine));

    LayoutFiles files(folder.dir.path(), folder.reader());
    const QList<PageLayout> merged = files.loadLayouts(false);
    ASSERT_EQ(merged.size(), print.size());
    EXPECT_EQ(merged.front().name, QStringLiteral("My A4")); // the user's layout is kept, not replaced
    // The last and the second entries together show that the reports were appended behind the
    // user's layout in the order of the asset.
    EXPECT_EQ(merged.back().fixedReport, QStringLiteral("yoginiDasa3"));
    EXPECT_EQ(merged[1].id, print[1].id);
}
