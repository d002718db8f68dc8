/*
 * Asks the user about an available update and drives a user-started check through download to
 * installation. Each run makes a controller, listens to its status and hands the result to
 * afterCheck, which asks, downloads and installs. showProgress and finishWith switch the dialog
 * between its two states, and m_finished, which they set, decides whether the user may dismiss it.
 * Work that resumes later first tests m_alive and whether its controller is still the current one,
 * because the dialog may be gone or a new check begun.
 */
#include "updater/view/check_for_updates_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/screen_registry.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Both dialogs explain updates under the account's help topic.
constexpr char kHelpTopic[] = "account";

QString withArgument(const char* key, const QString& argument)
{
    // The argument goes in after translation, so only the key is looked up and the translated text
    // decides where the argument stands.
    return translate(QLatin1String(key)).replace(QLatin1String("{0}"), argument);
}

} // namespace

std::optional<UpdateChoice> showUpdateAvailableDialog(
    QWidget* parent, const QString& version, bool freshInstall, bool manual)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("updateAvailableDialog"));
    dialog.setWindowTitle(translate(QStringLiteral("uiApplicationUpdateAvailable")));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new TitledHelpRow(dialog.windowTitle(), QLatin1String(kHelpTopic), &dialog));
    auto* text = new QLabel(withArgument(freshInstall ? "uiVersion0RequiresAFreshInstallationOpenItsDownloadPage"
                                                      : "uiVersion0IsAvailableDownloadAndInstallItNowThe",
                                version),
        &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stays empty unless a button is clicked, so closing the window or pressing Escape is told
    // apart from choosing "later".
    std::optional<UpdateChoice> choice;
    const auto button = [&](const char* key, UpdateChoice value) {
        auto* b = new QPushButton(translate(QLatin1String(key)), &dialog);
        b->setObjectName(QLatin1String(key));
        // `value` is copied because it is a parameter that ends when the helper returns; the
        // dialog and `choice` live until exec() is over and can be captured by reference.
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &choice, value] {
            choice = value;
            dialog.accept();
        });
        row->addWidget(b);
        return b;
    };
    if (!manual) {
        button("uiSkipThisVersion", UpdateChoice::skip);
    }
    button(manual ? "cancel" : "notNow", UpdateChoice::later);
    // The default button, so Enter starts the installation or opens the download page.
    button(freshInstall ? "uiOpenDownloadPage" : "uiDownloadAndInstall", UpdateChoice::install)->setDefault(true);
    layout->addLayout(row);
    dialog.exec();
    return choice;
}

CheckForUpdatesDialog::CheckForUpdatesDialog(UpdateControllerMaker makeController, QWidget* parent)
    : QDialog(parent)
    , m_makeController(std::move(makeController))
    , m_alive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("checkForUpdatesDialog"));
    setWindowTitle(translate(QStringLiteral("uiCheckForUpdates")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TitledHelpRow(windowTitle(), QLatin1String(kHelpTopic), this));
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(kBodyWidth);
    layout->addWidget(m_bar);
    layout->addSpacing(16);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("updateCheckMessage"));
    m_message->setWordWrap(true);
    m_message->setFixedWidth(kBodyWidth);
    layout->addWidget(m_message);
    m_buttons = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_copy = new QPushButton(translate(QStringLiteral("uiCopyDiagnostics")), m_buttons);
    m_copy->setObjectName(QStringLiteral("uiCopyDiagnostics"));
    connect(m_copy, &QPushButton::clicked, this, &CheckForUpdatesDialog::copyDiagnostics);
    row->addWidget(m_copy);
    auto* again = new QPushButton(translate(QStringLiteral("uiCheckAgain")), m_buttons);
    again->setObjectName(QStringLiteral("uiCheckAgain"));
    connect(again, &QPushButton::clicked, this, [this] {
        // Also hides the button row, so this button can't start a second check while one is
        // running.
        showProgress(std::nullopt, translate(QStringLiteral("uiCheckingForUpdates")));
        reportUpdateCheckResult();
    });
    row->addWidget(again);
    auto* close = new QPushButton(translate(QStringLiteral("close")), m_buttons);
    close->setObjectName(QStringLiteral("close"));
    // accept() closes without looking at m_finished, unlike reject() below.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    layout->addWidget(m_buttons);
    showProgress(std::nullopt, translate(QStringLiteral("uiCheckingForApplicationUpdates")));
    // Must stay last: when no controller can be made, finishWith runs within this call and uses
    // the bar, the label and the buttons.
    reportUpdateCheckResult();
}

