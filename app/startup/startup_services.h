#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QFuture>
#include <QString>

#include "analysis/chart_analysis.h"

class QObject;

namespace kelvora {

// Progress of the start-up: a fraction in [0, 1] and a translated message.
using StartupProgress = std::function<void(double fraction, const QString& message)>;

// The services of later features that the start-up calls. Each default does nothing, so that the
// sequence runs its full order before those features exist.

// Asks whether an update is being installed before anything else loads.
class StartupUpdateCheck {
public:
    virtual ~StartupUpdateCheck() = default;
    // True when an update is being installed and the program restarts; reports fractions below 0.45.
    // Answers on the event loop, so that the start-up screen draws while the update arrives.
    virtual QFuture<bool> checkForUpdateAtStartup(const StartupProgress&) { return QtFuture::makeReadyFuture(false); }
};

// Prepares the print bundles that ship with the program; a failure only reaches the diagnostics.
class PrintBundlePreparation {
public:
    virtual ~PrintBundlePreparation() = default;
    virtual void preparePrintBundles() { }
};

// Reads the catalog of welcome quotes ahead of the home screen; failures are ignored.
class WelcomeQuotePreload {
public:
    virtual ~WelcomeQuotePreload() = default;
    virtual void preloadWelcomeQuotes() { }
};

// Reads the list of recent charts.
class RecentChartsLoad {
public:
    virtual ~RecentChartsLoad() = default;
    virtual void loadRecentCharts() { }
};

// Starts the copy of the charts in the user's drive; `started` is called once the service and its
// first pass have started (or failed). The start-up waits for it only so long.
class ChartSyncStart {
public:
    virtual ~ChartSyncStart() = default;
    virtual void startChartSync(const std::function<void()>& started) { started(); }
};

// Reads the session of the tabs open at the last end, so that they can be offered again.
class TabSessionRead {
public:
    virtual ~TabSessionRead() = default;
    virtual void readTabSession() { }
};

// The places database as the start-up uses it: opened, then asked for the default place. Both
// answer on the thread that asks, through their futures.
class StartupPlaces {
public:
    virtual ~StartupPlaces() = default;
    // Opens "tzdata.db" of the support folder; the future fails with the database's error.
    virtual QFuture<void> open(const QString& supportFolder) = 0;
    // The place of a city id, or none when the database does not hold it.
    virtual QFuture<std::optional<DefaultPlace>> placeById(qint64 cityId) = 0;
    // The lookup the charts take their place texts from once `open` succeeded; none by default.
    virtual PlaceLookup placeLookup() { return {}; }
};

// Calls `fire` once after `delay` unless `context` is gone first.
using StartupTimer = std::function<void(std::chrono::milliseconds delay, QObject* context, std::function<void()> fire)>;

struct StartupServices {
    std::shared_ptr<StartupUpdateCheck> updateCheck = std::make_shared<StartupUpdateCheck>();
    std::shared_ptr<PrintBundlePreparation> printBundles = std::make_shared<PrintBundlePreparation>();
    std::shared_ptr<WelcomeQuotePreload> welcomeQuotes = std::make_shared<WelcomeQuotePreload>();
    std::shared_ptr<RecentChartsLoad> recentCharts = std::make_shared<RecentChartsLoad>();
    std::shared_ptr<ChartSyncStart> chartSync = std::make_shared<ChartSyncStart>();
    std::shared_ptr<TabSessionRead> tabSession = std::make_shared<TabSessionRead>();
    std::shared_ptr<StartupPlaces> places; // none: the places database of the program
    StartupTimer timer; // none: a QTimer
};

// How long the start-up waits for the chart sync to start.
inline constexpr std::chrono::milliseconds kChartSyncStartBound {6000};

} // namespace kelvora
