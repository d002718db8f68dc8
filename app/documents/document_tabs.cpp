#include "documents/document_tabs.h"

#include <algorithm>
#include <cmath>

#include <QScopeGuard>

#include "documents/open_documents.h"
#include "settings/translation_service.h"

namespace kelvora {

QString documentTitle(const ChartRecord& chart)
{
    const QString name = chart.name.trimmed();
    return name.isEmpty() ? translate(QStringLiteral("uiUnnamedPerson")) : name;
}

MatchRole matchRoleOf(const QString& documentId, const std::optional<MatchmakingPair>& pair)
{
    if (!pair) {
        return MatchRole::none;
    }
    if (documentId == pair->boyId) {
        return MatchRole::boy;
    }
    return documentId == pair->girlId ? MatchRole::girl : MatchRole::none;
}

QList<DocumentTab> documentTabs(const OpenDocuments& documents, const std::optional<MatchmakingPair>& pair)
{
    const auto active = documents.activeDocument();
    QList<DocumentTab> tabs;
    for (const auto& document : documents.openDocuments()) {
        DocumentTab tab;
        tab.document = document;
        tab.title = documentTitle(*document->chart);
        tab.path = document->path;
        tab.role = matchRoleOf(document->id, pair);
        tab.active = document == active;
        tab.unsaved = showsUnsavedMarker(*document);
        tabs.append(std::move(tab));
    }
    return tabs;
}

QString tabToolTip(const DocumentTab& tab)
{
    return tab.path ? tab.title + QLatin1Char('\n') + *tab.path : tab.title;
}

QString tabAccessibleName(const DocumentTab& tab)
{
    return tab.unsaved ? tab.title + QStringLiteral(", unsaved changes") : tab.title;
}

QString tabTitleWithMarker(const DocumentTab& tab)
{
    return tab.unsaved ? tab.title + QStringLiteral(" *") : tab.title;
}

QString matchRoleText(MatchRole role)
{
    switch (role) {
    case MatchRole::boy:
        return translate(QStringLiteral("boy"));
    case MatchRole::girl:
        return translate(QStringLiteral("girl"));
    case MatchRole::none:
        break;
    }
    return {};
}

QString tabLayoutSignature(double availableWidth, const QString& activeId, const QList<DocumentTab>& tabs)
{
    QStringList items;
    for (const DocumentTab& tab : tabs) {
        items.append(QStringLiteral("%1:%2").arg(reinterpret_cast<quintptr>(tab.document.get())).arg(tab.title));
    }
    return QStringLiteral("%1:%2:%3").arg(availableWidth).arg(activeId, items.join(QLatin1Char(',')));
}

double revealTabOffset(double offset, double tabStart, double tabWidth, double viewWidth, double maxOffset)
{
    const double start = tabStart;
    const double end = tabStart + tabWidth - viewWidth;
    double target = offset;
    if (start < target) {
        target = start;
    }
    if (target < end + kRevealMargin) {
        target = end + kRevealMargin;
    }
    if (tabWidth + kRevealMargin > viewWidth) {
        target = start;
    }
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

bool revealNeedsScroll(double offset, double target)
{
    return std::abs(target - offset) > 0.5;
}

void TabCloser::closeTabOnce(const std::shared_ptr<OpenDocument>& document, const std::function<void()>& close)
{
    const OpenDocument* key = document.get();
    if (m_closing.contains(key)) {
        return;
    }
    m_closing.insert(key);
    const auto done = qScopeGuard([this, key] { m_closing.remove(key); });
    close();
}

} // namespace kelvora
