#pragma once

#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QTextBrowser>

#include "documents/help_markdown.h"

class QTextDocument;

namespace kelvora {

// The colours of a help page by role, taken from the window's palette.
struct HelpColors {
    QColor text;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondColor; // the banner gradient's right end
    QColor calloutContainer;
    QColor onCallout;
    static HelpColors fromPalette(const QPalette& palette);
};

// Text sizes of a help page, in pixels.
inline constexpr int kHelpBaseSize = 15;
inline constexpr int kHelpBannerSize = 28;
inline constexpr int kHelpCaptionSize = 10;
inline constexpr int kHelpSectionSize = 21;
inline constexpr int kHelpSubheadingSize = 17;
inline constexpr char kHelpBannerCaption[] = "LEARN • EXPLORE • PRACTISE";

// Builds the page into `document` with cursors and formats, never from markup: whatever the page
// says shows as text. Each link's target goes into `links`; its anchor is its index there.
void buildHelpDocument(QTextDocument& document, const std::vector<HelpBlock>& blocks, const QString& currentTopic,
    const HelpColors& colors, QStringList& links);

// One help page in one selectable, copyable area. Its link buttons only ask the window to follow
// their target.
class HelpDocumentView : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr int kMaximumWidth = 840;
    static constexpr int kPadding = 24;

    explicit HelpDocumentView(QWidget* parent = nullptr);
    // Shows `document` from its top.
    void showHelpMarkdown(const QString& document, const QString& currentTopic);
    const QStringList& linkTargets() const { return m_links; }
    const QString& topic() const { return m_topic; }
    // Presses the link button `index`, as a click on it does.
    void pressLink(int index);

Q_SIGNALS:
    void linkFollowed(const QString& target);

private:
    QStringList m_links;
    QString m_topic;
};

} // namespace kelvora
