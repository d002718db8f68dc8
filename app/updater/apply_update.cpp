/*
 * Replaces the files of an install with those of a downloaded, staged update, running as a
 * separate process. `runApplyUpdate` first waits for the old program to end, then
 * `applyStagedUpdate` checks the staged artifact against its manifest, unpacks it and moves the
 * files over one by one, and last the installed program is started. Failures travel as exceptions
 * up to `runApplyUpdate`, which turns them into a warning and an exit code.
 */
#include "updater/apply_update.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "updater/artifact_fetch.h"
#include "updater/release_descriptor.h"
#include "updater/update_staging.h"

namespace kelvora {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kProgramEndLimit {60};
constexpr qint64 kManifestLimit = 1024 * 1024;

// Uses Qt's own file name encoding, so the standard library addresses the same file as the QFile
// calls.
fs::path nativePath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

void placeFile(const QString& source, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(folder));
    }
    // Beside the target and therefore on its file system, which the rename below depends on.
    const QString incoming = target + QStringLiteral(".kelvora-new");
    // `QFile::copy` refuses an existing destination, so a leftover of an interrupted run would
    // block the update.
    QFile::remove(incoming);
    if (!QFile::copy(source, incoming)) {
        throw IoError(QStringLiteral("Could not write %1").arg(incoming));
    }
    // rename() replaces the old file in one step, also a running executable's.
    std::error_code error;
    fs::rename(nativePath(incoming), nativePath(target), error);
    if (error) {
        QFile::remove(incoming);
        throw IoError(QStringLiteral("Could not replace %1").arg(target));
    }
}

} // namespace

void applyStagedUpdate(const QString& stage, const QString& installFolder)
{
    const QString manifestPath = QDir(stage).filePath(QLatin1String(kReleaseManifestName));
    const ReleaseDescriptor descriptor = readReleaseDescriptor(parseJson(readWholeFile(manifestPath, kManifestLimit)));
    const QString artifact = QDir(stage).filePath(stagedArtifactName(descriptor.artifact.kind));
    // Throws on a mismatch, so it has to stand before the unpacking and the first change to the
    // install.
    verifyArtifactDigest(descriptor.artifact, artifact);

    QTemporaryDir payload(QDir(stage).filePath(QStringLiteral("payload-XXXXXX")));
    if (!payload.isValid()) {
        throw IoError(QStringLiteral("Could not create a folder in %1").arg(stage));
    }
    extractUpdateZip(artifact, payload.path(), descriptor.platform);
    const QDir from(payload.path());
    // Hidden files must be asked for, or dot files would be left out. Links are skipped, and
    // folders are not listed because `placeFile` creates them.
    QDirIterator files(payload.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // The path below the payload is kept: "bin/tool" there becomes "bin/tool" in the install
        // folder.
        placeFile(source, QDir(installFolder).filePath(from.relativeFilePath(source)));
    }
    payload.remove();
    QDir(stage).removeRecursively();
}

bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds limit)
{
#ifdef Q_OS_UNIX
    const auto until = std::chrono::steady_clock::now() + limit;
    // Signal 0 sends nothing and only asks whether the process exists. EPERM means that it exists
    // but belongs to another user, so the wait goes on.
    while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
#else
    Q_UNUSED(pid);
    Q_UNUSED(limit);
#endif
    return true;
}

int runApplyUpdate(const QStringList& arguments)
{
    // The program's own name, the switch, the stage, the install folder and the process id.
    if (arguments.size() != 5) {
        qWarning("Usage: kelvora --apply-update <stage> <install folder> <process id>");
        return 2;
    }
    const QString& stage = arguments.at(2);
    const QString& folder = arguments.at(3);
    bool pidOk = false;
    const qint64 pid = arguments.at(4).toLongLong(&pidOk);
    if (!pidOk || !waitForProcessEnd(pid, kProgramEndLimit)) {
        qWarning("The program to update did not end.");
        return 1;
    }
    try {
        applyStagedUpdate(stage, folder);
    } catch (const KelvoraError& error) {
        qWarning("Update not applied: %s", qUtf8Printable(error.message()));
        return 1;
    }
    // The program of the install, under the name it had when it asked for the update.
    const QString program = QDir(folder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (QFileInfo(program).isExecutable()) {
        QProcess::startDetached(program, {});
    }
    return 0;
}

} // namespace kelvora
