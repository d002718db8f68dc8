#include "settings/settings_store.h"

#include <QDir>
#include <QFile>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"

namespace kelvora {

namespace {

QString settingsKey()
{
    return QLatin1String(kSettingsPreferenceKey);
}

// The contents of a kept copy, empty when it cannot be read.
QByteArray readKeptCopy(const QString& path)
{
    try {
        return readWholeFile(path, StoredFileKind::settings);
    } catch (const KelvoraError&) {
        return {};
    }
}

// The first of "<stem>.<suffix>", "<stem>-2.<suffix>", … that is free or already holds these
// bytes, so that repeated starts with the same bytes write one file and an older copy of other
// bytes is never overwritten.
QString keptCopyPathFor(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    const QDir dir(folder);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    for (int n = 1;; ++n) {
        const QString name
            = n == 1 ? fileName : QStringLiteral("%1-%2%3").arg(fileName.left(dot)).arg(n).arg(fileName.mid(dot));
        const QString path = dir.filePath(name);
        if (!QFile::exists(path) || readKeptCopy(path) == bytes) {
            return path;
        }
    }
}

QString keepInFolder(const StoredSettings& broken, const QString& folder, FileWriteSteps& steps)
{
    if (!QDir().mkpath(folder)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(folder));
    }
    const QString path = keptCopyPathFor(folder,
        QLatin1String(broken.wholeStore ? kBrokenPreferencesFileName : kBrokenSettingsFileName), broken.brokenBytes);
    if (!QFile::exists(path)) {
        writeFileAtomically(path, broken.brokenBytes, steps);
    }
    return path;
}

// Keeps the broken bytes in the support folder, else under their own preferences key; throws
// IoError when neither holds them.
void keepBrokenCopy(Preferences& preferences, StoredSettings& broken, const QString& folder, FileWriteSteps& steps)
{
    QString folderError;
    try {
        broken.keptCopyPath = keepInFolder(broken, folder, steps);
        return;
    } catch (const KelvoraError& e) {
        folderError = e.message();
    }
    const QString key = QLatin1String(kBrokenSettingsPreferenceKey);
    const auto kept = preferences.value(key);
    if (!kept || kept->toByteArray() != broken.brokenBytes) {
        try {
            preferences.setValue(key, broken.brokenBytes);
        } catch (const KelvoraError& e) {
            throw IoError(folderError + QStringLiteral("; ") + e.message());
        }
    }
    broken.keptInPreferences = true;
}

} // namespace

StoredSettings readStoredSettings(Preferences& preferences, const QString& supportFolder)
{
    StoredSettings result;
    const auto value = preferences.value(settingsKey());
    result.error = preferences.problem();
    if (!result.error.isEmpty()) {
        // Whatever the store read of a malformed file, its next write would rewrite the file
        // without what it could not read.
        result.wholeStore = true;
        result.brokenBytes = preferences.storedBytes();
    } else if (!value) {
        return result;
    } else if (value->typeId() != QMetaType::QString) {
        // An INI line with an unquoted comma reads as a list, whose text would be empty.
        result.error = QStringLiteral("Stored settings are not a single text");
        result.brokenBytes = preferences.rawValue(settingsKey()).value_or(QByteArray());
    } else {
        const QString text = value->toString();
        try {
            result.settings = settingsFromJson(parseJson(text.toUtf8()));
            result.state = StoredSettingsState::loaded;
            return result;
        } catch (const KelvoraError& e) {
            result.error = e.message();
        } catch (const std::exception& e) {
            result.error = QString::fromUtf8(e.what());
        }
        result.brokenBytes = text.toUtf8();
    }
    result.state = StoredSettingsState::broken;
    result.settings = newSettings();
    try {
        FileWriteSteps steps;
        keepBrokenCopy(preferences, result, supportFolder, steps);
    } catch (const KelvoraError&) {
        // Reported through the empty path; the reset tries again before it overwrites anything.
    }
    return result;
}

AppSettings resetStoredSettings(
    Preferences& preferences, const StoredSettings& broken, const QString& supportFolder, FileWriteSteps& steps)
{
    if (broken.state == StoredSettingsState::broken) {
        StoredSettings kept = broken;
        keepBrokenCopy(preferences, kept, supportFolder, steps);
    }
    const AppSettings settings = newSettings();
    storeSettings(preferences, settings);
    return settings;
}

AppSettings resetStoredSettings(Preferences& preferences, const StoredSettings& broken, const QString& supportFolder)
{
    FileWriteSteps steps;
    return resetStoredSettings(preferences, broken, supportFolder, steps);
}

void storeSettings(Preferences& preferences, const AppSettings& settings)
{
    preferences.setValue(settingsKey(), QString::fromStdString(jsonCompact(settingsToJson(settings))));
}

} // namespace kelvora