// Pending continuations hold only weak pointers to m_alive and find them expired once the members
// are destroyed. m_alive is declared after m_controller, so it goes first, before the controller
// is torn down.
CheckForUpdatesDialog::~CheckForUpdatesDialog()
{
    *m_alive = false;
}

QString CheckForUpdatesDialog::message() const
{
    return m_message->text();
}

void CheckForUpdatesDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !m_finished) {
        return; // the back key waits for the check
    }
    QDialog::keyPressEvent(event);
}

// QDialog sends both Escape and the window's close button here, so while a check runs neither of
// them closes the dialog.
void CheckForUpdatesDialog::reject()
{
    if (m_finished) {
        QDialog::reject();
    }
}

void CheckForUpdatesDialog::showProgress(std::optional<double> fraction, const QString& message)
{
    m_finished = false;
    m_bar->setVisible(true);
    // A range of 0 to 0 makes the bar a busy indicator, used when the size is not known. With a
    // fraction the scale is 1000 steps: 0.375 sets 375.
    m_bar->setRange(0, fraction ? 1000 : 0);
    if (fraction) {
        m_bar->setValue(int(std::clamp(*fraction, 0.0, 1.0) * 1000));
    }
    m_message->setText(message);
    m_buttons->setVisible(false);
}

void CheckForUpdatesDialog::finishWith(const QString& message)
{
    m_finished = true;
    m_bar->setVisible(false);
    m_message->setText(message);
    // Without a controller there is no log to copy, as when making one failed.
    m_copy->setVisible(m_controller != nullptr);
    m_buttons->setVisible(true);
}

void CheckForUpdatesDialog::statusChanged()
{
    // A status that arrives after the end must be dropped: showProgress would clear m_finished and
    // hide the buttons again.
    if (m_finished || !m_controller) {
        return;
    }
    const UpdateStatus status = m_controller->currentUpdateStatus();
    switch (status.kind) {
    case UpdateStatus::Kind::downloading:
        if (const auto fraction = downloadFraction(status.received, status.total)) {
            showProgress(*fraction, withArgument("uiDownloadingUpdate0", downloadPercentText(*fraction)));
        } else {
            showProgress(std::nullopt, translate(QStringLiteral("uiDownloadingAndVerifyingUpdate")));
        }
        break;
    case UpdateStatus::Kind::staged:
        showProgress(std::nullopt, translate(QStringLiteral("uiUpdateVerifiedPreparingInstallation")));
        break;
    case UpdateStatus::Kind::installing:
        showProgress(std::nullopt, translate(QStringLiteral("uiApplyingUpdateRestartingClient")));
        break;
    // Other kinds leave the display alone; final messages come from afterCheck and its download
    // continuation.
    default:
        break;
    }
}

void CheckForUpdatesDialog::copyDiagnostics()
{
    if (!m_controller) {
        return;
    }
    QApplication::clipboard()->setText(UpdateProblemReport(m_controller->log().snapshotUpdateLog()).text());
}

