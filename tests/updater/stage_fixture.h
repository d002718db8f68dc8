/*
 * Builds the directory that an update is installed from, for tests that need one without running a
 * download. makeStage writes the ZIP first and then derives the manifest's length and hash from
 * it, so the two agree until a test changes one of them.
 */
#pragma once

#include <list>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/json.h"
#include "updater/update_staging.h"
#include "updater/zip_fixture.h"

namespace kelvora::test {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker text, so a comparison fails visibly instead of
    // matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A stage as the staging step leaves it: the verified ZIP and the manifest that names it.
inline QString makeStage(const QString& stage, const std::list<ZipMember>& members)
{
    QDir().mkpath(stage);
    writeZip(stage + "/artifact.zip", members);
    // Read back from the disk, so that length and SHA-256 describe the bytes actually written.
    const QByteArray zip = readAll(stage + "/artifact.zip");
    Json d = parseJson(std::string(R"({"schemaVersion": 3, "packageId": "kelvora", "appName": "Kelvora",
        "version": "3.1.0", "buildNumber": 310, "platform": "linux", "channel": "stable",
        "artifact": {"kind": "zip", "url": "https://downloads.example.org/a.zip"},
        "install": {"strategy": "replaceFiles"}, "minimumUpdaterVersion": "2.0.0",
        "generatedAt": "2026-03-01T10:00:00Z"})"));
    d["artifact"]["length"] = zip.size();
    d["artifact"]["sha256"] = QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex().toStdString();
    writeBytes(stage + "/" + kReleaseManifestName, QByteArray::fromStdString(d.dump(2)));
    return stage;
}

} // namespace kelvora::test
