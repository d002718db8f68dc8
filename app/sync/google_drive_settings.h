#pragma once

#include <chrono>

#include <QString>
#include <QUrl>

namespace kelvora {

class Preferences;

// Where the Google Drive client sends its requests and who it signs in as. The client identity is
// the program's OAuth client for desktop programs; empty (a fresh install) means no Google sign-in
// is set up, and neither authorisation sends anything.
struct GoogleDriveSettings {
    static inline const QString kApiBaseKey = QStringLiteral("googleDrive.apiBase");
    static inline const QString kAuthorizationEndpointKey = QStringLiteral("googleDrive.authorizationEndpoint");
    static inline const QString kTokenEndpointKey = QStringLiteral("googleDrive.tokenEndpoint");
    static inline const QString kClientIdKey = QStringLiteral("googleDrive.clientId");
    static inline const QString kClientSecretKey = QStringLiteral("googleDrive.clientSecret");

    QUrl apiBase = QUrl(QStringLiteral("https://www.googleapis.com"));
    QUrl authorizationEndpoint = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    QUrl tokenEndpoint = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    QString clientId;
    // Google's desktop clients carry a "secret" that is not one (it ships with the program); sent
    // with the token requests when set.
    QString clientSecret;
    // How long the sign-in waits for the browser to come back.
    std::chrono::seconds signInTimeout {300};

    bool hasClient() const { return !clientId.trimmed().isEmpty(); }
};

// The settings from the preferences; a missing or empty entry keeps its default.
GoogleDriveSettings googleDriveSettings(const Preferences& preferences);

} // namespace kelvora
