/*
 * Builds a styled help page in a text document and shows it in a read-only browser. The view
 * parses the markdown, derives colours from its palette and hands both to the builder, which
 * writes line after line through a single cursor and registers the icons and badges as image
 * resources. Links are written as anchors whose address is an index into a list of targets filled
 * during the same build. A click is turned back into that index, and the view emits the target
 * found there, so the page and the list must come from the same build.
 */
#include "documents/view/help_document_view.h"

#include <functional>

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "common/view/tinted_icon.h"
#include "documents/help_pages.h"

namespace kelvora {

namespace {

// Added below the last line of each block, on top of that line's own margin.
constexpr int kBlockGap = 12;
constexpr int kBadgeSize = 27;
constexpr int kBadgeGap = 10;

// Blends two colours channel by channel: share 0 gives `a`, share 1 gives `b`. White with 0.22 of
// black has 0.78 in each channel. The result is opaque, whatever the alpha of the inputs.
QColor mixed(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
        float(a.greenF() * (1 - share) + b.greenF() * share), float(a.blueF() * (1 - share) + b.blueF() * share));
}

QTextCharFormat textFormat(int pixelSize, int weight, const QColor& color)
{
    QTextCharFormat format;
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    // Writes every font property into the format, not just the size and weight set here.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    return format;
}

QTextBlockFormat blockFormat(double top, double bottom, int lineHeightPercent)
{
    QTextBlockFormat format;
    format.setTopMargin(top);
    format.setBottomMargin(bottom);
    // The height is a percentage of the line's natural height, so 170 spaces lines at 1.7 times
    // it.
    format.setLineHeight(lineHeightPercent, QTextBlockFormat::ProportionalHeight);
    return format;
}

// Registers an image with the document and gives its name. The images of one colour set are drawn
// once and kept: every page shows the same few icons and badges.
QString addImage(
    QTextDocument& document, const QString& name, const QList<QColor>& colours, const std::function<QImage()>& draw)
{
    // The cache lives as long as the program and is keyed by name and colours, as in
    // name@#ff102030, so a new palette draws new images. Whatever `draw` depends on must therefore
    // show in the name or in `colours`; otherwise an outdated image would be returned.
    static QHash<QString, QImage> drawn;
    QString cacheKey = name;
    for (const QColor& colour : colours) {
        cacheKey += QLatin1Char('@') + colour.name(QColor::HexArgb);
    }
    auto it = drawn.find(cacheKey);
    if (it == drawn.end()) {
        it = drawn.insert(cacheKey, draw());
    }
    // Done on a cache hit too, because the resource belongs to this document. It is registered
    // under the plain name, without the colours, so the latest colours replace earlier ones.
    document.addResource(QTextDocument::ImageResource, QUrl(name), *it);
    return name;
}

QImage iconImage(const QString& icon, int size, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/assets/icons/material/%1.svg").arg(icon), size, color)
        .pixmap(size, size)
        .toImage();
}

void insertImage(QTextCursor& cursor, const QString& name, int width, int height)
{
    QTextImageFormat image;
    image.setName(name);
    // The size is in layout units and independent of the image's pixel count, so images drawn at
    // double resolution keep their intended size.
    image.setWidth(width);
    image.setHeight(height);
    image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(image);
}

void insertSpans(QTextCursor& cursor, const std::vector<HelpSpan>& spans, const QTextCharFormat& base)
{
    // Derived from the caller's format, so strong text in a callout keeps the callout's colour.
    QTextCharFormat strong = base;
    strong.setFontWeight(QFont::Bold);
    for (const HelpSpan& span : spans) {
        cursor.insertText(span.text, span.strong ? strong : base);
    }
}

// A one-cell table: the boxes of the banner and the callouts.
QTextTable* insertBox(QTextCursor& cursor, const QBrush& fill, int padding, int marginTop, int marginBottom)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(padding);
    format.setTopMargin(marginTop);
    format.setBottomMargin(marginBottom);
    // A percentage width lets the box follow the page when the view is resized.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBackground(fill);
    // Inserting the table moves the caller's cursor into its cell; the caller has to bring it out
    // again before writing the next line.
    return cursor.insertTable(1, 1, format);
}

