#include "documents/view/all_tools_panel.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "common/view/screen_registry.h"
#include "common/view/tinted_icon.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kColumnWidth = 140;
constexpr int kCardRadius = 12;
constexpr int kShadowOffset = 2;

// A tool titled with its key, its icon named after it.
HomeTool tool(const char* key, const char* titleKey = nullptr)
{
    const char* title = titleKey ? titleKey : key;
    return {QString::fromLatin1(key), QStringLiteral(":/assets/icons/tools/%1.svg").arg(QLatin1String(title)),
        QString::fromLatin1(title)};
}

} // namespace

const std::vector<HomeTool>& homeTools()
{
    static const std::vector<HomeTool> tools {tool("panchPakshi"), tool("transits"), tool("transitPrint"),
        tool("panchang"), tool("ayanamsaCalculator"), tool("ghatiCalculator"), tool("siderealTimeCalculator"),
        tool("lunarEclipses"), tool("solarEclipses"), tool("localSolarEclipses"), tool("risingSetting"),
        tool("openMatchmaking", "matchmaking")};
    return tools;
}

ToolCard::ToolCard(const HomeTool& tool, QWidget* parent)
    : QAbstractButton(parent)
    , m_key(tool.key)
    , m_iconResource(tool.icon)
{
    setObjectName(QStringLiteral("toolCard"));
    setText(translate(tool.titleKey));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_icon = tintedSvgIcon(m_iconResource, kIconSize, palette().color(QPalette::Highlight));
}

QRect ToolCard::titleRect(int width) const
{
    const int inner = std::max(0, width - 2 * kPadding);
    const QRect bounds
        = fontMetrics().boundingRect(QRect(0, 0, inner, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text());
    return {kPadding, 0, inner, bounds.height()};
}

int ToolCard::heightForWidth(int width) const
{
    const int content = kIconSize + kIconGap + titleRect(width).height();
    return std::max(kMinimumHeight, content + 2 * kPadding + kShadowOffset);
}

QSize ToolCard::sizeHint() const
{
    return {kColumnWidth, heightForWidth(kColumnWidth)};
}

void ToolCard::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_icon = tintedSvgIcon(m_iconResource, kIconSize, palette().color(QPalette::Highlight));
        update();
    }
}

void ToolCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An elevated card: a soft shadow under a raised surface.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kShadowOffset);
    QColor shadow = palette().color(QPalette::Shadow);
    shadow.setAlpha(50);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawRoundedRect(card.translated(0, kShadowOffset), kCardRadius, kCardRadius);
    QColor surface = palette().color(QPalette::Base);
    if (isDown()) {
        surface = palette().color(QPalette::Midlight);
    } else if (underMouse()) {
        surface = palette().color(QPalette::AlternateBase);
    }
    painter.setBrush(surface);
    painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
    painter.drawRoundedRect(card, kCardRadius, kCardRadius);
    QPainterPath clip;
    clip.addRoundedRect(card, kCardRadius, kCardRadius);
    painter.setClipPath(clip);

    const QRect title = titleRect(width());
    const int block = kIconSize + kIconGap + title.height();
    const int top = static_cast<int>(card.top() + (card.height() - block) / 2);
    m_icon.paint(&painter, QRect((width() - kIconSize) / 2, top, kIconSize, kIconSize));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(title.translated(0, top + kIconSize + kIconGap), Qt::AlignHCenter | Qt::TextWordWrap, text());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), kCardRadius, kCardRadius);
    }
}

AllToolsPanel::AllToolsPanel(ScreenRegistry& registry, QWidget* parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_heading(new QLabel(translate(QStringLiteral("uiAllTools")), this))
{
    setObjectName(QStringLiteral("allToolsPanel"));
    m_heading->setObjectName(QStringLiteral("allToolsHeading"));
    QFont font = m_heading->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    m_heading->setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_registry, &ScreenRegistry::changed, this, &AllToolsPanel::rebuild);
    rebuild();
}

int AllToolsPanel::columnsFor(int width)
{
    return std::clamp(width / kColumnWidth, 2, 6);
}

double AllToolsPanel::cardWidthFor(int width)
{
    const int n = columnsFor(width);
    return (width - (n - 1) * kGap) / static_cast<double>(n);
}

QList<ToolCard*> AllToolsPanel::cards() const
{
    return m_cards;
}

void AllToolsPanel::rebuild()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const HomeTool& tool : homeTools()) {
        if (!m_registry.contains(tool.key)) {
            continue;
        }
        auto* card = new ToolCard(tool, this);
        const QString key = tool.key;
        // Later: the opener may show a modal screen, which must not run inside the click.
        connect(card, &QAbstractButton::clicked, this, [this, key] {
            QMetaObject::invokeMethod(
                this, [this, key] { m_registry.open(key, window()); }, Qt::QueuedConnection);
        });
        card->show();
        m_cards << card;
    }
    // The heading belongs to the cards: with none registered the block is empty.
    m_heading->setVisible(!m_cards.isEmpty());
    updateGeometry();
    layOut(width(), true);
}

int AllToolsPanel::layOut(int width, bool apply) const
{
    if (m_cards.isEmpty()) {
        return 0;
    }
    int y = kHeadingSpace;
    const int headingHeight = m_heading->sizeHint().height();
    if (apply) {
        m_heading->setGeometry(0, y, width, headingHeight);
    }
    y += headingHeight + kHeadingSpace;
    const int n = columnsFor(width);
    const double cardWidth = cardWidthFor(width);
    const int cardPixels = static_cast<int>(std::floor(cardWidth));
    for (int start = 0; start < m_cards.size(); start += n) {
        const int end = std::min<int>(start + n, m_cards.size());
        int rowHeight = 0;
        for (int i = start; i < end; ++i) {
            rowHeight = std::max(rowHeight, m_cards[i]->heightForWidth(cardPixels));
        }
        for (int i = start; apply && i < end; ++i) {
            const int x = static_cast<int>(std::lround((i - start) * (cardWidth + kGap)));
            m_cards[i]->setGeometry(x, y, cardPixels, rowHeight);
        }
        y += rowHeight + (end < m_cards.size() ? kGap : 0);
    }
    return y;
}

int AllToolsPanel::heightForWidth(int width) const
{
    return layOut(width, false);
}

QSize AllToolsPanel::sizeHint() const
{
    const int width = 6 * kColumnWidth;
    return {width, heightForWidth(width)};
}

QSize AllToolsPanel::minimumSizeHint() const
{
    // Narrower than two columns of 140 still shows two, narrower cards.
    return {0, 0};
}

void AllToolsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut(width(), true);
}

} // namespace kelvora
