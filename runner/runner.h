#pragma once

#include <functional>

#include <QStringList>

#include "common/platform/platform_services.h"
#include "shell/view/lifecycle_forwarding.h"
#include "shell/view/root_app.h"

class QApplication;
class QWidget;

namespace kelvora {

class MainWindow;

// What a later start says when the running Kelvora of this user does not answer it.
inline constexpr char kNotAnsweredMessage[]
    = "Kelvora is already running but does not answer. Try again once its window responds.";
inline constexpr char kPathNotTakenMessage[]
    = "Kelvora is already running but did not take %1. Try again once its window responds.";

struct RunnerOptions {
    std::function<bool()> startGate; // default: SQLite opens ":memory:"
    std::function<void(const QString&)> showFatalMessage; // default: an error message box
    std::function<PlatformServiceFactory(QWidget*)> services; // default: the desktop services
    bool handOverToRunningInstance = true;
    // Tests look at the started program here instead of running the event loop.
    std::function<int(MainWindow&, PlatformServices&)> runEventLoop;
    RootStateFactory rootState; // default: the start-up of the application
    // Whether the desktop lets the end-of-session request ask; default: its session manager.
    SessionInteraction sessionInteraction;
};

// The program: start gate, hand-over of a chart path to a running Kelvora, the hidden main
// window, the platform services in their fixed order, the application entry, the desktop
// session's end, the event loop.
// Returns the exit code: 0 after a hand-over, 1 when the start gate fails or the running Kelvora
// does not answer, else the event loop's.
int runKelvora(QApplication& app, const QStringList& arguments, RunnerOptions options = {});

// Shows, raises and activates the window, as a later start asks.
void bringToFront(QWidget& window);

// The chart path among the arguments (after the program name), if any.
QString chartPathArgument(const QStringList& arguments);

} // namespace kelvora
