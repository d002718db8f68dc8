/*
 * Reads the archive into memory, opens it there with libzip and copies one entry out at its
 * uncompressed size. The target file is opened only after the entry was read in full, so a failed
 * read leaves an existing copy untouched.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <zip.h>

namespace kelvora::test {

// Unpacks "tzdata.db" from the archive compiled into the resources into `folder`; false when the
// resource or its entry cannot be read.
inline bool extractShippedPlacesDatabase(const QString& folder)
{
    QFile resource(QStringLiteral(":/assets/places/tzdata.zip"));
    if (!resource.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray archive = resource.readAll();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes owned by `archive`, which must outlive `zip`.
    zip_source_t* source = zip_source_buffer_create(archive.constData(), archive.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (zip == nullptr) {
        // Only a successful open takes over the source, so it is freed here.
        zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    bool written = false;
    zip_stat_t stat;
    if (zip_stat(zip, "tzdata.db", 0, &stat) == 0) {
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        if (zip_file_t* entry = zip_fopen(zip, "tzdata.db", 0)) {
            const zip_int64_t read = zip_fread(entry, bytes.data(), stat.size);
            zip_fclose(entry);
            QFile out(QDir(folder).filePath(QStringLiteral("tzdata.db")));
            written = read == static_cast<zip_int64_t>(stat.size) && out.open(QIODevice::WriteOnly)
                && out.write(bytes) == bytes.size();
        }
    }
    // Closes without writing changes back and releases the source too.
    zip_discard(zip);
    zip_error_fini(&error);
    return written;
}

} // namespace kelvora::test