QImage badgeImage(const QString& number, const HelpColors& colors)
{
    const qreal ratio = 2;
    // The image holds twice the pixels, 54 by 54 for a 27 unit badge, for sharp edges on dense
    // displays. With the device pixel ratio set, the painting below still uses the 27 unit
    // coordinates.
    QImage image(QSize(kBadgeSize, kBadgeSize) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primaryContainer);
    painter.drawRoundedRect(QRectF(0, 0, kBadgeSize, kBadgeSize), 9, 9);
    // An empty number stands for a bullet and gets a chevron, centred with (27 - 18) / 2 = 4.5
    // units on each side.
    if (number.isEmpty()) {
        const QPixmap chevron
            = tintedSvgIcon(QStringLiteral(":/assets/icons/material/chevron_right.svg"), 18, colors.onPrimaryContainer)
                  .pixmap(18, 18);
        painter.drawPixmap(QRectF((kBadgeSize - 18) / 2.0, (kBadgeSize - 18) / 2.0, 18, 18), chevron, chevron.rect());
    } else {
        QFont font;
        // Longer numbers get a smaller font to fit the badge: "12" is drawn at 13 pixels, "100" at
        // 10.
        font.setPixelSize(number.size() > 2 ? 10 : 13);
        font.setWeight(QFont::ExtraBold);
        painter.setFont(font);
        painter.setPen(colors.onPrimaryContainer);
        painter.drawText(QRectF(0, 0, kBadgeSize, kBadgeSize), Qt::AlignCenter, number);
    }
    return image;
}

QImage accentBar(const QColor& color)
{
    QImage image(QSize(25, 4) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, 25, 4), 2, 2);
    return image;
}

} // namespace

HelpColors HelpColors::fromPalette(const QPalette& palette)
{
    HelpColors colors;
    colors.text = palette.color(QPalette::Text);
    colors.primary = palette.color(QPalette::Highlight);
    colors.onPrimary = palette.color(QPalette::HighlightedText);
    const QColor base = palette.color(QPalette::Base);
    // Fills are mixed mostly from the base colour and foregrounds from the text colour, so both
    // follow a light or a dark palette.
    colors.primaryContainer = mixed(base, colors.primary, 0.22);
    colors.onPrimaryContainer = mixed(colors.text, colors.primary, 0.45);
    colors.secondColor = mixed(base, QColor(0x7b, 0x5e, 0xa7), 0.18);
    colors.calloutContainer = mixed(base, QColor(0xf2, 0xb6, 0x3c), 0.18);
    colors.onCallout = mixed(colors.text, QColor(0x6b, 0x45, 0x00), 0.5);
    return colors;
}

