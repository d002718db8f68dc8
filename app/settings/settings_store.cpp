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

// The first of "settings.broken.json", "settings.broken-2.json", … that is free or already holds
// this text, so that repeated starts with the same text write one file and an older copy of
// another text is never overwritten.
QString keptCopyPathFor(const QString& folder, const QByteArray& bytes)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name
            = n == 1 ? QLatin1String(kBrokenSettingsFileName) : QStringLiteral("settings.broken-%1.json").arg(n);
        const QString path = dir.filePath(name);
        if (!QFile::exists(path) || readKeptCopy(path) == bytes) {
            return path;
        }
    }
}

QString keepBrokenText(const QString& text, const QString& folder, FileWriteSteps& steps)
{
    const QByteArray bytes = text.toUtf8();
    if (!QDir().mkpath(folder)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(folder));
    }
    const QString path = keptCopyPathFor(folder, bytes);
    if (QFile::exists(path)) {
        return path;
    }
    writeFileAtomically(path, bytes, steps);
    return path;
}

} // namespace

StoredSettings readStoredSettings(const Preferences& preferences, const QString& supportFolder)
{
    StoredSettings result;
    if (!preferences.contains(settingsKey())) {
        return result;
    }
    const auto text = preferences.string(settingsKey());
    try {
        if (!text) {
            throw TypeError(QStringLiteral("Stored settings are not text"));
        }
        result.settings = settingsFromJson(parseJson(text->toUtf8()));
        result.state = StoredSettingsState::loaded;
        return result;
    } catch (const KelvoraError& e) {
        result.error = e.message();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    result.state = StoredSettingsState::broken;
    result.settings = newSettings();
    result.brokenText = text.value_or(QString());
    try {
        FileWriteSteps steps;
        result.keptCopyPath = keepBrokenText(result.brokenText, supportFolder, steps);
    } catch (const KelvoraError&) {
        // Reported through the empty path; the reset tries again before it overwrites anything.
    }
    return result;
}

AppSettings resetStoredSettings(
    Preferences& preferences, const StoredSettings& broken, const QString& supportFolder, FileWriteSteps& steps)
{
    if (broken.state == StoredSettingsState::broken) {
        keepBrokenText(broken.brokenText, supportFolder, steps);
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
