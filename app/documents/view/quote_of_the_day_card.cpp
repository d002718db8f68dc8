/*
 * Shows one quotation that changes with the local day, cut to a limited number of lines. A refresh
 * asks the catalog, whose answer may come at once or later; it stores the quote, lays it out and
 * arms a single-shot timer for the next midnight, which refreshes again. The full quote stays in
 * the card, so a resize breaks it anew without asking the catalog.
 */
#include "documents/view/quote_of_the_day_card.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>
#include <QTimeZone>
#include <QVBoxLayout>

#include "common/application_lifecycle.h"
#include "settings/translation_service.h"

namespace kelvora {

QString elideToLines(const QString& text, const QFont& font, int width, int maxLines)
{
    // Without a usable width there is nothing to break against, so the text goes back whole.
    if (width <= 0) {
        return text;
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int lastStart = 0;
    bool cut = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // Only a further valid line proves that text is left over. With maxLines 6 the seventh
        // line sets the cut, while lastStart still points at the sixth.
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        lastStart = line.textStart();
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (!cut) {
        return text;
    }
    // The last line takes the rest of the text, shortened to the width with an ellipsis.
    const QFontMetricsF metrics(font);
    // The appended ellipsis marks the cut even if the simplified rest happens to fit the width.
    const QString rest = text.mid(lastStart).simplified() + QStringLiteral(" …");
    lines.last() = metrics.elidedText(rest, Qt::ElideRight, width);
    // Adds the ellipsis only if elidedText returned a line without one, so it is not doubled.
    if (!lines.last().endsWith(QChar(0x2026))) {
        lines.last().append(QChar(0x2026));
    }
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

qint64 msecsToNextLocalMidnight(const QDateTime& now)
{
    // Built in the zone of `now`, so a clock change counts: 23:30 usually gives 1,800,000, while a
    // whole 25-hour day gives 90,000,000.
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), now.timeZone());
    return std::max<qint64>(now.msecsTo(midnight), 0);
}

QuoteOfTheDayCard::QuoteOfTheDayCard(WelcomeCatalog& catalog, QWidget* parent)
    : QWidget(parent)
    , m_catalog(catalog)
{
    setObjectName(QStringLiteral("quoteOfTheDayCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_heading = new QLabel(translate(QStringLiteral("uiQuoteOfTheDay")), this);
    m_heading->setObjectName(QStringLiteral("quoteHeading"));
    QFont heading = m_heading->font();
    heading.setBold(true);
    m_heading->setFont(heading);
    column->addWidget(m_heading);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("quoteText"));
    m_text->setTextFormat(Qt::PlainText);
    // The text comes broken into lines for the card's width; wrapping lets the window narrow.
    m_text->setWordWrap(true);
    QFont quoteFont = m_text->font();
    quoteFont.setItalic(true);
    m_text->setFont(quoteFont);
    column->addWidget(m_text);
    m_author = new QLabel(this);
    m_author->setObjectName(QStringLiteral("quoteAuthor"));
    m_author->setTextFormat(Qt::PlainText);
    m_author->setWordWrap(true);
    column->addWidget(m_author);
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, &QuoteOfTheDayCard::refreshQuoteOfTheDay);
    connect(&applicationLifecycle(), &ApplicationLifecycle::resumed, this, [this] {
        if (isVisible()) {
            refreshQuoteOfTheDay();
        }
    });
    // Until a quote arrives the card takes no room.
    for (QLabel* label : {m_heading, m_text, m_author}) {
        label->hide();
    }
}

void QuoteOfTheDayCard::refreshQuoteOfTheDay()
{
    m_midnight.stop();
    m_catalog.quoteOfTheDay(this, [this](const std::optional<QuoteEntry>& quote) {
        // A hidden card ignores the answer and leaves the timer stopped.
        if (!isVisible()) {
            return;
        }
        if (quote) {
            m_quote = quote;
            showQuote();
        }
        // Armed even without a quote, so a failed load is tried again at midnight. The catalog's
        // own clock is used, so timer and entry agree on the day. The cap is 24 hours: on a
        // 25-hour day the timer may fire an hour early, and that refresh arms it for the rest.
        m_midnight.start(int(std::min<qint64>(msecsToNextLocalMidnight(m_catalog.clock()()), 86'400'000)));
    });
}

void QuoteOfTheDayCard::showQuote()
{
    if (!m_quote) {
        return;
    }
    // A width of 700 leaves 652 for the text; at 48 or less, as before the first layout, 600
    // stands in.
    const int room = width() > 2 * kSideMargin ? width() - 2 * kSideMargin : 600;
    m_text->setText(
        elideToLines(QChar(0x201C) + m_quote->text.trimmed() + QChar(0x201D), m_text->font(), room, kMaxLines));
    m_author->setText(QStringLiteral("— ") + m_quote->author);
    layout()->setContentsMargins(kSideMargin, 16, kSideMargin, kSideMargin);
    for (QLabel* label : {m_heading, m_text, m_author}) {
        label->show();
    }
}

void QuoteOfTheDayCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        refreshQuoteOfTheDay();
    }
}

void QuoteOfTheDayCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Does nothing until a quote is stored.
    showQuote();
}

} // namespace kelvora