void buildHelpDocument(QTextDocument& document, const std::vector<HelpBlock>& blocks, const QString& currentTopic,
    const HelpColors& colors, QStringList& links)
{
    document.clear();
    // Emptied together with the document, since the anchors of the new page count from 0 again.
    links.clear();
    QTextCursor cursor(&document);
    // One edit for the whole page: the layout runs once at its end, not after every insertion.
    cursor.beginEditBlock();
    const QTextCharFormat base = textFormat(kHelpBaseSize, QFont::Normal, colors.text);
    const QString badgeBullet = addImage(document, QStringLiteral("help-badge:bullet"),
        {colors.primaryContainer, colors.onPrimaryContainer}, [&] { return badgeImage({}, colors); });
    const QString bulb = addImage(document, QStringLiteral("help-icon:bulb"), {colors.onCallout},
        [&] { return iconImage(QStringLiteral("lightbulb_outline"), 18, colors.onCallout); });
    const QString arrow = addImage(document, QStringLiteral("help-icon:arrow"), {colors.primary},
        [&] { return iconImage(QStringLiteral("arrow_forward"), 16, colors.primary); });
    const QString bar = addImage(
        document, QStringLiteral("help-icon:accent"), {colors.primary}, [&] { return accentBar(colors.primary); });
    // True while the cursor stands in an existing block that no line has used yet: at the start of
    // the document and right after a table.
    bool first = true;
    // Starts the next line in a fresh block, or in the document's first block.
    const auto nextBlock = [&](const QTextBlockFormat& format, const QTextCharFormat& chars) {
        // Reusing the waiting block avoids an empty line at the top of the page or below a box.
        if (first) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(format, chars);
        }
    };
    for (const HelpBlock& block : blocks) {
        for (const HelpLine& line : block) {
            switch (line.kind) {
            case HelpLineKind::banner: {
                nextBlock(blockFormat(0, 0, 100), base);
                QLinearGradient gradient(0, 0, 1, 0);
                // Gradient positions are fractions of the box, so the blend runs from its left
                // edge to its right edge at any width.
                gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
                gradient.setColorAt(0, colors.primaryContainer);
                gradient.setColorAt(1, colors.secondColor);
                QTextTable* box = insertBox(cursor, QBrush(gradient), 24, 0, 16);
                QTextCursor inside = box->cellAt(0, 0).firstCursorPosition();
                inside.setBlockFormat(blockFormat(0, 16, 100));
                // The icon name is part of the image name, so topics with different icons do not
                // share a cache entry.
                const QString icon = addImage(document, QStringLiteral("help-icon:") + helpTopicIcon(currentTopic),
                    {colors.onPrimaryContainer},
                    [&] { return iconImage(helpTopicIcon(currentTopic), 32, colors.onPrimaryContainer); });
                insertImage(inside, icon, 32, 32);
                inside.insertBlock(
                    blockFormat(0, 10, 120), textFormat(kHelpBannerSize, QFont::ExtraBold, colors.onPrimaryContainer));
                inside.insertText(line.text);
                QTextCharFormat caption = textFormat(kHelpCaptionSize, QFont::Bold, colors.onPrimaryContainer);
                caption.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                caption.setFontLetterSpacing(1.6);
                inside.insertBlock(blockFormat(0, 0, 100), caption);
                inside.insertText(QString::fromUtf8(kHelpBannerCaption));
                // Leaves the box: from the end of its last cell, the next block is the one that
                // follows the table. Without this step the following lines would be written into
                // the banner. That block already exists, so `first` is set for the next line to
                // take it over.
                cursor = QTextCursor(box->lastCursorPosition());
                cursor.movePosition(QTextCursor::NextBlock);
                first = true;
                break;
            }
            case HelpLineKind::section: {
                const QTextCharFormat heading = textFormat(kHelpSectionSize, QFont::ExtraBold, colors.primary);
                nextBlock(blockFormat(22, 10, 130), heading);
                // The accent bar is an inline image, so it stays on the heading's line and needs
                // the spaces after it as a gap.
                insertImage(cursor, bar, 25, 4);
                cursor.insertText(QStringLiteral("   "), heading);
                cursor.insertText(line.text, heading);
                break;
            }
            case HelpLineKind::subheading: {
                const QTextCharFormat heading = textFormat(kHelpSubheadingSize, QFont::ExtraBold, colors.text);
                nextBlock(blockFormat(14, 10, 130), heading);
                cursor.insertText(line.text, heading);
                break;
            }
            case HelpLineKind::callout: {
                nextBlock(blockFormat(0, 0, 100), base);
                QTextTable* box = insertBox(cursor, colors.calloutContainer, 16, 8, 8);
                QTextCursor inside = box->cellAt(0, 0).firstCursorPosition();
                inside.setBlockFormat(blockFormat(0, 0, 170));
                insertImage(inside, bulb, 18, 18);
                // Only the colour differs from the base format; it is passed to insertSpans so
                // that both plain and strong spans take it.
                QTextCharFormat text = base;
                text.setForeground(colors.onCallout);
                inside.insertText(QStringLiteral("  "), text);
                insertSpans(inside, line.spans, text);
                // As after the banner, the cursor moves to the block below the table, and the next
                // line reuses it.
                cursor = QTextCursor(box->lastCursorPosition());
                cursor.movePosition(QTextCursor::NextBlock);
                first = true;
                break;
            }
            case HelpLineKind::links: {
                nextBlock(blockFormat(4, 4, 200), base);
                QTextCharFormat button = textFormat(kHelpBaseSize, QFont::DemiBold, colors.primary);
                button.setAnchor(true);
                button.setBackground(colors.primaryContainer);
                for (std::size_t i = 0; i < line.links.size(); ++i) {
                    if (i > 0) {
                        // The gap uses the base format, so it is neither coloured nor clickable
                        // and keeps neighbouring buttons apart.
                        cursor.insertText(QStringLiteral("   "), base);
                    }
                    // Taken before the target is appended, so the number equals the target's
                    // position: with two targets already stored, the anchor is "2" and the target
                    // becomes entry 2. The count runs over the whole page, not just this line.
                    button.setAnchorHref(QString::number(links.size()));
                    links << line.links[i].target;
                    QTextImageFormat icon;
                    icon.setName(arrow);
                    icon.setWidth(16);
                    icon.setHeight(16);
                    icon.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                    // The image has its own format and needs the anchor repeated, or a click on
                    // the arrow would not follow the link.
                    icon.setAnchor(true);
                    icon.setAnchorHref(button.anchorHref());
                    cursor.insertText(QStringLiteral(" "), button);
                    cursor.insertImage(icon);
                    cursor.insertText(QStringLiteral(" ") + line.links[i].text + QStringLiteral(" "), button);
                }
                break;
            }
            case HelpLineKind::numbered:
            case HelpLineKind::bullet: {
                // A hanging indent keeps wrapped lines clear of the badge.
                QTextBlockFormat item = blockFormat(6, 6, 170);
                // The margin of 27 + 10 = 37 applies to all lines of the item, and the indent of
                // -37 takes the first one back to 0, where the badge stands.
                item.setLeftMargin(kBadgeSize + kBadgeGap);
                item.setTextIndent(-(kBadgeSize + kBadgeGap));
                nextBlock(item, base);
                // Bullets share the badge registered at the start, while each number has its own
                // image name and is drawn once per colour set.
                const QString badge = line.kind == HelpLineKind::bullet
                    ? badgeBullet
                    : addImage(document, QStringLiteral("help-badge:") + line.text,
                        {colors.primaryContainer, colors.onPrimaryContainer},
                        [&] { return badgeImage(line.text, colors); });
                insertImage(cursor, badge, kBadgeSize, kBadgeSize);
                cursor.insertText(QStringLiteral("  "), base);
                insertSpans(cursor, line.spans, base);
                break;
            }
            case HelpLineKind::paragraph:
                nextBlock(blockFormat(0, 0, 170), base);
                insertSpans(cursor, line.spans, base);
                break;
            }
        }
        // Widens the space after the block's last line: a paragraph goes from 0 to 12, a list item
        // from 6 to 18.
        QTextBlockFormat gap = cursor.blockFormat();
        gap.setBottomMargin(gap.bottomMargin() + kBlockGap);
        // After a box the cursor is already in the unused block below it, whose format the next
        // line will overwrite. The space there comes from the table's own bottom margin.
        if (!first) {
            cursor.setBlockFormat(gap);
        }
    }
    cursor.endEditBlock();
}

