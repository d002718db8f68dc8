#include "dump_common.h"

#include <cstdio>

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

DumpSupportFolder::DumpSupportFolder()
{
    if (!m_folder.isValid()) {
        throw IoError(QStringLiteral("Cannot make a temporary support folder"));
    }
    prepareEphemerisFolder(ephemerisDataAssets(), m_folder.path());
}

int dumpFailure(const char* message, int status)
{
    std::fprintf(stderr, "kelvora-dump: %s\n", message);
    return status;
}

} // namespace kelvora
