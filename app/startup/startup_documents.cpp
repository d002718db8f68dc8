#include "startup/startup_documents.h"

#include "documents/open_documents.h"
#include "documents/session_store.h"
#include "documents/welcome_catalog.h"
#include "shell/file_open_channel.h"

namespace kelvora {

DocumentsRecentChartsLoad::DocumentsRecentChartsLoad(std::weak_ptr<OpenDocuments> documents)
    : m_documents(std::move(documents))
{
}

CatalogWelcomeQuotePreload::CatalogWelcomeQuotePreload(const Preferences* preferences)
    : m_preferences(preferences)
{
}

void CatalogWelcomeQuotePreload::preloadWelcomeQuotes()
{
    WelcomeCatalog::instance(QStringLiteral(":/assets"), m_preferences).preload();
}

void DocumentsRecentChartsLoad::loadRecentCharts()
{
    if (const auto documents = m_documents.lock()) {
        documents->recentCharts().loadRecentCharts();
    }
}

void openFileChannelPathsIn(FileOpenState& state, std::weak_ptr<OpenDocuments> documents)
{
    state.openChartFile = [documents = std::move(documents)](const QString& path) {
        if (const auto open = documents.lock()) {
            open->openRecentOrPathCommand(path);
        }
    };
}

DocumentsTabSessionRead::DocumentsTabSessionRead(std::shared_ptr<TabSessionStore> store)
    : m_store(std::move(store))
{
}

void DocumentsTabSessionRead::readTabSession()
{
    m_store->readTabSession();
}

} // namespace kelvora
