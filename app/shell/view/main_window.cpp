#include "shell/view/main_window.h"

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

} // namespace kelvora
