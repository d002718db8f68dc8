/*
 * Checks the three tables of KP horary numbers, with 249, 2193 and 19689 entries, against the lord
 * chain computed for each entry's degree. loadKpHoraryTables reads the JSON assets below a root
 * into tables that outlive a test, and a successful load raises their generation number. The other
 * tests avoid that state: they pass single JSON elements to the record readers, or call the
 * loadStars functions, which return their entries, on assets written to a temporary directory.
 */
#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "astro/kp_horary_tables.h"
#include "astro/kp_lord_chain.h"
#include "common/errors.h"

using namespace kelvora;

namespace {

// Writes root/assets/name, the place where the loaders look below the root they are given. The
// file is closed when f leaves scope, so the caller can load it at once.
void writeAsset(const QTemporaryDir& root, const char* name, const char* text)
{
    QDir().mkpath(root.filePath(QStringLiteral("assets")));
    QFile f(root.filePath(QStringLiteral("assets/") + QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Checks that each entry's degree lies in the division the lord chain gives for it, that the
// divisions follow one another without gaps, and that the last one ends at 360.
template <typename Entry, typename Check>
void expectDivisions(const std::vector<Entry>& table, int levels, double offset, double rounding, Check checkLords)
{
    double expectedStart = 0.0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Entry& entry = table[i];
        SCOPED_TRACE(entry.number);
        ASSERT_EQ(entry.number, static_cast<int>(i) + 1);
        // The degree already includes the offset, which keeps a rounded start out of the division
        // before. A start of 13.3333... rounded to 13.33333 lies just below its boundary, but
        // 13.33333 + 0.00005 = 13.33338 lies above it and gets the right lords.
        const LordChain chain = kpLordChain(levels, entry.degree);
        EXPECT_NEAR(chain.span.start, expectedStart, 1e-9);
        EXPECT_NEAR(entry.degree - offset, chain.span.start, rounding);
        EXPECT_GT(entry.degree, chain.span.start);
        checkLords(entry, chain);
        expectedStart = chain.span.end;
    }
    EXPECT_NEAR(expectedStart, 360.0, 1e-9);
}

} // namespace

TEST(KpHoraryTables, LoadWithoutTheLargestTable)
{
    const quint64 generationBefore = kpHoraryTablesGeneration();
    loadKpHoraryTables(QStringLiteral(":/"), KpHoraryTableSet::without19689);
    // What was built from the tables before (the horary number index) must see them as replaced.
    EXPECT_GT(kpHoraryTablesGeneration(), generationBefore);
    EXPECT_EQ(kpSubTable().size(), 249u);
    EXPECT_EQ(kpSubSubTable().size(), 2193u);
    EXPECT_TRUE(kpSubSubSubTable().empty());
    EXPECT_FALSE(kpSubSubSubEntryOfNumber(1).has_value());
    // The tables outlive this test, so the full set is loaded again; this also shows that a table
    // left out before can be filled later.
    loadKpHoraryTables();
    EXPECT_EQ(kpSubSubSubTable().size(), 19689u);
}

TEST(KpHoraryTables, CommittedTablesFollowTheLordChain)
{
    loadKpHoraryTables();
    ASSERT_EQ(kpSubTable().size(), 249u);
    ASSERT_EQ(kpSubSubTable().size(), 2193u);
    ASSERT_EQ(kpSubSubSubTable().size(), 19689u);

    // Two levels give star and sub; the sign lord is not part of the chain and is looked up from
    // the degree. The tolerance is half a unit of the fifth decimal, and each deeper table is held
    // to one ten times finer.
    expectDivisions(kpSubTable(), 2, 0.00005, 5e-6, [](const KpSubEntry& e, const LordChain& chain) {
        EXPECT_EQ(e.signLord, signLordOfLongitude(e.degree));
        EXPECT_EQ(e.starLord, chain.lords[0]);
        EXPECT_EQ(e.subLord, chain.lords[1]);
    });
    expectDivisions(kpSubSubTable(), 3, 0.000005, 5e-7, [](const KpSubSubEntry& e, const LordChain& chain) {
        EXPECT_EQ(e.signLord, signLordOfLongitude(e.degree));
        EXPECT_EQ(e.starLord, chain.lords[0]);
        EXPECT_EQ(e.subLord, chain.lords[1]);
        EXPECT_EQ(e.subSubLord, chain.lords[2]);
    });
    // These records keep only number and degree, so there are no lords to compare, but the order
    // and the spans of all four levels are still checked.
    expectDivisions(kpSubSubSubTable(), 4, 0.0000005, 5e-8, [](const KpSubSubSubEntry&, const LordChain&) {});

    // Number 1 is Ketu's own sub at 0° Aries; a division cut at 30° starts again in Taurus.
    EXPECT_EQ(kpSubEntryOfNumber(1), (KpSubEntry {1, 0.00005, 2, 8, 8}));
    // The Sun's star holds Rahu's sub from 29.2222 to 31.2222. The sign boundary at 30 cuts it
    // into two entries, so the first Taurus entry repeats the star and sub lord of the one before,
    // and only the sign lord changes, from Mars to Venus (5).
    const auto taurus = std::find_if(
        kpSubTable().begin(), kpSubTable().end(), [](const KpSubEntry& e) { return std::floor(e.degree) == 30.0; });
    ASSERT_NE(taurus, kpSubTable().end());
    EXPECT_EQ(taurus->signLord, 5);
    EXPECT_EQ(taurus->starLord, std::prev(taurus)->starLord);
    EXPECT_EQ(taurus->subLord, std::prev(taurus)->subLord);
    EXPECT_FALSE(kpSubEntryOfNumber(250).has_value());
    EXPECT_EQ(kpSubSubSubEntryOfNumber(19689)->number, 19689);
}

TEST(KpHoraryTables, RecordsKeepTheirFieldsWithTheDegreeOffset)
{
    const Json element
        = parseJson(std::string(R"({"n": 7, "d": 3.33333, "sg": 2, "st": 8, "s": 3, "ss": 4, "sss": 6})"));
    const KpSubEntry sub = loadKpSubTable(element);
    // The sum 3.33333 + 0.00005 may differ from the literal 3.33338 in its last bits, so this
    // comparison allows for rounding and the next one reuses sub.degree.
    EXPECT_DOUBLE_EQ(sub.degree, 3.33338);
    EXPECT_EQ(sub, (KpSubEntry {7, sub.degree, 2, 8, 3}));
    EXPECT_EQ(loadKpSubSubTable(element), (KpSubSubEntry {7, 3.33333 + 0.000005, 2, 8, 3, 4}));
    EXPECT_EQ(loadKpSubSubSubTable(element), (KpSubSubSubEntry {7, 3.33333 + 0.0000005}));

    // Each table checks the keys it reads; the 19689 table checks all five lords.
    Json textSss = element;
    // The 2193 reader has no use for "sss" and must ignore its type, while the 19689 reader must
    // reject it although its record keeps no lords.
    textSss["sss"] = "6";
    EXPECT_NO_THROW(loadKpSubSubTable(textSss));
    EXPECT_THROW(loadKpSubSubSubTable(textSss), TypeError);
    Json textDegree = element;
    textDegree["d"] = "3.3";
    EXPECT_THROW(loadKpSubTable(textDegree), TypeError);
    Json realNumber = element;
    realNumber["n"] = 7.5;
    EXPECT_THROW(loadKpSubSubTable(realNumber), TypeError);
    EXPECT_THROW(loadKpSubTable(Json::array({1})), TypeError);
}

TEST(KpHoraryTables, MalformedAssetsFailTheStartUpStepWithTypeErrors)
{
    // Entries are counted from 1 in the messages. The first and third lists are also far too
    // short, yet the error must name the bad entry or the order, so those checks come before the
    // count of 249.
    const struct {
        const char* text;
        const char* messagePart;
    } cases[] = {
        {R"([{"n": 1, "d": 0, "sg": 2, "st": 8, "s": 8}, 5])", "entry 2"},
        {R"({"n": 1})", "not a list"},
        {R"([{"n": 1, "d": 1, "sg": 2, "st": 8, "s": 8}, {"n": 2, "d": 0.5, "sg": 2, "st": 8, "s": 5}])",
            "do not ascend"},
        {R"([{"n": 1, "d": 0, "sg": 2, "st": 8, "s": 8}])", "1 entries instead of 249"},
    };
    // Taken from whatever is loaded at this point, so the test does not depend on which ones ran
    // before. A failed load must change neither the tables nor the generation.
    const std::size_t keptBefore = kpSubTable().size();
    const quint64 generationBefore = kpHoraryTablesGeneration();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the first table is present: reading it first gives its type error, not a missing file.
        QTemporaryDir root;
        writeAsset(root, "249.json", c.text);
        try {
            loadKpHoraryTables(root.path());
            ADD_FAILURE() << "loaded";
        } catch (const TypeError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.messagePart))) << e.what();
        }
        EXPECT_EQ(kpSubTable().size(), keptBefore);
        EXPECT_EQ(kpHoraryTablesGeneration(), generationBefore);
    }
    QTemporaryDir empty;
    EXPECT_THROW(loadStars249(empty.path()), IoError);
    writeAsset(empty, "249.json", "[");
    EXPECT_THROW(loadStars249(empty.path()), TypeError);
}

