/*
 * Checks how a release descriptor is read, validated, stored and matched to its index item, plus
 * the rules for artifact URLs and relative update paths. Most tests start from a small JSON
 * document and use changed() to set or remove one member at a JSON pointer, which ties a failure
 * to that member. Broken rules raise ArgumentError, some wrong JSON types raise TypeError, and a
 * too demanding updater requirement or an unknown URL scheme raises UnsupportedOperationError. The
 * exact messages are compared, so rewording one in the reader means changing it here too.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/test_support.h"
#include "updater/failure_message.h"
#include "updater/release_descriptor.h"
#include "updater/release_index.h"
#include "updater/update_errors.h"

namespace kelvora {
namespace {

// Has the 64 lowercase hex characters that the sha256 rules ask for. Reading a descriptor involves
// no artifact bytes here, so only the form of the digest matters.
const char kDigest[] = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// A ZIP update for the platform this program is built for.
Json zipDescriptor()
{
    // Optional parts such as minimumOS, deltaArtifacts and signature are left out; a test that
    // needs one adds it.
    Json d = parseJson(std::string(R"({"schemaVersion": 3, "packageId": "kelvora", "appName": "Kelvora",
        "version": "2.1.0", "buildNumber": 210, "platform": "linux", "channel": "stable",
        "artifact": {"kind": "zip", "url": "https://downloads.example.org/kelvora-2.1.0.zip", "length": 1234},
        "install": {"strategy": "replaceFiles"}, "minimumUpdaterVersion": "2.0.0",
        "generatedAt": "2026-03-01T10:00:00Z"})"));
    d["artifact"]["sha256"] = kDigest;
    return d;
}

// Changes the artifact kind and the install strategy together, because the validation table shows
// each being refused without the other. The /VERYSILENT argument meets the rule that silentArgs
// must hold a silent switch.
Json setupDescriptor()
{
    Json d = zipDescriptor();
    d["artifact"]["kind"] = "setupInstaller";
    d["install"]
        = Json {{"strategy", "setupInstaller"}, {"setup", Json {{"silentArgs", Json::array({"/VERYSILENT"})}}}};
    return d;
}

// The result isn't complete yet: a dmg also needs install.macosDmg and a pkgInstaller needs
// install.macosPkg. Callers add these, or leave them out to get the error for the missing part.
Json macosDescriptor(const char* kind, const char* strategy)
{
    Json d = zipDescriptor();
    d["platform"] = "macos";
    d["artifact"]["kind"] = kind;
    d["install"] = Json {{"strategy", strategy}};
    return d;
}

// A discarded value is distinct from null, which has to stay usable as a test value, for example
// for a minimumOS entry or for install.setup.
const Json kRemove = Json(Json::value_t::discarded);

// The document with the member at `pointer` set, or removed for kRemove.
Json changed(Json document, const char* pointer, const Json& value)
{
    // The document was taken by value, so a base shared by many cases isn't altered by this edit.
    const Json::json_pointer path(pointer);
    if (value.is_discarded()) {
        // at() throws if the parent doesn't exist, so a wrong parent path shows up as an error.
        // The last name isn't guarded in this way: erasing a key that is absent does nothing.
        document.at(path.parent_pointer()).erase(path.back());
    } else {
        // operator[] creates a missing member, which lets a case add /minimumOS or
        // /install/macosDmg to a base that has none.
        document[path] = value;
    }
    return document;
}

// Tied to ArgumentError; tests that expect TypeError or UnsupportedOperationError name that type
// themselves.
QString failureOf(const Json& document)
{
    return test::failureMessage<ArgumentError>([&] { readReleaseDescriptor(document); });
}

TEST(ReleaseDescriptorValidation, EachRuleWithItsMessage)
{
    struct Case {
        Json base;
        const char* pointer;
        // kRemove takes the member out, while a null is written into the document as null.
        Json value;
        const char* message;
    };
    const Json zip = zipDescriptor();
    const Json setup = setupDescriptor();
    // Complete except for url, which isn't required: the stored form test shows a missing one as
    // an empty string. The cases below break one member of this entry at a time.
    const Json delta = Json {{"fromVersion", "2.0.0"}, {"kind", "bsdiff"}, {"sha256", kDigest}, {"length", 10}};
    // A missing schemaVersion is reported as 0, and a string of one space counts as missing. The
    // delta list with two entries has its fault in the second, so checking the first alone isn't
    // enough. Setting /appName to the value it already has changes nothing; those cases test the
    // macOS base as it stands, without its macosDmg or macosPkg part. An empty macosPkg is refused
    // for its package ids and not for launchMode, so launchMode may be left out.
    const Case cases[] = {
        {zip, "/schemaVersion", 2, "Unsupported release descriptor schema version: 2"},
        {zip, "/schemaVersion", kRemove, "Unsupported release descriptor schema version: 0"},
        {zip, "/packageId", " ", "release.json packageId is required."},
        {zip, "/version", kRemove, "release.json version is required."},
        {zip, "/platform", "", "release.json platform is required."},
        {zip, "/buildNumber", -1, "release.json buildNumber must be zero or greater when provided."},
        {zip, "/artifact/kind", "ZIP", "Unsupported release artifact kind: ZIP"},
        {zip, "/artifact/sha256", QString::fromLatin1(kDigest).toUpper(),
            "release.json artifact.sha256 must be 64 lowercase hex characters."},
        {zip, "/artifact/length", kRemove, "release.json artifact.length is required."},
        {zip, "/deltaArtifacts", "x", "release.json deltaArtifacts must be a list."},
        {zip, "/deltaArtifacts", Json::array({1}), "release.json deltaArtifacts entries must be objects."},
        {zip, "/deltaArtifacts", Json::array({changed(delta, "/fromVersion", " ")}),
            "release.json deltaArtifacts.fromVersion is required."},
        {zip, "/deltaArtifacts", Json::array({delta, changed(delta, "/kind", "zip")}),
            "Unsupported release delta artifact kind: zip"},
        {zip, "/deltaArtifacts", Json::array({changed(delta, "/sha256", "abc")}),
            "release.json deltaArtifacts.sha256 must be 64 lowercase hex characters."},
        {zip, "/deltaArtifacts", Json::array({changed(delta, "/length", kRemove)}),
            "release.json deltaArtifacts.length is required."},
        {zip, "/minimumOS", Json::array(), "release.json minimumOS must be an object."},
        {zip, "/minimumOS", Json {{"linux", " "}}, "release.json minimumOS entries must use non-empty strings."},
        {zip, "/minimumOS", Json {{"linux", nullptr}}, "release.json minimumOS entries must use non-empty strings."},
        {zip, "/install/strategy", kRemove, "release.json install.strategy is required."},
        {zip, "/install/strategy", "pkgInstaller",
            "release.json pkgInstaller strategy is only supported for pkgInstaller artifacts."},
        {zip, "/install", setup["install"],
            "release.json setupInstaller is only supported for windows installer artifacts."},
        {setup, "/install/strategy", "replaceFiles",
            "release.json setupInstaller artifacts require install.strategy setupInstaller."},
        {setup, "/platform", "windows",
            "release.json setupInstaller is only supported for windows installer artifacts."},
        {setup, "/install/setup", kRemove, "release.json install.setup is required for setupInstaller."},
        {setup, "/install/setup/silentArgs", "/VERYSILENT", "release.json install.setup.silentArgs must be a list."},
        {setup, "/install/setup/silentArgs", Json::array(), "release.json install.setup.silentArgs must not be empty."},
        {setup, "/install/setup/silentArgs", Json::array({"/verysilent"}),
            "release.json install.setup.silentArgs must include /VERYSILENT or /SILENT."},
        {setup, "/install/setup/logFileName", "logs/setup.log",
            "release.json install.setup.logFileName must be a simple file name."},
        {setup, "/install/setup/logFileName", "logs\\setup.log",
            "release.json install.setup.logFileName must be a simple file name."},
        {setup, "/install/setup/requiresElevation", "sometimes",
            "release.json install.setup.requiresElevation must be auto, always, or never."},
        {setup, "/install/setup/authenticode", Json {{"required", true}},
            "release.json install.setup.authenticode.sha256Thumbprints is required when Authenticode is required."},
        {setup, "/install/setup/authenticode", Json {{"sha256Thumbprints", "AB"}},
            "release.json install.setup.authenticode.sha256Thumbprints must be a list."},
        {setup, "/install/setup/authenticode", Json {{"sha256Thumbprints", Json::array({"AB"})}},
            "release.json Authenticode SHA-256 thumbprints must be 64 hex characters."},
        {zip, "/artifact/kind", "dmg", "release.json dmg artifacts are only supported for macos wholeBundleReplace."},
        {macosDescriptor("dmg", "wholeBundleReplace"), "/appName", "Kelvora",
            "release.json install.macosDmg is required for dmg artifacts."},
        {macosDescriptor("dmg", "wholeBundleReplace"), "/install/macosDmg",
            Json {{"appBundleName", "Apps/Kelvora.app"}},
            "release.json install.macosDmg.appBundleName must be a simple .app name."},
        {macosDescriptor("dmg", "wholeBundleReplace"), "/install/macosDmg", Json {{"appBundleName", "app"}},
            "release.json install.macosDmg.appBundleName must be a simple .app name."},
        {zip, "/artifact/kind", "pkgInstaller",
            "release.json pkgInstaller artifacts require install.strategy pkgInstaller on macos."},
        {macosDescriptor("pkgInstaller", "pkgInstaller"), "/appName", "Kelvora",
            "release.json install.macosPkg is required for pkgInstaller."},
        {macosDescriptor("pkgInstaller", "pkgInstaller"), "/install/macosPkg",
            Json {{"launchMode", "open"}, {"expectedPackageIds", Json::array({"org.kelvora"})}},
            "release.json install.macosPkg.launchMode must be installerApp."},
        {macosDescriptor("pkgInstaller", "pkgInstaller"), "/install/macosPkg", Json::object(),
            "release.json install.macosPkg.expectedPackageIds must not be empty."},
    };
    for (const auto& c : cases) {
        // The cases share one assertion, so the trace is what tells which pointer and value
        // failed.
        SCOPED_TRACE(std::string(c.pointer) + " = " + (c.value.is_discarded() ? "<removed>" : c.value.dump()));
        EXPECT_EQ(failureOf(changed(c.base, c.pointer, c.value)), c.message);
    }
}

TEST(ReleaseDescriptorValidation, AcceptedEdgeValuesAndTypeErrors)
{
    // Upper case is accepted in a thumbprint, while artifact.sha256 refuses it in the table above.
    const QString upperPrint = QString(64, QLatin1Char('A'));
    // These values lie just inside the rules. A length of 0 passes, as only a missing one is
    // refused in the table above. /SILENT serves as well as /VERYSILENT and needn't come first in
    // the list. A null setup is treated as absent, so a ZIP update may carry it.
    const std::pair<Json, const char*> accepted[] = {
        {changed(zipDescriptor(), "/artifact/length", 0), "length 0"},
        {changed(setupDescriptor(), "/install/setup/silentArgs", Json::array({"/SP-", "/SILENT"})), "/SILENT"},
        {changed(setupDescriptor(), "/install/setup/authenticode",
             Json {{"required", true}, {"sha256Thumbprints", Json::array({upperPrint})}}),
            "upper-case thumbprint"},
        {changed(macosDescriptor("dmg", "wholeBundleReplace"), "/install/macosDmg",
             Json {{"appBundleName", "Kelvora.app"}}),
            "dmg"},
        {changed(macosDescriptor("pkgInstaller", "pkgInstaller"), "/install/macosPkg",
             Json {{"expectedPackageIds", Json::array({"org.kelvora"})}}),
            "pkg"},
        {changed(zipDescriptor(), "/install/setup", nullptr), "null options"},
    };
    for (const auto& [document, what] : accepted) {
        SCOPED_TRACE(what);
        EXPECT_NO_THROW(readReleaseDescriptor(document));
    }
    // Values aren't converted to the expected type: 12.0 is refused as a length although it is
    // whole, and "210" is refused as a build number. An empty array for setup is an error, where
    // null was accepted above.
    for (const auto& [pointer, value] : {std::pair("/version", Json(2)), std::pair("/artifact", Json("zip")),
             std::pair("/artifact/length", Json(12.0)), std::pair("/install/setup", Json::array()),
             std::pair("/signature", Json("abc")), std::pair("/buildNumber", Json("210"))}) {
        SCOPED_TRACE(pointer);
        EXPECT_THROW(readReleaseDescriptor(changed(zipDescriptor(), pointer, value)), TypeError);
    }
    // The type is right, a string, but the text isn't a date, so this is an ArgumentError and not
    // a TypeError.
    EXPECT_THROW(readReleaseDescriptor(changed(zipDescriptor(), "/generatedAt", "yesterday")), ArgumentError);
}

TEST(ReleaseDescriptorStoredForm, DefaultsFilledInAndUnknownMembersDropped)
{
    Json document = setupDescriptor();
    // The key is trimmed to "linux" and the number 10 becomes the text "10", as the checks on the
    // record and on the stored form show.
    document["minimumOS"] = Json {{" linux ", 10}};
    document["releaseNotes"] = "not part of the format";
    // Unknown members are dropped inside nested objects too, not just at the top level.
    document["install"]["setup"]["extra"] = 1;
    document["deltaArtifacts"]
        = Json::array({Json {{"fromVersion", "2.0.0"}, {"kind", "bsdiff"}, {"sha256", kDigest}, {"length", 7}}});
    const ReleaseDescriptor read = readReleaseDescriptor(document);
    // The document gave no logFileName, so this is the reader's default.
    EXPECT_EQ(read.install.setup->logFileName, "kelvora_setup_install.log");
    EXPECT_EQ(read.minimumOS.value(QStringLiteral("linux")), "10");
    // The whole text is compared because the order of members is part of the stored form. Defaults
    // are written out, such as requiresElevation "auto" and the empty url of the delta entry.
    // generatedAt gains its milliseconds: 10:00:00Z becomes 10:00:00.000Z. Authenticode without
    // thumbprints is stored with just its required flag.
    const std::string expected = std::string(R"({"schemaVersion":3,"packageId":"kelvora","appName":"Kelvora",)")
        + R"("version":"2.1.0","buildNumber":210,"platform":"linux","channel":"stable",)"
        + R"("artifact":{"kind":"setupInstaller","url":"https://downloads.example.org/kelvora-2.1.0.zip",)"
        + R"("sha256":")" + kDigest + R"(","length":1234},)"
        + R"("install":{"strategy":"setupInstaller","setup":{"silentArgs":["/VERYSILENT"],)"
        + R"("inheritInstallDirectory":true,"logFileName":"kelvora_setup_install.log","relaunchAfterInstall":true,)"
        + R"("requiresElevation":"auto","authenticode":{"required":false}}},)"
        + R"("minimumUpdaterVersion":"2.0.0","minimumOS":{"linux":"10"},)"
        + R"("deltaArtifacts":[{"fromVersion":"2.0.0","kind":"bsdiff","url":"","sha256":")" + kDigest
        + R"(","length":7}],"generatedAt":"2026-03-01T10:00:00.000Z"})";
    const Json stored = releaseDescriptorToJson(read);
    EXPECT_EQ(jsonCompact(stored), expected);
    // Reading the stored form gives an equal record, so a default that was written out must be
    // accepted again as a given value.
    EXPECT_EQ(readReleaseDescriptor(stored), read);

    Json bare = zipDescriptor();
    bare.erase("generatedAt");
    bare.erase("channel");
    const Json storedBare = releaseDescriptorToJson(readReleaseDescriptor(bare));
    // A missing generatedAt is stored as the Unix epoch and a missing channel as stable, while
    // signature and minimumOS are left out and not written as null or empty.
    EXPECT_EQ(storedBare["generatedAt"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(storedBare["channel"], "stable");
    EXPECT_FALSE(storedBare.contains("signature"));
    EXPECT_FALSE(storedBare.contains("minimumOS"));
}

TEST(ReleaseDescriptorMatch, NamesTheItemsValueAsExpected)
{
    const ReleaseDescriptor descriptor = readReleaseDescriptor(changed(zipDescriptor(), "/buildNumber", 7));
    // channel isn't set here, and the item still matches the descriptor's stable channel.
    ReleaseIndexItem item;
    item.version = QStringLiteral("2.1.0");
    item.buildNumber = 7;
    item.platform = QStringLiteral("linux");
    // Shows that the unchanged item matches, so a failure below comes from the one field its copy
    // changes.
    EXPECT_NO_THROW(matchDescriptorToItem(descriptor, item));

    struct Case {
        ReleaseIndexItem item;
        const char* message;
    };
    ReleaseIndexItem otherBuild = item, otherVersion = item, noBuild = item, otherPlatform = item, otherChannel = item;
    otherBuild.buildNumber = 8;
    otherVersion.version = QStringLiteral("2.1.1");
    // An item without a build number doesn't skip the comparison: the empty value is reported as
    // null and fails against 7.
    noBuild.buildNumber.reset();
    otherPlatform.platform = QStringLiteral("windows");
    otherChannel.channel = QStringLiteral("beta");
    const Case cases[] = {
        {otherVersion, "release.json version does not match app-archive.json: expected 2.1.1, got 2.1.0."},
        {otherBuild, "release.json buildNumber does not match app-archive.json: expected 8, got 7."},
        {noBuild, "release.json buildNumber does not match app-archive.json: expected null, got 7."},
        {otherPlatform, "release.json platform does not match app-archive.json: expected windows, got linux."},
        {otherChannel, "release.json channel does not match app-archive.json: expected beta, got stable."},
    };
    // In the messages "expected" is the item's value and "got" is the descriptor's, so otherBuild
    // reads as expected 8, got 7.
    for (const auto& c : cases) {
        EXPECT_EQ(test::failureMessage<ArgumentError>([&] { matchDescriptorToItem(descriptor, c.item); }), c.message);
    }
}

TEST(ReleaseDescriptorUpdaterVersion, RequirementAgainstThisUpdater)
{
    // The requirement goes through the reader first, so blank and padded texts must pass
    // validation before they are compared.
    const auto withRequirement = [](const char* requirement) {
        return readReleaseDescriptor(changed(zipDescriptor(), "/minimumUpdaterVersion", requirement));
    };
    // An empty or blank requirement sets no limit, and surrounding spaces are ignored.
    // 2.7.0-beta.1 ranks below 2.7.0, and the build suffix in 2.7.0+99 doesn't raise the
    // requirement.
    for (const char* met : {"", "  ", "2.7.0", " 2.6.9 ", "2.7.0-beta.1", "2.7.0+99"}) {
        SCOPED_TRACE(met);
        EXPECT_TRUE(meetsMinimumUpdaterVersion(withRequirement(met)));
        // One function answers and the other throws, and the two have to agree on the same
        // descriptor.
        EXPECT_NO_THROW(requireMinimumUpdaterVersion(withRequirement(met)));
    }
    // With 2.7.0 met and 2.7.1 not, the updater's version is pinned between the two, so raising it
    // to 2.7.1 or above means changing these values.
    EXPECT_FALSE(meetsMinimumUpdaterVersion(withRequirement("2.7.1")));
    // The message repeats the requirement as written, with its leading space, hence the two spaces
    // before 3.0.0.
    EXPECT_EQ(test::failureMessage<UnsupportedOperationError>(
                  [&] { requireMinimumUpdaterVersion(withRequirement(" 3.0.0")); }),
        "release.json requires updater  3.0.0 or newer.");
    // A version of two parts is an error and not simply a requirement that isn't met.
    EXPECT_THROW(meetsMinimumUpdaterVersion(withRequirement("2.8")), ArgumentError);
}

TEST(UpdateArtifactUrl, SchemesAndHosts)
{
    // The accepted schemes are https, http and file; the http case is a loopback host with a port.
    for (const char* url :
        {"https://downloads.example.org/a.zip", "http://127.0.0.1:8080/a.zip", "file:///tmp/a.zip"}) {
        EXPECT_NO_THROW(checkArtifactUrl(QUrl(QString::fromLatin1(url)))) << url;
    }
    // Returns a lambda that runs the check later, so failureMessage can make the call and catch
    // the error. The captured pointer refers to a string literal, which outlives the lambda.
    const auto check = [](const char* url) { return [url] { checkArtifactUrl(QUrl(QString::fromLatin1(url))); }; };
    EXPECT_EQ(test::failureMessage<UnsupportedOperationError>(check("ftp://downloads.example.org/a.zip")),
        "Unsupported update URL scheme: ftp");
    // A relative URL has an empty scheme, so it gets the scheme message with nothing after the
    // colon.
    EXPECT_EQ(
        test::failureMessage<UnsupportedOperationError>(check("downloads/a.zip")), "Unsupported update URL scheme: ");
    // The scheme is accepted but the host is empty. That is refused for https, while the file URL
    // above passes without a host.
    EXPECT_EQ(test::failureMessage<ArgumentError>(check("https:///a.zip")),
        "Artifact URL must be exact and absolute: https:///a.zip");
}

TEST(UpdatePaths, NormalisedOrRefused)
{
    // Dot segments and empty segments are dropped, so a/./b//c becomes a/b/c, and a backslash
    // counts as a separator. "./" leaves an empty string, which is returned and not refused, so a
    // caller has to expect it.
    const std::pair<const char*, const char*> normalised[] = {
        {"a/./b//c", "a/b/c"},
        {"a\\b", "a/b"},
        {"./", ""},
        {"kelvora/lib/libkelvora-app.so", "kelvora/lib/libkelvora-app.so"},
        {"a/b/", "a/b"},
    };
    for (const auto& [path, expected] : normalised) {
        EXPECT_EQ(normaliseUpdatePath(QString::fromLatin1(path)), expected) << path;
    }
    // ".." isn't resolved: a/../b is refused although it would end at b inside the root. Drive
    // prefixes are refused with or without a slash after the colon, and so is a leading slash or
    // backslash.
    for (const char* unsafe : {"a/../b", "..", "/etc/x", "C:/x", "c:x", "\\\\x", "\\x"}) {
        const QString path = QString::fromLatin1(unsafe);
        // The message quotes the path as it was passed in, with its backslashes unchanged.
        EXPECT_EQ(test::failureMessage<ArgumentError>([&] { normaliseUpdatePath(path); }),
            QStringLiteral("Unsafe update path: ") + path);
    }
}

} // namespace
} // namespace kelvora
