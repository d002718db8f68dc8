/*
 * Runs the start-up as a list of steps, one after another on the event loop. start posts the first
 * step; each step gets a next to call when it is done, which posts the following one, and futures
 * are awaited through whenReady. The steps share the environment, the stored settings read by the
 * first step and the result they fill for finished. Their order matters: settings come before the
 * language and the city, and the data files before the places database. An exception that a step
 * lets out ends the run through fail.
 */
#include "startup/startup_sequence.h"

#include <type_traits>

#include <QDebug>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include "analysis/application_default_place.h"
#include "astro/kp_horary_tables.h"
#include "charts/ephemeris.h"
#include "common/errors.h"
#include "common/json.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "drawing/font_service.h"
#include "objects/object_kinds.h"
#include "objects/varshaphala/varshaphala_tables.h"
#include "printing/pdf_share.h"
#include "settings/appearance_scheduler.h"
#include "settings/translation_service.h"
#include "shell/file_open_channel.h"
#include "shell/startup_assets.h"
#include "startup/data_assets.h"
#include "startup/startup_places.h"

namespace kelvora {

namespace {

using Next = std::function<void()>;
using Step = std::function<void(const Next&)>;

// A step that is done when its work returns.
Step at_once(std::function<void()> work)
{
    return [work = std::move(work)](const Next& next) {
        work();
        next();
    };
}

QStringList readFontFileNames(const QString& assetRoot)
{
    // The root is joined without a separator, so it must bring its own: ":/" gives
    // ":/assets/fonts/google_font_files.json".
    const QString path = assetRoot + QStringLiteral("assets/fonts/google_font_files.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    }
    const Json list = parseJson(file.readAll());
    if (!list.is_array()) {
        throw TypeError(QStringLiteral("The font catalog %1 is not a list").arg(path));
    }
    QStringList names;
    for (const Json& name : list) {
        if (!name.is_string()) {
            throw TypeError(QStringLiteral("The font catalog %1 holds a name that is not a text").arg(path));
        }
        names << toQString(name);
    }
    return names;
}

// The percentage of a download as the start-up screen shows it: whole, rounded.
QString assetProgressText(const QString& text, std::optional<double> fraction)
{
    if (!fraction) {
        return text;
    }
    // A fraction of 0.426 with the text "Preparing tzdata" gives "Preparing tzdata: 43%".
    return text + QStringLiteral(": ") + QString::number(std::llround(*fraction * 100)) + QLatin1Char('%');
}

} // namespace

QString applicationSupportFolder()
{
    // Qt builds this path from the organisation and application names, so they must be set before
    // the call; the folder is only named and may not exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

StartupSequence::StartupSequence(StartupEnvironment environment, StartupProgress progress, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_progress(std::move(progress))
{
    auto& e = m_environment;
    if (!e.preferences || !e.appearance) {
        throw ArgumentError(QStringLiteral("The start-up needs a preferences store and the appearance"));
    }
    if (!e.translations) {
        e.translations = &translationService();
    }
    if (!e.fileOpen) {
        e.fileOpen = &FileOpenState::instance();
    }
    if (!e.objectKinds) {
        e.objectKinds = &objectKindRegistry();
    }
    if (!e.once) {
        // Without flags from the caller the sequence uses its own, so a retry with another such
        // sequence does the once-only work again.
        e.once = &m_ownOnce;
    }
    if (!e.services.places) {
        e.services.places = programStartupPlaces();
    }
    if (!e.services.timer) {
        e.services.timer = [](std::chrono::milliseconds delay, QObject* context, std::function<void()> fire) {
            QTimer::singleShot(delay, context, std::move(fire));
        };
    }
    if (!e.afterNextFrame) {
        e.afterNextFrame = [this](std::function<void()> done) { QTimer::singleShot(0, this, std::move(done)); };
    }
    buildSteps();
}

StartupSequence::~StartupSequence() = default;

void StartupSequence::report(double fraction, const char* key)
{
    if (m_progress) {
        m_progress(fraction, m_environment.translations->translate(QLatin1String(key)));
    }
}

void StartupSequence::buildSteps()
{
    auto& e = m_environment;
    m_steps = {
        at_once([this, &e] {
            report(0.45, "uiSettingUpLocalStorageDrivers");
            // Qt's SQLite driver is built in; nothing to set up before the first connection.
            m_stored = readStoredSettings(*e.preferences, e.supportFolder);
            if (m_stored.state == StoredSettingsState::broken) {
                throw StartupFailure {m_stored.error, m_stored};
            }
            if (m_stored.state == StoredSettingsState::loaded) {
                globalSettings() = m_stored.settings;
            }
            e.translations->setApplicationSupportFolder(e.supportFolder);
            e.translations->loadLanguages();
        }),
        [this, &e](const Next& next) {
            report(0.47, "uiCheckingLanguageUpdates");
            const auto& directory = e.translations->languagesDirectory();
            if (!directory) {
                next();
                return;
            }
            // Static, so that the updater still exists when its answer arrives after this step has
            // returned.
            static NoLanguageCatalogUpdates none;
            LanguageCatalogUpdater& updater = e.languageUpdates ? *e.languageUpdates : none;
            // The pass may outlive the sequence (the program closed meanwhile): its reports then go nowhere.
            const QPointer<StartupSequence> self(this);
            whenReady(updater.updateLanguageCatalogs(*directory,
                          [self, &e](const QString& name) {
                              // self is tested first because e refers into the sequence and must
                              // not be touched once that is gone.
                              if (self && self->m_progress) {
                                  self->m_progress(0.48,
                                      e.translations->translateWithArgs(QStringLiteral("uiUpdatingLanguage"), {name}));
                              }
                          }),
                [&e, next](int) {
                    e.translations->loadLanguages(false);
                    next();
                });
        },
        at_once([this, &e] {
            const bool stored = m_stored.state == StoredSettingsState::loaded;
            selectLanguage(*e.translations, stored ? m_stored.settings.language : QStringLiteral("en"));
            if (!e.appearance->themes().current()) {
                e.appearance->loadApplicationPreferences();
            }
            if (!stored) {
                // Not written here: a first run stores its settings when the user saves them.
                globalSettings() = newSettings();
            }
        }),
        [this, &e](const Next& next) {
            const QStringList fontFiles = readFontFileNames(e.assetRoot);
            // Kept alive with the wait; the downloads answer from the event loop, so the screen draws.
            auto bundled = std::make_shared<BundledAssetArchives>();
            DataAssetDownloader& downloader = e.downloader ? *e.downloader : *bundled;
            const QPointer<StartupSequence> self(this);
            whenReady(checkDownloadableAssets(downloader, e.supportFolder, fontFiles,
                          [self](const QString& text, std::optional<double> fraction) {
                              if (self && self->m_progress) {
                                  // Asset messages are all reported at 0.49; the download's own
                                  // fraction shows only in the text.
                                  self->m_progress(0.49, assetProgressText(text, fraction));
                              }
                          }),
                [&e, next, bundled] {
                    // Reached only when the asset check succeeded: a failed check ends the
                    // start-up in whenReady. The folder is the one whose font files were just
                    // checked.
                    fontService().useLocalFontFolder(
                        e.supportFolder + QLatin1Char('/') + QLatin1String(kFontFolderName));
                    // A failure to prepare print bundles is logged and the start-up goes on, while
                    // an exception from the calls around this block ends it.
                    try {
                        e.services.printBundles->preparePrintBundles();
                    } catch (const std::exception& error) {
                        qDebug().noquote()
                            << "Could not prepare bundled print bundles: " + QString::fromUtf8(error.what());
                    }
                    // What the last run shared has been handed on by now.
                    clearSharedPdfs(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
                    next();
                });
        },
        [this, &e](const Next& next) {
            report(0.5, "uiLoadingGoogleFontsCatalog");
            if (!e.once->fontCatalogLoaded) {
                // Marked before the loading, so a later attempt that shares the flags does not
                // repeat it. The two calls below are made for what they load, as their results are
                // dropped.
                e.once->fontCatalogLoaded = true;
                webFontFamilies();
                fontService().sortedFamilies();
            }
            e.afterNextFrame(next);
        },
        [this, &e](const Next& next) {
            report(0.55, "uiConfiguringLocationDatabase");
            // The city is asked for only after the open has finished: TzDatabasePlaces answers
            // placeById with a StateError while it has no manager.
            whenReady(e.services.places->open(e.supportFolder), [this, &e, next] {
                whenReady(e.services.places->placeById(globalSettings().cityId),
                    [&e, next](const std::optional<DefaultPlace>& place) {
                        setApplicationDefaultPlace(place ? *place : fallbackDefaultPlace());
                        // Taken after the open, because the lookup of TzDatabasePlaces holds the
                        // manager of that moment weakly; taken earlier, it could hold none and
                        // find nothing.
                        setApplicationPlaceLookup(e.services.places->placeLookup());
                        next();
                    });
            });
        },
        at_once([this, &e] {
            auto controller = std::make_shared<DesignDocumentController>(std::make_shared<LayoutFiles>(e.supportFolder),
                e.preferences, [&e](const QString& key) { return e.translations->translate(key); });
            controller->load();
            m_result.designDocuments = std::move(controller);
        }),
        at_once([this, &e] {
            report(0.65, "uiLoadingAstrologyAssets");
            initEphemeris(ephemerisFolderFor(e.supportFolder), ephemerisDataAssets(), e.assetRoot);
        }),
        at_once([this, &e] {
            report(0.75, "uiLoadingStarData");
            loadKpHoraryTables(e.assetRoot);
            // No once flag guards this, so a retry calls the hook again, and it must bear
            // registering the views repeatedly.
            if (e.registerObjectViews) {
                e.registerObjectViews(*e.objectKinds);
            }
        }),
        at_once([this, &e] {
            report(0.85, "uiLoadingLanguageAndSettings");
            try {
                e.services.welcomeQuotes->preloadWelcomeQuotes();
            } catch (const std::exception&) {
                // The home screen shows no quote then.
            }
            e.services.recentCharts->loadRecentCharts();
        }),
        [this, &e](const Next& next) {
            if (e.once->chartSyncStarted) {
                next();
                return;
            }
            e.once->chartSyncStarted = true;
            // Whichever comes first goes on; the pass itself carries on in the background.
            auto goneOn = std::make_shared<bool>(false);
            const Next onceOnly = [goneOn, next] {
                if (!*goneOn) {
                    *goneOn = true;
                    next();
                }
            };
            // The timer is armed before the pass starts, so the start-up goes on after
            // kChartSyncStartBound even when the pass never answers. If the timer fires first, it
            // sets goneOn and posts the next step; the later answer of the pass finds goneOn true
            // and does nothing.
            e.services.timer(kChartSyncStartBound, this, onceOnly);
            try {
                e.services.chartSync->startChartSync(onceOnly);
            } catch (const std::exception&) {
                // Should the pass have answered before it threw, goneOn keeps the sequence from
                // advancing twice.
                onceOnly();
            }
        },
        // The Tamil chart labels of small screens never apply: a desktop is a large-screen device.
        at_once([this, &e] {
            report(0.98, "uiPreparingTabRecovery");
            if (!e.once->tabSessionRead) {
                e.services.tabSession->readTabSession();
                e.once->tabSessionRead = true; // a failed read is tried again by the next attempt
            }
        }),
        at_once([this, &e] {
            report(1.0, "uiReady");
            applyStartupTableTextSize(globalSettings().language);
            e.fileOpen->startupFinished = true;
        }),
    };
}

void StartupSequence::start(Finished finished, Failed failed)
{
    m_finished = std::move(finished);
    m_failed = std::move(failed);
    QTimer::singleShot(0, this, [this] { runStep(0); });
}

void StartupSequence::fail(const StartupFailure& failure)
{
    // The first end wins: a later failure is dropped, so the failure callback runs at most once
    // and not after the finished one.
    if (m_over) {
        return;
    }
    m_over = true;
    if (m_failed) {
        m_failed(failure);
    }
}

void StartupSequence::guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const StartupFailure& failure) {
        // A StartupFailure is passed on whole, with the stored settings that the broken-settings
        // step puts in it; another exception keeps only its text.
        fail(failure);
    } catch (const std::exception& error) {
        fail(StartupFailure {QString::fromUtf8(error.what()), std::nullopt});
    }
}

// Calls done with the future's result from the event loop, under guarded, so that an exception of
// the work or of done ends the start-up. When the future fails or is cancelled, done is not called
// and the step does not go on.
template <typename T, typename Done> void StartupSequence::whenReady(QFuture<T> future, Done done)
{
    // The watcher belongs to the sequence, so an answer after the sequence is gone is dropped.
    auto* watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)] {
        watcher->deleteLater();
        guarded([&] {
            QFuture<T> result = watcher->future();
            result.waitForFinished(); // rethrows the failure of the work
            // Checked after the wait, because Qt also counts a future that failed with an
            // exception as cancelled, and its own error would be lost the other way round. It must
            // come before result(), which needs a result to exist.
            if (result.isCanceled()) {
                throw StateError(QStringLiteral("A start-up step was cancelled"));
            }
            if constexpr (std::is_void_v<T>) {
                done();
            } else {
                done(result.result());
            }
        });
    });
    // Set after the connection, so that the finished signal of a future that is already done is
    // not missed.
    watcher->setFuture(std::move(future));
}

