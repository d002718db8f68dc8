/*
 * Exercises the translation service against real files: looking up and filling texts, normalising
 * language codes, loading and completing catalogs, seeding a first run, and saving edits. The
 * Catalogs fixture points a service at temporary support and asset folders and at preferences held
 * in memory; a test writes its catalogs first and then calls loadLanguages, which reads them.
 * Write steps that fail or count are swapped in to see what reaches the disk. The English asset is
 * also compared with the built-in table.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "settings/english_text_table.h"
#include "settings/translation_service.h"
#include "support/hostile_json.h"

using namespace kelvora;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file, so a test that must
// tell them apart checks for existence as well.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing parent folders are made first, so a test can name a file in a folder that does not exist
// yet. A failed ASSERT leaves only this helper; the calling test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The parts are pasted in without escaping and translations is raw JSON, which lets a test build a
// malformed catalog as easily as a good one.
QByteArray catalog(const char* code, const char* name, const char* translations)
{
    return QByteArray(R"({"code": ")") + code + R"(", "name": ")" + name + R"(", "translations": )" + translations
        + "}";
}

// A service over a temporary support folder and a temporary asset folder.
struct Catalogs : ::testing::Test {
    // The service is declared last and so destroyed first, while the preferences it points to and
    // both folders still exist.
    QTemporaryDir support;
    QTemporaryDir assets;
    MemoryPreferences preferences;
    TranslationService service;

    Catalogs()
    {
        service.setApplicationSupportFolder(support.path());
        service.setAssetFolder(assets.path());
        service.setPreferences(&preferences);
        // Only the asset side gets its languages folder here. The one under support appears when a
        // test calls catalogFile or creates it, so a test that does neither starts as a first run.
        QDir().mkpath(assets.filePath(QStringLiteral("languages")));
    }
    QString languageFile(const QString& name) const { return support.filePath(QStringLiteral("languages/") + name); }
    void catalogFile(const QString& name, const QByteArray& bytes) { write(languageFile(name), bytes); }
    void assetFile(const QString& name, const QByteArray& bytes)
    {
        write(assets.filePath(QStringLiteral("languages/") + name), bytes);
    }
    QStringList codes() const
    {
        QStringList list;
        for (const auto& l : service.languages()) {
            list << l->code;
        }
        return list;
    }
};

// Counts the notifications of a service.
struct ChangeCount {
    int count = 0;
    // The connection has no context object and stays for the life of the service, so the service
    // must not send changed once the counter has left its scope.
    explicit ChangeCount(TranslationService& service)
    {
        QObject::connect(&service, &TranslationService::changed, [this] { ++count; });
    }
};

// The returned text is the error: a write reports failure by a text that is not empty, and here
// nothing touches the disk.
struct FailingWrite : FileWriteSteps {
    QString writeAndFlush(const QString&, const QByteArray&) override { return QStringLiteral("disk full"); }
};

// Passes each write on to the real step, so files are still written while they are counted.
struct CountingWrite : FileWriteSteps {
    int writes = 0;
    QString writeAndFlush(const QString& path, const QByteArray& bytes) override
    {
        ++writes;
        return FileWriteSteps::writeAndFlush(path, bytes);
    }
};

} // namespace

TEST_F(Catalogs, LookupGoesCurrentThenFallbackThenBuiltInThenTheKey)
{
    // The blank text in ta tells a key that is present but empty from a key that is absent: only
    // the absent one moves on to the next source.
    catalogFile(QStringLiteral("en.json"), catalog("en", "English", R"({"onlyEnglish": "From en", "shared": "E"})"));
    catalogFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", R"({"shared": "T", "blank": ""})"));
    service.loadLanguages();
    service.selectLanguage(QStringLiteral("ta"));

    EXPECT_EQ(service.translate(QStringLiteral("shared")), QStringLiteral("T"));
    EXPECT_EQ(service.translate(QStringLiteral("blank")), QString()); // present, so no fallback
    EXPECT_EQ(service.translate(QStringLiteral("onlyEnglish")), QStringLiteral("From en"));
    EXPECT_EQ(service.translate(QStringLiteral("uiReady")), QStringLiteral("Ready")); // completed from the table
    EXPECT_EQ(service.translate(QStringLiteral("noSuchKey")), QStringLiteral("noSuchKey"));
    EXPECT_EQ(service.translate(QStringLiteral("UIREADY")), QStringLiteral("UIREADY")); // no case folding

    // Before anything loads, the built-in English record answers.
    TranslationService fresh;
    EXPECT_EQ(fresh.current().code, QStringLiteral("en"));
    EXPECT_EQ(fresh.translate(QStringLiteral("uiReady")), QStringLiteral("Ready"));
    EXPECT_EQ(fresh.revision(), 0);
}

TEST(TranslateWithArgs, FillsIndexedPlaceholders)
{
    TranslationService service;
    // With nothing loaded the built-in record is the current one, and builtInEnglish gives access
    // to the record itself, so texts inserted here are what translateWithArgs finds.
    service.builtInEnglish().translations.insert(
        QStringLiteral("uiCouldNotSaveSettings0"), QStringLiteral("Could not save settings: {0}"));
    service.builtInEnglish().translations.insert(QStringLiteral("pair0"), QStringLiteral("{1} and {0}, {0} {3}"));
    const QVariantList error {QStringLiteral("disk full")};
    struct Case {
        const char* key;
        QVariantList args;
        const char* expected;
    };
    // An index beyond the arguments leaves its placeholder standing, while a null argument fills
    // it with nothing: with a null and 7, "{1} and {0}, {0} {3}" becomes "7 and ,  {3}". An
    // unknown key serves as its own template, and {00} counts as index 0, whereas {x} and {} are
    // not placeholders.
    const Case cases[] = {
        {"uiCouldNotSaveSettings0", error, "Could not save settings: disk full"},
        {"pair0", {QStringLiteral("a"), QStringLiteral("b")}, "b and a, a {3}"},
        {"pair0", {QStringLiteral("a")}, "{1} and a, a {3}"},
        {"pair0", {QVariant(), 7}, "7 and ,  {3}"},
        {"uiCouldNotSaveSettings0", {}, "Could not save settings: {0}"},
        {"unknown {0}{x}{}{00}", {QStringLiteral("v")}, "unknown v{x}{}v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(service.translateWithArgs(QString::fromUtf8(c.key), c.args).toStdString(), c.expected);
    }
}

TEST(LanguageCode, NormalisesTagsAndRejectsMalformedOnes)
{
    // Surrounding spaces go and underscores become hyphens. The language part ends in lower case,
    // a four-letter script with a capital first letter and a two-letter region in capitals; parts
    // made of digits, such as 419 and 1996, stay as they are.
    const std::pair<const char*, const char*> good[] = {
        {"zh_hant_tw", "zh-Hant-TW"},
        {" EN ", "en"},
        {"pt_br", "pt-BR"},
        {"SR-LATN-rs", "sr-Latn-RS"},
        {"es-419", "es-419"},
        {"de-ch-1996", "de-CH-1996"},
    };
    for (const auto& [in, out] : good) {
        EXPECT_EQ(normalizeLanguageCode(QString::fromUtf8(in)).toStdString(), out);
    }
    // The refused forms are a one-letter language, an empty text, empty parts between or after
    // hyphens, parts of eleven and nine characters, a digit in the language and a space inside the
    // tag.
    for (const char* bad : {"e", "", "en--us", "en-", "toolongcode", "en-123456789", "1a", "en us"}) {
        SCOPED_TRACE(bad);
        try {
            normalizeLanguageCode(QString::fromUtf8(bad));
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining codes are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid language code"));
        }
    }
}

TEST(LanguageRecordJson, RejectsMalformedCatalogs)
{
    // Each text breaks one rule: a name that is blank once trimmed, a translation that is not a
    // string, translations that are not an object, a code that is not a string, a missing name,
    // and a malformed code.
    const char* bad[] = {
        R"({"code": "ta", "name": "  ", "translations": {}})",
        R"({"code": "ta", "name": "Tamil", "translations": {"a": 1}})",
        R"({"code": "ta", "name": "Tamil", "translations": []})",
        R"({"code": 5, "name": "Tamil", "translations": {}})",
        R"({"code": "ta", "translations": {}})",
        R"({"code": "e", "name": "Tamil", "translations": {}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(languageFromJson(Json::parse(text)), ArgumentError);
    }
    const LanguageRecord ok = languageFromJson(
        Json::parse(R"({"code": "zh_hant", "name": " Chinese ", "translations": {"b": "2", "a": "1"}})"));
    EXPECT_EQ(ok.code, QStringLiteral("zh-Hant"));
    EXPECT_EQ(ok.name, QStringLiteral("Chinese"));
    // The canonical text does not depend on the order or spacing of the input: keys are sorted,
    // blanks between tokens dropped and the code normalised. The shipped catalog digests are taken
    // over this form, so a change to it changes all of them.
    EXPECT_EQ(canonicalCatalogText(Json::parse(R"({"name": "Chinese", "translations": {"b": "2", "a": "1"},
                                                   "code": "zh-hant"})")),
        QString::fromUtf8(R"({"code":"zh-Hant","name":"Chinese","translations":{"a":"1","b":"2"}})"));
}

TEST_F(Catalogs, LoadingKeepsTheFirstOfDuplicatesAndIgnoresBrokenFiles)
{
    // The prefixes fix the order by file name, so a_tamil.json comes before b_tamil.json. TA
    // normalises to ta, which makes the second file a duplicate despite its different spelling.
    catalogFile(QStringLiteral("a_tamil.json"), catalog("ta", "Tamil first", "{}"));
    catalogFile(QStringLiteral("b_tamil.json"), catalog("TA", "Tamil second", "{}"));
    catalogFile(QStringLiteral("c_bad_name.json"), catalog("hi", " ", "{}"));
    catalogFile(QStringLiteral("d_bad_code.json"), catalog("e", "E", "{}"));
    catalogFile(QStringLiteral("e_number.json"), catalog("kn", "Kannada", R"({"x": 3})"));
    catalogFile(QStringLiteral("f_not_json.json"), "{");
    catalogFile(QStringLiteral("g_list.json"), "[]");
    // The suffix matches in any case, so .JSON is loaded, while the valid catalog in a .txt file
    // is passed over.
    catalogFile(QStringLiteral("h_german.JSON"), catalog("de", "Deutsch", "{}"));
    catalogFile(QStringLiteral("i_notes.txt"), catalog("fr", "French", "{}"));
    // A folder whose name ends in .json is neither read as a catalog nor searched for catalogs.
    QDir().mkpath(languageFile(QStringLiteral("sub.json")));
    catalogFile(QStringLiteral("sub.json/nested.json"), catalog("ml", "Malayalam", "{}"));

    ChangeCount changed(service);
    service.loadLanguages();
    EXPECT_EQ(codes(), (QStringList {QStringLiteral("de"), QStringLiteral("ta")})); // sorted by name
    EXPECT_EQ(service.languages()[1]->name, QStringLiteral("Tamil first"));
    EXPECT_EQ(service.filesByCode().value(QStringLiteral("ta")), languageFile(QStringLiteral("a_tamil.json")));
    // None of the loaded catalogs is English, so there is no fallback catalog and the pointer is
    // null; callers must check it before use.
    EXPECT_EQ(service.fallback(), nullptr);
    EXPECT_EQ(service.revision(), 1);
    EXPECT_EQ(changed.count, 1);

    // With false the load still raises the revision but sends no signal, so the revision reaches 2
    // while the count stays at 1.
    service.loadLanguages(false);
    EXPECT_EQ(service.revision(), 2);
    EXPECT_EQ(changed.count, 1);
}

TEST_F(Catalogs, DeepCatalogsAreIgnoredAndHugeOnesLoadAndAreCompleted)
{
    // Code, name and translations are all valid here, so only the depth of the extra notes value
    // can keep this catalog out.
    catalogFile(QStringLiteral("a_deep.json"),
        R"({"code": "hi", "name": "Hindi", "translations": {}, "notes": )" + test::nestedLists(100000) + "}");
    QByteArray texts = "{";
    for (int i = 0; i < 60000; ++i) {
        // The first argument is the comma, left out for entry 0, and the second fills both places
        // marked %2: entry 1 reads ,"k1": "t1".
        texts += QStringLiteral("%1\"k%2\": \"t%2\"").arg(i ? QStringLiteral(",") : QString()).arg(i).toUtf8();
    }
    catalogFile(QStringLiteral("b_large.json"), catalog("ta", "Tamil", texts + "}"));

    service.loadLanguages();
    EXPECT_EQ(codes(), QStringList {QStringLiteral("ta")});
    service.selectLanguage(QStringLiteral("ta"));
    EXPECT_EQ(service.translate(QStringLiteral("k59999")), QStringLiteral("t59999"));
    // Completed with the built-in keys in memory; the file keeps its own.
    EXPECT_EQ(service.current().translations.value(QStringLiteral("uiReady")), QStringLiteral("Ready"));
    const LanguageRecord saved = languageFromJson(parseJson(contents(languageFile(QStringLiteral("b_large.json")))));
    // Exactly the 60000 keys written above: completion has added none to the file.
    EXPECT_EQ(saved.translations.size(), 60000);
}

TEST_F(Catalogs, CurrentLanguageFollowsItsCodeAcrossLoads)
{
    catalogFile(QStringLiteral("en.json"), catalog("en", "English", "{}"));
    catalogFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", "{}"));
    service.loadLanguages();
    EXPECT_EQ(service.current().code, QStringLiteral("en"));
    // Compares addresses, since the built-in record has the same code and an equal code would not
    // show which of the two is current.
    EXPECT_EQ(&service.current(), service.fallback()); // the catalog, not the built-in record

    service.selectLanguage(QStringLiteral("ta"));
    service.loadLanguages();
    EXPECT_EQ(service.current().code, QStringLiteral("ta"));

    // Once its file is gone, the selected code no longer has a catalog, and the next load moves
    // the current language to the fallback.
    QFile::remove(languageFile(QStringLiteral("ta.json")));
    service.loadLanguages();
    EXPECT_EQ(&service.current(), service.fallback());

    // A well-formed code without a catalog selects the fallback and does not throw; only a
    // malformed code, as at the end of this test, raises ArgumentError.
    service.selectLanguage(QStringLiteral("ta"));
    EXPECT_EQ(&service.current(), service.fallback());
    // With the English catalog gone too, the built-in record is the last resort, so current always
    // has a record to refer to in these steps.
    QFile::remove(languageFile(QStringLiteral("en.json")));
    service.loadLanguages();
    EXPECT_EQ(&service.current(), &service.builtInEnglish());
    EXPECT_THROW(service.selectLanguage(QStringLiteral("e")), ArgumentError);
}

TEST_F(Catalogs, FirstRunSeedsFromTheAssetsAndMigratesTheLegacyList)
{
    assetFile(QStringLiteral("en.json"), catalog("en", "English", R"({"uiReady": "Ready!"})"));
    assetFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", R"({"a": "asset a", "b": "asset b"})"));
    // The legacy list is one JSON text under a single preference. Its second entry has a
    // one-letter code and is dropped without holding back the first.
    preferences.setValue(QStringLiteral("languages"),
        QString::fromUtf8(R"json([{"code": "ta", "name": "Tamil (mine)", "translations": {"b": "legacy b"}},
                                            {"code": "x", "name": "Broken", "translations": {}}])json"));
    service.loadLanguages();

    EXPECT_EQ(codes(), (QStringList {QStringLiteral("en"), QStringLiteral("ta")}));
    service.selectLanguage(QStringLiteral("ta"));
    // The legacy entry wins over the asset in its name and key by key in its texts: b comes from
    // the list, while a, which the list lacks, stays as the asset has it.
    EXPECT_EQ(service.current().name, QStringLiteral("Tamil (mine)"));
    EXPECT_EQ(service.translate(QStringLiteral("a")), QStringLiteral("asset a"));
    EXPECT_EQ(service.translate(QStringLiteral("b")), QStringLiteral("legacy b"));
    // Completion asks the English catalog before the built-in table: the table has "Ready", but
    // the seeded en.json says "Ready!".
    EXPECT_EQ(service.current().translations.value(QStringLiteral("uiReady")), QStringLiteral("Ready!"));
    EXPECT_FALSE(preferences.contains(QStringLiteral("languages")));

    // The seeded file holds the asset's texts with the legacy ones; the rest is completed in memory.
    const LanguageRecord saved = languageFromJson(parseJson(contents(languageFile(QStringLiteral("ta.json")))));
    EXPECT_EQ(saved.name, QStringLiteral("Tamil (mine)"));
    EXPECT_EQ(saved.translations,
        (QHash<QString, QString> {
            {QStringLiteral("a"), QStringLiteral("asset a")}, {QStringLiteral("b"), QStringLiteral("legacy b")}}));
}

TEST_F(Catalogs, AFailedSeedingIsTriedAgainOnTheNextLoad)
{
    assetFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", R"({"a": "asset a"})"));
    preferences.setValue(QStringLiteral("languages"),
        QStringLiteral(R"([{"code": "ta", "name": "Tamil", "translations": {"a": "mine"}}])"));
    FailingWrite failing;
    service.setFileWriteSteps(&failing);
    service.loadLanguages();
    // When the write fails, no catalog is listed, no languages folder stays behind and the legacy
    // preference is kept, so the next load can begin the seeding afresh without losing the user's
    // texts.
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(languageFile(QString())));
    EXPECT_TRUE(preferences.contains(QStringLiteral("languages")));

    // A null pointer brings back the ordinary write steps, and the same service then completes the
    // seeding and removes the preference.
    service.setFileWriteSteps(nullptr);
    service.loadLanguages();
    service.selectLanguage(QStringLiteral("ta"));
    EXPECT_EQ(service.translate(QStringLiteral("a")), QStringLiteral("mine"));
    EXPECT_FALSE(preferences.contains(QStringLiteral("languages")));
}

TEST_F(Catalogs, AssetCatalogsAreReadOncePerRun)
{
    assetFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", R"({"a": "asset a"})"));
    EXPECT_EQ(service.loadAssetCatalog(QStringLiteral("ta")).value(QStringLiteral("a")), QStringLiteral("asset a"));
    // The text still comes back after the file is deleted, so the second call is answered from
    // memory.
    QFile::remove(assets.filePath(QStringLiteral("languages/ta.json")));
    EXPECT_EQ(service.loadAssetCatalog(QStringLiteral("ta")).value(QStringLiteral("a")), QStringLiteral("asset a"));
    EXPECT_TRUE(service.loadAssetCatalog(QStringLiteral("kn")).isEmpty());
    assetFile(QStringLiteral("kn.json"), catalog("kn", "Kannada", R"({"a": "late"})"));
    // A miss is remembered as well: kn was asked for before its file existed and stays empty for
    // this service. A test must therefore write its assets before the first request.
    EXPECT_TRUE(service.loadAssetCatalog(QStringLiteral("kn")).isEmpty());
}

TEST(EnglishCatalogAsset, HoldsExactlyTheBuiltInTable)
{
    const LanguageRecord en = languageFromJson(parseJson(contents(QStringLiteral(":/assets/languages/en.json"))));
    EXPECT_EQ(en.code, QStringLiteral("en"));
    EXPECT_EQ(en.name, QStringLiteral("English"));
    // The two maps must be equal in both directions, so a text added to or changed in the table
    // needs the same change in en.json.
    EXPECT_EQ(en.translations, builtInEnglishTable());
    EXPECT_GE(builtInEnglishEntries().size(), static_cast<std::size_t>(en.translations.size()));
}

// Features add their texts in groups of their own; a key added twice would silently lose its
// second text, so each key is named once.
TEST(EnglishCatalogAsset, NamesEveryKeyOnce)
{
    QHash<QString, int> seen;
    // Counts the raw entries, because the table is a hash and would already have merged a repeated
    // key. A new key starts at 0 in seen and becomes 1.
    for (const EnglishText& entry : builtInEnglishEntries()) {
        ++seen[QString::fromUtf8(entry.key)];
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
}

TEST(EnglishCatalogAsset, SeedsTheEnglishFallbackOnAFirstRun)
{
    QTemporaryDir support;
    TranslationService service;
    service.setApplicationSupportFolder(support.path());
    service.loadLanguages();
    // Stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(service.fallback(), nullptr);
    EXPECT_EQ(service.fallback()->translations, builtInEnglishTable());
    EXPECT_TRUE(QFile::exists(support.filePath(QStringLiteral("languages/en.json"))));
}

TEST_F(Catalogs, CompletionAddsMissingKeysInMemoryAndLeavesTheFile)
{
    assetFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", R"({"fromAsset": "asset text", "kept": "asset"})"));
    catalogFile(QStringLiteral("en.json"), catalog("en", "English", R"({"fromBase": "base text"})"));
    // The exact bytes are kept for the comparison after loading; comparing parsed records would
    // miss a file that was rewritten with other spacing.
    const QByteArray onDisk = catalog("ta", "Tamil", R"({"kept": "mine"})");
    catalogFile(QStringLiteral("ta.json"), onDisk);
    CountingWrite counting;
    service.setFileWriteSteps(&counting);
    service.loadLanguages();

    service.selectLanguage(QStringLiteral("ta"));
    // The key is in both the user's file and the asset, and the user's text stays: completion
    // fills gaps and replaces nothing.
    EXPECT_EQ(service.translate(QStringLiteral("kept")), QStringLiteral("mine"));
    EXPECT_EQ(service.translate(QStringLiteral("fromAsset")), QStringLiteral("asset text"));
    // Looks into the record itself, because translate would find this key through the fallback
    // even if completion had not copied it.
    EXPECT_EQ(service.current().translations.value(QStringLiteral("fromBase")), QStringLiteral("base text"));
    EXPECT_EQ(service.current().translations.value(QStringLiteral("uiReady")), QStringLiteral("Ready"));
    // The bytes stay those installed, so the catalog still matches its release digest.
    EXPECT_EQ(contents(languageFile(QStringLiteral("ta.json"))), onDisk);
    EXPECT_EQ(counting.writes, 0);
}

TEST_F(Catalogs, SavedCatalogIsTwoSpaceJsonWithAFinalNewline)
{
    LanguageRecord record {QStringLiteral("ta"), QStringLiteral("Tamil"), {}};
    // Inserted against alphabetical order, so the expected text shows that saving sorts the keys.
    // Quotes are escaped, while Tamil letters are written as plain UTF-8.
    record.translations.insert(QStringLiteral("zeta"), QStringLiteral("ஆ"));
    record.translations.insert(QStringLiteral("alpha"), QStringLiteral("say \"hi\""));
    const QString file = support.filePath(QStringLiteral("ta.json"));
    service.saveLanguageCatalog(file, record);
    EXPECT_EQ(contents(file),
        QByteArray("{\n  \"code\": \"ta\",\n  \"name\": \"Tamil\",\n  \"translations\": {\n"
                   "    \"alpha\": \"say \\\"hi\\\"\",\n    \"zeta\": \"ஆ\"\n  }\n}\n"));
    // Nothing matching *.tmp* may remain beside the catalog after a successful save.
    EXPECT_EQ(QDir(support.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
}

TEST_F(Catalogs, FailedSaveOfEditsRestoresTheTexts)
{
    catalogFile(QStringLiteral("ta.json"), catalog("ta", "Tamil", R"({"a": "old a"})"));
    service.loadLanguages();
    service.selectLanguage(QStringLiteral("ta"));
    const QByteArray before = contents(languageFile(QStringLiteral("ta.json")));
    // A copy, not a reference, so that it keeps the texts from before the edits for the comparison
    // after the failure.
    const LanguageRecord memory = service.current();
    const int revision = service.revision();

    FailingWrite failing;
    service.setFileWriteSteps(&failing);
    // One edit replaces a text and the other adds a key, so the restore has to put the old text
    // back and also remove the new key.
    const QHash<QString, QString> edits {
        {QStringLiteral("a"), QStringLiteral("new a")}, {QStringLiteral("fresh"), QStringLiteral("new key")}};
    EXPECT_THROW(service.applyTranslationEdits(edits), IoError);
    EXPECT_EQ(service.current(), memory);
    EXPECT_EQ(service.revision(), revision);
    EXPECT_EQ(contents(languageFile(QStringLiteral("ta.json"))), before);

    service.setFileWriteSteps(nullptr);
    // Created after the failed attempt, so it counts only the signal of the successful one.
    ChangeCount changed(service);
    service.applyTranslationEdits(edits);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(service.revision(), revision + 1);
    EXPECT_EQ(service.translate(QStringLiteral("fresh")), QStringLiteral("new key"));
    const LanguageRecord saved = languageFromJson(parseJson(contents(languageFile(QStringLiteral("ta.json")))));
    EXPECT_EQ(saved.translations.value(QStringLiteral("a")), QStringLiteral("new a"));
}

TEST_F(Catalogs, SavingTheBuiltInLanguageNeedsAFolderAndAddsIt)
{
    // The support folder is set, but its languages folder does not exist yet, and saving raises
    // StateError.
    EXPECT_THROW(service.saveCurrentLanguage(), StateError);
    QDir().mkpath(languageFile(QString()));
    service.loadLanguages(); // an empty folder: no catalogs, the built-in record stays current
    ASSERT_TRUE(codes().isEmpty());
    // The edit is made to the built-in record and saved at once. That enters English in the
    // catalog list and names its file after the code, en.json.
    service.applyTranslationEdits({{QStringLiteral("uiReady"), QStringLiteral("Set")}});
    EXPECT_EQ(codes(), QStringList {QStringLiteral("en")});
    EXPECT_EQ(service.filesByCode().value(QStringLiteral("en")), languageFile(QStringLiteral("en.json")));
    EXPECT_TRUE(QFile::exists(languageFile(QStringLiteral("en.json"))));
}
