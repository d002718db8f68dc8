#pragma once

#include <QDateTime>
#include <QString>

#include "sync/google_drive_settings.h"

namespace kelvora {

class SyncHttp;
class UrlLauncher;

// Tokens of one grant: the access token is kept in memory only; a refresh token (empty when the
// server sent none) goes to the secure store.
struct AccessGrant {
    QString accessToken;
    QDateTime expiry; // UTC
    QString refreshToken;
};

// Obtains Google access tokens. Without a client identity both ways fail with SyncError
// "syncGoogleSetup" and send nothing.
class TokenProvider {
public:
    virtual ~TokenProvider() = default;
    // The refresh-token exchange ("grant_type" "refresh_token").
    virtual AccessGrant refresh(const QString& refreshToken) = 0;
    // The interactive sign-in; its grant carries the refresh token to keep.
    virtual AccessGrant authorize() = 0;
};

// OAuth 2.0 for native programs (RFC 8252): the sign-in opens the system browser on the
// authorisation page with a PKCE challenge (RFC 7636, S256), takes the redirect on a one-shot
// listener on 127.0.0.1 and exchanges the code at the token endpoint. Asks only for the program's
// own data folder in the user's Drive. The user refusing, or not coming back within the sign-in
// time, fails with "syncCancelled"; a grant without the data folder scope with
// "syncGooglePermissionRequired".
class GoogleOAuthProvider : public TokenProvider {
public:
    static inline const QString kScope = QStringLiteral("https://www.googleapis.com/auth/drive.appdata");

    // `http` and `launcher` (none: no sign-in possible) must outlive the provider.
    GoogleOAuthProvider(GoogleDriveSettings settings, SyncHttp& http, UrlLauncher* launcher);

    AccessGrant refresh(const QString& refreshToken) override;
    AccessGrant authorize() override;

private:
    AccessGrant tokenRequest(const QList<QPair<QString, QString>>& fields);

    GoogleDriveSettings m_settings;
    SyncHttp& m_http;
    UrlLauncher* m_launcher;
};

} // namespace kelvora