void StartupSequence::runStep(std::size_t index)
{
    if (m_over) {
        return;
    }
    // The list has 13 steps, 0 to 12, so index 13 means that the last step has called next.
    if (index == m_steps.size()) {
        m_over = true;
        if (m_finished) {
            m_finished(std::move(m_result));
        }
        return;
    }
    const QPointer<StartupSequence> self(this);
    const Next next = [self, index] {
        // Posted, not called directly, so the stack unwinds and the event loop gets a turn between
        // steps, in which the progress can be drawn. Each call posts the following step, so a step
        // must call next just once; a call after the sequence is gone does nothing.
        if (self) {
            QTimer::singleShot(0, self, [self, index] { self->runStep(index + 1); });
        }
    };
    guarded([&] { m_steps[index](next); });
}

// The sequence deletes itself after either callback, so the returned pointer is good only until
// then, or until the parent is destroyed. start only posts the first step, so the pointer is
// returned before a callback can run. The deletion is deferred because the callbacks run inside
// the sequence's own methods.
StartupSequence* runStartupSequence(StartupEnvironment environment, const StartupProgress& progress,
    StartupSequence::Finished finished, StartupSequence::Failed failed, QObject* parent)
{
    auto* sequence = new StartupSequence(std::move(environment), progress, parent);
    sequence->start(
        [sequence, finished = std::move(finished)](StartupResult result) {
            sequence->deleteLater();
            if (finished) {
                finished(std::move(result));
            }
        },
        [sequence, failed = std::move(failed)](const StartupFailure& failure) {
            sequence->deleteLater();
            if (failed) {
                failed(failure);
            }
        });
    return sequence;
}

} // namespace kelvora