void CheckForUpdatesDialog::reportUpdateCheckResult()
{
    // The old controller is dropped before the maker runs, so if the maker throws, m_controller is
    // null and "uiCheckAgain" can't leave the dialog using the previous one.
    m_controller.reset();
    try {
        // No maker is handled like a maker that returns nothing: both end in the message below.
        m_controller = m_makeController ? m_makeController() : nullptr;
    } catch (const std::exception& error) {
        finishWith(withArgument("uiUpdateFailed0", QString::fromUtf8(error.what())));
        return;
    }
    if (!m_controller) {
        finishWith(withArgument("uiUpdateCheckFailed0", QStringLiteral("App archive URL is not set.")));
        return;
    }
    // Added before the calls below so that status changes they cause are not missed.
    m_controller->addListener([this] { statusChanged(); });
    m_controller->recoverPendingInstall();
    const std::weak_ptr<bool> alive = m_alive;
    // Kept only to be compared later, never dereferenced: it tells a result of this run from one
    // whose controller has since been replaced.
    UpdateController* controller = m_controller.get();
    m_controller->runUpdateCheck().then(this, [this, alive, controller](const UpdateCheckResult& result) {
        if (!alive.expired() && m_controller.get() == controller) {
            afterCheck(result);
        }
    });
}

void CheckForUpdatesDialog::afterCheck(const UpdateCheckResult& result)
{
    const std::weak_ptr<bool> alive = m_alive;
    try {
        switch (result.outcome) {
        case UpdateCheckOutcome::failed:
            finishWith(withArgument("uiUpdateCheckFailed0", result.error.value_or(QString())));
            return;
        case UpdateCheckOutcome::noUpdate:
            finishWith(translate(QStringLiteral("uiYouAreUpToDate")));
            return;
        case UpdateCheckOutcome::freshInstallRequired:
            // An empty choice also differs from `install`, so dismissing the question counts as
            // declining.
            if (showUpdateAvailableDialog(this, result.descriptor->version, true, true) != UpdateChoice::install) {
                if (!alive.expired()) {
                    // accept() is needed here: m_finished is still false, so reject() would do
                    // nothing.
                    accept();
                }
                return;
            }
            m_controller->openFreshInstallVerified();
            finishWith(translate(QStringLiteral("uiDownloadPageOpenedFollowTheInstallerInstructionsToUpdateThe")));
            return;
        case UpdateCheckOutcome::available:
        // An update required by policy gets the same question as an optional one, and declining it
        // just closes this dialog.
        case UpdateCheckOutcome::requiredByPolicy:
            break;
        }
        if (showUpdateAvailableDialog(this, result.descriptor->version, false, true) != UpdateChoice::install) {
            if (!alive.expired()) {
                accept();
            }
            return;
        }
        // The question ran its own event loop, so the state of this dialog has to be tested again
        // before its members are used.
        if (alive.expired()) {
            return;
        }
        UpdateController* controller = m_controller.get();
        // The continuation takes the future itself, not just its completion, so that it also runs
        // when the download failed.
        m_controller->downloadVerifiedUpdate().then(this, [this, alive, controller](QFuture<void> done) {
            if (alive.expired() || m_controller.get() != controller) {
                return;
            }
            try {
                // The download is already over and nothing blocks; the call rethrows a stored
                // exception, so a failed download goes to the catch below and is never installed.
                done.waitForFinished();
                m_controller->installVerifiedUpdate();
                finishWith(translate(QStringLiteral("uiUpdateInstallationStartedTheApplicationWillRestart")));
            } catch (const std::exception& error) {
                finishWith(withArgument("uiUpdateFailed0", updateErrorText(error)));
            }
        });
    } catch (const std::exception& error) {
        // Catches what is thrown directly in this method, such as by opening the download page;
        // errors inside the continuation have their own handler.
        finishWith(withArgument("uiUpdateFailed0", updateErrorText(error)));
    }
}

void registerCheckForUpdatesScreen(ScreenRegistry& registry, UpdateControllerMaker makeController)
{
    registry.add(QStringLiteral("uiCheckForUpdates"), [makeController](QWidget* parent) {
        auto* dialog = new CheckForUpdatesDialog(makeController, parent);
        // show() returns at once and nobody keeps the pointer, so the dialog must delete itself
        // when it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

} // namespace kelvora
