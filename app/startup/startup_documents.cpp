/*
 * Connects the start-up steps and the file channel to the open documents, the session store and
 * the quote catalog. The recent-charts step and the channel hold the documents weakly, so a call
 * after they are gone does nothing, while the tab-session step shares ownership of its store. A
 * path from the channel is checked first and then opened; a failure of either ends as one text
 * that is logged and told.
 */
#include "startup/startup_documents.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "documents/chart_files.h"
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

namespace {

// What a user reads when `path` cannot be opened from outside, or empty when it can: a missing file would otherwise
// be skipped without a word, and only regular files are read (a pipe would block the window).
QString unopenableReason(const OpenDocuments& documents, const QString& path)
{
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    // A document already in a tab passes even when its file has gone, as no file check is needed
    // for it. The match is on the absolute path, so a relative argument finds it too.
    const bool shown = std::any_of(documents.openDocuments().cbegin(), documents.openDocuments().cend(),
        [&absolute](const std::shared_ptr<OpenDocument>& d) { return d->path == absolute; });
    if (shown || file.isFile()) {
        return {};
    }
    // The second argument separates the cases left here: false for a missing path, true for a
    // folder or a pipe.
    return chartPathFailureText(path, file.exists());
}

} // namespace

void openFileChannelPathsIn(
    FileOpenState& state, std::weak_ptr<OpenDocuments> documents, std::function<void(const QString&)> tell)
{
    state.openChartFile = [documents = std::move(documents), tell = std::move(tell)](const QString& path) {
        const auto open = documents.lock();
        if (!open) {
            return;
        }
        QString text = unopenableReason(*open, path);
        if (text.isEmpty()) {
            try {
                open->openRecentOrPath(path);
                return;
            } catch (const std::exception& error) {
                text = QString::fromUtf8(error.what());
            }
        }
        qWarning("%s", qUtf8Printable(text));
        if (tell) {
            tell(text);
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
