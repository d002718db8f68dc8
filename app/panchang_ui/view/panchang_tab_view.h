#pragma once

#include <memory>
#include <optional>

#include <QScrollArea>
#include <QString>
#include <QTabWidget>

#include "panchang/daily_panchang.h"
#include "panchang/panchang_rows.h"

class QBoxLayout;
class QGridLayout;
class QLayout;
class QVBoxLayout;

namespace kelvora {

class PanchangIconSegmenter;

// Cards per line of a row tab at width `width`: 3 from 1400, 2 from 850, else 1.
int panchangColumnCount(int width);
// Cards per line of one card of a section: five time cards and four ritu cards to a line from
// 1400, else the tab's column count.
int panchangCardsPerLine(const QString& sectionKey, const QString& rowKey, int width);
// The width of such a card: the tab's width less its padding and the gaps, shared out.
int panchangCardWidth(int perLine, int width);
// The header column of an element card: 120 wide, 96 below an inner width of 400.
int panchangElementHeaderWidth(int innerWidth);

// A vertically scrolling view with padding around its single child.
class PaddedScrollView : public QScrollArea {
    Q_OBJECT
public:
    PaddedScrollView(QWidget* child, int padding, QWidget* parent = nullptr);
};

// One tab of rows as titled sections of cards that flow to the width the tab is given.
class PanchangRowTab : public QWidget {
    Q_OBJECT
public:
    // A section: its key (which sets the card widths), its title (empty: none) and its rows.
    struct Section {
        QString key;
        QString title;
        PanchangRows rows;
    };

    // `segmenter`: the names' icons of the current language, shared by the tabs of a day; none
    // makes one.
    PanchangRowTab(const DailyPanchang& day, std::optional<QString> placeLabel, QString tabKey,
        std::vector<Section> sections, std::shared_ptr<const PanchangIconSegmenter> segmenter = nullptr,
        QWidget* parent = nullptr);

    // The width the cards were laid out for.
    int laidOutWidth() const { return m_width; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut(int width);
    QLayout* sectionBody(const Section& section, int width) const;
    QWidget* card(const QString& sectionKey, const PanchangRow& row) const;
    QWidget* intervalCard(const PanchangRow& row) const;

    const DailyPanchang& m_day;
    std::optional<QString> m_placeLabel;
    QString m_tabKey;
    std::vector<Section> m_sections;
    std::shared_ptr<const PanchangIconSegmenter> m_segmenter;
    QVBoxLayout* m_layout = nullptr;
    int m_width = -1;
};

// The label width of an annual role's card, so that the role values line up: the widest role name
// and 2, at most 45 % of the card's inner width less 44 (none left below 44).
int panchangRoleLabelWidth(int widestName, int innerWidth);

// The width of a balam chip: three to a line of `width`, 8 pixels apart.
int balamChipWidth(int width);

// Chandrabalam and tarabalam through the sunrise day: for each span of the Moon's sign or
// nakshatra, the birth signs or stars of each status as chips. The two cards stand side by side
// from 700, else one under the other.
class PanchangPersonalTab : public QWidget {
    Q_OBJECT
public:
    explicit PanchangPersonalTab(const DailyPanchang& day,
        std::shared_ptr<const PanchangIconSegmenter> segmenter = nullptr, QWidget* parent = nullptr);

    bool sideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_layout = nullptr;
    bool m_sideBySide = false;
};

// The day's seven tabs in the screen's order; the selected tab is kept when the day changes.
class PanchangTabView : public QTabWidget {
    Q_OBJECT
public:
    explicit PanchangTabView(QWidget* parent = nullptr);

    // Shows a new day (none: empty tabs are dropped and the first tab is selected next time).
    void showDay(std::shared_ptr<const DailyPanchang> day, std::optional<QString> placeLabel);

private:
    std::shared_ptr<const DailyPanchang> m_day;
};

// The tab view of a day, the first tab selected.
PanchangTabView* buildPanchangTabView(
    std::shared_ptr<const DailyPanchang> day, std::optional<QString> placeLabel, QWidget* parent = nullptr);

} // namespace kelvora
