/*
 * Checks how settings travel between stored JSON text and a typed record, and what happens when
 * the stored text cannot be read. The plain tests call the conversion functions directly, starting
 * from a smallest valid map and changing a few keys at a time. The fixture tests put raw text into
 * a preferences store, read it, and follow the copy of a broken text into a support folder or,
 * failing that, into the preferences. A reset takes the result of a read, so the read comes first.
 * The last tests use a real INI file, reopened so that values must come from disk.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "support/hostile_json.h"

using namespace kelvora;

namespace {

// The keys a stored map must hold; everything else has a reading default.
Json requiredOnly()
{
    // Several values differ on purpose from those of a new record, such as raman against
    // krishnamurtiRefined, so a reader that ignored the stored value would be noticed.
    return Json::parse(R"({
        "chartType": "northIndian", "rahuKetu": "trueNode", "daysInDasa": "days360",
        "houseSystemVedic": "koch", "houseSystemKP": "placidus", "dasaPoortham": "points40",
        "lagnaInTransit": "moonAtTimeOfEvent", "ayanamsaType": "raman", "houseInDigbala": "useKendra",
        "mercInDrigbala": "alwaysBenefic", "mercInPakshabala": "maleficIfWithMalefic",
        "karakas": "karaka8", "varshaPhala": "meanNode", "jupiterDrikBala": "quarterWeight",
        "virgoRashiPinda": "points6", "ashtakVargaType": "varahamihira", "expForPadas": "trueVal"
    })");
}

// Takes the map by value, so the caller's map stays as it was. Keys already present are replaced
// and new ones are added, which lets one call both damage a required key and supply an optional
// one.
Json with(Json map, const Json& changes)
{
    map.update(changes);
    return map;
}

} // namespace

TEST(SettingsFromJson, MissingKeysTakeTheirReadingDefaults)
{
    const AppSettings s = settingsFromJson(requiredOnly());
    // These four come from the map; the expectations from the language onwards are for keys the
    // map lacks.
    EXPECT_EQ(s.chartType, ChartStyle::northIndian);
    EXPECT_EQ(s.houseSystemVedic, HouseSystem::koch);
    EXPECT_EQ(s.ayanamsaType, AyanamsaType::raman);
    EXPECT_EQ(s.expForPadas, ExpForPadas::trueVal);
    EXPECT_EQ(s.language, QStringLiteral("en"));
    EXPECT_EQ(s.documentFontFamily, QStringLiteral("Roboto"));
    EXPECT_EQ(s.minimumFontSize, 10);
    EXPECT_EQ(s.maximumFontSize, 20);
    EXPECT_EQ(s.panchangAyanamsaType, AyanamsaType::lahiri);
    EXPECT_TRUE(s.jamakolFunctionalSigns);
    EXPECT_EQ(s.cityId, 133210);
    EXPECT_EQ(s.cuspalOrder1, 1);
    EXPECT_EQ(s.cuspalOrder4, 3);
    EXPECT_EQ(s.userDefinedStartYear, 291);
    // A stored record from before the option read as the mean solar return; a new one does not.
    EXPECT_TRUE(s.useMeanSolarReturn);
    // The two defaults differ: a missing key means true when an old record is read, but a newly
    // made record starts with false. Merging the two sources of defaults would change how old
    // records calculate.
    EXPECT_FALSE(newSettings().useMeanSolarReturn);
    EXPECT_EQ(newSettings().ayanamsaType, AyanamsaType::krishnamurtiRefined);
}

TEST(SettingsFromJson, LenientValuesReadAsTheirDefaults)
{
    // Each row states the full expected outcome, not just the keys it changes, so a bad value that
    // disturbed a neighbouring setting would show up too.
    struct Case {
        const char* changes;
        double minimum;
        double maximum;
        AyanamsaType panchang;
        AyanamsaType ayanamsa;
        bool monthFirst;
        JamakolUdayamMethod udayam;
    };
    const auto lahiri = AyanamsaType::lahiri;
    const auto raman = AyanamsaType::raman;
    const auto equal = JamakolUdayamMethod::equalSolarHalf;
    // A maximum below the minimum is raised to it: 8 with 12 gives 12 and 12. Sizes that are zero,
    // negative, text or null fall back to 10 and 20, each on its own, so -4.5 with 30.5 gives 10
    // and 30.5. The value "custom" is accepted for ayanamsaType but reads as lahiri for
    // panchangAyanamsaType. Member names are case-sensitive, and only a JSON true switches
    // monthFirstDate on, not the text "true".
    const Case cases[] = {
        {R"({"maximumFontSize": 8, "minimumFontSize": 12})", 12, 12, lahiri, raman, false, equal},
        {R"({"minimumFontSize": 0, "maximumFontSize": -1})", 10, 20, lahiri, raman, false, equal},
        {R"({"minimumFontSize": -4.5, "maximumFontSize": 30.5})", 10, 30.5, lahiri, raman, false, equal},
        {R"({"minimumFontSize": "12", "maximumFontSize": null})", 10, 20, lahiri, raman, false, equal},
        {R"({"panchangAyanamsaType": "custom", "ayanamsaType": "custom"})", 10, 20, lahiri, AyanamsaType::custom, false,
            equal},
        {R"({"panchangAyanamsaType": "fagan"})", 10, 20, AyanamsaType::fagan, raman, false, equal},
        {R"({"panchangAyanamsaType": 3, "jamakolUdayamMethod": "FixedHour"})", 10, 20, lahiri, raman, false, equal},
        {R"({"monthFirstDate": "true", "jamakolUdayamMethod": "fixedHour"})", 10, 20, lahiri, raman, false,
            JamakolUdayamMethod::fixedHour},
        {R"({"monthFirstDate": true})", 10, 20, lahiri, raman, true, equal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        const AppSettings s = settingsFromJson(with(requiredOnly(), Json::parse(c.changes)));
        EXPECT_EQ(s.minimumFontSize, c.minimum);
        EXPECT_EQ(s.maximumFontSize, c.maximum);
        EXPECT_EQ(s.panchangAyanamsaType, c.panchang);
        EXPECT_EQ(s.ayanamsaType, c.ayanamsa);
        EXPECT_EQ(s.monthFirstDate, c.monthFirst);
        EXPECT_EQ(s.jamakolUdayamMethod, c.udayam);
    }
}

TEST(SettingsFromJson, RequiredMembersAndWrongTypesFail)
{
    // Builds a fresh map on each call, so removing one key cannot leak into the next case.
    const auto without = [](const char* key) {
        Json map = requiredOnly();
        map.erase(key);
        return map;
    };
    // Unlike the lenient keys of the previous test, these must stop the read. No conversion is
    // attempted: a number is not taken as an enum position, 133210.5 is not rounded to a city, and
    // "0.5" is not parsed as a real. The last case wraps a valid map in a list, so only the root's
    // type is at fault.
    const std::pair<const char*, Json> cases[] = {
        {"missing houseSystemKP", without("houseSystemKP")},
        {"missing expForPadas", without("expForPadas")},
        {"member in the wrong case", with(requiredOnly(), {{"houseSystemKP", "Placidus"}})},
        {"member stored as a number", with(requiredOnly(), {{"rahuKetu", 1}})},
        {"member stored as null", with(requiredOnly(), {{"karakas", nullptr}})},
        {"city as text", with(requiredOnly(), {{"cityId", "133210"}})},
        {"city as a real", with(requiredOnly(), {{"cityId", 133210.5}})},
        {"language as a number", with(requiredOnly(), {{"language", 5}})},
        {"boolean as text", with(requiredOnly(), {{"cuspalElimination", "false"}})},
        {"real as text", with(requiredOnly(), {{"ayanDiffOffset", "0.5"}})},
        {"not a map", Json::array({requiredOnly()})},
    };
    for (const auto& [name, map] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(settingsFromJson(map), KelvoraError);
    }
}

TEST(SettingsToJson, WritesTheFortyEightKeysInOrderAndReadsBackEqual)
{
    // The key order is part of the stored format, so a new setting needs its place here as well as
    // in the writer.
    const std::vector<std::string> order = {"chartType", "showMilliSeconds", "rahuKetu", "daysInDasa",
        "houseSystemVedic", "houseSystemKP", "calcOnDiskCenter", "allowForRefraction", "dasaPoortham", "lagnaInTransit",
        "ayanamsaType", "panchangAyanamsaType", "jamakolRingMethod", "jamakolUdayamMethod", "jamakolArudamMethod",
        "jamakolMaandiMethod", "jamakolFunctionalSigns", "geocentricLatitude", "houseInDigbala", "mercInDrigbala",
        "mercInPakshabala", "karakas", "varshaPhala", "jupiterDrikBala", "virgoRashiPinda", "ashtakVargaType",
        "expForPadas", "cityId", "language", "monthFirstDate", "showDateTimePickers", "documentFontFamily",
        "minimumFontSize", "maximumFontSize", "allowDifferentFontSizes", "cuspalOrder1", "cuspalOrder2", "cuspalOrder3",
        "cuspalOrder4", "cuspalElimination", "userDefinedStartYear", "userDefinedStartMonth", "userDefinedStartDay",
        "userDefinedStartAyan", "ayanDiffOffset", "useMeanSolarReturn", "printHeader", "printFooter"};
    // Guards the list itself: a key dropped from both the list and the writer would otherwise
    // still compare equal.
    ASSERT_EQ(order.size(), 48u);

    // The changed fields move away from the new-record defaults and cover enums, text, booleans,
    // integers and reals. A field that was written but not read back would then return as its
    // default and break the equality below.
    AppSettings s = newSettings();
    s.chartType = ChartStyle::northIndian;
    // A tag with several parts has to survive as plain text, without being cut down to its first
    // part.
    s.language = QStringLiteral("zh-Hant-TW");
    s.monthFirstDate = true;
    s.documentFontFamily = QStringLiteral("Noto Serif Tamil");
    s.minimumFontSize = 11.5;
    s.maximumFontSize = 18;
    // Holds letters outside ASCII and double quotes, which the text form has to escape and
    // restore.
    s.printHeader = QStringLiteral("Śrī \"header\"");
    s.houseSystemKP = HouseSystem::meridianHouses;
    s.ayanamsaType = AyanamsaType::iau2006;
    s.panchangAyanamsaType = AyanamsaType::yukteshwar;
    s.jamakolUdayamMethod = JamakolUdayamMethod::roundedVakyaMonth;
    s.mercInPakshabala = MercuryNature::alwaysBenefic;
    s.karakas = KarakaScheme::karaka7WithRahu;
    // A negative id is kept as it is; the reader checks the type here, not whether such a city
    // exists.
    s.cityId = -7;
    // The eight decimals show up any loss of precision when the number passes through text.
    s.userDefinedStartAyan = 22.46000123;
    s.ayanDiffOffset = -0.125;

    const Json map = settingsToJson(s);
    std::vector<std::string> keys;
    // Walks the keys in the order the map holds them, so the comparison also relies on Json
    // keeping insertion order rather than sorting.
    for (const auto& [key, value] : map.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, order);
    EXPECT_EQ(map["houseSystemKP"], "meridianHouses");
    EXPECT_EQ(map["jamakolUdayamMethod"], "roundedVakyaMonth");
    EXPECT_EQ(map["monthFirstDate"], true);

    // Three round trips: through the map alone, through compact text and the program's own parser,
    // and for an untouched new record.
    EXPECT_EQ(settingsFromJson(map), s);
    EXPECT_EQ(settingsFromJson(parseJson(jsonCompact(map))), s); // through the stored text
    EXPECT_EQ(settingsFromJson(settingsToJson(newSettings())), newSettings());
}

// The names are also the stored text, as the previous test shows for meridianHouses, so renaming a
// member changes what existing records mean. Several members from the middle or end of their enum
// are checked because a name table that slipped by one place would give them a neighbour's name.
TEST(SettingsEnums, MemberNamesFollowTheDeclarationOrder)
{
    EXPECT_EQ(enumMemberName(HouseSystem::meridianHouses), "meridianHouses");
    EXPECT_EQ(enumMemberName(AyanamsaType::iau2006), "iau2006");
    EXPECT_EQ(enumMemberName(JamakolUdayamMethod::roundedVakyaMonth), "roundedVakyaMonth");
    EXPECT_EQ(enumMemberName(KarakaScheme::karaka8), "karaka8");
    EXPECT_EQ(enumMemberName(ExpForPadas::falseVal), "falseVal");
    // The spelling is the one in the enum and has to match it exactly.
    EXPECT_EQ(enumFromMemberName<HouseSystem>("ragioMontanus"), HouseSystem::ragioMontanus);
    EXPECT_EQ(enumFromMemberName<AyanamsaType>("sayana"), AyanamsaType::sayana);
    // An unknown name gives no value instead of throwing, so the caller decides whether that means
    // a default or an error.
    EXPECT_EQ(enumFromMemberName<AyanamsaType>("Sayana"), std::nullopt);
    // The counts catch a member added to an enum without its name, or the reverse.
    EXPECT_EQ(enumMemberCount<HouseSystem>, 9u);
    EXPECT_EQ(enumMemberCount<AyanamsaType>, 9u);
}

namespace {

// Gives each test its own empty folder and in-memory preferences, so copies kept by one test
// cannot affect the file names seen by another.
struct StoredSettingsTest : ::testing::Test {
    QTemporaryDir support;
    MemoryPreferences preferences;

    // An invalid temporary folder has an empty path, which as a folder is the working directory.
    void SetUp() override { ASSERT_TRUE(support.isValid()) << qPrintable(support.errorString()); }

    // Writes the text as it stands, without going through storeSettings, so a test can store
    // something that is not valid settings.
    void store(const QString& text) { preferences.setValue(QStringLiteral("settings"), text); }
    QString kept(const QString& name) const { return support.filePath(name); }
    // A file that cannot be opened reads as empty. The callers compare with non-empty text, so a
    // missing copy still fails the test.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Stands in for the file-writing steps and reports an error text without writing anything.
struct FailingWrite : FileWriteSteps {
    QString writeAndFlush(const QString&, const QByteArray&) override { return QStringLiteral("disk full"); }
};

} // namespace

TEST_F(StoredSettingsTest, NothingStoredIsAFirstRunAndStoredSettingsLoad)
{
    // Nothing stored has its own state, separate from broken: the settings are the new-record
    // defaults and no reset is offered.
    const StoredSettings first = readStoredSettings(preferences, support.path());
    EXPECT_EQ(first.state, StoredSettingsState::absent);
    EXPECT_EQ(first.settings, newSettings());
    EXPECT_FALSE(first.resetOffered());

    AppSettings s = newSettings();
    // One field differs from a new record, so loading defaults by mistake would not pass.
    s.houseSystemKP = HouseSystem::koch;
    storeSettings(preferences, s);
    const StoredSettings again = readStoredSettings(preferences, support.path());
    EXPECT_EQ(again.state, StoredSettingsState::loaded);
    EXPECT_EQ(again.settings, s);
}

TEST_F(StoredSettingsTest, BrokenTextIsReportedKeptAndCanBeReset)
{
    // Three ways to be broken: text cut off before its closing brace, valid JSON without most
    // required keys, and valid JSON whose root is a list.
    for (const QString& text : {QStringLiteral("{\"chartType\": \"southIndian\""),
             QStringLiteral("{\"chartType\": \"southIndian\"}"), QStringLiteral("[]")}) {
        SCOPED_TRACE(text.toStdString());
        // Repeats the check for an empty path right before a recursive delete, which would
        // otherwise clear the working directory.
        ASSERT_FALSE(support.path().isEmpty());
        // Without this the second round would find the first round's copy, and its own would be
        // named settings.broken-2.json. The read has to create the folder again.
        QDir(support.path()).removeRecursively();
        store(text);
        const StoredSettings read = readStoredSettings(preferences, support.path());
        EXPECT_EQ(read.state, StoredSettingsState::broken);
        EXPECT_TRUE(read.resetOffered());
        EXPECT_FALSE(read.error.isEmpty());
        // A broken text still yields usable settings, so the program can start before the user
        // decides about the reset.
        EXPECT_EQ(read.settings, newSettings());
        EXPECT_EQ(read.keptCopyPath, kept(QStringLiteral("settings.broken.json")));
        EXPECT_EQ(contents(read.keptCopyPath), text.toUtf8());
        EXPECT_EQ(preferences.string(QStringLiteral("settings")), text); // nothing discarded by reading

        // The reset replaces the stored text, after which the settings load, but leaves the kept
        // copy alone.
        resetStoredSettings(preferences, read, support.path());
        EXPECT_EQ(readStoredSettings(preferences, support.path()).state, StoredSettingsState::loaded);
        EXPECT_EQ(contents(read.keptCopyPath), text.toUtf8());
    }
}

TEST_F(StoredSettingsTest, ValuesThatWrapOrPoisonFailWithTheReadersMessageAndTheTextIsKept)
{
    // Joins the members on as bytes, because some of them, such as 1e400 or the very deep lists,
    // could not be built as a Json value first. Chopping one byte removes the closing brace of the
    // compact text; a comma, the members and a new brace follow.
    const auto storedWith = [](const QByteArray& members) {
        QByteArray text = QByteArray::fromStdString(jsonCompact(requiredOnly()));
        text.chop(1);
        return QString::fromUtf8(text + "," + members + "}");
    };
    // 18446744073709551615 is the largest unsigned 64-bit value and would become -1 if cast to
    // signed; 2147483648 is one above the largest 32-bit int. 1e308 is finite but far outside the
    // angle's range, and -360.5 is just past a full turn. 1e400 does not fit a double, so parsing
    // itself fails. The deep lists fail although no setting reads their key.
    const std::pair<QByteArray, const char*> cases[] = {
        {R"("cityId": 18446744073709551615)", "Invalid type for cityId"},
        {R"("cuspalOrder1": 2147483648)", "Invalid type for cuspalOrder1"},
        {R"("ayanDiffOffset": 1e308)", "Invalid type for ayanDiffOffset"},
        {R"("userDefinedStartAyan": -360.5)", "Invalid type for userDefinedStartAyan"},
        {R"("ayanDiffOffset": 1e400)", "number overflow"},
        {R"("never read": )" + test::nestedLists(100000), "JSON nesting exceeds limit."},
    };
    for (const auto& [members, message] : cases) {
        SCOPED_TRACE(message);
        const QString text = storedWith(members);
        store(text);
        // The folder is not emptied between rounds, so the copies pile up under different names;
        // the path has to come from the result.
        const StoredSettings read = readStoredSettings(preferences, support.path());
        EXPECT_EQ(read.state, StoredSettingsState::broken);
        EXPECT_TRUE(read.error.contains(QLatin1String(message))) << read.error.toStdString();
        EXPECT_EQ(contents(read.keptCopyPath), text.toUtf8());
    }

    // The custom start date has no range of its own; the angles reach a full turn either way.
    store(storedWith(R"("userDefinedStartYear": -2147483648, "userDefinedStartMonth": 13, "userDefinedStartDay": 0,
        "userDefinedStartAyan": 360, "ayanDiffOffset": -360)"));
    // Shows the accepted side of the limits: the lowest 32-bit int as a year, month 13, day 0, and
    // both angles at exactly one turn.
    const StoredSettings read = readStoredSettings(preferences, support.path());
    ASSERT_EQ(read.state, StoredSettingsState::loaded) << read.error.toStdString();
    EXPECT_EQ(read.settings.userDefinedStartMonth, 13);
    EXPECT_EQ(read.settings.ayanDiffOffset, -360);
}

TEST_F(StoredSettingsTest, RepeatedStartsKeepOneCopyAndAnotherTextGetsItsOwn)
{
    store(QStringLiteral("first broken"));
    // Reading the same broken text twice stands for two program starts. The second finds a copy
    // with equal contents and adds no file; only the different text below gets a numbered name.
    readStoredSettings(preferences, support.path());
    readStoredSettings(preferences, support.path());
    store(QStringLiteral("second broken"));
    const StoredSettings second = readStoredSettings(preferences, support.path());

    EXPECT_EQ(QDir(support.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(contents(kept(QStringLiteral("settings.broken.json"))), QByteArray("first broken"));
    EXPECT_EQ(second.keptCopyPath, kept(QStringLiteral("settings.broken-2.json")));
    EXPECT_EQ(contents(second.keptCopyPath), QByteArray("second broken"));
}

namespace {

// A store whose copy of the broken text does not fit, as on a full disk.
struct FullPreferences : MemoryPreferences {
    // Refuses only the key that holds the copy. Other keys still work, so a test can store the
    // broken settings first.
    void setValue(const QString& key, const QVariant& value) override
    {
        if (key == QLatin1String(kBrokenSettingsPreferenceKey)) {
            throw IoError(QStringLiteral("disk full"));
        }
        MemoryPreferences::setValue(key, value);
    }
};

} // namespace

TEST_F(StoredSettingsTest, AFolderThatCannotHoldTheCopyLeavesItInThePreferences)
{
    store(QStringLiteral("not json"));
    FailingWrite failing;
    StoredSettings read = readStoredSettings(preferences, support.path());
    // The read above used the working file steps and did keep a copy. Both the file and its path
    // have to go, so that the reset must make a new copy itself.
    QFile::remove(read.keptCopyPath); // as if the copy had failed at start-up
    read.keptCopyPath.clear();

    // The failing steps reach only this call. The copy goes to the preferences instead, and then
    // the reset is allowed to store new settings.
    resetStoredSettings(preferences, read, support.path(), failing);
    EXPECT_EQ(preferences.value(QLatin1String(kBrokenSettingsPreferenceKey))->toByteArray(), QByteArray("not json"));
    EXPECT_EQ(readStoredSettings(preferences, support.path()).state, StoredSettingsState::loaded);
}

TEST(StoredSettingsReset, StoresNothingWhenNeitherFolderNorPreferencesKeepTheCopy)
{
    QTemporaryDir folder;
    const QString support = folder.filePath(QStringLiteral("support"));
    QFile blocker(support); // a file where the support folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    FullPreferences preferences;
    preferences.setValue(QStringLiteral("settings"), QStringLiteral("not json"));
    // Reading does not throw even when both places refuse the copy; it reports that through an
    // empty path and a false flag.
    const StoredSettings read = readStoredSettings(preferences, support);
    EXPECT_EQ(read.state, StoredSettingsState::broken);
    EXPECT_TRUE(read.keptCopyPath.isEmpty());
    EXPECT_FALSE(read.keptInPreferences);

    // The stored text is now the sole record of the user's settings, so the reset has to give up
    // before overwriting it.
    EXPECT_THROW(resetStoredSettings(preferences, read, support), IoError);
    EXPECT_EQ(preferences.string(QStringLiteral("settings")), QStringLiteral("not json"));
}

TEST(StoredSettingsFile, SettingsSurviveTheIniFile)
{
    QTemporaryDir folder;
    AppSettings s = newSettings();
    // Quotes, backslash, semicolon, equals sign, brackets and comma all have a meaning in an INI
    // file and must come back as text.
    s.printHeader = QStringLiteral("Śrī, \"Gaṇeśa\" \\ ; = [x]");
    // Spaces at the ends would be trimmed from an unquoted INI value.
    s.printFooter = QStringLiteral(" leading and trailing ");
    {
        // The inner scope destroys the first store before the second one opens the file, so the
        // values cannot come from memory.
        SettingsFilePreferences file(folder.filePath(QStringLiteral("prefs.ini")));
        storeSettings(file, s);
    }
    SettingsFilePreferences reopened(folder.filePath(QStringLiteral("prefs.ini")));
    const StoredSettings read = readStoredSettings(reopened, folder.path());
    EXPECT_EQ(read.state, StoredSettingsState::loaded) << read.error.toStdString();
    EXPECT_EQ(read.settings, s);
}

namespace {

// Writes `text` as the preferences file of a fresh folder, as a user's editor would.
struct IniFixture {
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("prefs.ini")); }
    void write(const QByteArray& text) const
    {
        QFile f(path());
        // An ASSERT in a helper returns only from the helper; the calling test carries on, though
        // marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Neither a value that QSettings splits into a list nor a file it cannot parse may read as a
// first run or lose the original: the copy holds it byte for byte, in the support folder or, when
// the folder cannot be written (a file stands where it should be), in the preferences.
TEST(StoredSettingsFile, AnUnreadableIniKeepsTheOriginalThroughTheReset)
{
    // The comma between the two members is what makes QSettings split the unquoted value. The
    // text, including the space after that comma, has to be put together again.
    const QByteArray listValue = R"({"chartType": "southIndian", "language": "ta"})";
    // With wholeStore false the file parses and only the settings value is copied. With it true
    // the whole file is copied, since no single value can be picked out. The large file holds 3 <<
    // 19 = 1572864 filler bytes, which is 1.5 MiB.
    const struct {
        const char* name;
        QByteArray file;
        QByteArray kept; // what the copy must hold
        bool wholeStore;
    } cases[] = {
        {"unquoted comma", "[General]\nsettings=" + listValue + "\nother=1\n", listValue, false},
        {"format error", "[General]\nother=1\n[[[bad\nsettings=\"{}\"\n", {}, true},
        // Past the 1 MiB that a settings file is otherwise read to.
        {"format error over 1 MiB", "[General]\nother=" + QByteArray(3 << 19, 'x') + "\n[[[bad\n", {}, true},
    };
    for (const auto& c : cases) {
        for (const bool folderWritable : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (folderWritable ? ", folder" : ", no folder"));
            IniFixture ini;
            ini.write(c.file);
            const QByteArray kept = c.wholeStore ? c.file : c.kept;
            const QString support = ini.folder.filePath(QStringLiteral("support"));
            if (!folderWritable) {
                QFile blocker(support);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }

            // Declared outside the scope because its path and bytes are still needed after the
            // store is closed.
            StoredSettings read;
            {
                SettingsFilePreferences preferences(ini.path());
                read = readStoredSettings(preferences, support);
                EXPECT_EQ(read.state, StoredSettingsState::broken);
                EXPECT_FALSE(read.error.isEmpty());
                EXPECT_EQ(read.wholeStore, c.wholeStore);
                EXPECT_EQ(read.brokenBytes, kept);
                EXPECT_EQ(read.keptInPreferences, !folderWritable);
                // Only this branch compares the file with its starting bytes: in the other, the
                // copy goes into the preferences, which are this same file.
                if (folderWritable) {
                    EXPECT_EQ(ini.read(read.keptCopyPath), kept);
                    EXPECT_EQ(ini.read(ini.path()), c.file); // reading changed nothing
                }
                resetStoredSettings(preferences, read, support);
            }
            // A new store proves that the reset reached the disk, even where the file had a format
            // error before.
            SettingsFilePreferences reopened(ini.path());
            EXPECT_EQ(readStoredSettings(reopened, support).state, StoredSettingsState::loaded);
            if (folderWritable) {
                EXPECT_EQ(ini.read(read.keptCopyPath), kept);
            } else {
                // The old file's bytes now live as one value inside the rewritten file.
                EXPECT_EQ(reopened.value(QLatin1String(kBrokenSettingsPreferenceKey))->toByteArray(), kept);
            }
        }
    }
}
