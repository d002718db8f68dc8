/*
 * Lays out a text with small icons set before the names in it, using one QTextDocument as the
 * paragraph engine. `build()` writes the text's segments into the document, icons as images, and
 * runs again when the alignment, font, palette or style changes. The size hints and the painting
 * share that document and set its text width first, so none may rely on the width another left
 * behind. Drawn icons are kept in a process-wide table.
 */
#include "panchang_ui/view/icon_text.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextOption>

#include "common/view/tinted_icon.h"
#include "panchang/panchang_icons.h"

namespace kelvora {

namespace {

constexpr int kInlineIcon = 18;
constexpr int kInlineGap = 5;

} // namespace

QPixmap panchangIconPixmap(const QString& iconName, int size, const QColor& tint)
{
    // An icon outside the tinted set drops the tint, so one stored pixmap serves it whatever tint
    // the caller passes.
    const QColor colour = isTintedPanchangIcon(iconName) ? tint : QColor();
    // A day's tabs draw a few dozen icons many times over.
    static QHash<QString, QPixmap> drawn;
    const QString key
        = iconName + QLatin1Char('|') + colour.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(size);
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        const QString path = panchangIconPath(iconName);
        const QIcon icon = colour.isValid() ? tintedSvgIcon(path, size, colour) : QIcon(path);
        found = drawn.insert(key, icon.pixmap(size, size));
    }
    return *found;
}

std::shared_ptr<const PanchangIconSegmenter> panchangSegmenter()
{
    return std::make_shared<const PanchangIconSegmenter>(buildPanchangIconMap());
}

IconText::IconText(std::shared_ptr<const PanchangIconSegmenter> segmenter, QString text, QWidget* parent)
    : QWidget(parent)
    , m_segmenter(std::move(segmenter))
    , m_text(std::move(text))
{
    setObjectName(QStringLiteral("iconText"));
    setProperty("text", m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without a margin the measured size is that of the text alone.
    m_document.setDocumentMargin(0);
    build();
}

void IconText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    build();
    update();
}

void IconText::build()
{
    m_document.clear();
    m_document.setDefaultFont(font());
    QTextOption option = m_document.defaultTextOption();
    option.setAlignment(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    m_iconNames.clear();
    const QColor tint = palette().color(QPalette::WindowText);
    QTextCursor cursor(&m_document);
    IconTextSegments segments = iconTextSegments(*m_segmenter, m_text);
    while (const std::optional<IconTextSegment> segment = segments.next()) {
        if (segment->iconName) {
            const QString& name = *segment->iconName;
            const qreal ratio = devicePixelRatioF();
            // The gap is part of the picture: 23 by 18 logical pixels with the icon in the left
            // 18. At a device ratio of 2 the pixmap holds 46 by 36 real pixels.
            QPixmap box(QSize(kInlineIcon + kInlineGap, kInlineIcon) * ratio);
            box.setDevicePixelRatio(ratio);
            box.fill(Qt::transparent);
            {
                // The inner scope ends the painter before the pixmap is handed to the document.
                QPainter painter(&box);
                painter.drawPixmap(QRect(0, 0, kInlineIcon, kInlineIcon), panchangIconPixmap(name, kInlineIcon, tint));
            }
            const QUrl url(QStringLiteral("icon:") + name);
            m_document.addResource(QTextDocument::ImageResource, url, box);
            QTextImageFormat image;
            image.setName(url.toString());
            image.setWidth(kInlineIcon + kInlineGap);
            image.setHeight(kInlineIcon);
            image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertImage(image);
            // After the insertion the cursor still has the image's format, which the following
            // text would otherwise take on.
            cursor.setCharFormat(QTextCharFormat());
            m_iconNames << name;
        }
        cursor.insertText(segment->text);
    }
    updateGeometry();
}

int IconText::documentHeight(int width) const
{
    // A negative text width would turn wrapping off, so the width is kept at 1 or more; a
    // fractional height is rounded up so that the last line is not cut.
    m_document.setTextWidth(std::max(1, width));
    return static_cast<int>(std::ceil(m_document.size().height()));
}

QSize IconText::sizeHint() const
{
    m_document.setTextWidth(-1);
    const QSizeF ideal = m_document.size();
    return {static_cast<int>(std::ceil(ideal.width())), static_cast<int>(std::ceil(ideal.height()))};
}

QSize IconText::minimumSizeHint() const
{
    // As narrow as one icon and a few letters; the height follows the width granted.
    const int width = std::min(sizeHint().width(), kInlineIcon + kInlineGap + fontMetrics().averageCharWidth() * 4);
    // With letters averaging 7 pixels the width is at most 18 + 5 + 28 = 51; a shorter text keeps
    // its natural width.
    return {width, documentHeight(width)};
}

int IconText::heightForWidth(int width) const
{
    return documentHeight(width);
}

void IconText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A size query may have left the document at another width, or unwrapped, so the layout is
    // brought back to the real width before drawing.
    m_document.setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    m_document.documentLayout()->draw(&painter, context);
}

void IconText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The font and the icon tint are fixed in the document when it is built, so a repaint alone
    // would keep the old ones.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange) {
        build();
    }
}

} // namespace kelvora
