#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace kelvora {

// The file operations of an atomic write, replaceable so that tests can make any step fail
// (tests run as root, where permissions stop nothing).
class FileWriteSteps {
public:
    virtual ~FileWriteSteps() = default;
    // Each returns an empty text on success, else the reason. `writeAndFlush` gets the temporary
    // file that the write has just created for itself, and syncs it to the disk.
    virtual QString writeAndFlush(const QString& path, const QByteArray& bytes);
    virtual QString replace(const QString& from, const QString& to);
    virtual void remove(const QString& path);
    // The user id that owns `path` (the link itself when `ofLink`), none when nothing is there; and
    // the user the program runs as. Unix only.
    virtual std::optional<uint> ownerOf(const QString& path, bool ofLink);
    virtual uint currentUser();
};

// Who may read a file that a write creates; a file that exists keeps its own mode (and, for root,
// its owner).
enum class NewFileAccess {
    owner, // 0600: birth data, settings, layouts, anything of the user's own
    everyone, // 0666 less the umask: copies of shipped data, language catalogs
};

// Writes `bytes` to a temporary file of a unique name beside `path` ("<name>.tmp-XXXXXX"), syncs it
// to the disk, renames it over `path` and syncs the folder, so that a reader or a second writer
// sees the old or the new contents and never a mix. A symbolic link is written through (the file
// it names is replaced and the link stays) only when every link on the way and the file it names
// belong to the user, as the system's protected symlinks promise for shared sticky folders; a link
// or a file of another user is refused with IoError "Could not write <path>: the symbolic link or
// the file it names belongs to another user", before anything is written. Temporary files of `path` left by a write
// that was killed are removed afterwards. When writing or renaming fails the old file is untouched, the temporary file
// is removed and an IoError naming the path is thrown; a failed sync of the folder throws too, with the new contents
// already in place.
void writeFileAtomically(const QString& path, const QByteArray& bytes, NewFileAccess access = NewFileAccess::owner);
void writeFileAtomically(
    const QString& path, const QByteArray& bytes, FileWriteSteps& steps, NewFileAccess access = NewFileAccess::owner);

// The same with another temporary suffix (".pending", ".incoming").
void writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& temporarySuffix,
    FileWriteSteps& steps, NewFileAccess access = NewFileAccess::owner);

// The kinds of stored file that are read whole, each with its own size limit.
enum class StoredFileKind {
    chart, // 32 MiB
    layout, // 32 MiB: many pages of objects
    languageCatalog, // 8 MiB: four times a downloaded catalog's limit
    theme, // 1 MiB
    settings, // 1 MiB
};

// The most bytes read of a file of this kind.
qint64 readLimit(StoredFileKind kind);

// The whole contents of a regular file (symbolic links followed). Anything else (a folder, a
// device, a FIFO) fails at once, without waiting for data, with IoError "Could not read <path>:
// <reason>", as does a file that cannot be opened. A file larger than its kind's limit fails with
// ArgumentError "Chart exceeds the 32 MiB import limit." for a chart, else with IoError.
QByteArray readWholeFile(const QString& path, StoredFileKind kind);
// The same for a file named by the system's own bytes (a command-line argument), which need not
// be valid in the locale's encoding and so may have no QString that names it.
QByteArray readWholeNativeFile(const QByteArray& nativeName, StoredFileKind kind);
// The same up to a bound that the file's own writer keeps (the session container): a larger file
// fails with IoError.
QByteArray readWholeFile(const QString& path, qint64 limit);

} // namespace kelvora
