#include "common/platform/local_updater_service.h"

#include "common/errors.h"

namespace kelvora {

QVariantMap LocalUpdaterService::currentVersionInfo()
{
    return {{QStringLiteral("version"), currentVersion()}, {QStringLiteral("channel"), QStringLiteral("package")}};
}

QString LocalUpdaterService::currentVersion()
{
    return QStringLiteral(KELVORA_VERSION "+1");
}

void LocalUpdaterService::installUpdate(const QVariantMap&)
{
    throw StateError(QStringLiteral("This installation is updated by the system's package manager"));
}

} // namespace kelvora
