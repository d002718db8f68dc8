/*
 * Checks how versions are parsed and ordered, and the decisions that rest on this order: which
 * release is offered, who belongs to a staged rollout and when a minimum version is enforced. A
 * version has a core text and perhaps a build number, and two build numbers outrank the core
 * texts. Selection filters the index by platform, channel and rollout, then takes the highest
 * remaining item if it is newer than the running version.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/test_support.h"
#include "updater/failure_message.h"
#include "updater/release_selection.h"
#include "updater/update_version.h"

namespace kelvora {
namespace {

// Fixed, because the rollout bucket is a hash of it; with salt r1 and channel stable it lands in
// bucket 33.
const QString kIdentity = QStringLiteral("00000000-0000-4000-8000-000000000000");

// The build is given apart from the text, as a string that may not be a number. Text that does not
// parse throws ArgumentError.
UpdateVersion version(const char* text, std::optional<const char*> build = std::nullopt)
{
    return UpdateVersion(
        QString::fromLatin1(text), build ? std::optional<QString>(QString::fromLatin1(*build)) : std::nullopt);
}

ReleaseIndexItem item(const char* text, std::optional<qint64> build = std::nullopt, const char* platform = "linux")
{
    ReleaseIndexItem i;
    i.version = QString::fromLatin1(text);
    i.buildNumber = build;
    i.platform = QString::fromLatin1(platform);
    return i;
}

TEST(UpdateVersionParsing, CoreTextBuildNumberAndRefusals)
{
    struct Case {
        const char* text;
        std::optional<const char*> build;
        const char* core;
        std::optional<qint64> buildNumber;
        std::optional<QString> display;
    };
    // A separate build number replaces the one after the plus sign, so 17.x with 40 gives 40; if
    // it is not a number, as with n/a, the 17 from the text stays. A suffix that is not a number
    // is still displayed but gives no build number.
    const Case cases[] = {
        {" 1.4.0 ", std::nullopt, "1.4.0", std::nullopt, QStringLiteral("1.4.0")},
        {"1.4.0+17", std::nullopt, "1.4.0", 17, QStringLiteral("1.4.0+17")},
        {"1.4.0+abc", std::nullopt, "1.4.0", std::nullopt, QStringLiteral("1.4.0+abc")},
        {"1.4.0-beta.2+17.x", " 40 ", "1.4.0-beta.2", 40, QStringLiteral("1.4.0-beta.2+40")},
        {"1.4.0+17", "n/a", "1.4.0", 17, QStringLiteral("1.4.0+17")},
        {"", "41", "", 41, QStringLiteral("41")},
        {"", std::nullopt, "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const UpdateVersion v = version(c.text, c.build);
        EXPECT_EQ(v.coreText(), c.core);
        EXPECT_EQ(v.buildNumber(), c.buildNumber);
        EXPECT_EQ(versionDisplayText(v), c.display);
    }
    EXPECT_FALSE(UpdateVersion(std::nullopt, QStringLiteral("41")).text().has_value());
    // Refused are a wrong number of parts, a leading v, inner spaces, leading zeros and an empty
    // part after the hyphen or plus.
    for (const char* bad : {"2.7", "v2.7.0", "2.7.0 beta", "2.7.0-", "01.2.3", "1.2.3-01", "1.2.3+", "2.7.0.1"}) {
        EXPECT_EQ(test::failureMessage<ArgumentError>([&] { version(bad); }),
            QStringLiteral("Could not parse \"%1\".").arg(QString::fromLatin1(bad)));
    }
}

TEST(UpdateVersionOrder, PrecedenceAndBuildNumbers)
{
    // Numeric parts compare as numbers, so beta.2 is below beta.11 and 1.4.1 below 1.10.0. They
    // rank below words, and a release ranks above its own pre-releases.
    const char* ascending[] = {"1.3.9", "1.4.0-1", "1.4.0-alpha", "1.4.0-alpha.1", "1.4.0-alpha.beta", "1.4.0-beta.1",
        "1.4.0-beta.2", "1.4.0-beta.11", "1.4.0", "1.4.1", "1.10.0", "10.0.0"};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i]);
        EXPECT_LT(compareUpdateVersions(version(ascending[i]), version(ascending[i + 1])), 0);
        EXPECT_GT(compareUpdateVersions(version(ascending[i + 1]), version(ascending[i])), 0);
    }
    // Only one side has a numeric build, so the equal cores decide.
    EXPECT_EQ(compareUpdateVersions(version("1.4.0+1"), version("1.4.0+build")), 0);
    // Build numbers on both sides decide alone; otherwise the core versions do.
    const UpdateVersion running = UpdateVersion(std::nullopt, QStringLiteral("41"));
    EXPECT_LT(compareUpdateVersions(version("2.0.0", "40"), running), 0);
    EXPECT_GT(compareUpdateVersions(version("1.0.0", "42"), running), 0);
    // One side has no build number and the other no text, so nothing can be compared and the
    // result is 0.
    EXPECT_EQ(compareUpdateVersions(version("9.0.0"), running), 0);
    EXPECT_GT(compareUpdateVersions(version("1.1.0"), version("1.0.0", "41")), 0);
}

TEST(ReleaseSelection, FiltersThenTakesTheHighest)
{
    ReleaseIndex index;
    index.items = {item("2.0.0", 40), item("1.0.0", 42), item("9.0.0", 99, "windows"), item("1.0.0", 41)};
    index.items[3].channel = QStringLiteral("beta");
    // It has the highest build of all, but at 0 percent nobody is eligible, so it must not win.
    ReleaseIndexItem heldBack = item("3.0.0", 300);
    heldBack.rollout = RolloutRule {0, QStringLiteral("r1")};
    index.items.append(heldBack);

    const UpdateVersion running(QStringLiteral("1.5.0"), QStringLiteral("41"));
    const auto selected = selectReleaseItem(index, running, kIdentity);
    ASSERT_TRUE(selected.has_value());
    // Windows, beta and the held-back item drop out. Of the other two, build 40 is below the
    // running 41 and build 42 is above it, despite its lower core 1.0.0.
    EXPECT_EQ(*selected, index.items[1]);

    index.items[1].buildNumber = 0; // no build number: 1.0.0 against 1.5.0 by their cores
    EXPECT_FALSE(selectReleaseItem(index, running, kIdentity).has_value());
    // A running version without a text never orders below an item without a build number.
    EXPECT_FALSE(selectReleaseItem(index, UpdateVersion(std::nullopt, QStringLiteral("41")), kIdentity).has_value());

    index.items = {item("2.0.0"), item("2.1.0-beta.1"), item("2.0.1")};
    // A pre-release is not filtered out, and 2.1.0-beta.1 is above 2.0.1 because the core numbers
    // are compared first.
    EXPECT_EQ(selectReleaseItem(index, version("1.0.0"), kIdentity)->version, "2.1.0-beta.1");
    // One candidate that does not parse makes the whole selection throw instead of being skipped.
    index.items.append(item("2.1"));
    EXPECT_THROW(selectReleaseItem(index, version("1.0.0"), kIdentity), ArgumentError);
    index.items.last().platform = QStringLiteral("macos"); // filtered out before it is parsed
    EXPECT_NO_THROW(selectReleaseItem(index, version("1.0.0"), kIdentity));
}

TEST(ReleaseRollout, BucketsAndPercentages)
{
    // SHA-256("r1\nstable\n" + identity) begins 4dccbdad (python3 hashlib); 0x4dccbdad mod 100 = 33.
    EXPECT_EQ(rolloutBucket(QStringLiteral("r1"), QStringLiteral("stable"), kIdentity), 33);
    EXPECT_EQ(rolloutBucket(QStringLiteral("r1"), QStringLiteral("stable"), QStringLiteral(" id-2 ")), 33);
    EXPECT_EQ(rolloutBucket(QStringLiteral("r2"), QStringLiteral("stable"), QStringLiteral("id-2")), 1);

    ReleaseIndexItem staged = item("2.0.0");
    // Without a rollout rule no identity is needed.
    EXPECT_TRUE(isRolloutEligible(staged, QString()));
    struct Case {
        int percentage;
        QString identity;
        bool eligible;
    };
    // Eligible means that the bucket is below the percentage: bucket 33 is out at 33 and in at 34.
    // At 100 percent even a missing identity passes, while a partial rollout refuses a blank one.
    const Case cases[] = {
        {0, kIdentity, false},
        {100, kIdentity, true},
        {100, QString(), true},
        {33, kIdentity, false},
        {34, kIdentity, true},
        {99, QStringLiteral("   "), false},
        {1, QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        staged.rollout = RolloutRule {c.percentage, QStringLiteral("r1")};
        EXPECT_EQ(isRolloutEligible(staged, c.identity), c.eligible);
    }
}

TEST(UpdateSupportPolicy, BelowTheMinimumAndEnforcedFromItsInstant)
{
    const SupportPolicy policy {QStringLiteral("2.0.0"), momentOfUtc(2026, 6, 1)};
    EXPECT_TRUE(isBelowMinimumSupported(policy, version("1.9.9")));
    EXPECT_FALSE(isBelowMinimumSupported(policy, version("2.0.0")));
    // Without a version text there is nothing to hold against the minimum, so it does not count as
    // below.
    EXPECT_FALSE(isBelowMinimumSupported(policy, UpdateVersion(std::nullopt, QStringLiteral("12"))));
    EXPECT_TRUE(isSupportPolicyEnforced(policy, version("1.9.9"), momentOfUtc(2026, 6, 1)));
    // One microsecond before the instant; the line above shows that the instant itself is already
    // enforced.
    EXPECT_FALSE(isSupportPolicyEnforced(policy, version("1.9.9"), momentOfUtc(2026, 5, 31, 23, 59, 59, 999999)));
    // The date has long passed, but a version at or above the minimum is never affected.
    EXPECT_FALSE(isSupportPolicyEnforced(policy, version("2.1.0"), momentOfUtc(2027, 1, 1)));
}

} // namespace
} // namespace kelvora
