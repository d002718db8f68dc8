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

protected:
    // Until the main screen exists nothing can ask about the charts yet: the close is refused,
    // unless the start-up gave up. With it, its own close routine answers before this.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace kelvora
