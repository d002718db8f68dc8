#include "common/atomic_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/errors.h"

namespace kelvora {

namespace {

// Every temporary suffix of our writers: a killed write of any of them is cleaned up by the next
// write of the same file, whichever suffix that one uses.
const std::array<QLatin1String, 3> kTemporarySuffixes
    = {QLatin1String(".tmp"), QLatin1String(".pending"), QLatin1String(".incoming")};
constexpr int kUniqueTailLength = 6;
constexpr int kMaxLinkDepth = 40;

QString uniqueTail()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tail;
    for (int i = 0; i < kUniqueTailLength; ++i) {
        tail.append(QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]));
    }
    return tail;
}

// True for "<name><suffix>-XXXXXX" of one of our suffixes, and for the fixed "<name>.tmp" that
// earlier versions wrote.
bool isTemporaryName(const QString& entry, const QString& name, const QString& suffix)
{
    if (!entry.startsWith(name)) {
        return false;
    }
    const QStringView rest = QStringView(entry).mid(name.size());
    const auto matches = [rest](QStringView s) {
        if (rest == s) {
            return true;
        }
        if (rest.size() != s.size() + 1 + kUniqueTailLength || !rest.startsWith(s)
            || rest.at(s.size()) != QLatin1Char('-')) {
            return false;
        }
        for (const QChar c : rest.mid(s.size() + 1)) {
            if (c.unicode() > 127 || !c.isLetterOrNumber()) {
                return false;
            }
        }
        return true;
    };
    for (const QLatin1String s : kTemporarySuffixes) {
        if (matches(QString(s))) {
            return true;
        }
    }
    return matches(suffix);
}

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// The file that `path` names once symbolic links are followed; it need not exist yet. A link is
// followed only when it and the file it ends at belong to the user: a link planted by someone else
// in a shared folder must not make us replace their file, or a file of theirs named by our link.
QString linkTarget(const QString& path, FileWriteSteps& steps)
{
    const auto refuse = [&path] {
        return IoError(failure(path, QStringLiteral("the symbolic link or the file it names belongs to another user")));
    };
    QString current = QFileInfo(path).absoluteFilePath();
    bool followed = false;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymbolicLink()) {
            if (followed) {
                const std::optional<uint> owner = steps.ownerOf(current, false);
                if (owner && *owner != steps.currentUser()) {
                    throw refuse();
                }
            }
            return current;
        }
        const std::optional<uint> linkOwner = steps.ownerOf(current, true);
        if (linkOwner && *linkOwner != steps.currentUser()) {
            throw refuse();
        }
        followed = true;
        current = info.symLinkTarget();
    }
    throw IoError(failure(path, QStringLiteral("Too many levels of symbolic links")));
}

#ifdef Q_OS_UNIX

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `fd` is still the file that `name` names (nobody unlinked or replaced it).
bool stillNamed(int fd, const QByteArray& name)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && sameFile(opened, named);
}

// Creates the temporary file and locks it for the whole write: the lock tells a later cleanup that
// this file is in use, and a killed writer's lock goes with its process.
int createLockedTemporary(const QString& base, mode_t mode, QString& path, QString& error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = base + QLatin1Char('-') + uniqueTail();
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = systemError(errno);
            return -1;
        }
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // A cleanup may have taken the file for a killed writer's before the lock was ours.
        if (locked == 0 && stillNamed(fd, name)) {
            return fd;
        }
        ::close(fd);
    }
    error = QStringLiteral("Could not create a temporary file");
    return -1;
}

// Gives the new file the mode and owner of the one it replaces.
void copyModeAndOwner(int fd, const struct stat& existing)
{
    ::fchmod(fd, existing.st_mode & 07777);
    if (::geteuid() == 0 && existing.st_uid != 0) {
        // Best effort: when it fails root owns the file, and the mode still holds.
        const int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
        Q_UNUSED(ignored);
    }
}

QString syncFolder(const QString& folder)
{
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        return systemError(errno);
    }
    // Some file systems cannot sync a folder; they keep the rename all the same.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        return systemError(errno);
    }
    return {};
}

// Removes a temporary file whose writer is gone: a live writer holds its lock.
void removeIfAbandoned(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info { };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && stillNamed(fd.get(), name)) {
        ::unlink(name.constData());
    }
}

#else

// Without file locks a temporary file counts as abandoned once no write could still be using it.
void removeIfAbandoned(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.lastModified().secsTo(QDateTime::currentDateTime()) > 600) {
        QFile::remove(path);
    }
}

#endif

void removeAbandonedTemporaries(const QString& target, const QString& suffix)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    QDirIterator entries(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (isTemporaryName(entries.fileName(), name, suffix)) {
            removeIfAbandoned(entries.filePath());
        }
    }
}

} // namespace

QString FileWriteSteps::writeAndFlush(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return file.errorString();
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return file.errorString();
    }
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        return QStringLiteral("Could not flush to disk");
    }
#endif
    file.close();
    return {};
}

QString FileWriteSteps::replace(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(
        std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), error);
    return error ? QString::fromStdString(error.message()) : QString();
}

void FileWriteSteps::remove(const QString& path)
{
    QFile::remove(path);
}

std::optional<uint> FileWriteSteps::ownerOf(const QString& path, bool ofLink)
{
#ifdef Q_OS_UNIX
    struct stat info { };
    const QByteArray name = QFile::encodeName(path);
    if ((ofLink ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info)) != 0) {
        return std::nullopt;
    }
    return uint(info.st_uid);
