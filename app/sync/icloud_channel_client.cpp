/*
 * Carries the cloud store operations over a method channel: arguments travel in a map, and the
 * index and chart contents travel as JSON text inside it. Changing calls go through one helper
 * that turns two refusal codes into SyncError, while reads call the channel directly and let
 * platform errors through. The account text is remembered from account() and sent with later
 * requests, so account() has to succeed first if they are to name an account. Deleting a chart
 * also reads the index beforehand and finishes with the shared index update.
 */
#include "sync/icloud_channel_client.h"

#include "common/method_channel.h"

namespace kelvora {

namespace {

// A required answer that is missing or of the wrong kind.
[[noreturn]] void failAnswer(const QString& method)
{
    throw TypeError(QStringLiteral("Invalid answer to ") + method);
}

QString requiredText(const QVariant& answer, const QString& method)
{
    if (answer.typeId() != QMetaType::QString) {
        failAnswer(method);
    }
    return answer.toString();
}

} // namespace

ICloudChannelClient::ICloudChannelClient(MethodChannel* channel)
    : m_channel(channel ? *channel : MethodChannel::named(kChannelName))
{
}

QVariantMap ICloudChannelClient::baseArguments(const QString& owner) const
{
    QVariantMap arguments;
    arguments.insert(QStringLiteral("namespace"), owner);
    // Until account() has succeeded, and again after forgetCredentials(), the key is still sent
    // but holds an invalid QVariant.
    arguments.insert(QStringLiteral("account"), m_account ? QVariant(*m_account) : QVariant());
    return arguments;
}

void ICloudChannelClient::change(const QString& method, const QVariantMap& arguments) const
{
    try {
        m_channel.invokeMethod(method, arguments);
    } catch (const PlatformError& error) {
        // The code becomes the message of the SyncError unaltered, because updateIndexEntry
        // compares that message with "syncIndexChanged" to decide whether to try again.
        if (error.code() == QLatin1String("syncIndexChanged") || error.code() == QLatin1String("syncConflict")) {
            throw SyncError(error.code());
        }
        throw;
    }
}

QString ICloudChannelClient::account(bool)
{
    // The member is assigned only once the answer has proved to be text, so a failed call leaves
    // the former account in place.
    m_account = requiredText(m_channel.invokeMethod(QStringLiteral("account")), QStringLiteral("account"));
    return *m_account;
}

SyncIndexSnapshot ICloudChannelClient::readIndex(const QString& owner)
{
    const QString method = QStringLiteral("readIndex");
    const QVariant answer = m_channel.invokeMethod(method, baseArguments(owner));
    if (answer.typeId() != QMetaType::QVariantMap) {
        failAnswer(method);
    }
    const QVariantMap map = answer.toMap();
    const QString data = requiredText(map.value(QStringLiteral("data")), method);
    SyncIndexSnapshot snapshot;
    // If the data lists an id twice, set() lets the later record win in the place of the first.
    for (const RevisionRecord& record : readIndexFile(data.toUtf8())) {
        snapshot.entries.set(record);
    }
    snapshot.token = requiredText(map.value(QStringLiteral("token")), method);
    return snapshot;
}

void ICloudChannelClient::replaceIndex(
    const QString& owner, const SyncIndexSnapshot& snapshot, const RevisionEntries& entries)
{
    QVariantMap arguments = baseArguments(owner);
    arguments.insert(QStringLiteral("token"), snapshot.token);
    arguments.insert(QStringLiteral("data"), QString::fromUtf8(writeIndexFile(entries)));
    change(QStringLiteral("replaceIndex"), arguments);
}

void ICloudChannelClient::uploadChart(const QString& owner, const RevisionRecord& record)
{
    QVariantMap arguments = baseArguments(owner);
    arguments.insert(QStringLiteral("id"), record.id);
    arguments.insert(QStringLiteral("baseRevision"), record.baseRevision);
    arguments.insert(QStringLiteral("revision"), record.revision);
    arguments.insert(QStringLiteral("data"), QString::fromUtf8(buildCloudChartFile(record)));
    change(QStringLiteral("write"), arguments);
}

void ICloudChannelClient::deleteChart(const QString& owner, const RevisionRecord& record)
{
    SyncIndexSnapshot snapshot = readIndex(owner);
    const RevisionRecord* present = snapshot.entries.find(record.id);
    // A chart without an index entry is no conflict: the delete call still goes out, and the index
    // step then has nothing to remove.
    if (present && present->revision != record.revision) {
        throw SyncError(QStringLiteral("syncConflict"));
    }
    QVariantMap arguments = baseArguments(owner);
    arguments.insert(QStringLiteral("id"), record.id);
    arguments.insert(QStringLiteral("revision"), record.revision);
    change(QStringLiteral("delete"), arguments);
    // The first index write reuses the snapshot read above, and only a changed index is read
    // again. `present` points into that snapshot and must not be used after the move.
    removeIndexEntry(*this, owner, std::move(snapshot), record);
}

RevisionRecord ICloudChannelClient::downloadChart(const QString& owner, const QString& chartId)
{
    QVariantMap arguments = baseArguments(owner);
    arguments.insert(QStringLiteral("id"), chartId);
    const QString method = QStringLiteral("download");
    return readCloudChartFile(requiredText(m_channel.invokeMethod(method, arguments), method).toUtf8());
}

} // namespace kelvora
