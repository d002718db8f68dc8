#pragma once

#include <QByteArray>
#include <QString>

#include "common/json.h"
#include "updater/update_build_settings.h"

namespace kelvora::test {

// A release signing key made for one test, standing in for the publisher's signing tool. It
// builds the signed messages from the same canonical writer and stored forms as the verifier.
class TestSigningKey {
public:
    // A fresh Ed25519 key pair; `keyId` names it in signatures and in `trustedKeys()`.
    explicit TestSigningKey(const QString& keyId = QStringLiteral("test-release-key-000000000000001"));

    const QString& keyId() const { return m_keyId; }
    QString publicKeyText() const; // base64, 44 characters
    // A table that trusts this key alone.
    TrustedKeyTable trustedKeys() const;

    // The base64 Ed25519 signature of `message`.
    QString sign(const QByteArray& message) const;
    // `index` with a "signature" member over the prefix and its canonical form without it.
    Json signIndex(Json index) const;
    // `descriptor` with a "signature" member over its canonical stored form (the document must
    // read as a valid descriptor).
    Json signDescriptor(Json descriptor) const;

private:
    QString m_keyId;
    QByteArray m_publicKey;
    QByteArray m_secretKey;
};

} // namespace kelvora::test
