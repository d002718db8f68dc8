#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

#include "sync/cloud_store_client.h"

namespace kelvora {

class MethodChannel;

// The cloud store kept by native code of the host platform in the user's iCloud, reached through
// the channel "kelvora/chart_sync": this side builds the index and chart texts, native code stores
// them and decides refused changes ("syncIndexChanged", "syncConflict" as platform error codes).
class ICloudChannelClient : public CloudStoreClient {
public:
    static inline const QString kChannelName = QStringLiteral("kelvora/chart_sync");

    // On the program's channel of that name unless another is given (tests).
    explicit ICloudChannelClient(MethodChannel* channel = nullptr);

    QString account(bool interactive) override;
    SyncIndexSnapshot readIndex(const QString& owner) override;
    void uploadChart(const QString& owner, const RevisionRecord& record) override;
    void replaceIndex(const QString& owner, const SyncIndexSnapshot& snapshot, const RevisionEntries& entries) override;
    void deleteChart(const QString& owner, const RevisionRecord& record) override;
    RevisionRecord downloadChart(const QString& owner, const QString& chartId) override;
    // Native code keeps the sign-in; nothing is held here beyond the account text.
    void forgetCredentials() override { m_account.reset(); }

private:
    QVariantMap baseArguments(const QString& owner) const;
    // A changing call: native code's refusal codes become status keys.
    void change(const QString& method, const QVariantMap& arguments) const;

    MethodChannel& m_channel;
    std::optional<QString> m_account;
};

} // namespace kelvora
