#pragma once

#include <QString>

#include "sync/sync_index.h"

namespace kelvora {

// A cloud store that keeps the user's chart copies and the sync index of an owner (the account
// hash). Operations run one at a time and block until done; they fail with SyncError named by a
// status key, or pass on the transport's error.
class CloudStoreClient {
public:
    virtual ~CloudStoreClient() = default;
    // The account text; `interactive` only when the user connects the provider.
    virtual QString account(bool interactive) = 0;
    virtual SyncIndexSnapshot readIndex(const QString& owner) = 0;
    virtual void uploadChart(const QString& owner, const RevisionRecord& record) = 0;
    // Replaces the index with `entries` if it is still the one `snapshot` read.
    virtual void replaceIndex(const QString& owner, const SyncIndexSnapshot& snapshot, const RevisionEntries& entries)
        = 0;
    virtual void deleteChart(const QString& owner, const RevisionRecord& record) = 0;
    virtual RevisionRecord downloadChart(const QString& owner, const QString& chartId) = 0;
    virtual void forgetCredentials() = 0;
};

} // namespace kelvora
