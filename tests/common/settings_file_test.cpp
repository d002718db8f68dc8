#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

// The settings file holds natives' names and chart paths: only its user may read it. A fresh one
// is made so, in a folder made so; one made before is mended by its next write.
TEST(SettingsFilePrivacy, FreshAndOpenFilesAreOwnerOnly)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("config/Kelvora"));
    const QString fresh = folder + QStringLiteral("/Kelvora.ini");
    SettingsFilePreferences made(fresh);
    made.setValue(QStringLiteral("recentCharts"), QStringLiteral("[]"));
    EXPECT_EQ(modeBits(fresh), 0600);
    EXPECT_EQ(modeBits(folder), 0700);
    EXPECT_EQ(made.string(QStringLiteral("recentCharts")), QStringLiteral("[]"));

    const QString open = home.filePath(QStringLiteral("Old.ini"));
    writeFile(open, "[General]\nrecentCharts=[]\n");
    ASSERT_TRUE(QFile::setPermissions(
        open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    SettingsFilePreferences old(open);
    EXPECT_EQ(modeBits(open), 0644); // reading changes nothing
    old.remove(QStringLiteral("missing"));
    EXPECT_EQ(modeBits(open), 0600);
    EXPECT_EQ(old.string(QStringLiteral("recentCharts")), QStringLiteral("[]"));
}

// A kill between QSettings' write of its copy and the rename leaves "<name>.XXXXXX" beside the file.
TEST(SettingsFilePrivacy, ACopyLeftByAKilledWriteIsRemovedAtTheNextStart)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Kelvora.ini"));
    writeFile(path, "[General]\nsettings=kept\n");
    const QStringList left {QStringLiteral("Kelvora.ini.a1B2c3"), QStringLiteral("Kelvora.ini.ZZZZZZ")};
    const QStringList others {QStringLiteral("Kelvora.ini.bak"), QStringLiteral("Kelvora.ini.backup"),
        QStringLiteral("Other.ini.a1B2c3"), QStringLiteral("chart_session.key")};
    for (const QString& name : left + others) {
        writeFile(home.filePath(name), "settings=copy\n");
    }
    SettingsFilePreferences preferences(path);
    for (const QString& name : left) {
        EXPECT_FALSE(QFile::exists(home.filePath(name))) << name.toStdString();
    }
    for (const QString& name : others) {
        EXPECT_TRUE(QFile::exists(home.filePath(name))) << name.toStdString();
    }
    EXPECT_EQ(preferences.string(QStringLiteral("settings")), QStringLiteral("kept"));
}

// A file in the place of the settings folder fails every write, for root too (CI runs as root).
TEST(SettingsFileWrites, AFailedWriteThrowsAndTheStoreClaimsNothingTheFileLacks)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("config"));
    const QString path = folder + QStringLiteral("/Kelvora.ini");
    SettingsFilePreferences preferences(path);
    preferences.setValue(QStringLiteral("settings"), QStringLiteral("first"));
    preferences.setValue(QStringLiteral("recentCharts"), QStringLiteral("[]"));

    const QString aside = home.filePath(QStringLiteral("aside"));
    ASSERT_TRUE(QDir().rename(folder, aside));
    writeFile(folder, "in the way");
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"setValue", [&] { preferences.setValue(QStringLiteral("settings"), QStringLiteral("second")); }},
        {"new key", [&] { preferences.setValue(QStringLiteral("theme"), QStringLiteral("dark")); }},
        {"remove", [&] { preferences.remove(QStringLiteral("recentCharts")); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        try {
            write();
            ADD_FAILURE() << "the write did not fail";
        } catch (const IoError& error) {
            EXPECT_EQ(error.message(),
                QStringLiteral("Could not write preferences file %1").arg(QDir::toNativeSeparators(path)));
        }
        EXPECT_NE(preferences.string(QStringLiteral("settings")), QStringLiteral("second"));
        EXPECT_FALSE(preferences.contains(QStringLiteral("theme")));
    }

    // Once the file can be written again, a write succeeds, says so, and keeps what the failed
    // ones did not change.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(aside, folder));
    EXPECT_NO_THROW(preferences.setValue(QStringLiteral("settings"), QStringLiteral("third")));
    EXPECT_NO_THROW(preferences.setValue(QStringLiteral("settings"), QStringLiteral("fourth")));
    const SettingsFilePreferences reread(path);
    EXPECT_EQ(reread.string(QStringLiteral("settings")), QStringLiteral("fourth"));
    EXPECT_EQ(reread.string(QStringLiteral("recentCharts")), QStringLiteral("[]"));
    EXPECT_FALSE(reread.contains(QStringLiteral("theme")));
}
