#include "dump_common.h"

#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QFileInfo>

#include "charts/ephemeris.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "shell/startup_assets.h"

namespace kelvora {

AppSettings dumpSettings(const QString& path)
{
    Json settingsMap = settingsToJson(newSettings());
    if (path.isEmpty()) {
        return settingsFromJson(settingsMap);
    }
    try {
        // A settings file may name only the keys it changes; the others keep their defaults.
        const Json given = parseJson(readWholeFile(path, StoredFileKind::settings));
        if (!given.is_object()) {
            throw TypeError(QStringLiteral("not a JSON map"));
        }
        // Only the keys the reader knows are taken over: the reader ignores the others anyway,
        // and a lookup per given key would make a large file quadratic.
        for (auto it = settingsMap.begin(); it != settingsMap.end(); ++it) {
            if (const auto value = given.find(it.key()); value != given.end()) {
                *it = *value;
            }
        }
        return settingsFromJson(settingsMap);
    } catch (const IoError& error) {
        throw DumpInputError(QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        throw DumpInputError(QStringLiteral("Invalid settings file %1: %2").arg(path, QString::fromUtf8(error.what())));
    }
}

DumpEphemerisFiles::DumpEphemerisFiles(const QString& ephemerisFolder)
{
    // Copying the files costs more than the calculation of a chart; a file of another size than
    // its resource is other data and is not used.
    const QStringList assets = ephemerisDataAssets();
    const bool present = std::all_of(assets.begin(), assets.end(), [&](const QString& asset) {
        const QFileInfo file(QDir(ephemerisFolder).filePath(QFileInfo(asset).fileName()));
        return file.isFile() && file.size() == QFileInfo(QStringLiteral(":/") + asset).size();
    });
    if (present) {
        setEphemerisDataFolder(ephemerisFolder);
        return;
    }
    m_copy.emplace();
    if (!m_copy->isValid()) {
        throw IoError(QStringLiteral("Cannot make a temporary support folder"));
    }
    prepareEphemerisFolder(assets, m_copy->path());
}

int dumpFailure(const char* message, int status)
{
    std::fprintf(stderr, "kelvora-dump: %s\n", message);
    return status;
}

} // namespace kelvora
