// Runs the real program offscreen for the session recovery test, in one of two roles:
//   session_recovery_helper open <store> <chart> <chart>
//     opens the two charts, edits the first and makes it the active tab, prints "written" once the
//     session on disk holds the edit, then waits to be killed;
//   session_recovery_helper recover <store>
//     answers the restore question with Restore and prints one JSON line: the question's title,
//     the restored tabs in order (name, unsaved) and the active tab's name.
// <store> is the file that stands in for the keyring, so that the key survives the kill; "nobackend"
// stands for a desktop without a keyring daemon, where every call of the store is unavailable.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTest>
#include <QTimer>

#include "common/platform/fake_platform.h"
#include "documents/open_document.h"
#include "documents/open_documents.h"
#include "runner.h"
#include "runner/helper/program_helper.h"
#include "runner/view/runner_fixture.h"
#include "settings/translation_service.h"
#include "shell/view/main_window.h"
#include "shell/view/root_app.h"
#include "startup/view/root_app_state.h"

using namespace kelvora;
using kelvora::test::rootStateOf;
using kelvora::test::say;
using kelvora::test::waitFor;

namespace {

// The keyring of a test run: one JSON object in a file, written whole on every change.
class FileSecureStore : public SecureStore {
public:
    explicit FileSecureStore(QString path)
        : m_path(std::move(path))
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            m_values = QJsonDocument::fromJson(file.readAll()).object();
        }
    }
    SecureRead read(const QString& key) override
    {
        return m_values.contains(key) ? SecureRead {SecureStoreStatus::found, m_values.value(key).toString()}
                                      : SecureRead {SecureStoreStatus::noKey, {}};
    }
    bool write(const QString& key, const QString& value) override
    {
        m_values.insert(key, value);
        return flush();
    }
    bool remove(const QString& key) override
    {
        m_values.remove(key);
        return flush();
    }

private:
    bool flush() const
    {
        QSaveFile file(m_path);
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(m_values).toJson()) >= 0 && file.commit();
    }
    QString m_path;
    QJsonObject m_values;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int openAndEdit(MainWindow& window, const QStringList& charts)
{
    RootAppState* state = nullptr;
    if (!waitFor([&] { return (state = rootStateOf(window)) && state->content(); }, 60000)) {
        say("no content");
        return 1;
    }
    OpenDocuments& documents = *state->documents();
    for (const QString& chart : charts) {
        documents.openChartPath(chart);
    }
    if (!waitFor([&] { return documents.openDocuments().size() == charts.size(); }, 10000)) {
        say("charts not opened");
        return 1;
    }
    const QString session = state->environment().supportFolder + QStringLiteral("/session/charts.session");
    // The session of the two unedited tabs first, so that the edit below is seen as a new write.
    if (!waitFor([&] { return QFileInfo::exists(session); }, 10000)) {
        say("no session written");
        return 1;
    }
    const QByteArray before = fileBytes(session);
    const auto first = documents.openDocuments().first();
    first->chart->name = QStringLiteral("edited before the crash");
    documents.activateDocument(first);
    documents.markDocumentChanged(*first);
    if (!waitFor([&] { return fileBytes(session) != before; }, 10000)) {
        say("edit not written");
        return 1;
    }
    say("written");
    for (;;) {
        QTest::qWait(1000); // until the test kills the process
    }
}

int recover(MainWindow& window)
{
    QString title;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == translate(QStringLiteral("uiRestore"))) {
                button->click();
            }
        }
    });
    answer.start(20);
    RootAppState* state = nullptr;
    if (!waitFor([&] { return (state = rootStateOf(window)) && state->content(); }, 60000)) {
        say("no content");
        return 1;
    }
    OpenDocuments& documents = *state->documents();
    waitFor([&] { return documents.openDocuments().size() >= 2 && documents.activeChart().value(); }, 15000);
    QTest::qWait(200); // a third tab would have arrived by now
    QJsonArray tabs;
    for (const auto& document : documents.openDocuments()) {
        tabs.append(QJsonObject {
            {QStringLiteral("name"), document->chart->name}, {QStringLiteral("unsaved"), isDocumentDirty(*document)}});
    }
    const auto active = documents.activeChart().value();
    say(QJsonDocument(QJsonObject {{QStringLiteral("prompt"), title}, {QStringLiteral("tabs"), tabs},
                          {QStringLiteral("active"), active ? active->name : QString()}})
            .toJson(QJsonDocument::Compact));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        say("usage: session_recovery_helper open|recover <store> [charts]");
        return 2;
    }
    const QString role = arguments.at(1);
    const QString store = arguments.at(2);
    const QStringList charts = arguments.mid(3);

    RunnerOptions options;
    options.handOverToRunningInstance = false;
    static int created = 0;
    options.services = [store](QWidget*) {
        PlatformServiceFactory f = test::fakeServices(created);
        f.secureStore = [store]() -> std::unique_ptr<SecureStore> {
            if (store == QLatin1String("nobackend")) {
                auto none = std::make_unique<MemorySecureStore>();
                none->available = false;
                return none;
            }
            return std::make_unique<FileSecureStore>(store);
        };
        return f;
    };
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show(); // what the desktop frame does; the fake one only records the call
        return role == QLatin1String("open") ? openAndEdit(window, charts) : recover(window);
    };
    // Only the program's own arguments: the charts are opened by the role, not the command line.
    return runKelvora(app, {arguments.first()}, options);
}