// The shipped tables are read by a reader of their flat form alone; it must give the records the
// JSON tree gives, to the last bit of every degree.
TEST(KpHoraryTables, ShippedTablesReadAsTheJsonTreeReadsThem)
{
    // The reference path: parse the whole asset into a tree and pass each element to the record
    // reader, whose return type sets the type of the list.
    const auto treeRead = [](const char* asset, auto read) {
        QFile file(QStringLiteral(":/assets/") + QLatin1String(asset));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<decltype(read(Json()))> entries;
        for (const Json& element : parseJson(file.readAll())) {
            entries.push_back(read(element));
        }
        return entries;
    };
    EXPECT_EQ(loadStars249(), treeRead("249.json", &loadKpSubTable));
    EXPECT_EQ(loadStars2193(), treeRead("2193.json", &loadKpSubSubTable));
    EXPECT_EQ(loadStars19689(), treeRead("19689.json", &loadKpSubSubSubTable));
}

// A table written in another form than the shipped one reads, or fails, as the JSON tree reads it.
TEST(KpHoraryTables, TablesInOtherFormsReadAsTheTreeReadsThem)
{
    // 249 entries one degree apart; the first one is replaced by each case.
    const auto table = [](const char* first) {
        // Entries 2 to 249 stand at degrees 1 to 248, so the first one must stay below 1 for the
        // list to ascend.
        std::string text = std::string("[\n") + first;
        for (int n = 2; n <= 249; ++n) {
            text
                += ",\n{\"n\":" + std::to_string(n) + ",\"d\":" + std::to_string(n - 1) + ",\"sg\":2,\"st\":8,\"s\":8}";
        }
        return text + "\n]\n";
    };
    const struct {
        const char* first;
        KpSubEntry expected;
    } readable[] = {
        {R"({"n":1,"d":0.25,"sg":2,"st":8,"s":8})", {1, 0.25 + 0.00005, 2, 8, 8}},
        {" { \"n\" : 1 ,\t\"d\" : 2.5e-1 , \"sg\" : 2 , \"st\" : 8 , \"s\" : 8 } ", {1, 0.25 + 0.00005, 2, 8, 8}},
        {R"({"n":1,"d":0,"sg":2,"st":8,"s":8,"note":"kept out"})", {1, 0.00005, 2, 8, 8}},
        {R"({"n":1,"d":0,"sg":2,"st":8,"s":8,"sg":4})", {1, 0.00005, 4, 8, 8}},
        {R"({"n":1,"d":0,"\u0073g":2,"st":8,"s":8})", {1, 0.00005, 2, 8, 8}},
        {R"({"n":1,"d":-0.0,"sg":2,"st":8,"s":8,"ss":1,"sss":2,"x":3,"y":4})", {1, -0.0 + 0.00005, 2, 8, 8}},
    };
    for (const auto& c : readable) {
        SCOPED_TRACE(c.first);
        QTemporaryDir root;
        writeAsset(root, "249.json", table(c.first).c_str());
        const std::vector<KpSubEntry> entries = loadStars249(root.path());
        ASSERT_EQ(entries.size(), 249u);
        EXPECT_EQ(entries.front(), c.expected);
        EXPECT_EQ(entries.back(), (KpSubEntry {249, 248 + 0.00005, 2, 8, 8}));
    }
    // A number written 1.0 is a real and not an integer, so n refuses it. Degree 7 fails at entry
    // 2, which stands at 1. The last two, 01 and 1., are not valid JSON numbers and must not be
    // read as 1.
    const struct {
        const char* first;
        const char* messagePart;
    } refused[] = {
        {R"({"n":1.0,"d":0,"sg":2,"st":8,"s":8})", "entry 1: Invalid type for n"},
        {R"({"n":1,"d":"0","sg":2,"st":8,"s":8})", "entry 1: Invalid type for d"},
        {R"({"n":1,"d":0,"st":8,"s":8})", "entry 1: Missing key: sg"},
        {R"({"n":1,"d":7,"sg":2,"st":8,"s":8})", "entry 2: degrees do not ascend"},
        {R"({"n":1,"d":01,"sg":2,"st":8,"s":8})", ""},
        {R"({"n":1,"d":1.,"sg":2,"st":8,"s":8})", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first);
        QTemporaryDir root;
        writeAsset(root, "249.json", table(c.first).c_str());
        try {
            loadStars249(root.path());
            ADD_FAILURE() << "loaded";
        } catch (const TypeError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.messagePart))) << e.what();
        }
    }
}
