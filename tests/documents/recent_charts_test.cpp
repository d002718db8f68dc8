/*
 * Exercises the list of recently used charts against in-memory preferences or a real INI file,
 * with chart files in a temporary folder. Entries are added directly, or stored as JSON text and
 * then loaded, after which both the list in memory and the text written back are compared. Loading
 * also has to cope with paths from another computer, missing files, text it cannot read and a
 * backup copy that cannot be written.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/platform/preferences.h"
#include "documents/recent_charts.h"
#include "documents_fixture.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Stands in for a full disk: the writing step returns an error text and writes nothing, so the
// failure path runs without filling a real one.
class FailingWrite : public FileWriteSteps {
public:
    QString writeAndFlush(const QString&, const QByteArray&) override
    {
        return QStringLiteral("No space left on device");
    }
};

class RecentChartsTest : public ::testing::Test {
protected:
    // The folder and its contents are deleted when the fixture is destroyed, so no test sees
    // another's files.
    QTemporaryDir home;
    MemoryPreferences preferences;
    QString charts() const { return home.filePath(QStringLiteral("Documents/charts")); }
    QString support() const { return home.filePath(QStringLiteral("support")); }
    RecentCharts make() { return RecentCharts(preferences, charts(), support()); }
    // Puts a small file at the path so that the entry counts as existing, and returns the path for
    // use as the expected value.
    QString touch(const QString& path)
    {
        writeBytes(path, "{}");
        return path;
    }
    // Writes the text straight under the key, bypassing RecentCharts, so a test can plant content
    // that the class would not store itself.
    void store(const QString& text) { preferences.setValue(QLatin1String(kRecentChartsKey), text); }
};

} // namespace

TEST_F(RecentChartsTest, NewestFirstOneEntryPerIdAtMostTen)
{
    RecentCharts recent = make();
    // Eleven additions, ids 0 to 10, overflow the limit by one: 10 ends up in front and 0 drops
    // out.
    for (int i = 0; i < 11; ++i) {
        recent.addRecentChart(
            QString::number(i), QStringLiteral("Chart %1").arg(i), QStringLiteral("/c/%1.kvra").arg(i));
    }
    ASSERT_EQ(recent.entries().size(), 10);
    EXPECT_EQ(recent.entries().front().id, QStringLiteral("10"));
    EXPECT_EQ(recent.entries().back().id, QStringLiteral("1")); // the oldest went
    // Adding a known id replaces its entry and moves it to the front, so the count stays at ten
    // and the new name is the one kept.
    recent.addRecentChart(QStringLiteral("5"), QStringLiteral("Renamed"), QStringLiteral("/c/5.kvra"));
    EXPECT_EQ(recent.entries().size(), 10);
    EXPECT_EQ(recent.entries().front().name, QStringLiteral("Renamed"));
    EXPECT_EQ(std::count_if(recent.entries().cbegin(), recent.entries().cend(),
                  [](const RecentChartEntry& e) { return e.id == QStringLiteral("5"); }),
        1);
    // A path of blanks alone is ignored, so the front entry remains the one added before.
    recent.addRecentChart(QStringLiteral("x"), QStringLiteral("No file"), QStringLiteral("  "));
    EXPECT_EQ(recent.entries().front().id, QStringLiteral("5"));
}

TEST_F(RecentChartsTest, LoadingPlacesStoredPathsAndDropsMissingFiles)
{
    const QString inside = touch(charts() + QStringLiteral("/ram.kvra"));
    const QString nestedFile = touch(charts() + QStringLiteral("/family/sita.kvra"));
    const QString outside = touch(home.filePath(QStringLiteral("elsewhere/arjun.kvra")));
    // A drive-letter path is absolute as stored; here it names a folder "C:" of the working folder.
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so the previous one is put back, but not
    // until loading is done, because the check for the drive-letter file depends on it.
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    touch(home.filePath(QStringLiteral("C:/old/bala.kvra")));
    // The cases in turn: a relative path with blanks around it, a path from another computer whose
    // part after Documents/charts is looked up in this charts folder, an absolute path outside it,
    // a missing file, a drive-letter path, and an id that occurs twice.
    store(QStringLiteral(R"([
        {"id":"1","name":"Ram","path":" ram.kvra "},
        {"id":"2","name":"Sita","path":"C:/Users/me/Documents/charts/family/sita.kvra"},
        {"id":"3","name":"Arjun","path":"%1"},
        {"id":"4","name":"Gone","path":"gone.kvra"},
        {"id":"5","name":"Bala","path":"C:/old/bala.kvra"},
        {"id":"1","name":"Ram again","path":"ram.kvra"}])")
              .arg(outside));
    RecentCharts recent = make();
    recent.loadRecentCharts();
    QDir::setCurrent(previous);

    QStringList paths;
    for (const auto& e : recent.entries()) {
        paths << e.path;
    }
    // Six entries are stored and the missing file goes, leaving five in stored order. Loading
    // keeps the repeated id, while adding a chart would have merged it.
    EXPECT_EQ(paths, (QStringList {inside, nestedFile, outside, QStringLiteral("C:/old/bala.kvra"), inside}));
    // Loading also rewrites the stored text: files below the charts folder are stored relative to
    // it, others keep their full path.
    const Json stored = parseJson(preferences.string(QLatin1String(kRecentChartsKey))->toUtf8());
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored.at(0).at("path"), "ram.kvra");
    EXPECT_EQ(stored.at(1).at("path"), "family/sita.kvra");
    EXPECT_EQ(toQString(stored.at(2).at("path")), outside);
}

TEST_F(RecentChartsTest, ABrokenStoredListStartsEmptyAndIsKeptAside)
{
    // Invalid JSON, an object instead of an array, a number as id, and an element that is not an
    // object. In the last two the array itself parses, yet the list is still refused as a whole.
    const char* broken[] = {"not json", "{\"id\":\"1\"}", "[{\"id\":1,\"name\":\"a\",\"path\":\"a.kvra\"}]", "[3]"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        store(QString::fromUtf8(text));
        RecentCharts recent = make();
        EXPECT_NO_THROW(recent.loadRecentCharts());
        EXPECT_TRUE(recent.entries().isEmpty());
        // The copy holds the refused text byte for byte. All passes use the same file name, so
        // each copy has to replace the one before it.
        EXPECT_EQ(
            readFile(support() + QLatin1Char('/') + QLatin1String(kBrokenRecentChartsFileName)), QByteArray(text));
        EXPECT_FALSE(preferences.contains(QLatin1String(kRecentChartsKey)));
    }
    // When the copy cannot be written, the text stays for the next start.
    store(QStringLiteral("still broken"));
    FailingWrite steps;
    RecentCharts recent = make();
    // The failed copy must neither throw nor remove the key, since the preferences then hold the
    // text's last remaining copy.
    EXPECT_NO_THROW(recent.loadRecentCharts(steps));
    EXPECT_TRUE(recent.entries().isEmpty());
    EXPECT_EQ(preferences.string(QLatin1String(kRecentChartsKey)), QStringLiteral("still broken"));

    // An empty or missing text is simply an empty list.
    preferences.remove(QLatin1String(kRecentChartsKey));
    recent.loadRecentCharts();
    EXPECT_TRUE(recent.entries().isEmpty());
}

// A list written into the INI file without quotes reads as many values split at its commas; the
// line as written still holds the whole list.
TEST_F(RecentChartsTest, AnUnquotedStoredListIsReadWholeAndItsRawValueKept)
{
    const QString ini = home.filePath(QStringLiteral("Kelvora.ini"));
    // The comma and blank inside "Doe, John" show whether the text survives being split into
    // values. The second entry's file is never created, so that entry has to disappear on loading.
    const QByteArray line
        = R"([{"id":"1","name":"Doe, John","path":"a.kvra"},{"id":"2","name":"B","path":"gone.kvra"},)"
          R"({"id":"3","name":"C","path":"c.kvra"}])";
    touch(charts() + QStringLiteral("/a.kvra"));
    touch(charts() + QStringLiteral("/c.kvra"));
    const QString kept = support() + QLatin1Char('/') + QLatin1String(kBrokenRecentChartsFileName);
    const QList<RecentChartEntry> expected {{QStringLiteral("1"), QStringLiteral("Doe, John"), charts() + "/a.kvra"},
        {QStringLiteral("3"), QStringLiteral("C"), charts() + "/c.kvra"}};
    for (const bool copyWritten : {false, true}) {
        SCOPED_TRACE(copyWritten ? "copy written" : "copy fails");
        // Rewriting the INI file on each pass gives both cases the same unquoted line to start
        // from.
        writeBytes(ini, "[General]\nrecentCharts=" + line + "\n");
        SettingsFilePreferences stored(ini);
        RecentCharts recent(stored, charts(), support());
        FailingWrite failing;
        FileWriteSteps steps;
        // Both operands are lvalues, so the derived object is passed as a reference to its base
        // and its override stays in effect.
        recent.loadRecentCharts(copyWritten ? steps : failing);
        // The entries are usable in both passes; a failed copy affects what is stored, not what is
        // loaded.
        EXPECT_EQ(recent.entries(), expected);
        if (!copyWritten) {
            // The line is the only copy of what was stored: it stays for the next start.
            EXPECT_FALSE(QFile::exists(kept));
            EXPECT_TRUE(readFile(ini).contains(line));
            continue;
        }
        EXPECT_EQ(readFile(kept), line);
        // Stored again as one text, which the next start reads without a copy.
        QFile::remove(kept);
        SettingsFilePreferences reopened(ini);
        // A plain string type shows that the list was stored in a form that no longer splits at
        // its commas.
        EXPECT_EQ(reopened.value(QLatin1String(kRecentChartsKey))->typeId(), QMetaType::QString);
        RecentCharts again(reopened, charts(), support());
        again.loadRecentCharts();
        EXPECT_EQ(again.entries(), expected);
        // The earlier copy was deleted above, so a file here would mean that the rewritten list
        // had been taken for a damaged one again.
        EXPECT_FALSE(QFile::exists(kept));
    }
}
