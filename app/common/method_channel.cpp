/*
 * Passes method calls to a channel's handler and keeps a process-wide table of channels by name.
 */
#include "common/method_channel.h"

#include <memory>

namespace kelvora {

QVariant MethodChannel::invokeMethod(const QString& method, const QVariant& argument) const
{
    if (!m_handler) {
        return {};
    }
    return m_handler(method, argument);
}

MethodChannel& MethodChannel::named(const QString& name)
{
    static QHash<QString, std::shared_ptr<MethodChannel>> channels;
    auto& slot = channels[name];
    if (!slot) {
        // Held by pointer, so returned references survive the table's growth.
        slot = std::make_shared<MethodChannel>(name);
    }
    return *slot;
}

} // namespace kelvora
