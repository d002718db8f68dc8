#pragma once

#include <QByteArray>
#include <QString>

namespace kelvora {

// The file operations of an atomic write, replaceable so that tests can make any step fail
// (tests run as root, where permissions stop nothing).
class FileWriteSteps {
public:
    virtual ~FileWriteSteps() = default;
    // Each returns an empty text on success, else the reason.
    virtual QString writeAndFlush(const QString& path, const QByteArray& bytes);
    virtual QString replace(const QString& from, const QString& to);
    virtual void remove(const QString& path);
};

// Writes "<path>.tmp", flushes it to the disk and renames it over `path`. When any step fails the
// old file is untouched, the temporary file is removed and an IoError naming the path is thrown.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
void writeFileAtomically(const QString& path, const QByteArray& bytes, FileWriteSteps& steps);

// The same with another temporary suffix (".pending", ".incoming").
void writeFileAtomically(
    const QString& path, const QByteArray& bytes, const QString& temporarySuffix, FileWriteSteps& steps);

// The whole contents of a file; IoError "Could not read <path>" when it cannot be opened.
QByteArray readWholeFile(const QString& path);

} // namespace kelvora
