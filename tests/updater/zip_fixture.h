/*
 * Writes small ZIP archives for tests, with files, folders, symbolic links and Unix permissions.
 * The checks inside are fatal assertions, which end only this function, not the calling test.
 */
#pragma once

#include <list>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>

namespace kelvora::test {

struct ZipMember {
    QString name;
    QByteArray bytes;
    // For a link, bytes holds the target path and mode is ignored.
    bool symlink = false;
    unsigned mode = 0; // Unix permission bits to record, 0 for none
};

// A ZIP of the members, written with libzip (deflated); a name ending in "/" is a folder.
inline void writeZip(const QString& path, const std::list<ZipMember>& members)
{
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipMember& member : members) {
        const QByteArray name = member.name.toUtf8();
        zip_int64_t index = -1;
        if (member.name.endsWith(QLatin1Char('/'))) {
            // libzip adds the slash itself.
            index = zip_dir_add(archive, name.left(name.size() - 1).constData(), ZIP_FL_ENC_UTF_8);
            ASSERT_GE(index, 0);
        } else {
            // The final 0 leaves the buffer with the caller, and libzip reads it only in
            // zip_close, so members must live until then.
            zip_source_t* source
                = zip_source_buffer(archive, member.bytes.constData(), zip_uint64_t(member.bytes.size()), 0);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
            ASSERT_GE(index, 0) << member.name.toStdString() << ": " << zip_strerror(archive);
        }
        if (member.symlink) {
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
        } else if (member.mode != 0) {
            // The upper 16 bits hold the Unix file type and mode: 0755 on a file becomes 0100755.
            const unsigned type = member.name.endsWith(QLatin1Char('/')) ? 0040000u : 0100000u;
            zip_file_set_external_attributes(
                archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (type | member.mode) << 16);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

} // namespace kelvora::test
