/*
 * Looks for a program update ahead of the other start-up steps and answers through a future
 * whether an install was begun. A controller made for this one check first recovers a pending
 * install, then runs the check; the skipped version, the preference and the user's answer decide
 * whether download and install follow. An exception thrown by those controller calls is logged,
 * shown as a message and answered with false, so the start-up goes on. The continuations hold the
 * controller and their own copy of the parts, never the check object itself.
 */
#include "startup/startup_update_check.h"

#include <QUuid>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "common/platform/url_launcher.h"
#include "startup/data_assets.h"

namespace kelvora {

namespace {

QString keyText(const StartupUpdateCheckParts& parts, const char* key)
{
    const QString k = QLatin1String(key);
    return parts.translate ? parts.translate(k) : k;
}

} // namespace

QString updateRolloutIdentity(Preferences& preferences)
{
    const QString key = QStringLiteral("update_rollout_identity");
    // An empty stored value counts as missing, so it is replaced by a new identity instead of
    // being handed out.
    if (const auto stored = preferences.value(key); stored && !stored->toString().isEmpty()) {
        return stored->toString();
    }
    const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    preferences.setValue(key, identity);
    return identity;
}

// Returns before the identity is asked for, so without a server or an updater nothing is written
// to the preferences.
std::optional<UpdateControllerSetup> updateControllerSetup(
    Preferences& preferences, UpdaterService* updater, UrlLauncher* launcher, const QString& supportFolder)
{
    const auto server = downloadServerOf(preferences);
    if (!server || !updater) {
        return std::nullopt;
    }
    UpdateControllerSetup setup;
    setup.indexUrl = updateIndexUrl(*server);
    setup.updater = updater;
    setup.rolloutIdentity = updateRolloutIdentity(preferences);
    // The launcher is held as a bare pointer and must outlive the controller built from this
    // setup; a null one makes the call answer false.
    setup.openUrl = [launcher](const QUrl& url) { return launcher && launcher->launch(url); };
    setup.markerPath = pendingInstallMarkerPath(supportFolder);
    return setup;
}

ControllerStartupUpdateCheck::ControllerStartupUpdateCheck(StartupUpdateCheckParts parts)
    : m_parts(std::move(parts))
{
}

QFuture<bool> ControllerStartupUpdateCheck::checkForUpdateAtStartup(const StartupProgress& progress)
{
    const std::optional<UpdateControllerSetup> setup = m_parts.setup ? m_parts.setup() : std::nullopt;
    if (!setup || setup->indexUrl.isEmpty()) {
        return QtFuture::makeReadyFuture(false);
    }
    const StartupUpdateCheckParts parts = m_parts;
    // A null argument leaves the text as it is; otherwise it takes the place of "{0}" in the
    // translated message.
    const auto show = [progress, parts](double fraction, const char* key, const QString& argument = {}) {
        if (progress) {
            QString text = keyText(parts, key);
            if (!argument.isNull()) {
                text.replace(QLatin1String("{0}"), argument);
            }
            progress(fraction, text);
        }
    };
    // Serves both failure paths, the exception thrown before a future exists and the one carried
    // by the future. Rethrowing is how the text of an exception_ptr is reached.
    const auto unavailable = [show](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            qDebug("Startup update failed: %s", e.what());
        }
        show(0.42, "uiUpdateCheckUnavailableContinuingStartup");
        return false;
    };
    show(0.1, "uiCheckingForApplicationUpdates");
    auto controller = std::make_shared<UpdateController>(*setup);
    QFuture<UpdateCheckResult> checked;
    try {
        // Recovery comes before the check, and a throw from either ends in the same false answer.
        controller->recoverPendingInstall();
        checked = controller->runUpdateCheck();
    } catch (...) {
        return QtFuture::makeReadyFuture(unavailable(std::current_exception()));
    }
    return checked
        .then(QtFuture::Launch::Sync,
            [controller, parts, show, unavailable](const UpdateCheckResult& result) -> QFuture<bool> {
                // A check can also report its failure as an outcome without throwing; that case
                // ends here.
                if (result.outcome == UpdateCheckOutcome::failed) {
                    show(0.4, "uiUpdateCheckUnavailableContinuingStartup");
                    return QtFuture::makeReadyFuture(false);
                }
                if (result.outcome == UpdateCheckOutcome::noUpdate || !result.descriptor) {
                    return QtFuture::makeReadyFuture(false);
                }
                const QString version = result.descriptor->version;
                const bool fresh = result.outcome == UpdateCheckOutcome::freshInstallRequired;
                // Compares the exact version text, so skipping one version does not silence the
                // next.
                if (parts.skippedVersion && parts.skippedVersion() == version) {
                    return QtFuture::makeReadyFuture(false);
                }
                // A fresh install is never automatic: it goes through the question even with
                // automatic updates on.
                const bool automatic = !fresh && parts.autoUpdates && parts.autoUpdates();
                if (!automatic) {
                    const StartupUpdateAnswer answer
                        = parts.ask ? parts.ask(version, fresh) : StartupUpdateAnswer::later;
                    if (answer == StartupUpdateAnswer::skip && parts.skipVersion) {
                        parts.skipVersion(version);
                    }
                    if (answer != StartupUpdateAnswer::install) {
                        return QtFuture::makeReadyFuture(false);
                    }
                }
                // Opening the fresh install replaces nothing here, so the answer is false and the
                // start-up continues.
                if (fresh) {
                    controller->openFreshInstallVerified();
                    return QtFuture::makeReadyFuture(false);
                }
                const int listener = controller->addListener([controller, show] {
                    const UpdateStatus status = controller->currentUpdateStatus();
                    if (status.kind == UpdateStatus::Kind::downloading) {
                        // The download fills the range from 0.2 to 0.4: half done gives 0.2 + 0.2
                        // * 0.5 = 0.3. Without a known fraction the bar stays at 0.2.
                        if (const auto fraction = downloadFraction(status.received, status.total)) {
                            show(0.2 + 0.2 * *fraction, "uiDownloadingUpdate0", downloadPercentText(*fraction));
                        } else {
                            show(0.2, "uiDownloadingAndVerifyingUpdate");
                        }
                    } else if (status.kind == UpdateStatus::Kind::staged) {
                        show(0.41, "uiUpdateVerifiedPreparingInstallation");
                    }
                });
                // Taking the future instead of its result makes this run after a failed download
                // too.
                return controller->downloadVerifiedUpdate().then(
                    QtFuture::Launch::Sync, [controller, listener, show](QFuture<void> done) {
                        // Removed before the wait, which rethrows a download error; in the other
                        // order a failure would leave the listener, and the controller it holds,
                        // in place.
                        controller->removeListener(listener);
                        done.waitForFinished();
                        show(0.42, "uiApplyingUpdateRestartingClient");
                        controller->installVerifiedUpdate();
                        return true;
                    });
            })
        .unwrap()
        .then(QtFuture::Launch::Sync, [controller, unavailable](QFuture<bool> done) {
            try {
                // Rethrows whatever the steps above threw, including an error of the check itself,
                // for which the first continuation is skipped.
                return done.result();
            } catch (...) {
                return unavailable(std::current_exception());
            }
        });
}

} // namespace kelvora
