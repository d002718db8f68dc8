/*
 * Runs the complete start-up of RootAppState in a temporary support folder and checks the reported
 * steps, the settings, the default place, the error screen and its recovery buttons. A test first
 * adjusts the services, the downloader or the language updater, then calls make(), which hands
 * them to a new root state, and then start(). The waits run the event loop until content or an
 * error appears, while a recorder on the rebuilt signal collects progress and errors. Timers are
 * stored and not run, so a test decides when a time limit has passed.
 */
#include <algorithm>

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <zip.h>

#include "analysis/application_default_place.h"
#include "charts/tz_database_manager.h"
#include "common/errors.h"
#include "common/json.h"
#include "common/method_channel.h"
#include "common/platform/preferences.h"
#include "objects/object_kinds.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "settings/translation_service.h"
#include "shell/file_open_channel.h"
#include "startup/chart_sync_start.h"
#include "startup/data_assets.h"
#include "startup/startup_places.h"
#include "startup/view/root_app_state.h"
#include "startup/view/startup_screen.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"
#include "sync/chart_sync_service.h"
#include "updater/future_steps.h"
#include "updater/language_catalog_updates.h"

using namespace kelvora;
using kelvora::test::readFile;

namespace {

// Milliseconds. The waits end as soon as their condition holds, so the full time passes in a
// failing run alone.
constexpr int kStartTimeout = 30000;

class FakePlaces : public StartupPlaces {
public:
    int opens = 0;
    QFuture<void> open(const QString&) override
    {
        ++opens;
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<DefaultPlace>> placeById(qint64 cityId) override
    {
        // An unknown city is an empty result and not a failed future.
        if (cityId != 133210) {
            return QtFuture::makeReadyFuture(std::optional<DefaultPlace> {});
        }
        return QtFuture::makeReadyFuture(
            std::optional<DefaultPlace> {DefaultPlace {133210, 13.5, 80.5, QStringLiteral("Asia/Kolkata")}});
    }
};

// A places database of one city, Chennai at rounded coordinates; without `countries` when asked.
void writePlacesDatabase(const QString& path, bool withCountries)
{
    // The connection name is fixed. It can be used again by the next call because the function
    // removes the connection at its end.
    const QString name = QStringLiteral("places-fixture");
    {
        // The database handle and the query live in this inner block so that both are gone before
        // removeDatabase; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The coordinates are exact binary fractions, so they come back from SQLite unchanged and
        // the tests can compare them with EXPECT_EQ.
        QStringList statements {
            QStringLiteral("CREATE TABLE cities (id INTEGER, name TEXT, state_id INTEGER, latitude REAL, "
                           "longitude REAL, timezone_id TEXT)"),
            QStringLiteral("CREATE TABLE states (id INTEGER, name TEXT, country_id INTEGER)"),
            QStringLiteral("INSERT INTO cities VALUES (133210, 'Chennai', 1, 13.25, 80.25, 'Asia/Kolkata')"),
            QStringLiteral("INSERT INTO states VALUES (1, 'Tamil Nadu', 1)"),
        };
        // Without this table the file is still a valid SQLite database with the city in it, so a
        // check for the file alone would not notice the damage.
        if (withCountries) {
            statements << QStringLiteral("CREATE TABLE countries (id INTEGER, name TEXT, iso2 TEXT, iso3 TEXT)")
                       << QStringLiteral("INSERT INTO countries VALUES (1, 'India', 'IN', 'IND')");
        }
        for (const QString& statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Places the required files with a few bytes each (a places database for "tzdata.db"), or fails
// while `failWith` is set.
class FakeDownloader : public DataAssetDownloader {
public:
    QStringList assets;
    QString failWith;
    QString failOnly; // with `failWith`: only this asset fails
    QFuture<void> downloadDataAsset(const QString&, const QString& assetName, const QStringList& requiredFiles,
        const QString& targetFolder, const AssetProgress& progress) override
    {
        // Noted before the failure is decided, so the list also holds requests that fail, in the
        // order they came.
        assets << assetName;
        // An empty `failWith` lets everything through, and an empty `failOnly` makes every asset
        // fail. With `failOnly` set to "tzdata", the fonts are placed and the places database
        // fails.
        if (!failWith.isEmpty() && (failOnly.isEmpty() || failOnly == assetName)) {
            // The error travels in the returned future and is not thrown from the call, as an
            // error of an asynchronous download would be.
            return failedFuture(std::make_exception_ptr(IoError(failWith)));
        }
        place(assetName, requiredFiles, targetFolder, progress);
        return QtFuture::makeReadyFuture();
    }

private:
    static void place(const QString& assetName, const QStringList& requiredFiles, const QString& targetFolder,
        const AssetProgress& progress)
    {
        // No fraction here gives the plain text "Preparing tzdata"; the 0.5 reported after the
        // files are written gives "Preparing tzdata: 50%".
        progress(QStringLiteral("Preparing ") + assetName, std::nullopt);
        QDir().mkpath(targetFolder);
        for (const QString& name : requiredFiles) {
            const QString path = QDir(targetFolder).filePath(name);
            if (name == QLatin1String(kPlacesDatabaseFileName)) {
                writePlacesDatabase(path, true); // the data-asset check reads it
                continue;
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("data");
        }
        progress(QStringLiteral("Preparing ") + assetName, 0.5);
    }
};

// Counts the starts and drops the callback it is given, so a start-up that waits for the sync can
// go on only through its time limit.
class NeverStartingSync : public ChartSyncStart {
public:
    int starts = 0;
    void startChartSync(const std::function<void()>&) override { ++starts; }
};

// A Drive that never answers: each call waits in a nested event loop, as the real client's
// requests do, until `answerWhen` holds; then the request fails as one without an answer.
class SilentDrive : public CloudStoreClient {
public:
    // Has to be set before account() runs, because calling an empty std::function throws.
    std::function<bool()> answerWhen;
    bool answeredAfterCondition = false;

    QString account(bool) override
    {
        QDeadlineTimer guard(std::chrono::seconds(30)); // ends a broken test, asserts nothing
        // The nested loop keeps delivering events, so the start-up goes on while this call is
        // still on the stack.
        while (!answerWhen() && !guard.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        // Asked once more after the loop, because the guard may have ended it. The flag is true
        // only if the condition itself holds.
        answeredAfterCondition = answerWhen();
        throw IoError(QStringLiteral("No answer from the Drive"));
    }
    SyncIndexSnapshot readIndex(const QString&) override { throw IoError(QStringLiteral("unused")); }
    void uploadChart(const QString&, const RevisionRecord&) override { }
    void replaceIndex(const QString&, const SyncIndexSnapshot&, const RevisionEntries&) override { }
    void deleteChart(const QString&, const RevisionRecord&) override { }
    RevisionRecord downloadChart(const QString&, const QString&) override { throw IoError(QStringLiteral("unused")); }
    void forgetCredentials() override { }
};

class FailingOnceTabSession : public TabSessionRead {
public:
    int reads = 0;
    void readTabSession() override
    {
        // The count goes up before the comparison, so the first read throws and later reads
        // succeed. This gives a test one error to retry from.
        if (++reads == 1) {
            throw IoError(QStringLiteral("The session file could not be read"));
        }
    }
};

// A timer the start-up asked for, kept with its delay. Calling `fire` plays the end of the delay
// without any time passing.
struct Timer {
    std::chrono::milliseconds delay;
    std::function<void()> fire;
};

// Everything one root state works on, in a temporary support folder.
class StartupHarness : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from `dir`, which therefore has to be declared first. Only the name is formed here;
    // the folder does not exist until the start-up or a test makes it.
    QString support = dir.filePath(QStringLiteral("support"));
    // Points into the store that the root state owns after make(), so it is valid only as long as
    // that state.
    MemoryPreferences* preferences = nullptr;
    TranslationService translations;
    ObjectKindRegistry registry;
    FileOpenState fileOpen;
    std::shared_ptr<FakePlaces> places = std::make_shared<FakePlaces>();
    FakeDownloader downloader;
    DataAssetDownloader* assetDownloader = nullptr; // none: `downloader`
    LanguageCatalogUpdater* languageUpdates = nullptr;
    std::vector<Timer> timers;
    StartupServices services;
    // Declared after the members whose addresses it receives, so it is destroyed before them.
    std::unique_ptr<RootAppState> state;
    QList<std::pair<double, QString>> reports; // each change of progress or status
    QStringList errors; // each error shown

    void SetUp() override
    {
        // The settings are global to the process, so they are set anew for each test; values left
        // by an earlier test would otherwise leak in.
        globalSettings() = newSettings();
        globalSettings().language = QStringLiteral("xx"); // so that a test sees the sequence set it
        services.places = places;
        // Keeps the request in place of starting a timer. The delay can be checked, and the
        // callback runs only when a test calls it.
        services.timer = [this](std::chrono::milliseconds delay, QObject*, std::function<void()> fire) {
            timers.push_back({delay, std::move(fire)});
        };
    }

    void make(std::unique_ptr<MemoryPreferences> store = std::make_unique<MemoryPreferences>())
    {
        // The raw pointer is taken before the store moves into the parts; afterwards `store` is
        // empty.
        preferences = store.get();
        RootAppStateParts parts;
        parts.preferences = std::move(store);
        parts.environment.translations = &translations;
        parts.environment.objectKinds = &registry;
        parts.environment.fileOpen = &fileOpen;
        // The environment takes a pointer, so a later change to `downloader`, such as clearing
        // `failWith` before a retry, reaches the running state. The choice between the two
        // downloaders is made here, so `assetDownloader` has to be set before make().
        parts.environment.downloader = assetDownloader ? assetDownloader : &downloader;
        parts.environment.languageUpdates = languageUpdates;
        parts.environment.supportFolder = support;
        // The services are copied, so replacing a member of `services` after this has no effect on
        // the state.
        parts.environment.services = services;
        // When a test calls make() again, the new state is built before the assignment destroys
        // the old one.
        state = std::make_unique<RootAppState>(std::move(parts));
        QObject::connect(state.get(), &RootAppState::rebuilt, [this] {
            const std::pair<double, QString> now {state->progress(), state->statusText()};
            // One value may be signalled several times in a row. Only a change from the last entry
            // is added, so the list shows the steps and not the repaints.
            if (reports.isEmpty() || reports.back() != now) {
                reports << now;
            }
            if (!state->errorText().isEmpty() && (errors.isEmpty() || errors.back() != state->errorText())) {
                errors << state->errorText();
            }
        });
        state->resize(900, 600);
        // The state has to be on screen for the later isVisible() checks, since a child of a
        // hidden window counts as not visible.
        state->show();
    }

    void waitForContent() { QTRY_VERIFY_WITH_TIMEOUT(state->content() != nullptr, kStartTimeout); }
    // Returns at once when an error is already shown, otherwise runs the event loop until one
    // appears.
    void waitForError() { QTRY_VERIFY_WITH_TIMEOUT(!state->errorText().isEmpty(), kStartTimeout); }

    // Looks the button up by its object name; the result is null when there is none.
    QPushButton* button(const char* name) const { return state->findChild<QPushButton*>(QLatin1String(name)); }
};

// Keeps the registry's order, so a comparison checks the order and duplicates as well as the
// names.
QStringList typeNames(const ObjectKindRegistry& registry)
{
    QStringList names;
    for (const auto& entry : registry.entries()) {
        names << entry.typeName;
    }
    return names;
}

} // namespace

TEST_F(StartupHarness, AFirstRunReportsEveryStepInOrderSelectsEnglishAndStoresNothing)
{
    make();
    state->start();
    waitForContent();

    QList<std::pair<double, QString>> steps;
    for (const auto& [fraction, text] : reports) {
        // Reports below 0.45 are left out, and of neighbouring reports with the same fraction the
        // first one stays. At 0.49 that is "Preparing googlefonts"; its "50%" text and the tzdata
        // texts that follow are skipped.
        if (fraction >= 0.45 && (steps.isEmpty() || steps.back().first != fraction)) {
            steps << std::pair {fraction, text};
        }
    }
    const auto t = [this](const char* key) { return translations.translate(QLatin1String(key)); };
    const QList<std::pair<double, QString>> expected {
        {0.45, t("uiSettingUpLocalStorageDrivers")},
        {0.47, t("uiCheckingLanguageUpdates")},
        {0.49, QStringLiteral("Preparing googlefonts")},
        {0.5, t("uiLoadingGoogleFontsCatalog")},
        {0.55, t("uiConfiguringLocationDatabase")},
        {0.65, t("uiLoadingAstrologyAssets")},
        {0.75, t("uiLoadingStarData")},
        {0.85, t("uiLoadingLanguageAndSettings")},
        {0.98, t("uiPreparingTabRecovery")},
        {1.0, t("uiReady")},
    };
    EXPECT_EQ(steps, expected);
    // The download's fraction reaches the screen as a whole percentage.
    EXPECT_TRUE(reports.contains(std::pair {0.49, QStringLiteral("Preparing tzdata: 50%")}));
    EXPECT_EQ(reports.front(), (std::pair {0.0, t("uiStartingUp")}));

    EXPECT_EQ(translations.currentRecord().code, QStringLiteral("en"));
    // The "xx" from SetUp is gone, so the sequence did set the language, yet the next line finds
    // no stored settings: a first run must not write defaults as if the user had chosen them.
    EXPECT_EQ(globalSettings(), newSettings());
    EXPECT_FALSE(preferences->contains(QLatin1String(kSettingsPreferenceKey)));
    EXPECT_TRUE(fileOpen.startupFinished);
    EXPECT_EQ(places->opens, 1);
    // This latitude is the one FakePlaces returns, so the place came through the place service.
    EXPECT_EQ(applicationDefaultPlace().latitude, 13.5);
    EXPECT_TRUE(QFile::exists(support + QStringLiteral("/ephe_files/sepl_18.se1")));
    EXPECT_EQ(state->content()->objectName(), QStringLiteral("workspace"));

    // The content fades in over the start-up screen, which goes once the fade is over.
    ASSERT_NE(state->startupScreen(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(state->startupScreen() == nullptr, 3000);
    // The opacity effect must go with the fade, or the workspace would go on being drawn through
    // it.
    EXPECT_EQ(state->content()->graphicsEffect(), nullptr);
    const int shown = static_cast<int>(reports.size());
    state->setStartupProgress(0.3, QStringLiteral("late"));
    EXPECT_EQ(reports.size(), shown); // dropped: the screen is gone
}

TEST_F(StartupHarness, TheStoredLanguageIsSelectedOrEnglishWhenItsCatalogDoesNotShip)
{
    for (const bool tamilShips : {true, false}) {
        SCOPED_TRACE(tamilShips ? "Tamil catalog" : "no Tamil catalog");
        // The second pass must not find the Tamil catalog, the files or the downloads of the first
        // one.
        QDir(support).removeRecursively();
        const QString languages = support + QStringLiteral("/languages/");
        QDir().mkpath(languages);
        const auto catalog = [&](const char* code, const char* name) {
            QFile file(languages + QLatin1String(code) + QStringLiteral(".json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Both arguments are filled in by one call, so "%2" is replaced at both places, in the
            // name and in the only text.
            file.write(QStringLiteral(R"({"code": "%1", "name": "%2", "translations": {"uiReady": "%2"}})")
                           .arg(QLatin1String(code), QLatin1String(name))
                           .toUtf8());
        };
        catalog("en", "English");
        if (tamilShips) {
            catalog("ta", "Tamil");
        }
        auto store = std::make_unique<MemoryPreferences>();
        AppSettings stored = newSettings();
        stored.language = QStringLiteral("ta");
        storeSettings(*store, stored);
        make(std::move(store));
        state->start();
        waitForContent();
        EXPECT_EQ(translations.currentRecord().code, tamilShips ? QStringLiteral("ta") : QStringLiteral("en"));
        // The stored choice stays "ta" even when English has to stand in, so Tamil can come back
        // once its catalog is there.
        EXPECT_EQ(globalSettings().language, QStringLiteral("ta"));
    }
}

TEST_F(StartupHarness, AChartSyncThatNeverStartsIsCutOffAndARetryKeepsFourteenKinds)
{
    auto sync = std::make_shared<NeverStartingSync>();
    auto session = std::make_shared<FailingOnceTabSession>();
    services.chartSync = sync;
    services.tabSession = session;
    make();
    state->start();
    // The start-up asks for its timer when it begins to wait for the sync. Waiting for the entry
    // makes sure that this step has been reached.
    QTRY_COMPARE_WITH_TIMEOUT(timers.size(), std::size_t {1}, kStartTimeout);
    EXPECT_EQ(timers[0].delay, std::chrono::milliseconds(6000));
    // A short run of the event loop shows that nothing but the timer ends the wait.
    QTest::qWait(50);
    EXPECT_EQ(state->progress(), 0.85); // waiting for the sync
    // Plays the end of the time limit. The start-up then goes on to read the tab session, whose
    // first read fails, and so reaches the error screen.
    timers[0].fire();
    waitForError();
    EXPECT_EQ(state->errorText(), QStringLiteral("The session file could not be read"));

    QStringList expected;
    for (const DesignObjectKindInfo& kind : designObjectKinds()) {
        expected << QLatin1String(kind.typeName);
    }
    // The count and both ends are fixed here because `expected` comes from the table itself, and a
    // comparison with the registry alone would not notice a changed table.
    ASSERT_EQ(expected.size(), 14);
    EXPECT_EQ(expected.first(), QStringLiteral("NumerologyWidget"));
    EXPECT_EQ(expected.last(), QStringLiteral("TransitStringWidget"));
    EXPECT_EQ(typeNames(registry), expected);

    // The retry works on the same registry, where the first attempt has already put the kinds.
    // Adding them again must not give 28 entries.
    button("startupRetry")->click();
    waitForContent();
    EXPECT_EQ(typeNames(registry), expected);
    EXPECT_EQ(sync->starts, 1); // once per process
    // No second timer was asked for, so the retry does not wait for the sync again.
    EXPECT_EQ(timers.size(), std::size_t {1});
    EXPECT_EQ(session->reads, 2); // the failed read is tried again
}

TEST_F(StartupHarness, TheSyncServiceWaitingOnASilentDriveDoesNotHoldBackReady)
{
    MemoryPreferences syncPreferences;
    // The account is stored before the service is built, so that its start has a Drive to ask.
    syncPreferences.setValue(QStringLiteral("chartSync.") + syncAccountHash({}),
        QStringLiteral(R"({"provider":"google","account":"perm-1|user@example.com"})"));
    SilentDrive* drive = nullptr;
    ChartSyncParts parts;
    parts.preferences = &syncPreferences;
    parts.supportFolder = support;
    // Does nothing with the callback, so no repeated refresh can disturb the first one.
    parts.periodic = [](std::chrono::seconds, QObject*, std::function<void()>) {};
    parts.makeClient = [this, &drive](const QString&, const QString&) {
        auto client = std::make_unique<SilentDrive>();
        client->answerWhen = [this] {
            // The start-up's bound runs out while the Drive is silent.
            if (!timers.empty() && timers.front().fire) {
                // The callback is emptied before it is called. The condition is asked on every
                // turn of the nested loop, and the empty function then keeps the limit from being
                // fired a second time.
                std::exchange(timers.front().fire, {})();
            }
            // The Drive stays silent until the content is there. If the start-up waited for the
            // Drive, neither could go on, and the 30-second guard would have to end the call.
            return state->content() != nullptr;
        };
        // A plain pointer for the later check; the client itself is handed over to the service.
        drive = client.get();
        return client;
    };
    auto service = std::make_shared<ChartSyncService>(std::move(parts));
    services.chartSync = std::make_shared<ServiceChartSyncStart>(service);
    make();
    state->start();
    waitForContent();

    ASSERT_EQ(timers.size(), std::size_t {1});
    // The same limit as in the test above, which spells it out as 6000 milliseconds.
    EXPECT_EQ(timers[0].delay, kChartSyncStartBound);
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(drive->answeredAfterCondition); // "uiReady" came while the first refresh waited
    EXPECT_EQ(state->statusText(), translations.translate(QStringLiteral("uiReady")));
    EXPECT_TRUE(service->started());
    // The error thrown by account() ends the refresh as a failed sync and must not leave the
    // service busy, although the start-up has long gone on.
    EXPECT_EQ(service->statusKey(), QStringLiteral("syncFailed"));
    EXPECT_FALSE(service->busy());
}

TEST_F(StartupHarness, PathsSentDuringTheStartOpenOnlyTheLastOnceAfterReady)
{
    MethodChannel channel(QStringLiteral("kelvora/files-under-test"));
    registerFileOpenChannel(channel, fileOpen);
    QStringList opened;
    bool openedBeforeReady = false;
    bool openedWithContent = false;
    fileOpen.openChartFile = [&](const QString& path) {
        opened << path;
        // Records whether the workspace was there at the moment of the call, which can't be told
        // afterwards.
        openedWithContent = state->content() != nullptr;
    };
    make();
    QObject::connect(state.get(), &RootAppState::rebuilt, [&] {
        // 0.45 lies in the middle of the start, before `startupFinished` is set. Both paths are
        // held back, and the second takes the place of the first.
        if (state->progress() == 0.45) {
            channel.invokeMethod(QStringLiteral("openFile"), QStringLiteral("/charts/first.kvra"));
            channel.invokeMethod(QStringLiteral("openFile"), QStringLiteral("/charts/second.kvra"));
        }
        // When the state reports 1.0 the path must still be waiting; an entry in `opened` at this
        // moment means that it was opened too early.
        if (state->progress() == 1.0 && !opened.isEmpty()) {
            openedBeforeReady = true;
        }
    });
    state->start();
    waitForContent();
    // The opening may come on a later turn of the event loop than the content, so it is awaited
    // and not read at once.
    QTRY_COMPARE(opened, QStringList {QStringLiteral("/charts/second.kvra")});
    // Leaves time for a second opening, which the size check would then find.
    QTest::qWait(50);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(openedBeforeReady);
    EXPECT_TRUE(openedWithContent); // once the content is there
    EXPECT_FALSE(fileOpen.pendingOpenPath.has_value());
}

TEST_F(StartupHarness, BrokenSettingsFailEveryRetryUntilTheResetKeepsTheirTextAside)
{
    auto store = std::make_unique<MemoryPreferences>();
    // The text breaks off after the colon, so it can't be parsed as JSON.
    const QString broken = QStringLiteral("{\"houseSystem\": ");
    store->setValue(QLatin1String(kSettingsPreferenceKey), broken);
    make(std::move(store));
    state->start();
    waitForError();
    const QString message = state->errorText();
    EXPECT_FALSE(message.isEmpty());
    // Reads the same broken text a second time, with a folder of its own, to get the expected
    // message from the reader in place of a fixed wording.
    const StoredSettings reading = readStoredSettings(*preferences, dir.filePath(QStringLiteral("elsewhere")));
    EXPECT_EQ(message, reading.error); // the reader's own message
    auto* screen = state->startupScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<StartupParagraph*>(QStringLiteral("startupError"))->text(),
        translateWithArgs(QStringLiteral("uiInitializationError0"), {message}));
    // The reset is offered because the settings are at fault; after a failed download the same
    // button is hidden.
    ASSERT_TRUE(button("startupResetSettings")->isVisible());

    errors.clear();
    // A retry alone changes nothing about the stored text, so it has to end in the same message.
    button("startupRetry")->click();
    waitForError();
    EXPECT_EQ(state->errorText(), message);

    button("startupResetSettings")->click();
    waitForContent();
    // The old text is kept byte for byte in a file, and the preferences can be read again
    // afterwards, so the reset loses nothing the user had.
    EXPECT_EQ(readFile(support + QLatin1Char('/') + QLatin1String(kBrokenSettingsFileName)), broken.toUtf8());
    EXPECT_EQ(readStoredSettings(*preferences, support).state, StoredSettingsState::loaded);
}

TEST_F(StartupHarness, TheSettingsCityFromThePlacesDatabaseBecomesTheDefaultPlaceOrTheFallbackWhenAbsent)
{
    struct Case {
        int cityId;
        DefaultPlace expected;
    };
    const DefaultPlace fallback = fallbackDefaultPlace();
    // City 133210 is in the database and gives its stored values; 424242 is not, so the fallback
    // place is expected.
    for (const Case& c :
        {Case {133210, {133210, 13.25, 80.25, QStringLiteral("Asia/Kolkata")}}, Case {424242, fallback}}) {
        SCOPED_TRACE(c.cityId);
        QDir(support).removeRecursively();
        QDir().mkpath(support);
        writePlacesDatabase(support + QStringLiteral("/tzdata.db"), true);
        // This place is neither of the two expected results, so a start-up that left the default
        // place alone would fail in both passes.
        setApplicationDefaultPlace(DefaultPlace {1, 1, 1, QStringLiteral("Europe/Paris")});
        auto places = std::make_shared<TzDatabasePlaces>();
        services.places = places;
        auto store = std::make_unique<MemoryPreferences>();
        AppSettings stored = newSettings();
        stored.cityId = c.cityId;
        storeSettings(*store, stored);
        make(std::move(store));
        state->start();
        waitForContent();
        const DefaultPlace place = applicationDefaultPlace();
        EXPECT_EQ(place.cityId, c.expected.cityId);
        EXPECT_EQ(place.latitude, c.expected.latitude);
        EXPECT_EQ(place.longitude, c.expected.longitude);
        EXPECT_EQ(place.zoneName, c.expected.zoneName);
        // The manager stays open for the screens that search places.
        ASSERT_NE(places->manager(), nullptr);
        // result() blocks until the lookup has finished, so no event loop is needed here.
        const auto found = places->manager()->placeById(133210).result();
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->country.name, QStringLiteral("India"));
        // Charts take their place texts from the same open database.
        const PlaceLookup lookup = applicationPlaceLookup();
        ASSERT_TRUE(lookup);
        const auto looked = lookup(133210);
        ASSERT_TRUE(looked.has_value());
        EXPECT_EQ(looked->city.id, 133210);
        // An unknown city gives an empty result here too, and does not throw.
        EXPECT_FALSE(lookup(424242).has_value());
        // The state goes before the next pass deletes its support folder and puts another place
        // service in.
        state.reset();
    }
}

// A damaged places database is replaced from the archive at start-up; when that fails the error
// screen says so, the file stays as it was, and Retry repairs again.
TEST_F(StartupHarness, APlacesDatabaseWithoutCountriesIsRepairedAndRetryRepairsAgain)
{
    QDir().mkpath(support);
    const QString path = support + QStringLiteral("/tzdata.db");
    writePlacesDatabase(path, false);
    // Kept to show that a failed repair leaves the damaged file as it was, byte for byte.
    const QByteArray before = readFile(path);
    ASSERT_FALSE(before.isEmpty());
    services.places = std::make_shared<TzDatabasePlaces>();
    downloader.failWith = QStringLiteral("Could not reach the download server");
    // The fonts can be placed, so the error on the screen can only come from the repair of the
    // places database.
    downloader.failOnly = QStringLiteral("tzdata");
    make();
    state->start();
    waitForError();
    EXPECT_EQ(state->errorText(), QStringLiteral("Could not reach the download server"));
    EXPECT_EQ(downloader.assets, (QStringList {QStringLiteral("googlefonts"), QStringLiteral("tzdata")}));
    EXPECT_EQ(readFile(path), before);

    downloader.failWith.clear();
    button("startupRetry")->click();
    waitForContent();
    EXPECT_EQ(downloader.assets.count(QStringLiteral("tzdata")), 2); // the repair ran again
    // An empty text means that no problem was found, so the file now has the table it lacked.
    EXPECT_EQ(placesDatabaseProblem(path), QString());
    // 13.25 is the value in the repaired database, so the place service has opened the new file.
    EXPECT_EQ(applicationDefaultPlace().latitude, 13.25);
}

TEST_F(StartupHarness, DownloadAssetsAgainDiscardsTheDownloadsAndRunsANewAttempt)
{
    downloader.failWith = QStringLiteral("Could not reach the download server");
    make();
    state->start();
    waitForError();
    EXPECT_EQ(state->errorText(), QStringLiteral("Could not reach the download server"));
    EXPECT_FALSE(button("startupResetSettings")->isVisible());

    const QString downloads = support + QStringLiteral("/.asset-downloads/");
    QDir().mkpath(downloads);
    // For both assets this is a finished archive, a partial one and the two JSON files beside the
    // partial one. A leftover would let the next attempt continue an old download.
    for (const char* name : {"googlefonts.zip", "googlefonts.zip.part", "googlefonts.zip.part.http.json",
             "googlefonts.zip.part.http.json.pending", "tzdata.zip", "tzdata.zip.part", "tzdata.zip.part.http.json",
             "tzdata.zip.part.http.json.pending"}) {
        QFile file(downloads + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    downloader.failWith.clear();
    // Both lists are emptied so that they hold the new attempt alone.
    downloader.assets.clear();
    reports.clear();
    button("startupDownloadAgain")->click();
    ASSERT_FALSE(reports.isEmpty());
    // Checked right after the click, without a turn of the event loop, so the restart text and the
    // emptied folder must come from the click itself.
    EXPECT_EQ(reports.front().second, QStringLiteral("Restarting asset downloads"));
    EXPECT_TRUE(state->errorText().isEmpty());
    EXPECT_TRUE(QDir(downloads).entryList(QDir::Files).isEmpty());
    waitForContent();
    EXPECT_EQ(downloader.assets, (QStringList {QStringLiteral("googlefonts"), QStringLiteral("tzdata")}));
}

namespace {

// A ZIP of one member, made with libzip.
QByteArray zipOf(const QString& folder, const char* name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(QStringLiteral("made.zip"));
    // A test calls this twice with one folder, so the archive made before has to go first.
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The last argument is 0, so libzip does not free the buffer. It still belongs to the caller
    // and has to stay alive until zip_close.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    // The archive is written here, when libzip reads the source; reading the file any earlier
    // would find no finished ZIP.
    zip_close(archive);
    return kelvora::test::readFile(path);
}

AssetArchivePin pinOf(const QByteArray& bytes)
{
    // The exact byte count and the lower-case hexadecimal SHA-256 of the archive. A change of one
    // byte needs a new pin.
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

} // namespace

TEST_F(StartupHarness, AServerArchiveShowsItsBytesAFailedCheckIsReusedAndDownloadingAgainStartsAtZero)
{
    kelvora::test::LoopbackHttpServer server;
    kelvora::test::LoopbackByteResource archive;
    archive.etag = "\"t1\"";
    // The pin is made from these very bytes, so size and hash agree and the attempt gets as far as
    // the check for the required files.
    archive.data = zipOf(dir.path(), "notes.txt", QByteArray(600'000, 'n')); // lacks tzdata.db
    archive.chunkBytes = 64 * 1024; // bytes arrive over several turns of the loop
    archive.chunkDelayMs = 5;
    // The script refers to `archive` and does not copy it, so the data and etag set further down
    // are served without a new script.
    server.setScript([&](const kelvora::test::LoopbackRequest& request) {
        return request.path() == u"/assets/tzdata.zip" ? archive.reply(request) : kelvora::test::LoopbackReply(404);
    });
    // The fonts are in place, so only the places archive is asked for.
    const QString fonts = support + QStringLiteral("/google_fonts/");
    QDir().mkpath(fonts);
    for (const Json& name :
        parseJson(kelvora::test::readFile(QStringLiteral(":/assets/fonts/google_font_files.json")))) {
        // The content does not matter here; a file under each listed name is enough for the fonts
        // to count as present.
        kelvora::test::writeFile(fonts + toQString(name), "font");
    }
    ServerAssetDownloads downloads(
        server.origin(), QHash<QString, AssetArchivePin> {{QStringLiteral("tzdata"), pinOf(archive.data)}});
    // Has to come before make(), which picks the downloader.
    assetDownloader = &downloads;
    make();
    state->start();
    waitForError();
    EXPECT_EQ(state->errorText(), QStringLiteral("Downloaded archive is missing 1 required files: tzdata.db"));
    const auto shown = [this](const QString& start) {
        // Compares the beginning only, because the byte counts after it change while the download
        // runs.
        return std::any_of(reports.cbegin(), reports.cend(), [&](const auto& r) { return r.second.startsWith(start); });
    };
    EXPECT_TRUE(shown(QStringLiteral("Downloading tzdata: "))) << "the start-up screen drew no download progress";

    // The complete ZIP is kept and checked again, without the network.
    server.clearRequests();
    reports.clear();
    errors.clear();
    button("startupRetry")->click();
    waitForError();
    EXPECT_TRUE(shown(QStringLiteral("Using downloaded tzdata")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(state->errorText(), QStringLiteral("Downloaded archive is missing 1 required files: tzdata.db"));

    // "Download assets again" forgets it; the good archive is fetched from byte 0.
    QFile::remove(support + QStringLiteral("/tzdata.db"));
    const QString made = dir.filePath(QStringLiteral("places.db"));
    // Built outside the support folder, so the start-up can get this database only through the
    // archive.
    writePlacesDatabase(made, true);
    archive.data = zipOf(dir.path(), "tzdata.db", kelvora::test::readFile(made));
    archive.etag = "\"t2\"";
    // The object is assigned in place and keeps its address, so the pointer given to the root
    // state now leads to the new pin. The old pin would reject the new archive.
    downloads = ServerAssetDownloads(
        server.origin(), QHash<QString, AssetArchivePin> {{QStringLiteral("tzdata"), pinOf(archive.data)}});
    button("startupDownloadAgain")->click();
    waitForContent();
    ASSERT_FALSE(server.requests().isEmpty());
    for (const auto& request : server.requests()) {
        // "bytes=0-0" asks for the first byte alone. A range that began further on would mean that
        // the old download was being continued.
        EXPECT_TRUE(request.header("range").isEmpty() || request.header("range") == "bytes=0-0")
            << request.header("range").toStdString();
    }
    // Compared as a plain condition, so a failure does not print the bytes of the database.
    EXPECT_TRUE(kelvora::test::readFile(support + QStringLiteral("/tzdata.db")) == kelvora::test::readFile(made));
}

TEST_F(StartupHarness, ALanguageUpdateShowsTheLanguagesNameAndIsLoadedAfterwards)
{
    kelvora::test::LoopbackHttpServer server;
    // The catalog calls itself "Tamil" while the update entry below says "தமிழ்", so the progress
    // text shows which of the two names was used.
    const QByteArray catalog = QByteArray::fromStdString(
        jsonCompact({{"code", "ta"}, {"name", "Tamil"}, {"translations", {{"uiReady", "தயார் (server)"}}}}));
    server.setScript([&](const kelvora::test::LoopbackRequest& request) {
        if (request.path() == u"/api/v2/updates/languages") {
            // Hash and size are computed from the bytes that are served. The download address is
            // relative: joined to "/api/v2" it gives the path answered below.
            const Json entry = {{"code", "ta"}, {"version", "7"},
                {"sha256", QCryptographicHash::hash(catalog, QCryptographicHash::Sha256).toHex().toStdString()},
                {"size", catalog.size()}, {"downloadUrl", "updates/languages/ta.json"}, {"name", "தமிழ்"}};
            return kelvora::test::LoopbackReply::json(QByteArray::fromStdString(jsonCompact({{"languages", {entry}}})));
        }
        return request.path() == u"/api/v2/updates/languages/ta.json" ? kelvora::test::LoopbackReply::json(catalog)
                                                                      : kelvora::test::LoopbackReply(404);
    });
    ServerLanguageCatalogUpdater updater(QUrl(server.origin().toString() + QStringLiteral("/api/v2")));
    // Set before make(), which copies the pointer. Without an updater, as in the first-run test,
    // no step at 0.48 is reported.
    languageUpdates = &updater;
    make();
    state->start();
    waitForContent();
    const QString updating
        = translations.translateWithArgs(QStringLiteral("uiUpdatingLanguage"), {QStringLiteral("தமிழ்")});
    EXPECT_TRUE(reports.contains(std::pair {0.48, updating}));
    // Selecting the language after the start shows that the fetched catalog was loaded and not
    // just stored; "(server)" marks its text.
    translations.selectLanguage(QStringLiteral("ta"));
    EXPECT_EQ(translations.translate(QStringLiteral("uiReady")), QStringLiteral("தயார் (server)"));
}

TEST(StartupCurves, TheCrossFadeFollowsItsTwoCubicCurves)
{
    // Points of the cubic Bézier curves at the parameter 0.5: (0.5·3·c1 + 0.5·3·c2 + 1) / 8.
    const QEasingCurve in = incomingCurve();
    const QEasingCurve out = outgoingCurve();
    // The control points (0.55, 0.055) and (0.675, 0.19) give x = 4.675 / 8 = 0.584 and y = 1.735
    // / 8 = 0.217, so the new content is still faint past the middle of the fade.
    EXPECT_NEAR(in.valueForProgress((3 * 0.55 + 3 * 0.675 + 1) / 8), (3 * 0.055 + 3 * 0.19 + 1) / 8, 1e-3);
    // The control points (0.215, 0.61) and (0.355, 1.0) give x = 2.71 / 8 = 0.339 and y = 5.83 / 8
    // = 0.729, so this curve does most of its change early.
    EXPECT_NEAR(out.valueForProgress((3 * 0.215 + 3 * 0.355 + 1) / 8), (3 * 0.61 + 3 * 1.0 + 1) / 8, 1e-3);
    // The curve has to end at 1, or the content would jump when the fade is over.
    EXPECT_NEAR(in.valueForProgress(1.0), 1.0, 1e-9);
}
