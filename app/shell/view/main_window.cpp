/*
 * Keeps the main window open through start-up: a close reaches Qt's own handling only once the
 * root has content or its start-up has failed.
 */
#include "shell/view/main_window.h"

#include <QCloseEvent>
#include <QIcon>

#include "shell/view/root_app.h"

namespace kelvora {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icons/kelvora.svg")));
}

RootApp* MainWindow::rootApp() const
{
    return qobject_cast<RootApp*>(centralWidget());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const RootApp* root = rootApp();
    // The state is null until RootApp::start has run, which counts as not failed.
    const bool failed = root && root->state() && root->state()->startupFailed();
    if (!root || (!root->content() && !failed)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace kelvora
