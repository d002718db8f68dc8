/*
 * Signs update documents with a libsodium key pair generated in the constructor. signIndex and
 * signDescriptor both build a canonical message, pass it to sign and store the base64 result in
 * the document's "signature" member; trustedKeys gives the table that matches the key.
 */
#include "support/update_signing.h"

#include <sodium.h>

#include "common/errors.h"
#include "updater/release_descriptor.h"
#include "updater/update_signatures.h"

namespace kelvora::test {

TestSigningKey::TestSigningKey(const QString& keyId)
    : m_keyId(keyId)
    , m_publicKey(crypto_sign_PUBLICKEYBYTES, '\0')
    , m_secretKey(crypto_sign_SECRETKEYBYTES, '\0')
{
    // sodium_init returns 1 when the library is already running, so a second key in the same
    // process is no failure.
    if (sodium_init() < 0) {
        throw StateError(QStringLiteral("libsodium did not start"));
    }
    crypto_sign_keypair(
        reinterpret_cast<unsigned char*>(m_publicKey.data()), reinterpret_cast<unsigned char*>(m_secretKey.data()));
}

QString TestSigningKey::publicKeyText() const
{
    return QString::fromLatin1(m_publicKey.toBase64());
}

TrustedKeyTable TestSigningKey::trustedKeys() const
{
    return TrustedKeyTable(std::map<QString, QString> {{m_keyId, publicKeyText()}});
}

QString TestSigningKey::sign(const QByteArray& message) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char*>(message.constData()), static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char*>(m_secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

Json TestSigningKey::signIndex(Json index) const
{
    // A document that was signed before is signed again over its bare content; without an old
    // signature the erase does nothing.
    index.erase("signature");
    const QString value = sign(indexDomainPrefix() + canonicalJson(index));
    index["signature"] = Json {{"algorithm", "ed25519"}, {"publicKeyId", m_keyId}, {"value", value}};
    return index;
}

Json TestSigningKey::signDescriptor(Json descriptor) const
{
    descriptor["signature"] = Json {{"algorithm", "ed25519"}, {"publicKeyId", m_keyId}, {"value", ""}};
    // The message is the stored form of what the reader made of the descriptor, with the algorithm
    // and key id already in place. The returned document is the caller's own, with the value
    // filled in.
    const QString value = sign(canonicalJson(releaseDescriptorToJson(readReleaseDescriptor(descriptor))));
    descriptor["signature"]["value"] = value;
    return descriptor;
}

} // namespace kelvora::test
