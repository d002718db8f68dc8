#pragma once

#include <string>
#include <vector>

namespace kelvora::windows {

// Restricts the library search path to the program's folder, the folders the process adds and
// System32, then loads "sqlite3.dll" from the program's folder. The handle is kept for good.
bool preloadSqliteLibrary();

// Attaches to the parent's console, or opens one when a debugger runs the program.
void prepareConsole();

// COM as a single-threaded apartment on the user-interface thread.
void initializeCom();
void uninitializeCom();

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> commandLineArgumentsUtf8();

// Follows the user's light or dark app theme for the frame of `window` (an HWND).
void updateFrameTheme(void* window);

} // namespace kelvora::windows
