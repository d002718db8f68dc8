#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "common/method_channel.h"

namespace kelvora {

inline constexpr char kFileChannelName[] = "kelvora/files";
inline constexpr char kOpenFileMethod[] = "openFile";

// Chart files handed to the program from outside (command line, a second start, the desktop).
// Until start-up has finished a path waits in one slot; a later path replaces an earlier one.
struct FileOpenState {
    std::optional<QString> pendingOpenPath;
    bool startupFinished = false;
    // Opens a chart file in a tab (or brings its tab forward); installed by the documents.
    std::function<void(const QString&)> openChartFile;

    // The pending path, clearing the slot.
    std::optional<QString> takePendingOpenPath();

    // The process-wide state.
    static FileOpenState& instance();
};

// Installs the "openFile" handler on `channel`: a text argument is opened at once after start-up,
// else kept in the pending slot; any other method is ignored; a non-text argument fails with a
// TypeError and stores nothing.
void registerFileOpenChannel(MethodChannel& channel, FileOpenState& state);
void registerFileOpenChannel();

} // namespace kelvora
