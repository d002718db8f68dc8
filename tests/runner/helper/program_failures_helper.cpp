// Runs the real program offscreen up to one of its failures, for the test that reads what it
// writes on stderr, and prints "done" on stdout once the failure has been shown:
//   program_failures_helper open <missing chart> <chart> <file in the way>
//     starts with the missing chart on its command line and waits for the notice that names it,
//     then opens <chart> and saves it as a copy inside <file in the way>, which fails;
//   program_failures_helper startup
//     waits for the start-up's error screen (the test has spoilt the support folder).
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "common/method_channel.h"
#include "common/platform/fake_platform.h"
#include "common/view/notice_area.h"
#include "documents/open_documents.h"
#include "runner.h"
#include "runner/helper/program_helper.h"
#include "runner/view/runner_fixture.h"
#include "shell/diagnostics.h"
#include "shell/file_open_channel.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

constexpr int kLongMs = 60000;

int openAndSave(MainWindow& window, PlatformServices& services, const QStringList& paths)
{
    RootAppState* state = nullptr;
    if (!waitFor([&] { return (state = rootStateOf(window)) && state->content(); }, kLongMs)) {
        say("no content");
        return 1;
    }
    const auto named = [&window](const QString& path) {
        const NoticeArea* notices = NoticeArea::of(&window);
        return notices && notices->text().contains(path);
    };
    if (!waitFor([&] { return named(paths.at(0)); }, kLongMs)) {
        say("the missing chart was not named");
        return 1;
    }
    OpenDocuments& documents = *state->documents();
    MethodChannel::named(QLatin1String(kFileChannelName)).invokeMethod(QLatin1String(kOpenFileMethod), paths.at(1));
    if (!waitFor([&] { return documents.openDocuments().size() == 1; }, kLongMs)) {
        say("the chart did not open");
        return 1;
    }
    auto* chooser = dynamic_cast<FakeFileChooser*>(services.fileChooser.get());
    chooser->answers.push_back(paths.at(2) + QStringLiteral("/copy.kvra"));
    // The failure's dialog is closed as a user would.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->done(0);
        }
    });
    dismiss.start(20);
    documents.saveChartAsCommand();
    say("done");
    return 0;
}

int failedStartup(MainWindow& window)
{
    RootAppState* state = nullptr;
    if (!waitFor([&] { return (state = rootStateOf(window)) && !state->errorText().isEmpty(); }, kLongMs)) {
        say("the start-up did not fail");
        return 1;
    }
    say("done");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    installDiagnosticHandler(); // as the program's own main does
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString role = arguments.value(1);
    if (!(role == QLatin1String("open") && arguments.size() == 5) && role != QLatin1String("startup")) {
        say("usage: program_failures_helper open <missing chart> <chart> <file in the way> | startup");
        return 2;
    }
    const QStringList paths = arguments.mid(2);

    RunnerOptions options;
    options.handOverToRunningInstance = false;
    static int created = 0;
    options.services = [](QWidget*) { return fakeServices(created); };
    options.runEventLoop = [&](MainWindow& window, PlatformServices& services) {
        window.show(); // what the desktop frame does; the fake one only records the call
        return role == QLatin1String("open") ? openAndSave(window, services, paths) : failedStartup(window);
    };
    // The missing chart comes on the command line, as the user would give it.
    QStringList commandLine {arguments.first()};
    if (role == QLatin1String("open")) {
        commandLine << paths.at(0);
    }
    return runKelvora(app, commandLine, options);
}
