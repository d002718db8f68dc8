#include "common/atomic_file.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "common/errors.h"

namespace kelvora {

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

void writeFileAtomically(
    const QString& path, const QByteArray& bytes, const QString& temporarySuffix, FileWriteSteps& steps)
{
    const QString temporary = path + temporarySuffix;
    QString error = steps.writeAndFlush(temporary, bytes);
    if (error.isEmpty()) {
        error = steps.replace(temporary, path);
    }
    if (!error.isEmpty()) {
        steps.remove(temporary);
        throw IoError(QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), error));
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileWriteSteps& steps)
{
    writeFileAtomically(path, bytes, QStringLiteral(".tmp"), steps);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not read %1").arg(path));
    }
    return file.readAll();
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    FileWriteSteps steps;
    writeFileAtomically(path, bytes, steps);
}

} // namespace kelvora
