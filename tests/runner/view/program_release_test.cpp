#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QMetaMethod>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/feature_runner.h"
#include "common/application_lifecycle.h"
#include "common/preparing_view.h"
#include "common/view/screen_registry.h"
#include "drawing/font_service.h"
#include "objects/view/matchmaking_screen.h"
#include "objects/view/matchmaking_window.h"
#include "program_fixture.h"
#include "settings/translation_service.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The listeners a shared object has on all its signals.
struct SignalPeek : QObject {
    static int listenersOf(const QObject* object)
    {
        int count = 0;
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                const QByteArray signature = QByteArray::number(QSIGNAL_CODE) + method.methodSignature();
                count += static_cast<const SignalPeek*>(object)->receivers(signature.constData());
            }
        }
        return count;
    }
};

void collect(QObject* object, QSet<QObject*>& into)
{
    // Qt's own single-shot timers come and go with the event loop's turns.
    if (!object || into.contains(object) || qobject_cast<QAbstractEventDispatcher*>(object)) {
        return;
    }
    into.insert(object);
    for (QObject* child : object->children()) {
        collect(child, into);
    }
}

QSet<QObject*> everyObject()
{
    QSet<QObject*> objects;
    collect(qApp, objects);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        collect(top, objects);
    }
    return objects;
}

// What the program holds between two openings of a screen.
struct Holdings {
    int objects = 0;
    int activeTimers = 0;
    int listeners = 0;
    int overlayHosts = 0;
    int runningJobs = 0;
    int progressHolds = 0;

    friend bool operator==(const Holdings&, const Holdings&) = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h)
{
    return out << "objects " << h.objects << ", active timers " << h.activeTimers << ", listeners " << h.listeners
               << ", overlay hosts " << h.overlayHosts << ", running jobs " << h.runningJobs << ", progress holds "
               << h.progressHolds;
}

Holdings holdings(MainScreen& main)
{
    Holdings h;
    const QSet<QObject*> objects = everyObject();
    h.objects = static_cast<int>(objects.size());
    for (QObject* object : objects) {
        if (auto* timer = qobject_cast<QTimer*>(object); timer && timer->isActive()) {
            ++h.activeTimers;
        }
    }
    const QObject* shared[] = {&screenRegistry(), &main.documents(), &applicationLifecycle(), &fontService(),
        &translationService(), &preparingViewTracker(), &ProgressService::instance()};
    for (const QObject* object : shared) {
        h.listeners += SignalPeek::listenersOf(object);
    }
    h.overlayHosts = preparingViewTracker().overlayHosts();
    h.runningJobs = preparingViewTracker().runningJobs();
    h.progressHolds = ProgressService::instance().holdCount();
    return h;
}

// The holdings once the program is idle: the same twice, 100 ms apart.
Holdings steadyHoldings(MainScreen& main)
{
    Holdings last = holdings(main);
    for (int round = 0; round < 100; ++round) {
        QTest::qWait(100);
        const Holdings now = holdings(main);
        if (now == last) {
            return now;
        }
        last = now;
    }
    return last;
}

// Gives the event loop the time to run what opening and closing left queued, deferred deletions
// included.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(5);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes what opening `key` showed: the windows and dialogs that were not there before, and the
// widgets it placed inside the main window.
void closeNewWidgets(const QSet<QObject*>& before, MainWindow& window, MainScreen& main)
{
    for (int round = 0; round < 20; ++round) {
        QWidget* open = nullptr;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !before.contains(modal)) {
            open = modal;
        }
        for (QWidget* widget : QApplication::allWidgets()) {
            if (open) {
                break;
            }
            // A window, or a screen or panel laid over the main screen; the bars it rebuilds are not.
            const QWidget* parent = widget->parentWidget();
            if (!before.contains(widget) && widget->isVisible()
                && (widget->isWindow() || parent == &window || parent == &main)) {
                open = widget;
            }
        }
        if (!open) {
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(open)) {
            dialog->reject();
        } else {
            open->close();
        }
        QCoreApplication::processEvents();
    }
}

