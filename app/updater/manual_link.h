#pragma once

#include <optional>

#include <QString>
#include <QUrl>

#include "documents/help_pages.h"

namespace kelvora {

// "https://<download host>/manuals/kelvora-vantel-<form>-manual.pdf"; none without a server.
std::optional<QUrl> manualPdfUrl(DeviceKind device, const std::optional<QUrl>& downloadServer);

// "Open desktop manual (PDF)"; the phone form is called "mobile" here.
QString manualButtonLabel(DeviceKind device);

inline constexpr char kManualOpenFailure[] = "Could not open the manual. Check your internet connection and try again.";

} // namespace kelvora
