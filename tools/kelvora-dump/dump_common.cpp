#include "dump_common.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "charts/ephemeris.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "shell/startup_assets.h"

namespace kelvora {

namespace {

QList<QByteArray>& nativeArguments()
{
    static QList<QByteArray> arguments;
    return arguments;
}

} // namespace

void growHeapInHugePages()
{
#if defined(__GLIBC__)
    constexpr std::size_t kMiB = std::size_t {1} << 20;
    constexpr std::uintptr_t kHugePage = 2 * kMiB;
    // Blocks up to 64 MiB come from the heap rather than from mappings of their own, the heap is
    // extended 32 MiB at a time and never given back during the short run: the reserve is address
    // space only until it is touched.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(64 * kMiB));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(128 * kMiB));
    mallopt(M_TOP_PAD, static_cast<int>(32 * kMiB));
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Through a volatile pointer: the compiler would drop a block freed unused.
    void* volatile block = std::malloc(kMiB);
    std::free(block);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first) {
        // Only advice: where huge pages are not to be had, the heap stays in small pages.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

void keepNativeArguments(int argc, char** argv)
{
    nativeArguments().clear();
    for (int i = 0; i < argc; ++i) {
        nativeArguments().append(QByteArray(argv[i]));
    }
}

QByteArray nativeArgument(int index)
{
    if (index >= 0 && index < nativeArguments().size()) {
        return nativeArguments().at(index);
    }
    return QFile::encodeName(QCoreApplication::arguments().value(index));
}

AppSettings dumpSettings(const QByteArray& nativePath)
{
    Json settingsMap = settingsToJson(newSettings());
    if (nativePath.isEmpty()) {
        return settingsFromJson(settingsMap);
    }
    const QString path = QFile::decodeName(nativePath);
    try {
        // A settings file may name only the keys it changes; the others keep their defaults.
        const Json given = parseJson(readWholeNativeFile(nativePath, StoredFileKind::settings));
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
