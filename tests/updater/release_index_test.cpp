/*
 * Checks how a release index is read from JSON, which input is refused, how it is stored again,
 * and the date texts used in stored values. The reading tests alter a small valid index and
 * compare the outcome: broken rules give ArgumentError, mostly compared by exact message, while
 * some wrong JSON types give TypeError. The stored-form test writes what it read and reads it
 * again, so defaults and normalised values must survive the round trip. The last test holds the
 * date writer and the date parser to each other.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/test_support.h"
#include "updater/failure_message.h"
#include "updater/release_index.h"
#include "updater/update_stored_values.h"

namespace kelvora {
namespace {

// Leaves out channel, mandatory, freshInstall and rollout, so the reader has to cope without them.
Json itemJson()
{
    return parseJson(std::string(R"({"version": "2.1.0", "buildNumber": 210, "platform": "linux",
        "release": "https://downloads.example.org/kelvora/2.1.0/release.json"})"));
}

// The index carries no signature, and reading alone doesn't ask for one.
Json indexWith(const Json& item)
{
    return Json {{"schemaVersion", 3}, {"appName", "Kelvora"}, {"items", Json::array({item})}};
}

QString failureOf(const Json& document)
{
    return test::failureMessage<ArgumentError>([&] { readReleaseIndex(document); });
}

TEST(ReleaseIndexReading, SchemaVersionMustBeTheInteger3)
{
    Json index = indexWith(itemJson());
    EXPECT_EQ(readReleaseIndex(index).items.size(), 1);
    // A null is treated like a wrong or missing number and gets the same message.
    for (const Json& version : {Json(2), Json(nullptr)}) {
        index["schemaVersion"] = version;
        EXPECT_EQ(failureOf(index), "Release index must include schemaVersion 3.");
    }
    index.erase("schemaVersion");
    EXPECT_EQ(failureOf(index), "Release index must include schemaVersion 3.");
    // A value of another type is a TypeError instead, even 3.0, which equals 3 but is stored as
    // floating point.
    for (const Json& version : {Json("3"), Json(3.0)}) {
        index["schemaVersion"] = version;
        EXPECT_THROW(readReleaseIndex(index), TypeError);
    }
}

TEST(ReleaseIndexReading, ItemRulesAndTheirMessages)
{
    struct Case {
        const char* member;
        Json value;
        const char* message;
    };
    // For percentage one message covers type, range and absence: 100.0, 101, -1 and a missing
    // member are refused alike. A salt or downloadUrl made up of spaces counts as empty.
    const Case cases[] = {
        {"release", nullptr, "Release index schema v3 items must include release."},
        {"freshInstall", "https://x", "Release index freshInstall must be an object."},
        {"freshInstall", Json::object(), "freshInstall.downloadUrl must be a non-empty string."},
        {"freshInstall", Json {{"downloadUrl", "  "}}, "freshInstall.downloadUrl must be a non-empty string."},
        {"freshInstall", Json {{"downloadUrl", "https://x/setup"}, {"message", 5}},
            "freshInstall.message must be a string when present."},
        {"rollout", Json::array(), "Release index rollout must be an object."},
        {"rollout", Json {{"percentage", 100.0}, {"salt", "r1"}},
            "Release rollout percentage must be an integer from 0 to 100."},
        {"rollout", Json {{"percentage", 101}, {"salt", "r1"}},
            "Release rollout percentage must be an integer from 0 to 100."},
        {"rollout", Json {{"percentage", -1}, {"salt", "r1"}},
            "Release rollout percentage must be an integer from 0 to 100."},
        {"rollout", Json {{"salt", "r1"}}, "Release rollout percentage must be an integer from 0 to 100."},
        {"rollout", Json {{"percentage", 50}, {"salt", "   "}}, "Release rollout salt must be a non-empty string."},
        {"rollout", Json {{"percentage", 50}}, "Release rollout salt must be a non-empty string."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        Json item = itemJson();
        item[c.member] = c.value;
        EXPECT_EQ(failureOf(indexWith(item)), c.message);
    }
    // The table can only assign values, so the missing member is tested here; it gets the same
    // message as a null release.
    Json item = itemJson();
    item.erase("release");
    EXPECT_EQ(failureOf(indexWith(item)), "Release index schema v3 items must include release.");
}

TEST(ReleaseIndexReading, PolicyRulesAndTypeErrors)
{
    Json index = indexWith(itemJson());
    index["supportPolicy"] = "2.0.0";
    EXPECT_EQ(failureOf(index), "Release index supportPolicy must be an object.");
    // Each step replaces the whole policy, so the fault of the step before can't cause the next
    // error.
    index["supportPolicy"] = Json {{"minimumSupportedVersion", " "}, {"enforcedAfter", "2026-01-01T00:00:00Z"}};
    EXPECT_EQ(failureOf(index), "supportPolicy.minimumSupportedVersion must be a non-empty string.");
    index["supportPolicy"] = Json {{"minimumSupportedVersion", "2.0.0"}, {"enforcedAfter", 5}};
    EXPECT_EQ(failureOf(index), "supportPolicy.enforcedAfter must be a non-empty ISO-8601 string.");
    // A string that isn't a date passes the check for a non-empty string and fails when it is
    // parsed.
    index["supportPolicy"] = Json {{"minimumSupportedVersion", "2.0.0"}, {"enforcedAfter", "next year"}};
    EXPECT_THROW(readReleaseIndex(index), ArgumentError);

    // Whole floating-point numbers and numeric strings aren't converted: 210.0 and "210" are both
    // refused as build numbers.
    for (const auto& [member, value] : {std::pair("version", Json(2)), std::pair("buildNumber", Json("210")),
             std::pair("buildNumber", Json(210.0)), std::pair("mandatory", Json("yes"))}) {
        SCOPED_TRACE(member);
        Json item = itemJson();
        item[member] = value;
        EXPECT_THROW(readReleaseIndex(indexWith(item)), TypeError);
    }
    EXPECT_THROW(readReleaseIndex(indexWith(Json("not an item"))), TypeError);
}

TEST(ReleaseIndexStoredForm, DefaultsShortVersionAndOptionalParts)
{
    Json item = itemJson();
    // Without buildNumber the value of shortVersion takes its place, so 12 is stored as
    // buildNumber and shortVersion itself disappears.
    item.erase("buildNumber");
    item["shortVersion"] = 12;
    item["unknownMember"] = true;
    Json index = indexWith(item);
    // The signature is accepted on reading but doesn't appear in the stored text below.
    index["signature"] = Json {{"algorithm", "ed25519"}};
    const ReleaseIndex read = readReleaseIndex(index);
    ASSERT_EQ(read.items.size(), 1);
    EXPECT_EQ(read.items[0].buildNumber, 12);
    EXPECT_EQ(read.items[0].channel, "stable");
    EXPECT_EQ(jsonCompact(releaseIndexToJson(read)),
        R"({"schemaVersion":3,"appName":"Kelvora","items":[{"version":"2.1.0","buildNumber":12,"platform":"linux",)"
        R"("channel":"stable","mandatory":false,"release":"https://downloads.example.org/kelvora/2.1.0/release.json"}]})");

    item = itemJson();
    // Scheme and host are stored in lower case, while the %20 in the path stays encoded.
    item["freshInstall"] = Json {{"downloadUrl", "HTTPS://Downloads.Example.org/setup%20x.exe"}};
    item["rollout"] = Json {{"percentage", 25}, {"salt", "r1"}};
    index = indexWith(item);
    // 15:30:00.250 at +05:30 is 10:00:00.250 in UTC, the form that gets stored. The version keeps
    // its outer spaces, since a text is refused only when nothing but spaces is in it.
    index["supportPolicy"]
        = Json {{"minimumSupportedVersion", " 1.9.0 "}, {"enforcedAfter", "2026-03-01T15:30:00.250+05:30"}};
    const Json stored = releaseIndexToJson(readReleaseIndex(index));
    EXPECT_EQ(jsonCompact(stored["supportPolicy"]),
        R"({"minimumSupportedVersion":" 1.9.0 ","enforcedAfter":"2026-03-01T10:00:00.250Z"})");
    EXPECT_EQ(jsonCompact(stored["items"][0]["freshInstall"]),
        R"({"downloadUrl":"https://downloads.example.org/setup%20x.exe"})");
    EXPECT_EQ(jsonCompact(stored["items"][0]["rollout"]), R"({"percentage":25,"salt":"r1"})");
    // The stored form reads back to the same records.
    EXPECT_EQ(readReleaseIndex(stored), readReleaseIndex(index));
}

TEST(UpdateStoredValues, MomentTextsAndTheIsoForms)
{
    struct Case {
        Moment moment;
        const char* text;
    };
    // The last argument is in microseconds. Whole milliseconds give three digits, so 250000
    // becomes .250, and other values give six, so 250001 becomes .250001. Year 10000 and year -1
    // get a sign and six digits, while year 0 stays at four.
    const Case cases[] = {
        {momentOfUtc(2026, 3, 1, 10, 0, 0), "2026-03-01T10:00:00.000Z"},
        {momentOfUtc(2026, 3, 1, 10, 0, 0, 250000), "2026-03-01T10:00:00.250Z"},
        {momentOfUtc(2026, 3, 1, 10, 0, 0, 250001), "2026-03-01T10:00:00.250001Z"},
        {momentOfUtc(10000, 1, 1), "+010000-01-01T00:00:00.000Z"},
        {momentOfUtc(-1, 12, 31, 23, 59, 59), "-000001-12-31T23:59:59.000Z"},
        {momentOfUtc(0, 1, 1), "0000-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(storedMomentText(c.moment), c.text);
        // The same text must parse back to the same moment, so the writer and the parser have to
        // change together.
        EXPECT_EQ(parseIsoMoment(QString::fromLatin1(c.text)), c.moment);
    }
    // A date alone means midnight UTC, and a time without a zone is taken as UTC. An offset may
    // lack its colon: 05:00 at -0500 is 10:00 UTC.
    EXPECT_EQ(parseIsoMoment("2026-03-01"), momentOfUtc(2026, 3, 1));
    EXPECT_EQ(parseIsoMoment("2026-03-01T10:00:00"), momentOfUtc(2026, 3, 1, 10));
    EXPECT_EQ(parseIsoMoment("2026-03-01T05:00:00-0500"), momentOfUtc(2026, 3, 1, 10));
    // Out-of-range values don't roll over: 30 February isn't read as a day in March, nor 24:00 as
    // the next midnight. A zone needs a time before it, and an empty text is an error.
    for (const char* bad : {"2026-02-30T00:00:00Z", "2026-03-01T24:00:00Z", "1 March 2026", "2026-03-01Z", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseIsoMoment(QString::fromLatin1(bad)), ArgumentError);
    }
}

} // namespace
} // namespace kelvora
