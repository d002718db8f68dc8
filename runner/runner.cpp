#include "runner.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "common/errors.h"
#include "common/method_channel.h"
#include "common/view/focus_return.h"
#include "common/view/help_button.h"
#include "common/view/qt_platform.h"
#include "panchang/panchang_workers.h"
#include "printing/view/pdf_output.h"
#include "settings/translation_service.h"
#include "shell/diagnostics.h"
#include "shell/file_open_channel.h"
#include "shell/single_instance.h"
#include "shell/view/application_entry.h"
#include "shell/view/main_window.h"
#include "start_gate.h"
#include "startup/view/root_app_state.h"
#include "updater/apply_update.h"

namespace kelvora {

QString chartPathArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (!a.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            return QFileInfo(a).absoluteFilePath();
        }
    }
    return {};
}

void bringToFront(QWidget& window)
{
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.show();
    window.raise();
    window.activateWindow();
}

int runKelvora(QApplication& app, const QStringList& arguments, RunnerOptions options)
{
    if (!options.startGate) {
        options.startGate = sqliteAvailable;
    }
    if (!options.showFatalMessage) {
        options.showFatalMessage = [](const QString& text) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Kelvora"), text, QMessageBox::Ok);
            box.exec();
        };
    }
    if (!options.services) {
        options.services = desktopPlatformServiceFactory;
    }
    if (!options.runEventLoop) {
        options.runEventLoop = [&app](MainWindow&, PlatformServices&) { return app.exec(); };
    }

    // Quiet from the first line on: the hand-over below already talks to Qt.
    installDiagnosticHandler();
    // A run that replaces the files of the install needs none of the program's start.
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String(kApplyUpdateArgument)) {
        return runApplyUpdate(arguments);
    }
    if (!options.startGate()) {
        options.showFatalMessage(QLatin1String(kStartGateMessage));
        return 1;
    }

    // A running Kelvora of this user takes the path, or comes to the front: one program per
    // support folder and session. Whether the path opens is for that program to tell.
    const QString path = chartPathArgument(arguments);
    if (options.handOverToRunningInstance) {
        switch (path.isEmpty() ? activateRunningInstance() : handPathToRunningInstance(path)) {
        case HandOverAnswer::taken:
            return 0;
        case HandOverAnswer::refused: {
            const QString text = path.isEmpty() ? QString::fromLatin1(kNotAnsweredMessage)
                                                : QString::fromLatin1(kPathNotTakenMessage).arg(path);
            qWarning("%s", qUtf8Printable(text));
            options.showFatalMessage(text);
            return 1;
        }
        case HandOverAnswer::noProgram:
            break;
        }
    }

    // Ends the panchang workers after the window and its screens are gone, before the application.
    const PanchangWorkersUntilExit panchangWorkers;
    MainWindow window; // hidden until the application's window set-up shows it
    installFocusReturn();
    setHelpTooltipTranslator([](const QString& key) { return translate(key); });
    PlatformServices services = registerPlatformServices(options.services(&window));
    // Finished PDFs are saved, printed and shared through the program's own services.
    const PdfPlatformRegistration pdfPlatform(
        {services.fileChooser.get(), services.printing.get(), services.share.get()});
    if (!options.rootState) {
        options.rootState = [&services] {
            return makeRootAppState(services.fileChooser.get(), services.updater.get(), services.windowFrame.get(),
                services.secureStore.get(), services.urlLauncher.get());
        };
    }
    applicationMain(window, *services.windowFrame, options.rootState);
    // Logging out asks about unsaved charts as the window's close does.
    forwardSessionEnd(window, options.sessionInteraction);

    MethodChannel& channel = MethodChannel::named(QLatin1String(kFileChannelName));
    FileHandOverServer handOver(channel);
    QObject::connect(&handOver, &FileHandOverServer::activationRequested, &window, [&window] { bringToFront(window); });
    if (options.handOverToRunningInstance && !handOver.listen() && !handOver.problem().isEmpty()) {
        // Later starts cannot reach this one; they start on their own.
        qWarning("Chart files cannot be handed to this window: %s", qUtf8Printable(handOver.problem()));
    }
    if (!path.isEmpty()) {
        try {
            channel.invokeMethod(QLatin1String(kOpenFileMethod), path);
        } catch (const KelvoraError&) {
            // The documents report unreadable charts themselves.
        }
    }
    return options.runEventLoop(window, services);
}

} // namespace kelvora
