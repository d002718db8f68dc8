#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "common/platform/fake_platform.h"
#include "support/loopback_http_server.h"
#include "sync/google_drive_settings.h"

namespace kelvora::test {

// One file of the fake Drive's application data folder.
struct FakeDriveFile {
    QString id;
    QString name;
    QHash<QString, QString> appProperties;
    std::optional<QString> description;
    QString createdTime;
    QByteArray etag; // renewed on every write
    QByteArray content;
    bool trashed = false;
};

// One request as the fake Drive understood it: `kind` names the call ("GET files", "POST create",
// "GET etag", "GET media", "GET metadata", "GET about", "PUT media", "PUT multipart", "DELETE").
struct FakeDriveCall {
    QString kind;
    QString fileId; // the file the call names, empty for lists and creations
    LoopbackRequest request;
};

// Google Drive's REST calls on the application data folder, as far as the cloud store uses them,
// on a loopback server: list by name, "trashed" and the "kvOwner" property, multipart creation,
// content and metadata reads, ETags, conditional replacement and deletion (If-Match, 412), 404 for
// missing files. Requests with a bearer token it was not given get 401.
class FakeDrive {
public:
    enum class EtagAnswer {
        inBody, // the "etag" member of the JSON answer
        inHeader, // only the ETag header
        empty, // neither
        doubledHeader, // two ETag headers and no member
    };

    FakeDrive();

    QUrl origin() const { return m_server.origin(); }
    LoopbackHttpServer& server() { return m_server; }

    QSet<QByteArray> acceptedTokens;
    QList<FakeDriveFile> files;
    QList<FakeDriveCall> calls;
    QString permissionId = QStringLiteral("perm-1");
    QString emailAddress = QStringLiteral("user@example.com");

    // Fault switches.
    int unauthorizedNext = 0; // the next this many requests get 401
    int preconditionFailsNext = 0; // the next this many conditional writes get 412
    bool changeAfterEtagRead = false; // another computer writes the file right after its ETag is read
    bool secondIndexOnCreate = false; // another computer creates the same index file at once
    EtagAnswer etagAnswer = EtagAnswer::inBody;
    // Runs after each answer, for what other computers do meanwhile.
    std::function<void(const FakeDriveCall&)> afterAnswer;

    // Adds a file as another computer would; its creation time follows the others unless given.
    FakeDriveFile& addFile(const QString& name, const QByteArray& content, const std::optional<QString>& owner = {},
        const std::optional<QString>& description = {}, const QString& createdTime = {});
    FakeDriveFile* file(const QString& id);
    QList<FakeDriveFile*> filesNamed(const QString& name);
    // Another computer's write: new content (none: the same) and a new ETag.
    void touch(FakeDriveFile& file, const std::optional<QByteArray>& content = {});

    QStringList callKinds() const;

private:
    LoopbackReply answer(const LoopbackRequest& request);
    LoopbackReply respond(FakeDriveCall& call);
    LoopbackReply list(const LoopbackRequest& request);
    LoopbackReply create(const LoopbackRequest& request);
    LoopbackReply replace(const LoopbackRequest& request, FakeDriveFile& file);
    QByteArray nextEtag();
    QString nextCreatedTime();

    LoopbackHttpServer m_server;
    int m_counter = 0;
};

// The authorisation and token endpoints of an OAuth 2.0 provider for native programs: the
// authorisation page redirects at once to the program's loopback address with a code (or with
// "error" when `deny` is set); the token endpoint exchanges codes (checking the PKCE verifier) and
// refresh tokens for access tokens that `drive` accepts.
class FakeOAuthProvider {
public:
    explicit FakeOAuthProvider(FakeDrive& drive);

    QUrl authorizationEndpoint() const;
    QUrl tokenEndpoint() const;
    LoopbackHttpServer& server() { return m_server; }

    QString clientId = QStringLiteral("kelvora-test-client");
    QSet<QString> refreshTokens; // those it honours
    bool deny = false;
    int issued = 0; // access tokens handed out

private:
    LoopbackReply answer(const LoopbackRequest& request);
    LoopbackReply tokens(const QString& refreshToken);

    struct Grant {
        QString challenge;
        QString redirectUri;
    };
    FakeDrive& m_drive;
    LoopbackHttpServer m_server;
    QHash<QString, Grant> m_codes;
};

// The user's browser: records the address like FakeUrlLauncher, then opens it and follows its
// redirects, as a user who grants access at once.
class BrowserUrlLauncher : public FakeUrlLauncher {
public:
    bool launch(const QUrl& url) override;

private:
    QNetworkAccessManager m_network;
};

// The client settings that reach `drive` through `oauth`.
GoogleDriveSettings fakeDriveSettings(const FakeDrive& drive, const FakeOAuthProvider& oauth);

// Parses "multipart/related" content: the parts' bodies in order; empty when malformed.
QList<QByteArray> multipartParts(const QByteArray& contentType, const QByteArray& body);

} // namespace kelvora::test
