/*
 * Builds and paints the screen seen during start-up as one column with the title on top and two
 * panels below it, of which one is visible at a time. `setProgress` feeds the running panel, while
 * `setError` stores the failure text whose emptiness decides, through `failed()` and `updateMode`,
 * which panel shows. The buttons do no work themselves; their clicks go out as signals. One
 * opacity effect covers the whole screen and is driven first by the fade-in of the first show
 * event and later by `fadeOut`. Paragraphs measure and paint through the same line breaking, so
 * the height they ask for fits the lines they draw.
 */
#include "startup/view/startup_screen.h"

#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr double kTitleSize = 40;
constexpr double kLineSize = 13;
constexpr int kErrorLines = 12;
const QColor kBackground(18, 18, 18); // about 7 % grey
const QColor kErrorColor(0xEF, 0x53, 0x50);

// The size is in pixels, not points, and is rounded because Qt takes whole pixel sizes.
QFont pixelFont(double size, int weight)
{
    QFont font;
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// "Kelvora" bold and " Vantel" regular on one line, scaled down when the width is short.
class StartupTitle : public QWidget {
public:
    explicit StartupTitle(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("startupTitle"));
        // 40 * 1.25 gives a fixed height of 50 pixels; only the width can run short, which the
        // painting handles by scaling.
        setFixedHeight(static_cast<int>(kTitleSize * 1.25));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QFont bold = pixelFont(kTitleSize, 700);
        const QFont regular = pixelFont(kTitleSize, 400);
        const QString first = QStringLiteral("Kelvora");
        const QString second = QStringLiteral(" Vantel");
        const double firstWidth = QFontMetricsF(bold).horizontalAdvance(first);
        const double natural = firstWidth + QFontMetricsF(regular).horizontalAdvance(second);
        // The scale is capped at 1, so a wide widget centres the title rather than enlarging it.
        // With a natural width of 300, a widget 240 wide gives 0.8 and a left offset of 0; one 450
        // wide gives 1 and an offset of 75.
        const double scale = std::min(1.0, width() / natural);
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        // The move comes before the scaling, so the offset counts in widget pixels and what
        // follows in unscaled text units, with y = 0 at the middle of the widget.
        painter.translate((width() - natural * scale) / 2, height() / 2.0);
        painter.scale(scale, scale);
        // Centres the text on y = 0: an ascent of 38 and a descent of 10 put the baseline at 14,
        // so the text reaches from -24 to 24.
        const double baseline = (QFontMetricsF(bold).ascent() - QFontMetricsF(bold).descent()) / 2;
        painter.setFont(bold);
        painter.drawText(QPointF(0, baseline), first);
        painter.setFont(regular);
        painter.drawText(QPointF(firstWidth, baseline), second);
    }
};

} // namespace

StartupParagraph::StartupParagraph(double pixelSize, double lineHeight, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_lineHeight(pixelSize * lineHeight)
    , m_maxLines(maxLines)
{
    setFont(pixelFont(pixelSize, 400));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the layout ask `heightForWidth`, as the number of wrapped lines depends on the width
    // given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setColor(Qt::white);
}

void StartupParagraph::setText(const QString& text)
{
    // Progress may be reported many times with the same message; an equal text costs no new layout
    // or repaint.
    if (text == m_text) {
        return;
    }
    m_text = text;
    // A new text can wrap to another number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

// The colour is kept in the palette, where `paintEvent` reads it back.
void StartupParagraph::setColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

// Breaks the text for a given width and is used for both measuring and painting. An empty text or
// a width of zero or less gives no lines.
QStringList StartupParagraph::linesFor(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0) {
        return lines;
    }
    QTextLayout layout(m_text, font());
    QTextOption option;
    // Falls back to breaking inside a word, so a long path without spaces still stays within the
    // width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Reached on the last permitted line when text is left after it. With a limit of 2, the
        // second line takes this branch if it ends before the text does; a text that ends exactly
        // there is kept whole.
        if (lines.size() == m_maxLines - 1 && line.textStart() + line.textLength() < m_text.size()) {
            // The last line that fits takes the rest of the text, cut with an ellipsis.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines << QFontMetrics(font()).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The space at which a line was broken belongs to that line; left in, it would shift the
        // centred text.
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList StartupParagraph::shownLines() const
{
    return linesFor(width());
}

// Counts at least one line, so an empty paragraph keeps its row. The result is rounded up so that
// the last row is not clipped: two rows of 15.6 give 32.
int StartupParagraph::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(std::max<qsizetype>(1, linesFor(width).size()) * m_lineHeight));
}

QSize StartupParagraph::sizeHint() const
{
    return {StartupScreen::kBoxWidth, heightForWidth(StartupScreen::kBoxWidth)};
}

void StartupParagraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    double top = 0;
    for (const QString& line : shownLines()) {
        painter.drawText(QRectF(0, top, width(), m_lineHeight), Qt::AlignCenter, line);
        top += m_lineHeight;
    }
}

