#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "startup/startup_services.h"

namespace kelvora {

class OpenDocuments;
class Preferences;
class TabSessionStore;
struct FileOpenState;

// The start-up's recent-charts step reads the documents' recent list.
class DocumentsRecentChartsLoad : public RecentChartsLoad {
public:
    explicit DocumentsRecentChartsLoad(std::weak_ptr<OpenDocuments> documents);
    void loadRecentCharts() override;

private:
    std::weak_ptr<OpenDocuments> m_documents;
};

// The start-up's tab-session step reads the last session and writes the run marker.
class DocumentsTabSessionRead : public TabSessionRead {
public:
    explicit DocumentsTabSessionRead(std::shared_ptr<TabSessionStore> store);
    void readTabSession() override;

private:
    std::shared_ptr<TabSessionStore> m_store;
};

// The start-up's welcome-quotes step starts reading the program's quote catalog, whose key the
// preferences may name.
class CatalogWelcomeQuotePreload : public WelcomeQuotePreload {
public:
    explicit CatalogWelcomeQuotePreload(const Preferences* preferences);
    void preloadWelcomeQuotes() override;

private:
    const Preferences* m_preferences;
};

// Paths that arrive on the file channel (command line, a second start) open in a tab, or bring
// their tab forward. A path that does not open, missing files included, is told to the user with
// the file and the reason ("Could not open <path>: <reason>"), and logged.
void openFileChannelPathsIn(
    FileOpenState& state, std::weak_ptr<OpenDocuments> documents, std::function<void(const QString&)> tell);

} // namespace kelvora
