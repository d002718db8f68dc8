#include "updater/manual_link.h"

namespace kelvora {

std::optional<QUrl> manualPdfUrl(DeviceKind device, const std::optional<QUrl>& downloadServer)
{
    if (!downloadServer || downloadServer->host().isEmpty()) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(downloadServer->host());
    if (downloadServer->port() != -1) {
        url.setPort(downloadServer->port());
    }
    url.setPath(QStringLiteral("/manuals/kelvora-vantel-%1-manual.pdf").arg(deviceKindName(device)));
    return url;
}

QString manualButtonLabel(DeviceKind device)
{
    const QString form = device == DeviceKind::phone ? QStringLiteral("mobile") : deviceKindName(device);
    return QStringLiteral("Open %1 manual (PDF)").arg(form);
}

} // namespace kelvora
