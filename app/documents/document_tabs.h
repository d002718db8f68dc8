#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "calculators/matchmaking_pair.h"

namespace kelvora {

struct ChartRecord;
struct OpenDocument;
class OpenDocuments;

// The role a document plays in the chosen matchmaking pair.
enum class MatchRole { none, boy, girl };

// What one tab of the document strip shows.
struct DocumentTab {
    std::shared_ptr<OpenDocument> document;
    QString title;
    std::optional<QString> path;
    MatchRole role = MatchRole::none;
    bool active = false;
    bool unsaved = false; // the " *" marker
};

// The chart's name when it is not blank, else the translated "Unnamed person".
QString documentTitle(const ChartRecord& chart);
MatchRole matchRoleOf(const QString& documentId, const std::optional<MatchmakingPair>& pair);

// One tab per open document in tab order; the active one is the document of the active chart.
QList<DocumentTab> documentTabs(const OpenDocuments& documents, const std::optional<MatchmakingPair>& pair);

// The title, then a line break and the path when the document has one.
QString tabToolTip(const DocumentTab& tab);
// The title, with ", unsaved changes" when the marker shows.
QString tabAccessibleName(const DocumentTab& tab);
// The title with " *" when the marker shows: the tab's text and the open-documents list entry.
QString tabTitleWithMarker(const DocumentTab& tab);
// The translated role ("Boy", "Girl"); empty for none.
QString matchRoleText(MatchRole role);

// Changes when the row must bring the active tab into view again: the width, the active chart and
// each document (by identity) with its title.
QString tabLayoutSignature(double availableWidth, const QString& activeId, const QList<DocumentTab>& tabs);

// The margin kept right of a tab brought into view from the right.
inline constexpr double kRevealMargin = 24.0;

// The scroll offset that brings a tab (its start and width in row coordinates) into a view of
// `viewWidth` at `offset`: its start when it lies left of the view or is wider than the view less
// the margin, its end plus the margin when it lies right of it, else the offset; clamped to
// 0..`maxOffset`.
double revealTabOffset(double offset, double tabStart, double tabWidth, double viewWidth, double maxOffset);
// Whether a scroll from `offset` to `target` is worth animating (more than half a pixel).
bool revealNeedsScroll(double offset, double target);

// Runs each document's close once at a time: a second request while the first is under way (a
// double click on the close button) does nothing.
class TabCloser {
public:
    void closeTabOnce(const std::shared_ptr<OpenDocument>& document, const std::function<void()>& close);
    bool closing(const OpenDocument* document) const { return m_closing.contains(document); }

private:
    QSet<const OpenDocument*> m_closing;
};

} // namespace kelvora
