#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "sync/cloud_store_client.h"
#include "sync/drive_token_provider.h"
#include "sync/google_drive_settings.h"
#include "sync/sync_http.h"

namespace kelvora {

class SecureStore;
class UrlLauncher;

struct GoogleDriveClientParts {
    QString secureStoreKey; // `driveSecureStoreKey` of the account hash
    SecureStore* secureStore = nullptr; // must outlive the client
    GoogleDriveSettings settings;
    UrlLauncher* urlLauncher = nullptr; // none: no interactive sign-in
    std::unique_ptr<TokenProvider> tokens; // none: Google's OAuth by `settings`, over the client's HTTP
};

// The key of an account's refresh token in the secure store.
QString driveSecureStoreKey(const QString& accountHash);

// The boundary of a new file's multipart upload: "kv" and the first 20 hex digits of the SHA-256
// of its content.
QByteArray driveUploadBoundary(const QByteArray& content);

// The chart copies and the sync index of the user in the hidden application data folder of their
// Google Drive. Every change of an existing file is conditional on its ETag ("If-Match"), so a
// change another computer made in between is refused (412) and reported as "syncConflict" or
// "syncIndexChanged", never overwritten. The access token lives in memory only, the refresh token
// in the secure store; neither is logged. Used on the thread that made it.
class GoogleDriveClient : public CloudStoreClient {
public:
    static constexpr qsizetype kMaxChartFileCharacters = 1048576;

    explicit GoogleDriveClient(GoogleDriveClientParts parts);
    ~GoogleDriveClient() override;

    QString account(bool interactive) override;
    SyncIndexSnapshot readIndex(const QString& owner) override;
    void uploadChart(const QString& owner, const RevisionRecord& record) override;
    void replaceIndex(const QString& owner, const SyncIndexSnapshot& snapshot, const RevisionEntries& entries) override;
    void deleteChart(const QString& owner, const RevisionRecord& record) override;
    RevisionRecord downloadChart(const QString& owner, const QString& chartId) override;
    void forgetCredentials() override;

    // True while an access token is held (tests of the 401 hook).
    bool holdsAccessToken() const { return m_accessToken.has_value(); }

    // One entry of a file list.
    struct DriveFile {
        QString id;
        QString createdTime;
        QString description;
    };

private:
    QByteArray authorizationHeader(bool interactive);
    void takeGrant(const AccessGrant& grant, bool keepRefreshToken);
    HttpAnswer request(const QByteArray& verb, const QString& path, const QList<QPair<QString, QString>>& query,
        const QByteArray& authorization, const QList<QPair<QByteArray, QByteArray>>& headers = {},
        const QByteArray& body = {});
    HttpAnswer requireOk(HttpAnswer answer) const;

    QList<DriveFile> listAppDataFiles(
        const QString& name, const QByteArray& authorization, const std::optional<QString>& owner);
    QByteArray fileEtag(const QString& fileId, const QByteArray& authorization);
    QString downloadFileText(const QString& fileId, const QByteArray& authorization);
    QString createAppDataFile(const QString& name, const QByteArray& content, const QByteArray& authorization,
        const std::optional<QString>& owner, const std::optional<QByteArray>& description);
    // DELETE with If-Match; the status of a refused or missing file, 0 on success.
    int deleteFile(const QString& fileId, const QByteArray& etag, const QByteArray& authorization);

    QString m_secureStoreKey;
    SecureStore* m_secureStore;
    GoogleDriveSettings m_settings;
    SyncHttp m_http;
    std::unique_ptr<TokenProvider> m_tokens;
    std::optional<QString> m_accessToken;
    std::optional<QDateTime> m_expiry;
};

} // namespace kelvora
