/*
 * Checks how chart files are named, read and listed, using real files in temporary folders that
 * vanish with each test. The reading tests write bytes to disk and compare either the chart that
 * comes back or the message of the error thrown, which pins the size limit, the nesting limit, the
 * root type and the UTF-8 check. The listing test fills a folder with files that should and should
 * not appear and compares the resulting names.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "documents/chart_files.h"
#include "documents_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

QString readFailure(const QString& path)
{
    // Success and failure both become one string, so a table of cases can hold either. Only
    // KelvoraError is turned into text; another exception type escapes and fails the test.
    try {
        readChartFile(path);
    } catch (const KelvoraError& error) {
        return error.message();
    }
    return QStringLiteral("read");
}

// A root object nested `levels` deep.
QByteArray nested(int levels)
{
    // The innermost {} counts as a level, hence levels - 1 wrappers: nested(3) gives
    // {"a":{"a":{}}}. The argument has to be at least 1.
    return QByteArray("{\"a\":").repeated(levels - 1) + "{}" + QByteArray("}").repeated(levels - 1);
}

} // namespace

TEST(ChartFileNames, ProposedNamesAndTheExtension)
{
    struct Case {
        const char* name;
        const char* proposed;
    };
    // The extension is removed once and in either case, so Sita.kvra.kvra keeps one. Outer blanks
    // are trimmed, and a name with nothing left becomes chart. Each forbidden character turns into
    // its own underscore: the five in ?"<>| give the five at the end.
    const Case cases[] = {
        {"Ram.KVRA", "Ram"},
        {"   ", "chart"},
        {"", "chart"},
        {"a/b:c", "a_b_c"},
        {" x\\y*z?\"<>| ", "x_y_z_____"},
        {"Sita.kvra.kvra", "Sita.kvra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartRecord chart;
        chart.name = QString::fromUtf8(c.name);
        EXPECT_EQ(defaultFileName(chart), QString::fromUtf8(c.proposed));
    }
    // The extension is added only when absent, so applying the function twice does no harm.
    EXPECT_EQ(withChartExtension(QStringLiteral("/d/x")), QStringLiteral("/d/x.kvra"));
    EXPECT_EQ(withChartExtension(QStringLiteral("/d/x.kvra")), QStringLiteral("/d/x.kvra"));
    const FileTypeFilter type = chartFileType(QStringLiteral("Kelvora Chart"));
    EXPECT_EQ(type.extensions, QStringList {QStringLiteral("kvra")});
    EXPECT_EQ(type.uniformTypeIdentifiers, QStringList {QStringLiteral("com.kelvora.chart")});
}

TEST(ReadChartFile, ReadsUpToThirtyTwoMebibytesAndRefusesOneByteMore)
{
    QTemporaryDir dir;
    const ChartRecord chart = [] {
        ChartRecord c = delhiChart();
        c.id = newChartId();
        return c;
    }();
    QByteArray bytes = chartFileBytes(chart);
    // JSON allows blanks after the root value, so padding brings the file to exactly the limit
    // without changing the chart.
    bytes.append(QByteArray(kChartReadLimit - bytes.size(), ' '));
    // 32 * 1024 * 1024 is 33,554,432. Checking the literal ties the constant to the 32 MiB named
    // in the error message.
    ASSERT_EQ(bytes.size(), 33'554'432);
    const QString path = dir.filePath(QStringLiteral("big.kvra"));
    writeBytes(path, bytes);
    EXPECT_EQ(birthData(chartRecordFromJson(readChartFile(path))), birthData(chart));

    // One more blank is still valid JSON, so only the size can cause the refusal.
    writeBytes(path, bytes + " ");
    EXPECT_EQ(readFailure(path), QStringLiteral("Chart exceeds the 32 MiB import limit."));
}

TEST(ReadChartFile, RefusesDeepNestingANonObjectRootAndBytesThatAreNotUtf8)
{
    QTemporaryDir dir;
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* outcome;
    };
    // Apart from the bad bytes, the UTF-8 cases are complete JSON objects, so the encoding is what
    // gets them refused. C0 AF spells a slash in two bytes instead of one, ED A0 80 encodes the
    // surrogate U+D800, and E0 A4 lacks its third byte. The last case shows that proper three-byte
    // sequences pass.
    const Case cases[] = {
        {"64 levels", nested(64), "read"},
        {"65 levels", nested(65), "Chart nesting exceeds limit."},
        {"array root", "[]", "Chart must be a JSON object."},
        {"text root", "\"chart\"", "Chart must be a JSON object."},
        {"lone continuation byte", "{\"name\":\"\x80\"}", "Chart is not valid UTF-8."},
        {"overlong slash", "{\"name\":\"\xC0\xAF\"}", "Chart is not valid UTF-8."},
        {"encoded surrogate", "{\"name\":\"\xED\xA0\x80\"}", "Chart is not valid UTF-8."},
        {"cut sequence", "{\"name\":\"\xE0\xA4\"}", "Chart is not valid UTF-8."},
        {"Devanagari", "{\"name\":\"\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xAE\"}", "read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("case.kvra"));
        writeBytes(path, c.bytes);
        EXPECT_EQ(readFailure(path), QString::fromUtf8(c.outcome));
    }
}

TEST(ListLocalCharts, OpenChartsFirstThenReadableFilesOfTheChartsFolderByName)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("charts"));
    auto chart = [](const char* name, const char* id) {
        ChartRecord c = delhiChart();
        c.name = QLatin1String(name);
        c.id = QLatin1String(id);
        return c;
    };
    writeBytes(folder + QStringLiteral("/b.KVRA"), chartFileBytes(chart("Bala", "id-b")));
    // Has the same id as the chart passed in as open below, but another name, so the result shows
    // which of the two is listed.
    writeBytes(folder + QStringLiteral("/open.kvra"), chartFileBytes(chart("On disk", "id-open")));
    // An unreadable chart file is left out and must not stop the listing.
    writeBytes(folder + QStringLiteral("/broken.kvra"), "{");
    // The content is a valid chart, so only the extension keeps it out.
    writeBytes(folder + QStringLiteral("/notes.txt"), chartFileBytes(chart("Text", "id-t")));
    // Also valid, but in a subfolder, which the listing does not enter.
    writeBytes(folder + QStringLiteral("/sub/deep.kvra"), chartFileBytes(chart("Deep", "id-d")));
    // Links are followed; one that leads nowhere is skipped.
    writeBytes(dir.filePath(QStringLiteral("elsewhere.kvra")), chartFileBytes(chart("Arjun", "id-a")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.kvra")), folder + QStringLiteral("/a.kvra")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.kvra")), folder + QStringLiteral("/gone.kvra")));

    QStringList names;
    for (const ChartRecord& c : listLocalCharts({chart("Open", "id-open")}, folder)) {
        names << c.name;
    }
    // The open chart stands for its file as well: Open appears once and On disk not at all. Bala
    // shows that an upper-case extension is accepted.
    EXPECT_EQ(names, (QStringList {QStringLiteral("Arjun"), QStringLiteral("Bala"), QStringLiteral("Open")}));
}
