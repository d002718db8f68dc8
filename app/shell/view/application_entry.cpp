#include "shell/view/application_entry.h"

#include <QTimer>

#include "common/platform/window_frame.h"
#include "shell/diagnostics.h"
#include "shell/file_open_channel.h"
#include "shell/view/lifecycle_forwarding.h"
#include "shell/view/main_window.h"

namespace kelvora {

void runWindowSetUp(WindowFrame& frame)
{
    const QString title = QLatin1String(kWindowTitle);
    frame.setTitle(title);
    frame.setSize(kWindowWidth, kWindowHeight);
    frame.alignCenter();
    frame.setTitle(title);
    frame.maximize();
    frame.show();
}

void applicationMain(MainWindow& window, WindowFrame& frame, RootStateFactory makeRootState)
{
    installDiagnosticHandler();
    registerFileOpenChannel();
    forwardApplicationLifecycle();
    auto* root = new RootApp(std::move(makeRootState));
    window.setCentralWidget(root);
    // The window is set up once the event loop runs, as a native window would be ready then.
    QTimer::singleShot(0, &window, [&frame, root] {
        runWindowSetUp(frame);
        root->start();
    });
}

} // namespace kelvora
