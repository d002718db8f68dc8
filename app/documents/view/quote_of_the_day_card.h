#pragma once

#include <optional>

#include <QTimer>
#include <QWidget>

#include "documents/welcome_catalog.h"

class QLabel;

namespace kelvora {

// The lines of `text` laid out `width` wide in `font`; past `maxLines` the last shown line ends
// in "…".
QString elideToLines(const QString& text, const QFont& font, int width, int maxLines);

// Milliseconds from `now` to 00:00 of the next local day.
qint64 msecsToNextLocalMidnight(const QDateTime& now);

// The quote of the day under the home panel: the heading, the quotation on at most six lines
// and its author. It takes no room until a quote has loaded, and refreshes when first shown, when
// the application returns to the foreground and at each local midnight.
class QuoteOfTheDayCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 6;
    static constexpr int kSideMargin = 24; // from the home screen's sides and bottom, while a quote shows

    explicit QuoteOfTheDayCard(WelcomeCatalog& catalog, QWidget* parent = nullptr);

    void refreshQuoteOfTheDay();
    const std::optional<QuoteEntry>& quote() const { return m_quote; }
    const QTimer& midnightTimer() const { return m_midnight; }
    QLabel* textLabel() const { return m_text; }
    QLabel* authorLabel() const { return m_author; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showQuote();

    WelcomeCatalog& m_catalog;
    std::optional<QuoteEntry> m_quote;
    QTimer m_midnight;
    bool m_shownOnce = false;
    QLabel* m_heading;
    QLabel* m_text;
    QLabel* m_author;
};

} // namespace kelvora
