#pragma once

#include <QMainWindow>

namespace kelvora {

class RootApp;

// The program's main window. It is created hidden; the application's window set-up shows it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    RootApp* rootApp() const;
};

} // namespace kelvora
