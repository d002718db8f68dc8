#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QUrl>

#include "common/json.h"
#include "support/loopback_http_server.h"
#include "support/update_signing.h"
#include "updater/update_build_settings.h"

namespace kelvora::test {

// Release 3.1.0, build 310, of this platform: the signed descriptor of a ZIP artifact at
// `artifactUrl` with these bytes.
inline Json signedReleaseDescriptor(const TestSigningKey& key, const QUrl& artifactUrl, const QByteArray& artifact)
{
    Json d = parseJson(std::string(R"({"schemaVersion": 3, "packageId": "kelvora", "appName": "Kelvora",
        "version": "3.1.0", "buildNumber": 310, "channel": "stable",
        "artifact": {"kind": "zip"}, "install": {"strategy": "replaceFiles"},
        "minimumUpdaterVersion": "2.0.0", "generatedAt": "2026-03-01T10:00:00Z"})"));
    d["platform"] = kUpdatePlatform.toStdString();
    d["artifact"]["url"] = artifactUrl.toString().toStdString();
    d["artifact"]["length"] = artifact.size();
    d["artifact"]["sha256"] = QCryptographicHash::hash(artifact, QCryptographicHash::Sha256).toHex().toStdString();
    return key.signDescriptor(d);
}

// The index item of that release, its descriptor at `releaseUrl`.
inline Json releaseItem(const QUrl& releaseUrl, bool mandatory = false)
{
    return Json {{"version", "3.1.0"}, {"buildNumber", 310}, {"platform", kUpdatePlatform.toStdString()},
        {"channel", "stable"}, {"mandatory", mandatory}, {"release", releaseUrl.toString().toStdString()}};
}

// An unsigned index of these items.
inline Json releaseIndexOf(const Json& items)
{
    return Json {{"schemaVersion", 3}, {"appName", "Kelvora"}, {"items", items}};
}

// What a download server at `origin` holds for that release: "/app-archive.json" (`index`), the
// signed "/release.json" and the artifact "/a.zip", its last byte flipped while `tamper` is set.
struct ReleaseFiles {
    TestSigningKey key;
    QUrl origin;
    QByteArray artifact;
    bool tamper = false;
    LoopbackReply index {404};

    QUrl url(const QString& path) const { return QUrl(origin.toString() + path); }
    Json descriptor() const { return signedReleaseDescriptor(key, url("/a.zip"), artifact); }
    Json item(bool mandatory = false) const { return releaseItem(url("/release.json"), mandatory); }
    // The signed index of the one item.
    QByteArray signedIndex(bool mandatory = false) const
    {
        return QByteArray::fromStdString(key.signIndex(releaseIndexOf(Json::array({item(mandatory)}))).dump());
    }

    LoopbackReply reply(const LoopbackRequest& request) const
    {
        if (request.path() == "/app-archive.json") {
            return index;
        }
        if (request.path() == "/release.json") {
            return LoopbackReply::json(QByteArray::fromStdString(descriptor().dump()));
        }
        if (request.path() == "/a.zip") {
            QByteArray body = artifact;
            if (tamper) {
                body[body.size() - 1] = char(body.back() ^ 1);
            }
            return {200, body};
        }
        return {404};
    }
};

} // namespace kelvora::test