HelpDocumentView::HelpDocumentView(QWidget* parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpDocument"));
    // The anchors hold indexes, not addresses, so the browser must not try to load them. It still
    // emits anchorClicked, which is handled below.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    // Text can be selected and copied by mouse or keyboard and links can be activated, but the
    // page cannot be edited.
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    document()->setDocumentMargin(kPadding);
    // A page is rebuilt, never edited, so nothing is kept for undo.
    document()->setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool ok = false;
        const int index = url.toString().toInt(&ok);
        // An anchor that is not a whole number is ignored.
        if (ok) {
            pressLink(index);
        }
    });
}

void HelpDocumentView::showHelpMarkdown(const QString& document, const QString& currentTopic)
{
    m_topic = currentTopic;
    // The palette is read at this moment, so the page keeps these colours until it is built again.
    // The build also refills m_links, which ties the indexes to the page now shown.
    buildHelpDocument(
        *this->document(), parseHelpMarkdown(document), currentTopic, HelpColors::fromPalette(palette()), m_links);
    // Each topic starts at its top, whatever the building cursor left behind.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

void HelpDocumentView::pressLink(int index)
{
    // An index outside the current page's list does nothing, so callers other than the click
    // handler need not check it first.
    if (index >= 0 && index < m_links.size()) {
        Q_EMIT linkFollowed(m_links[index]);
    }
}

} // namespace kelvora