// The matchmaking window floats in a host that the menu bar's button makes, and gives it back
// through its own close button.
void openAndCloseMatchmaking(MainScreen& main)
{
    QToolButton* button = main.menuBar()->matchmakingButton();
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }, 5000));
    button->click();
    MatchmakingWindow* window = nullptr;
    ASSERT_TRUE(waitFor([&] { return (window = main.window()->findChild<MatchmakingWindow*>()) != nullptr; }));
    window->screen()->closeButton()->click();
    ASSERT_TRUE(waitFor([&] { return !main.menuBar()->matchmakingWindow(); }));
    settle();
}

void openAndClose(MainWindow& window, MainScreen& main, const QString& key)
{
    if (key == QLatin1String("matchmaking")) {
        openAndCloseMatchmaking(main);
        return;
    }
    const QSet<QObject*> before = everyObject();
    // A dialog runs its own loop: it is closed from within it.
    QTimer closer;
    closer.setInterval(30);
    QObject::connect(&closer, &QTimer::timeout, [&] { closeNewWidgets(before, window, main); });
    closer.start();
    EXPECT_TRUE(screenRegistry().open(key, &window)) << key.toStdString();
    QTest::qWait(30);
    closer.stop();
    closeNewWidgets(before, window, main);
    settle();
}

// Every screen, dialog and panel of the program's registry, opened as its menu entry, button or
// card opens it.
const char* const kScreens[] = {"ayanamsaCalculator", "changeLanguage", "chartingType", "defaultLocation", "designMode",
    "ghatiCalculator", "help", "languageEditor", "localSolarEclipses", "lunarEclipses", "matchmaking", "movementPrint",
    "numDateCalculator", "numDateCompatibility", "numNameCalculator", "numNameCompare", "numNumberCalculator",
    "numPyramid", "openMatchmaking", "panchPakshi", "panchang", "print", "printLayouts", "risingSetting", "rotateOn",
    "rulingPlanets", "settings", "siderealTimeCalculator", "solarEclipses", "syncBulkImport", "syncOpenCloud",
    "timebar", "tourReplay", "transitPrint", "transits", "uiCheckForUpdates", "uiPrintLayoutDesign", "varshphalYear",
    "vimsottariDasa"};

class ScreenRelease : public testing::TestWithParam<const char*> { };

} // namespace

TEST(ScreenReleaseKeys, EveryRegisteredScreenIsOpenedAndClosedBelow)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        QStringList registered = screenRegistry().keys();
        QStringList tested;
        for (const char* key : kScreens) {
            tested << QLatin1String(key);
        }
        QStringList untested;
        for (const QString& key : registered) {
            if (!tested.contains(key)) {
                untested << key;
            }
        }
        QStringList gone;
        for (const QString& key : tested) {
            if (!registered.contains(key)) {
                gone << key;
            }
        }
        EXPECT_TRUE(untested.isEmpty()) << "registered, not opened here: "
                                        << untested.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(gone.isEmpty()) << "opened here, not registered: " << gone.join(QLatin1Char(' ')).toStdString();
    });
}

TEST_P(ScreenRelease, OpeningAndClosingAHundredTimesGivesBackWhatItTook)
{
    const QString key = QLatin1String(GetParam());
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        if (key == QLatin1String("matchmaking")) {
            // The window is offered from two open charts.
            MethodChannel::named(QLatin1String(kFileChannelName))
                .invokeMethod(QLatin1String(kOpenFileMethod), chartInHome(home, QStringLiteral("dump/new_york.kvra")));
            ASSERT_TRUE(waitFor([&] { return main.documents().openDocuments().size() == 2; }));
        }
        activate(window);
        // The first opening fills caches and lazily made services; what stays after it is kept.
        openAndClose(window, main, key);
        openAndClose(window, main, key);
        const Holdings first = steadyHoldings(main);
        // The leak checker's run needs a few rounds only: a lost allocation is lost in each.
        const int rounds = qEnvironmentVariableIsSet("KELVORA_RELEASE_ROUNDS")
            ? qEnvironmentVariableIntValue("KELVORA_RELEASE_ROUNDS")
            : 100;
        for (int round = 0; round < rounds; ++round) {
            openAndClose(window, main, key);
        }
        EXPECT_EQ(steadyHoldings(main), first);
    });
}

INSTANTIATE_TEST_SUITE_P(Program, ScreenRelease, testing::ValuesIn(kScreens),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
