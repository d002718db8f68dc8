/*
 * Exercises loading, saving and seeding of print bundles against real files in a temporary folder.
 * StoreFolder hands each store a support folder, replaceable default bytes and a recorder of the
 * write steps. A new store is built for each call, so one call sees another's result through the
 * file and not through memory. Most tests write a user file, run one operation and compare the
 * bytes afterwards, so a rewrite shows even when the JSON still means the same. The last test
 * turns to the shipped assets and checks that their bundles and layouts agree.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/design_test_support.h"
#include "design/layout_files.h"
#include "printing/print_bundle_store.h"

using namespace kelvora;
using kelvora::test::readFile;
using kelvora::test::RecordingSteps;
using kelvora::test::writeFile;

namespace {

// Spread over several lines on purpose: the store writes compact JSON when it saves or merges, so
// a byte comparison with this text tells a plain copy from a parse and rewrite.
const QByteArray kAsset = R"({
  "version": 1,
  "bundles": [
    {"id": "d1", "name": "Natal", "layoutIds": ["a", "b"]},
    {"id": "d2", "name": "Dasa", "layoutIds": ["c"]}
  ]
})";

PrintBundle bundle(const QString& id, const QString& name, const QStringList& layouts)
{
    return {id, name, layouts};
}

// The stores made here keep a pointer to steps and a callback that captures this, so the folder
// must outlive them. Its temporary directory is removed on destruction.
struct StoreFolder {
    QTemporaryDir dir;
    QByteArray asset = kAsset;
    // Shared by all stores of one folder. A failReplace set here therefore also reaches stores
    // built later.
    RecordingSteps steps;

    PrintBundleStore store()
    {
        PrintBundleStoreParts parts;
        // Neither directory level exists at first, so the first write has to create both.
        const QString folder = dir.filePath(QStringLiteral("support/nested"));
        parts.supportFolder = [folder] { return folder; };
        // Reads the member at call time, so a test can swap the default bytes before it seeds.
        parts.readAsset = [this](const QString& name) {
            EXPECT_EQ(name, PrintBundleStore::assetName);
            return asset;
        };
        parts.steps = &steps;
        return PrintBundleStore(std::move(parts));
    }
    QString file() { return store().printBundleFile(); }
};

// Returns an empty string when nothing is thrown, so comparing with an expected message also fails
// if the action wrongly succeeds.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

TEST(PrintBundleStore, FileLivesInTheSupportFolderAndNeedsOne)
{
    StoreFolder folder;
    EXPECT_EQ(folder.file(), folder.dir.filePath(QStringLiteral("support/nested/print_bundles.json")));
    // A missing file is an empty list for load, not an error.
    EXPECT_TRUE(folder.store().loadPrintBundles().isEmpty());
    PrintBundleStoreParts parts;
    // An empty support folder must raise IoError instead of giving a path relative to the working
    // directory.
    parts.supportFolder = [] { return QString(); };
    EXPECT_THROW(PrintBundleStore(parts).printBundleFile(), IoError);
}

TEST(PrintBundleStore, SeedingWithoutUserFileCopiesTheAssetByteForByte)
{
    StoreFolder folder;
    folder.store().seedPrintBundles(folder.file());
    EXPECT_EQ(readFile(folder.file()), kAsset);
    const QList<PrintBundle> loaded = folder.store().loadPrintBundles();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1].layoutIds, QStringList {QStringLiteral("c")});
}

TEST(PrintBundleStore, SeedingLeavesAFileHoldingEveryDefaultUntouched)
{
    StoreFolder folder;
    // Not the asset's formatting, and a user bundle of its own: a rewrite would show.
    const QByteArray user = R"({"version":1, "bundles":[{"id":"d2","name":"Mine","layoutIds":[]},
        {"id":"u","name":"U","layoutIds":["z"]},{"id":"d1","name":"N","layoutIds":["a"]}]})";
    // Both default ids are present, but with other names, another order and, for d2, no layouts.
    // Seeding matches by id alone, so nothing counts as missing.
    writeFile(folder.file(), user);
    // Moved back an hour, because a rewrite within the same clock tick as the setup could
    // otherwise leave an equal time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    {
        // setFileTime needs an open file, and the inner block closes it again before seeding looks
        // at it.
        QFile file(folder.file());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(before, QFileDevice::FileModificationTime));
    }
    folder.store().seedPrintBundles(folder.file());
    EXPECT_EQ(readFile(folder.file()), user);
    EXPECT_EQ(QFileInfo(folder.file()).lastModified(), before);
    EXPECT_TRUE(folder.steps.written.isEmpty());
}

TEST(PrintBundleStore, SeedingAppendsDeletedDefaultsAfterTheUsersBundlesAndKeepsOtherKeys)
{
    StoreFolder folder;
    // Of the defaults d1 and d2, only d1 is absent here. It goes to the end of the list, d2 keeps
    // its new name and layouts, and the unknown keys "note" and "extra" survive in their old
    // places.
    writeFile(folder.file(),
        R"({"note":"kept","version":1,"bundles":[{"id":"u","name":"Natal","layoutIds":["x"],"extra":true},)"
        R"({"id":"d2","name":"Renamed","layoutIds":["c","a"]}]})");
    folder.store().seedPrintBundles(folder.file());
    EXPECT_EQ(readFile(folder.file()),
        QByteArray(
            R"({"note":"kept","version":1,"bundles":[{"id":"u","name":"Natal","layoutIds":["x"],"extra":true},)"
            R"({"id":"d2","name":"Renamed","layoutIds":["c","a"]},{"id":"d1","name":"Natal","layoutIds":["a","b"]}]})"));
    // The default shares a user bundle's name: it is merged all the same, and the next save of the
    // whole list is refused until one of them is renamed.
    const QList<PrintBundle> loaded = folder.store().loadPrintBundles();
    // The three are u, d2 and the appended d1; u and d1 are both called Natal.
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(messageOf([&] { folder.store().savePrintBundles(loaded); }),
        QStringLiteral("Bundles require unique names and at least one layout."));
}

TEST(PrintBundleStore, AnUnsupportedVersionFailsLoadAndSeedAndStaysAsItIs)
{
    StoreFolder folder;
    const QByteArray user = R"({"version":2,"bundles":[]})";
    writeFile(folder.file(), user);
    // The two paths word the refusal differently: load names the file as unsupported, while
    // seeding rejects the document as invalid before it merges anything.
    EXPECT_EQ(messageOf([&] { folder.store().loadPrintBundles(); }), QStringLiteral("Unsupported print bundle file"));
    EXPECT_EQ(messageOf([&] { folder.store().seedPrintBundles(folder.file()); }),
        QStringLiteral("Invalid print bundle document"));
    EXPECT_EQ(readFile(folder.file()), user);
}

TEST(PrintBundleStore, SeedingFailsOnAnInvalidAssetWithoutWriting)
{
    StoreFolder folder;
    // Load accepts an entry like this from a user file, as the next test shows, but the default
    // asset is held to a stricter check.
    folder.asset = R"({"version":1,"bundles":[{"id":"","name":"x","layoutIds":[]}]})";
    EXPECT_EQ(messageOf([&] { folder.store().seedPrintBundles(folder.file()); }),
        QStringLiteral("Invalid print bundle entry"));
    // There was no user file beforehand, so one found here would mean that the asset was written
    // before it was checked.
    EXPECT_FALSE(QFileInfo::exists(folder.file()));
}

TEST(PrintBundleStore, LoadChecksTypesButNotEmptiness)
{
    struct Case {
        const char* text;
        bool loads;
    };
    // The first row has two entries with the same empty id, empty names and no layouts, and still
    // loads: those rules belong to saving. The number 1.0 equals version 1, but the string "1"
    // does not. A missing layoutIds is refused like one of the wrong type, and the last row is cut
    // off in mid-document.
    const Case cases[] = {
        {R"({"version":1,"bundles":[{"id":"","name":"","layoutIds":[]},{"id":"","name":"","layoutIds":[]}]})", true},
        {R"({"version":1.0,"bundles":[]})", true},
        {R"({"version":"1","bundles":[]})", false},
        {R"({"version":1,"bundles":{}})", false},
        {R"({"version":1,"bundles":["x"]})", false},
        {R"({"version":1,"bundles":[{"id":1,"name":"","layoutIds":[]}]})", false},
        {R"({"version":1,"bundles":[{"id":"a","name":null,"layoutIds":[]}]})", false},
        {R"({"version":1,"bundles":[{"id":"a","name":"","layoutIds":["x",2]}]})", false},
        {R"({"version":1,"bundles":[{"id":"a","name":""}]})", false},
        {R"([])", false},
        {R"({"version":1,)", false},
    };
    for (const Case& c : cases) {
        StoreFolder folder;
        writeFile(folder.file(), c.text);
        bool loaded = true;
        try {
            folder.store().loadPrintBundles();
        } catch (const std::exception&) {
            loaded = false;
        }
        EXPECT_EQ(loaded, c.loads) << c.text;
    }
}

TEST(PrintBundleStore, InvalidListsAreRefusedAndTheFileStays)
{
    const QStringList one {QStringLiteral("a")};
    // Each list breaks one rule: names equal apart from case, names equal after trimming, no
    // layouts, a layout listed twice, an empty id, a repeated id, and a name of blanks. All of
    // them give the same message.
    const QList<QList<PrintBundle>> lists = {
        {bundle("1", "Natal", one), bundle("2", "natal", one)},
        {bundle("1", "Natal", one), bundle("2", "  Natal ", one)},
        {bundle("1", "Natal", {})},
        {bundle("1", "Natal", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")})},
        {bundle("", "Natal", one)},
        {bundle("1", "Natal", one), bundle("1", "Dasa", one)},
        {bundle("1", "   ", one)},
    };
    for (const QList<PrintBundle>& list : lists) {
        StoreFolder folder;
        const QByteArray previous = R"({"version":1,"bundles":[]})";
        writeFile(folder.file(), previous);
        EXPECT_EQ(messageOf([&] { folder.store().savePrintBundles(list); }),
            QStringLiteral("Bundles require unique names and at least one layout."))
            << list.first().name.toStdString();
        EXPECT_EQ(readFile(folder.file()), previous);
        // Unchanged bytes alone could hide a rewrite with equal content; the empty record shows
        // that the refusal comes before any write.
        EXPECT_TRUE(folder.steps.written.isEmpty());
    }
}

TEST(PrintBundleStore, SavedListsComeBackInOrderWithTheirIds)
{
    StoreFolder folder;
    // "gone" names a layout that no longer exists: it saves and loads unchanged.
    const QList<PrintBundle> list = {bundle("9", "Zeta", {QStringLiteral("c"), QStringLiteral("a")}),
        bundle("1", "Alpha", {QStringLiteral("gone"), QStringLiteral("b")})};
    folder.store().savePrintBundles(list);
    EXPECT_EQ(readFile(folder.file()),
        QByteArray(R"({"version":1,"bundles":[{"id":"9","name":"Zeta","layoutIds":["c","a"]},)"
                   R"({"id":"1","name":"Alpha","layoutIds":["gone","b"]}]})"));
    const QList<PrintBundle> loaded = folder.store().loadPrintBundles();
    ASSERT_EQ(loaded.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded[i].id, list[i].id);
        EXPECT_EQ(loaded[i].name, list[i].name);
        EXPECT_EQ(loaded[i].layoutIds, list[i].layoutIds);
    }
    folder.store().savePrintBundles(loaded);
    EXPECT_EQ(folder.store().loadPrintBundles().size(), 2);
}

TEST(PrintBundleStore, AFailedRenameKeepsThePreviousFile)
{
    StoreFolder folder;
    folder.store().savePrintBundles({bundle("1", "Old", {QStringLiteral("a")})});
    const QByteArray previous = readFile(folder.file());
    folder.steps.failReplace = true;
    // The failure hits the replace step, after the new content has been prepared, so the old file
    // must survive in full.
    EXPECT_THROW(folder.store().savePrintBundles({bundle("1", "New", {QStringLiteral("b")})}), IoError);
    EXPECT_EQ(readFile(folder.file()), previous);
    // No temporary file is left beside it.
    EXPECT_EQ(
        QDir(QFileInfo(folder.file()).absolutePath()).entryList(QDir::Files), QStringList {PrintBundleStore::fileName});
    // The same failure on a first seed: there is no earlier file to keep, and no partial one may
    // appear.
    EXPECT_THROW(
        folder.store().seedPrintBundles(folder.dir.filePath(QStringLiteral("fresh/print_bundles.json"))), IoError);
    EXPECT_FALSE(QFileInfo::exists(folder.dir.filePath(QStringLiteral("fresh/print_bundles.json"))));
}

TEST(PrintBundleStore, ShippedBundlesAreValidAndNameOnlyShippedLayouts)
{
    const QByteArray text = readBundledAsset(PrintBundleStore::assetName);
    const Json document = validatePrintBundleDocument(QString::fromUtf8(text));
    QSet<QString> layoutIds;
    for (const Json& layout : readLayoutList(parseJson(readBundledAsset(LayoutFiles::printAssetName)))) {
        layoutIds.insert(toQString(layout["id"]));
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(document["bundles"].empty());
    QList<PrintBundle> bundles;
    for (const Json& entry : document["bundles"]) {
        const PrintBundle shipped = printBundleFromJson(entry);
        for (const QString& id : shipped.layoutIds) {
            EXPECT_TRUE(layoutIds.contains(id)) << id.toStdString();
        }
        bundles.append(shipped);
    }
    // Each would save as it is: names unique, layouts present and distinct.
    StoreFolder folder;
    EXPECT_NO_THROW(folder.store().savePrintBundles(bundles));
}
