#pragma once

#include <QByteArray>
#include <QFuture>

class QWidget;

namespace kelvora {

// Waits for a PDF built on a worker, handling events meanwhile, and tells whether `screen` still
// lives (false when it went meanwhile, or when none was given).
bool awaitWhileShown(const QFuture<QByteArray>& future, QWidget* screen);

} // namespace kelvora