// The panels, bar, paragraphs and buttons are created without a parent and get one when they are
// added to a layout below. `m_fadeIn` animates `m_fade`, so the effect must be declared, and thus
// created, before it.
StartupScreen::StartupScreen(QWidget* parent)
    : QWidget(parent)
    , m_fade(new QGraphicsOpacityEffect(this))
    , m_fadeIn(new QPropertyAnimation(m_fade, "opacity", this))
    , m_running(new QWidget)
    , m_failed(new QWidget)
    , m_bar(new QProgressBar)
    , m_status(new StartupParagraph(kLineSize, 1.2, 2))
    , m_error(new StartupParagraph(kLineSize, 1.4, kErrorLines))
    , m_retry(new QPushButton)
    , m_downloadAgain(new QPushButton)
    , m_resetSettings(new QPushButton)
{
    setObjectName(QStringLiteral("startupScreen"));
    setAutoFillBackground(false);
    // Starts fully transparent, so nothing flashes up before the delayed fade-in begins.
    m_fade->setOpacity(0);
    setGraphicsEffect(m_fade);
    m_fadeIn->setDuration(kFadeInMs);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->addStretch(1);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("startupBox"));
    box->setFixedWidth(kBoxWidth);
    // A minimum, not a fixed height: a long error text can make the box grow.
    box->setMinimumHeight(kBoxHeight);
    outer->addWidget(box, 0, Qt::AlignHCenter | Qt::AlignBottom);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new StartupTitle(box));
    column->addSpacing(24);
    column->addWidget(m_running);
    column->addWidget(m_failed);
    column->addStretch(1);

    auto* running = new QVBoxLayout(m_running);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(0);
    m_bar->setObjectName(QStringLiteral("startupProgress"));
    // A thousand steps let the bar move by a tenth of a percent.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(4);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #3a3a3a; border: none; } QProgressBar::chunk { background: #64b5f6; }"));
    running->addWidget(m_bar);
    running->addSpacing(14);
    m_status->setObjectName(QStringLiteral("startupStatus"));
    running->addWidget(m_status);

    auto* failed = new QVBoxLayout(m_failed);
    failed->setContentsMargins(0, 0, 0, 0);
    failed->setSpacing(0);
    m_error->setObjectName(QStringLiteral("startupError"));
    m_error->setColor(kErrorColor);
    failed->addWidget(m_error);
    failed->addSpacing(16);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    m_retry->setObjectName(QStringLiteral("startupRetry"));
    m_downloadAgain->setObjectName(QStringLiteral("startupDownloadAgain"));
    m_downloadAgain->setText(QStringLiteral("Download assets again"));
    m_downloadAgain->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_resetSettings->setObjectName(QStringLiteral("startupResetSettings"));
    for (QPushButton* button : {m_retry, m_downloadAgain, m_resetSettings}) {
        button->setMinimumWidth(220);
        buttons->addWidget(button, 0, Qt::AlignHCenter);
    }
    failed->addLayout(buttons);

    connect(m_retry, &QPushButton::clicked, this, &StartupScreen::retryRequested);
    connect(m_downloadAgain, &QPushButton::clicked, this, &StartupScreen::downloadAgainRequested);
    connect(m_resetSettings, &QPushButton::clicked, this, &StartupScreen::resetSettingsRequested);

    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    // Hidden explicitly, so that showing the failure panel later does not bring this button along.
    m_resetSettings->hide();
    setProgress(0, translate(QStringLiteral("uiStartingUp")));
    updateMode();
}

// Leaves the error text alone: after a failure the other panel stays until `setError` gets an
// empty text. A fraction of 0.4567 sets the bar to 457, and 1.3 is cut to 1.
void StartupScreen::setProgress(double fraction, const QString& status)
{
    m_progress = std::clamp(fraction, 0.0, 1.0);
    m_bar->setValue(static_cast<int>(std::lround(m_progress * 1000)));
    m_status->setText(status);
}

void StartupScreen::setError(const QString& errorText, bool offerSettingsReset)
{
    // Stored first, because `failed()` reads it both for the reset button and in `updateMode`.
    m_errorText = errorText;
    m_error->setText(translateWithArgs(QStringLiteral("uiInitializationError0"), {errorText}));
    m_retry->setText(translate(QStringLiteral("uiRetry")));
    m_resetSettings->setText(translate(QStringLiteral("uiResetSettingsToDefaults")));
    m_resetSettings->setVisible(offerSettingsReset && failed());
    updateMode();
}

QString StartupScreen::statusText() const
{
    return m_status->text();
}

double StartupScreen::opacity() const
{
    return m_fade->opacity();
}

// Setting the flag keeps a screen that was not shown before from starting its fade-in at a later
// show event. A fade-in stopped at 0.6 continues from 0.6 down to 0, without a jump. The animation
// deletes itself at the end.
void StartupScreen::fadeOut(int durationMs, const QEasingCurve& curve)
{
    m_fadeStarted = true;
    m_fadeIn->stop();
    auto* out = new QPropertyAnimation(m_fade, "opacity", this);
    out->setDuration(durationMs);
    out->setStartValue(m_fade->opacity());
    out->setEndValue(0.0);
    out->setEasingCurve(curve);
    out->start(QAbstractAnimation::DeleteWhenStopped);
}

void StartupScreen::updateMode()
{
    m_running->setVisible(!failed());
    m_failed->setVisible(failed());
}

void StartupScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes again after each hide; the flag limits the fade-in to the first one.
    if (!m_fadeStarted) {
        m_fadeStarted = true;
        QTimer::singleShot(kFadeInDelayMs, m_fadeIn, [animation = m_fadeIn] { animation->start(); });
    }
}

// The background is painted here, within the opacity effect, so it fades together with the
// contents.
void StartupScreen::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kBackground);
}

} // namespace kelvora
