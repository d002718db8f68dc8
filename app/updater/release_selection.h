#pragma once

#include <optional>

#include <QString>

#include "common/moment.h"
#include "updater/release_index.h"
#include "updater/update_version.h"

namespace kelvora {

// The version of an index item: its text, and its build number when that is 1 or greater.
UpdateVersion itemVersion(const ReleaseIndexItem& item);

// The highest item of this platform and channel that admits the installation and orders above
// the running version; none when there is none. An unparsable version among the candidates
// fails the whole selection with its ArgumentError.
std::optional<ReleaseIndexItem> selectReleaseItem(
    const ReleaseIndex& index, const UpdateVersion& running, const QString& rolloutIdentity);

// Whether a staged rollout admits the installation; an item without a rule admits everyone.
bool isRolloutEligible(const ReleaseIndexItem& item, const QString& rolloutIdentity);
// 0 to 99: the first four bytes, big-endian, of SHA-256("salt\nchannel\nidentity") modulo 100.
int rolloutBucket(const QString& salt, const QString& channel, const QString& identity);

// The running version orders below the policy's minimum.
bool isBelowMinimumSupported(const SupportPolicy& policy, const UpdateVersion& running);
// Below the minimum and `now` is not before "enforcedAfter".
bool isSupportPolicyEnforced(const SupportPolicy& policy, const UpdateVersion& running, Moment now);

} // namespace kelvora