#else
    Q_UNUSED(path);
    Q_UNUSED(ofLink);
    return std::nullopt;
#endif
}

uint FileWriteSteps::currentUser()
{
#ifdef Q_OS_UNIX
    return uint(::geteuid());
#else
    return 0;
#endif
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& temporarySuffix,
    FileWriteSteps& steps, NewFileAccess access)
{
    const QString target = linkTarget(path, steps);
    QString temporary;
    QString error;
#ifdef Q_OS_UNIX
    struct stat existing { };
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    // Created private; widened below only where the file is meant to be shared.
    const mode_t mode = !exists && access == NewFileAccess::everyone ? 0666 : 0600;
    const Descriptor lock(createLockedTemporary(target + temporarySuffix, mode, temporary, error));
    if (lock.get() < 0) {
        throw IoError(failure(path, error));
    }
    if (exists) {
        copyModeAndOwner(lock.get(), existing);
    }
#else
    Q_UNUSED(access);
    for (int attempt = 0; attempt < 100 && temporary.isEmpty(); ++attempt) {
        const QString candidate = target + temporarySuffix + QLatin1Char('-') + uniqueTail();
        QFile file(candidate);
        if (file.open(QIODevice::NewOnly)) {
            temporary = candidate;
        }
    }
    if (temporary.isEmpty()) {
        throw IoError(failure(path, QStringLiteral("Could not create a temporary file")));
    }
#endif
    error = steps.writeAndFlush(temporary, bytes);
    if (error.isEmpty()) {
        error = steps.replace(temporary, target);
    }
    if (!error.isEmpty()) {
        steps.remove(temporary);
        throw IoError(failure(path, error));
    }
#ifdef Q_OS_UNIX
    error = syncFolder(QFileInfo(target).absolutePath());
#endif
    removeAbandonedTemporaries(target, temporarySuffix);
    if (!error.isEmpty()) {
        throw IoError(failure(path, error));
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileWriteSteps& steps, NewFileAccess access)
{
    writeFileAtomically(path, bytes, QStringLiteral(".tmp"), steps, access);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, NewFileAccess access)
{
    FileWriteSteps steps;
    writeFileAtomically(path, bytes, steps, access);
}

qint64 readLimit(StoredFileKind kind)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    switch (kind) {
    case StoredFileKind::chart:
    case StoredFileKind::layout:
        return 32 * mebibyte;
    case StoredFileKind::languageCatalog:
        return 8 * mebibyte;
    case StoredFileKind::theme:
    case StoredFileKind::settings:
        return mebibyte;
    }
    return mebibyte;
}

namespace {

IoError unreadableFile(const QString& path, const QString& reason)
{
    return IoError(QStringLiteral("Could not read %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

// `tooLarge` throws. `nativeName` is the name the system knows the file by; `path` is shown.
QByteArray readBoundedFile(
    const QByteArray& nativeName, const QString& path, qint64 limit, const std::function<void()>& tooLarge)
{
    const auto unreadable = [&path](const QString& reason) { return unreadableFile(path, reason); };
#ifdef Q_OS_UNIX
    // The program's own resources (":/…") are read through Qt below.
    if (!path.startsWith(QLatin1Char(':'))) {
        // Non-blocking, so that opening a FIFO returns at once and is refused below.
        const Descriptor fd(::open(nativeName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0) {
            throw unreadable(systemError(errno));
        }
        struct stat info { };
        if (::fstat(fd.get(), &info) != 0) {
            throw unreadable(systemError(errno));
        }
        if (!S_ISREG(info.st_mode)) {
            throw unreadable(QStringLiteral("not a regular file"));
        }
        if (info.st_size > limit) {
            tooLarge();
        }
        QByteArray bytes;
        bytes.reserve(qsizetype(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                throw unreadable(systemError(errno));
            }
            if (n == 0) {
                return bytes;
            }
            // The file may grow while it is read.
            if (bytes.size() + n > limit) {
                tooLarge();
            }
            bytes.append(buffer, qsizetype(n));
        }
    }
#endif
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw unreadable(QStringLiteral("not a regular file"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw unreadable(file.errorString());
    }
    if (file.size() > limit) {
        tooLarge();
    }
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        tooLarge();
    }
    return bytes;
}

} // namespace

QByteArray readWholeFile(const QString& path, StoredFileKind kind)
{
    return readWholeNativeFile(QFile::encodeName(path), kind);
}

QByteArray readWholeNativeFile(const QByteArray& nativeName, StoredFileKind kind)
{
    const QString path = QFile::decodeName(nativeName);
    const qint64 limit = readLimit(kind);
    return readBoundedFile(nativeName, path, limit, [&] {
        if (kind == StoredFileKind::chart) {
            throw ArgumentError(QStringLiteral("Chart exceeds the 32 MiB import limit."));
        }
        throw unreadableFile(path, QStringLiteral("larger than %1 MiB").arg(limit / (1024 * 1024)));
    });
}

QByteArray readWholeFile(const QString& path, qint64 limit)
{
    return readBoundedFile(QFile::encodeName(path), path, limit,
        [&] { throw unreadableFile(path, QStringLiteral("larger than %1 bytes").arg(limit)); });
}

} // namespace kelvora
