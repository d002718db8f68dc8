/*
 * Checks the canonical JSON form and the two signature checks built on it, one for the update
 * index and one for a release descriptor. Each test signs a sample document with a throwaway key,
 * changes one thing and compares the resulting error text. The index is verified as raw JSON, so
 * an added or altered member breaks it. The descriptor is first read into its type, so only what
 * that type stores is covered.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/test_support.h"
#include "support/update_signing.h"
#include "updater/failure_message.h"
#include "updater/update_build_settings.h"
#include "updater/update_signatures.h"

namespace kelvora {
namespace {

// The outcome expected when verification throws nothing, so that accepted and refused documents
// can be compared in the same way.
const QString kValid = QStringLiteral("<no error>");

// It only has to look like a digest, 64 hex digits; no artifact is fetched or hashed in these
// tests.
const char kDigest[] = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// Returned without a signature, so a test can sign it or use it as the unsigned case.
Json indexDocument()
{
    return parseJson(std::string(R"({"schemaVersion": 3, "appName": "Kelvora",
        "supportPolicy": {"minimumSupportedVersion": "1.9.0", "enforcedAfter": "2026-06-01T00:00:00Z"},
        "items": [{"version": "2.1.0", "buildNumber": 210, "platform": "linux",
                   "release": "https://downloads.example.org/kelvora/2.1.0/release.json",
                   "rollout": {"percentage": 50, "salt": "r1"}}]})"));
}

// Also unsigned. The digest is put in afterwards because the raw string cannot refer to the
// constant.
Json descriptorDocument()
{
    Json d = parseJson(std::string(R"({"schemaVersion": 3, "packageId": "kelvora", "appName": "Kelvora",
        "version": "2.1.0", "buildNumber": 210, "platform": "linux", "channel": "stable",
        "artifact": {"kind": "zip", "url": "https://downloads.example.org/kelvora-2.1.0.zip", "length": 1234},
        "install": {"strategy": "replaceFiles"}, "generatedAt": "2026-03-01T10:00:00Z"})"));
    d["artifact"]["sha256"] = kDigest;
    return d;
}

// Passes the JSON on untouched, so members that an index reader would ignore still reach the
// check.
QString indexOutcome(const Json& index, const TrustedKeyTable& keys)
{
    return test::failureMessage<StateError>([&] { verifyIndexSignature(index, keys); });
}

// Reads the document first, so members the reader drops are gone before the signature is checked.
QString descriptorOutcome(const Json& document, const TrustedKeyTable& keys)
{
    return test::failureMessage<StateError>([&] { verifyDescriptorSignature(readReleaseDescriptor(document), keys); });
}

TEST(CanonicalJson, SortedCompactAndEscapedOnlyWhereNeeded)
{
    // The raw string leaves its escapes to the JSON parser. On the way out the control character
    // is escaped again, while the slash and the accented letter are written as they are. Capital B
    // sorts before the small letters, and nested objects are sorted too.
    const Json value = parseJson(std::string(
        R"({"b": [3, {"z": true, "a": null}], "a": "x\"y\\z\n\u0001/é", "B": -12, "c": 1.5, "\uff5e": 1, "\ud83d\ude00": 2})"));
    // U+1F600 is a surrogate pair (0xD83D …), so it sorts before U+FF5E, unlike in UTF-8 byte order.
    EXPECT_EQ(canonicalJson(value),
        QByteArray(R"({"B":-12,"a":"x\"y\\z\n\u0001/)") + "\xc3\xa9" + R"(","b":[3,{"a":null,"z":true}],"c":1.5,")"
            + "\xf0\x9f\x98\x80" + R"(":2,")" + "\xef\xbd\x9e" + R"(":1})");
    // The number does not fit in 32 bits and must still come out as plain digits, without an
    // exponent.
    EXPECT_EQ(canonicalJson(parseJson(std::string("[ 10000000000 , \"\" ]"))), "[10000000000,\"\"]");
}

TEST(IndexSignature, CoversEveryMemberButNotLayout)
{
    const test::TestSigningKey key;
    const TrustedKeyTable keys = key.trustedKeys();
    const Json signedIndex = key.signIndex(indexDocument());
    EXPECT_EQ(indexOutcome(signedIndex, keys), kValid);
    // The signed bytes begin with a prefix of their own for the index, ahead of the canonical
    // text.
    EXPECT_TRUE(indexSigningMessage(signedIndex).startsWith(indexDomainPrefix()));

    // Members in another order and white space outside strings: still the same canonical text.
    Json reordered = Json::object();
    // The signature member moves to the front as well; its place does not matter either.
    for (const char* member : {"signature", "items", "supportPolicy", "appName", "schemaVersion"}) {
        reordered[member] = signedIndex[member];
    }
    EXPECT_EQ(indexOutcome(parseJson(reordered.dump(4)), keys), kValid);

    const char* invalid = "The update index signature is invalid.";
    // Works on a copy, so each change is tested alone. A JSON pointer to a missing member creates
    // it, which is how the unknown member gets in.
    const auto tampered = [&](const char* pointer, const Json& value) {
        Json copy = signedIndex;
        copy[Json::json_pointer(pointer)] = value;
        return indexOutcome(copy, keys);
    };
    EXPECT_EQ(tampered("/ignoredByTheReader", true), invalid);
    EXPECT_EQ(tampered("/items/0/rollout/percentage", 100), invalid);
    EXPECT_EQ(tampered("/items/0/buildNumber", 211), invalid);
    // The same instant written with milliseconds. The signature covers the text of the value, not
    // its meaning, so this counts as a change.
    EXPECT_EQ(tampered("/supportPolicy/enforcedAfter", "2026-06-01T00:00:00.000Z"), invalid);
    // Another key's signature over the same index.
    EXPECT_EQ(indexOutcome(test::TestSigningKey(key.keyId()).signIndex(indexDocument()), keys), invalid);
}

TEST(IndexSignature, UntrustedMalformedAndShortSignatures)
{
    const test::TestSigningKey key;
    const TrustedKeyTable keys = key.trustedKeys();
    const Json signedIndex = key.signIndex(indexDocument());
    const QString untrusted = QStringLiteral("The update index is unsigned or uses an untrusted key.");
    // Replaces one member of an otherwise good signature, so the outcome depends on that member
    // alone.
    const auto withSignature = [&](const char* member, const Json& value) {
        Json copy = signedIndex;
        copy["signature"][member] = value;
        return indexOutcome(copy, keys);
    };
    // A wrong algorithm name, a value that is not a string, an unknown or null key id and an
    // absent signature all give one message; none of them gets as far as decoding.
    EXPECT_EQ(withSignature("algorithm", "Ed25519"), untrusted);
    EXPECT_EQ(withSignature("value", 12), untrusted);
    EXPECT_EQ(withSignature("publicKeyId", "another-key-00000000000000000001"), untrusted);
    EXPECT_EQ(withSignature("publicKeyId", nullptr), untrusted);
    EXPECT_EQ(indexOutcome(indexDocument(), keys), untrusted);
    Json notAnObject = signedIndex;
    notAnObject["signature"] = "ed25519";
    EXPECT_EQ(indexOutcome(notAnObject, keys), untrusted);

    EXPECT_EQ(withSignature("value", "not base64!"), "The update index signature is malformed.");
    // This is proper base64 but decodes to 63 bytes, so it is reported as invalid rather than
    // malformed.
    EXPECT_EQ(withSignature("value", QString::fromLatin1(QByteArray(63, 'x').toBase64())),
        "The update index signature is invalid.");
    EXPECT_EQ(withSignature("value", ""), "The update index signature is invalid.");
    // A trusted key that is not base64 is as malformed as a bad signature.
    const TrustedKeyTable brokenKey(std::map<QString, QString> {{key.keyId(), QStringLiteral("%%%")}});
    // The key id is found in the table here, so the failure comes from decoding the key itself.
    EXPECT_EQ(indexOutcome(signedIndex, brokenKey), "The update index signature is malformed.");
}

TEST(DescriptorSignature, CoversTheStoredFormOnly)
{
    const test::TestSigningKey key;
    const TrustedKeyTable keys = key.trustedKeys();
    const Json signedDescriptor = key.signDescriptor(descriptorDocument());
    EXPECT_EQ(descriptorOutcome(signedDescriptor, keys), kValid);

    // The reader does not keep this member, so the message rebuilt from the descriptor is
    // unchanged. The index check would refuse the same kind of addition.
    Json extra = signedDescriptor;
    extra["releaseNotes"] = "not covered";
    EXPECT_EQ(descriptorOutcome(extra, keys), kValid);
    // A missing channel is read as stable, the value that was signed, and a null macosDmg counts
    // as absent. Both documents therefore give the same stored form.
    Json defaultsLeftOut = signedDescriptor;
    defaultsLeftOut.erase("channel");
    defaultsLeftOut["install"]["macosDmg"] = nullptr;
    EXPECT_EQ(descriptorOutcome(defaultsLeftOut, keys), kValid);

    const char* invalid = "The update signature is invalid.";
    // The sample has no minimumUpdaterVersion, so the last case shows that adding an optional
    // field the type does store breaks the signature.
    for (const auto& [pointer, value] : {std::pair("/version", Json("2.1.1")), std::pair("/appName", Json("K")),
             std::pair("/artifact/length", Json(1235)), std::pair("/minimumUpdaterVersion", Json("2.0.0"))}) {
        SCOPED_TRACE(pointer);
        Json copy = signedDescriptor;
        copy[Json::json_pointer(pointer)] = value;
        EXPECT_EQ(descriptorOutcome(copy, keys), invalid);
    }
    Json shortSignature = signedDescriptor;
    shortSignature["signature"]["value"] = QString::fromLatin1(QByteArray(63, 'x').toBase64());
    EXPECT_EQ(descriptorOutcome(shortSignature, keys), invalid);
    shortSignature["signature"]["value"] = "@@@@";
    EXPECT_EQ(descriptorOutcome(shortSignature, keys), "The update signature is malformed.");
}

TEST(DescriptorSignature, ChecksInTheirOrder)
{
    const test::TestSigningKey key;
    const TrustedKeyTable keys = key.trustedKeys();
    const Json signedDescriptor = key.signDescriptor(descriptorDocument());
    const QString untrusted = QStringLiteral("The update is unsigned or uses an untrusted signing key.");
    const QString foreign = QStringLiteral("The update belongs to another application or platform.");

    Json setupKind = descriptorDocument();
    setupKind["artifact"]["kind"] = "setupInstaller";
    setupKind["install"]
        = Json {{"strategy", "setupInstaller"}, {"setup", Json {{"silentArgs", Json::array({"/SILENT"})}}}};
    // Properly signed for the right application, so the artifact kind is the only ground for
    // refusal.
    EXPECT_EQ(descriptorOutcome(key.signDescriptor(setupKind), keys), "Only signed ZIP updates are supported.");

    // Another application, platform or channel is refused before the signature is looked at.
    for (const auto& [member, value] :
        {std::pair("packageId", "kelvora-beta"), std::pair("platform", "windows"), std::pair("channel", "beta")}) {
        SCOPED_TRACE(member);
        // Left unsigned on purpose: getting the foreign message instead of the untrusted one
        // proves which check runs first.
        Json other = descriptorDocument();
        other[member] = value;
        EXPECT_EQ(descriptorOutcome(other, keys), foreign);
    }

    EXPECT_EQ(descriptorOutcome(descriptorDocument(), keys), untrusted);
    for (const auto& [member, value] :
        {std::pair("algorithm", "Ed25519"), std::pair("publicKeyId", "another-key-00000000000000000001")}) {
        SCOPED_TRACE(member);
        Json copy = signedDescriptor;
        copy["signature"][member] = value;
        EXPECT_EQ(descriptorOutcome(copy, keys), untrusted);
    }
    // The test key is not among the built-in keys, so a signature that passed with the test table
    // fails here.
    EXPECT_EQ(descriptorOutcome(signedDescriptor, builtInTrustedKeys()), untrusted);

    // A descriptor that fails validation fails with the format's error before anything else.
    ReleaseDescriptor broken = readReleaseDescriptor(signedDescriptor);
    // Changed after reading, so that the verifier itself has to validate the descriptor. It must
    // throw ArgumentError, not the StateError of a signature mismatch.
    broken.artifact.sha256 = QStringLiteral("abc");
    EXPECT_THROW(verifyDescriptorSignature(broken, keys), ArgumentError);
}

} // namespace
} // namespace kelvora
