#include "shell/view/lifecycle_forwarding.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

#include "common/application_lifecycle.h"
#include "documents/open_documents.h"
#include "documents/view/main_screen.h"

namespace kelvora {

namespace {

// Armed by an "exit" answer: the quit that ends the session hides the window first, so that the
// application's closing of its windows does not run the window's close and its questions again.
// Until that quit comes (another program may still cancel the end of the session) the window's
// own close button asks as before.
class QuitWithoutQuestions : public QObject {
public:
    static constexpr char kName[] = "quitWithoutQuestions";

    explicit QuitWithoutQuestions(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QLatin1String(kName));
        QCoreApplication::instance()->installEventFilter(this);
    }

    static void arm(QWidget* window)
    {
        if (!window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly)) {
            new QuitWithoutQuestions(window);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && m_window) {
            m_window->hide();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void forwardApplicationLifecycle()
{
    static bool forwarded = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (forwarded || !app) {
        return;
    }
    forwarded = true;
    QObject::connect(
        app, &QGuiApplication::applicationStateChanged, &applicationLifecycle(), [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Q_EMIT applicationLifecycle().resumed();
            }
        });
}

ExitAnswer answerExitRequest(QWidget* window, bool mayAsk)
{
    if (!window) {
        return ExitAnswer::cancel;
    }
    auto* screen = window->findChild<MainScreen*>();
    OpenDocuments* documents = screen ? &screen->documents() : nullptr;
    const bool closing = documents && documents->closingFlag();
    // The window stays: the desktop closes it when the session ends.
    if (documents && !closing && mayAsk && !documents->closeWindow([] {})) {
        return ExitAnswer::cancel;
    }
    QuitWithoutQuestions::arm(window);
    return ExitAnswer::exit;
}

void forwardSessionEnd(QWidget& window, SessionInteraction mayAsk)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) {
        return;
    }
    if (!mayAsk) {
        mayAsk = [](QSessionManager& manager) { return manager.allowsInteraction(); };
    }
    QObject::connect(app, &QGuiApplication::commitDataRequest, &window,
        [window = QPointer<QWidget>(&window), mayAsk = std::move(mayAsk)](QSessionManager& manager) {
            // Asked before anything else: on X11 it waits for the session manager's permission.
            const bool ask = mayAsk(manager);
            if (answerExitRequest(window, ask) == ExitAnswer::cancel) {
                manager.cancel();
            }
        });
}

} // namespace kelvora
