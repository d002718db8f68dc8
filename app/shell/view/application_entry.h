#pragma once

#include <QStringList>

#include "shell/view/root_app.h"

namespace kelvora {

class MainWindow;
class WindowFrame;

inline constexpr char kWindowTitle[] = "Kelvora Vantel";
inline constexpr int kWindowWidth = 1200;
inline constexpr int kWindowHeight = 720;

// Sets up the main window through its frame: title, 1200 by 720, centred, title again, maximised,
// shown. The restored size stays 1200 by 720.
void runWindowSetUp(WindowFrame& frame);

// The application's entry, called once by the program after the platform services exist:
// silences diagnostics, opens the file channel, sets up the window on the next turn of the event
// loop and makes `RootApp`, with the root state `makeRootState` gives, the root of the window.
void applicationMain(MainWindow& window, WindowFrame& frame, RootStateFactory makeRootState);

} // namespace kelvora
