#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "updater/update_controller.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QHBoxLayout;

namespace kelvora {

class ScreenRegistry;

// What the user chose in the update-available dialog; none when it was dismissed.
enum class UpdateChoice { install, skip, later };

// The update-available dialog, at start-up (with "uiSkipThisVersion" and "notNow") or from the
// check dialog (`manual`: "cancel").
std::optional<UpdateChoice> showUpdateAvailableDialog(
    QWidget* parent, const QString& version, bool freshInstall, bool manual);

using UpdateControllerMaker = std::function<std::unique_ptr<UpdateController>()>;

// Runs one user-started check and shows its progress and outcome; "uiCheckAgain" starts another
// with a new controller.
class CheckForUpdatesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBodyWidth = 420;

    CheckForUpdatesDialog(UpdateControllerMaker makeController, QWidget* parent = nullptr);
    ~CheckForUpdatesDialog() override;

    QString message() const;
    bool finished() const { return m_finished; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void reportUpdateCheckResult();
    void afterCheck(const UpdateCheckResult& result);
    void finishWith(const QString& message);
    void showProgress(std::optional<double> fraction, const QString& message);
    void statusChanged();
    void copyDiagnostics();

    UpdateControllerMaker m_makeController;
    std::unique_ptr<UpdateController> m_controller;
    std::shared_ptr<bool> m_alive;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_copy = nullptr;
    bool m_finished = false;
};

// Registers "uiCheckForUpdates"; none to make: nothing is registered.
void registerCheckForUpdatesScreen(ScreenRegistry& registry, UpdateControllerMaker makeController);

} // namespace kelvora
