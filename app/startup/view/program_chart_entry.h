#pragma once

#include <functional>

#include "documents/open_documents.h"

class QWidget;

namespace kelvora {

// The documents' chart entry: the dialog over the window that `window` gives at the time of
// opening, on the program's places database, default place and settings; a failed cast shows
// its notice through `notice`.
ChartEntryOpener programChartEntry(std::function<QWidget*()> window, std::function<void(const QString&)> notice);

} // namespace kelvora
