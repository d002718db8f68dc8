/*
 * Turns JSON into one fixed byte form and checks Ed25519 signatures made over it. Both checks
 * refuse a document whose shape, algorithm or key id does not fit, rebuild the signed message from
 * the parsed data, then decode signature and key and verify them with libsodium. The byte form is
 * part of the agreement with the signer: a change to key order, spacing or number text would make
 * existing signatures fail.
 */
#include "updater/update_signatures.h"

#include <algorithm>
#include <vector>

#include <sodium.h>

#include "common/errors.h"

namespace kelvora {

namespace {

// Appends to one shared buffer while recursing, so {"b":[1,2],"a":"x"} comes out as
// {"a":"x","b":[1,2]}.
void appendCanonical(const Json& value, QByteArray& out)
{
    if (value.is_object()) {
        std::vector<std::pair<QString, const Json*>> members;
        for (const auto& [key, member] : value.items()) {
            // Holds pointers into `value`, not copies of the members; they stay valid because
            // `value` is not changed during the call.
            members.emplace_back(QString::fromStdString(key), &member);
        }
        // QString compares UTF-16 code units, which differs from UTF-8 byte order above U+FFFF.
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i) {
                out += ',';
            }
            // Passing the key through dump() gives it the same quotes and escapes as a string
            // value. A NUL is escaped as well, so c_str() cannot cut the text short.
            out += Json(members[i].first.toStdString()).dump().c_str();
            out += ':';
            appendCanonical(*members[i].second, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendCanonical(element, out);
        }
        out += ']';
    } else {
        // nlohmann writes strings in UTF-8 escaping only '"', '\' and control characters.
        const std::string text = value.dump();
        out.append(text.data(), static_cast<qsizetype>(text.size()));
    }
}

// Strict base64: any character outside the alphabet or wrong padding is a format error.
QByteArray decodeBase64(const QString& text)
{
    // toLatin1() turns characters beyond Latin-1 into "?", which is outside the alphabet and so
    // fails too. Without the abort option Qt would skip bad characters and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        throw ArgumentError(QStringLiteral("Invalid base64 text"));
    }
    return decoded.decoded;
}

bool verifies(const QByteArray& message, const QByteArray& signature, const QByteArray& key)
{
    // libsodium takes no lengths for signature and key and reads 64 and 32 bytes, so other sizes
    // must stop here. They count as an invalid signature, not as a malformed one.
    if (signature.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES) {
        return false;
    }
    // May run before every check: once the library has started, sodium_init() returns 1, and only
    // a negative result is a failure.
    if (sodium_init() < 0) {
        throw StateError(QStringLiteral("The cryptography library could not start."));
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()), reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
}

// Decodes and verifies; a decoding failure is the document's malformed message.
bool verifiesEncoded(
    const QByteArray& message, const QString& signatureText, const QString& keyText, const char* malformed)
{
    // Signature and key are decoded in the same block, so a trusted key with bad base64 gives the
    // same message as a bad signature.
    try {
        const QByteArray signature = decodeBase64(signatureText);
        const QByteArray key = decodeBase64(keyText);
        return verifies(message, signature, key);
    } catch (const ArgumentError&) {
        throw StateError(QString::fromUtf8(malformed));
    }
}

} // namespace

QByteArray canonicalJson(const Json& value)
{
    QByteArray out;
    appendCanonical(value, out);
    return out;
}

QByteArray indexSigningMessage(const Json& index)
{
    // Works on a copy, since the caller's index must keep its signature for the check itself.
    Json unsigned_ = index;
    unsigned_.erase("signature");
    return indexDomainPrefix() + canonicalJson(unsigned_);
}

QByteArray descriptorSigningMessage(const ReleaseDescriptor& descriptor)
{
    Json stored = releaseDescriptorToJson(descriptor);
    // Only the value is blanked; whatever else is stored under "signature" stays in the message
    // and is covered. The signer must blank it in the same way.
    if (descriptor.signature) {
        stored["signature"]["value"] = "";
    }
    return canonicalJson(stored);
}

void verifyIndexSignature(const Json& index, const TrustedKeyTable& keys)
{
    const auto untrusted
        = [] { return StateError(QStringLiteral("The update index is unsigned or uses an untrusted key.")); };
    if (!index.is_object() || !index.contains("signature")) {
        throw untrusted();
    }
    const Json& signature = index.at("signature");
    if (!signature.is_object()) {
        throw untrusted();
    }
    const auto algorithm = signature.find("algorithm");
    const auto value = signature.find("value");
    const auto keyId = signature.find("publicKeyId");
    // The order matters: each iterator is compared with end() before it is read. A non-string
    // algorithm simply compares unequal, and the key lookup here is what allows keyText() to be
    // dereferenced below.
    if (algorithm == signature.end() || *algorithm != "ed25519" || value == signature.end() || !value->is_string()
        || keyId == signature.end() || !keyId->is_string() || !keys.contains(toQString(*keyId))) {
        throw untrusted();
    }
    if (!verifiesEncoded(indexSigningMessage(index), toQString(*value), *keys.keyText(toQString(*keyId)),
            "The update index signature is malformed.")) {
        throw StateError(QStringLiteral("The update index signature is invalid."));
    }
}

void verifyDescriptorSignature(const ReleaseDescriptor& descriptor, const TrustedKeyTable& keys)
{
    validateReleaseDescriptor(descriptor);
    // A good signature alone is not enough: a release signed with a trusted key but meant for
    // another package, platform or channel is refused here.
    if (descriptor.packageId != kUpdatePackageId || descriptor.platform != kUpdatePlatform
        || descriptor.channel != kUpdateChannel) {
        throw StateError(QStringLiteral("The update belongs to another application or platform."));
    }
    // Stops the other artifact kinds, such as "dmg" or "setupInstaller", even though the staging
    // code has branches for them.
    if (descriptor.artifact.kind != QLatin1String("zip")) {
        throw StateError(QStringLiteral("Only signed ZIP updates are supported."));
    }
    const auto& signature = descriptor.signature;
    // The contains() test comes before keyText() is dereferenced below, so an unknown key id ends
    // in this error.
    if (!signature || signature->algorithm != QLatin1String("ed25519") || !keys.contains(signature->publicKeyId)) {
        throw StateError(QStringLiteral("The update is unsigned or uses an untrusted signing key."));
    }
    if (!verifiesEncoded(descriptorSigningMessage(descriptor), signature->value, *keys.keyText(signature->publicKeyId),
            "The update signature is malformed.")) {
        throw StateError(QStringLiteral("The update signature is invalid."));
    }
}

} // namespace kelvora
