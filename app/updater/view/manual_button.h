#pragma once

#include <functional>
#include <optional>

#include <QUrl>

class QWidget;

namespace kelvora {

class UrlLauncher;

// Puts the "Manual" button ("help-open-manual") into the help window's place for it. One press at
// a time; a refused or impossible opening shows a notice for 4 seconds.
void installManualButton(
    QWidget* place, std::function<std::optional<QUrl>()> downloadServer, std::function<bool(const QUrl&)> open);

} // namespace kelvora
