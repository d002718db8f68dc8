/*
 * Shows one day's panchang as a set of scrolling tabs. `showDay()` drops the old pages, turns the
 * day into rows per tab and makes a page for each: the personal page builds its two cards at once,
 * while a row tab keeps its sections and makes its cards when it gets a width. From there
 * `layOut()` places the sections, `sectionBody()` arranges one section's cards and `card()` picks
 * the kind of card. A row tab rebuilds everything when its width crosses 850 or 1400; within those
 * limits the layouts and the cards' own resize handlers adapt.
 */
#include "panchang_ui/view/panchang_tab_view.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/math_util.h"
#include "common/view/tinted_icon.h"
#include "panchang/panchang_format.h"
#include "panchang/panchang_icons.h"
#include "panchang/panchang_report.h"
#include "panchang/panchang_tab_texts.h"
#include "panchang_ui/view/icon_text.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

using Segmenter = std::shared_ptr<const PanchangIconSegmenter>;

// The padding inside the cards, and also the one `showDay()` gives the scroll views around the
// pages.
constexpr int kPadding = 12;
constexpr int kGap = 12;

bool isTimeRow(const QString& key)
{
    // These five keys get a time card in most sections, and from a width of 1400 five cards to a
    // line, so that the whole set fits on one line.
    static const QStringList keys = {QStringLiteral("sunrise"), QStringLiteral("sunset"), QStringLiteral("moonrise"),
        QStringLiteral("moonset"), QStringLiteral("nextSunrise")};
    return keys.contains(key);
}

QLabel* iconLabel(const QString& iconName, QWidget* parent, int size = 24)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("panchangIcon"));
    label->setProperty("iconName", iconName);
    // The tint is read from the parent's palette here and fixed in the pixmap, so `parent` must
    // not be null.
    label->setPixmap(panchangIconPixmap(iconName, size, parent->palette().color(QPalette::WindowText)));
    label->setFixedSize(size, size);
    return label;
}

// A card's value as a text with the icons of the names it holds.
IconText* valueText(const Segmenter& segmenter, const QString& text, QWidget* parent)
{
    auto* value = new IconText(segmenter, text, parent);
    value->setObjectName(QStringLiteral("panchangCardValue"));
    return value;
}

// The symbol of a panchaka card: a check in a circle for the time free of panchaka, else a
// warning triangle, each in its own colour.
QLabel* statusSymbol(bool good, QWidget* parent)
{
    constexpr int size = 24;
    const qreal ratio = parent->devicePixelRatioF();
    // The shapes below are given in a 24 by 24 logical square; the pixmap itself holds more pixels
    // on a dense screen, 48 by 48 at a ratio of 2.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = good ? QColor(0x2e, 0x7d, 0x32) : QColor(0xe6, 0x51, 0x00);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (good) {
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        painter.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9)}));
    } else {
        painter.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(21.5, 20), QPointF(2.5, 20)}));
        painter.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        // With the round pen of width 2 a single point becomes the dot of the exclamation mark.
        painter.drawPoint(QPointF(12, 17));
    }
    // Painting has to end before the label takes its copy of the pixmap.
    painter.end();
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("panchangStatusSymbol"));
    label->setProperty("good", good);
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    return label;
}

// A card's label: bold, wrapping.
QLabel* cardLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("panchangCardLabel"));
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

// A section's or card's title: the title size, bold.
QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("panchangSectionTitle"));
    QFont font = title->font();
    font.setWeight(QFont::Bold);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    title->setWordWrap(true);
    return title;
}

// The widest annual role name in the bold label font.
int widestRoleName(const QFont& bold)
{
    // Measured in the font the labels use, over the translated names. Since each role card
    // measures the same names, cards of equal width get equal label widths and their values line
    // up.
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QString& key : annualRoleKeys()) {
        widest = std::max(widest, metrics.horizontalAdvance(translate(key)));
    }
    return widest;
}

// A card whose value stands beside its label; the label takes at most 45 % of the inner width less
// 44, or the common width of the role labels.
class LabelValueCard : public QFrame {
public:
    void setLabel(QLabel* label, std::optional<int> widestRole)
    {
        // Must be called before the card is first resized, because `resizeEvent()` uses the label
        // without checking it for null.
        m_label = label;
        m_widestRole = widestRole;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        // A card 300 wide has 276 inside its padding. A plain label may then take up to 0.45 *
        // (276 - 44) = 104 pixels, less if its text is shorter, while a role label gets a fixed
        // width.
        const int inner = event->size().width() - 2 * kPadding;
        if (m_widestRole) {
            m_label->setFixedWidth(panchangRoleLabelWidth(*m_widestRole, inner));
        } else {
            m_label->setMaximumWidth(std::max(0, static_cast<int>(0.45 * (inner - 44))));
        }
    }

private:
    QLabel* m_label = nullptr;
    std::optional<int> m_widestRole;
};

// `time` puts a selectable text at the right of the label, `labelValue` puts the value beside a
// label of limited width, and `row` puts the value under the header.
enum class CardKind { time, labelValue, row };

// The kind of card a row of a section gets.
CardKind cardKind(const QString& tabKey, const QString& sectionKey, const QString& rowKey)
{
    // The order of these tests decides. In this section the element rows have already been taken
    // out by `card()`, so what arrives here is rows such as `vara` and `sunNakshatra`.
    if (sectionKey == QLatin1String("panchang")) {
        return CardKind::labelValue;
    }
    // Tested before the time rows, so a sunrise in the calendars tab gets a label-value card; in
    // the periods tab, tested after them, it gets a time card.
    if (tabKey == QLatin1String("calendarsTab") || sectionKey == QLatin1String("calculatedFor")) {
        return CardKind::labelValue;
    }
    if (isTimeRow(rowKey)) {
        return CardKind::time;
    }
    if (tabKey == QLatin1String("periodsTab") || sectionKey == QLatin1String("sectionRituAyana")) {
        return CardKind::labelValue;
    }
    return CardKind::row;
}

// A card of one row: its icon and bold label, the value beside it (time cards, right aligned, and
// label-value cards) or below it.
QFrame* rowCard(
    const QString& tabKey, const PanchangRow& row, const DailyPanchang& day, CardKind kind, const Segmenter& segmenter)
{
    const bool labelValue = kind == CardKind::labelValue;
    const bool timeCard = kind == CardKind::time;
    auto* card = labelValue ? new LabelValueCard : new QFrame;
    card->setObjectName(QStringLiteral("panchangCard"));
    card->setProperty("rowKey", row.key);
    card->setFrameShape(QFrame::StyledPanel);
    auto* label = cardLabel(row.label, card);
    const bool paksha = row.key == QLatin1String("paksha");
    // The icon of the half month depends on the day alone, so it is not looked up by tab and row.
    const QString icon = paksha ? pakshaIconName(day) : iconNameForRow(tabKey, row, day);
    QWidget* value = nullptr;
    if (timeCard) {
        auto* time = new QLabel(row.value, card);
        time->setObjectName(QStringLiteral("panchangCardValue"));
        time->setWordWrap(true);
        time->setTextInteractionFlags(Qt::TextSelectableByMouse);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value = time;
    } else {
        value = valueText(segmenter, row.value, card);
    }
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(iconLabel(icon, card), 0, kind == CardKind::row ? Qt::AlignTop : Qt::AlignVCenter);
    header->addWidget(label, 1);
    if (labelValue) {
        const bool role = annualRoleKeys().contains(row.key);
        // The cast holds because the same `labelValue` flag made the card a `LabelValueCard`
        // above. Labels that are not annual roles pass no common width and fall under the 45 %
        // limit.
        static_cast<LabelValueCard*>(card)->setLabel(
            label, role ? std::optional<int>(widestRoleName(label->font())) : std::nullopt);
        // Index 1 is the label, after the icon. Its stretch is taken back so that the spare width
        // goes to the value.
        header->setStretch(1, 0);
        header->addSpacing(12);
        // A one-line value stands level with its label.
        header->addWidget(value, 1, Qt::AlignVCenter);
    } else if (timeCard) {
        header->addSpacing(12);
        header->addWidget(value, 1);
    }
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(6);
    layout->addLayout(header);
    // The `row` kind has not placed its value yet; the other two put it in the header.
    if (!timeCard && !labelValue) {
        if (paksha) {
            // The half of the month beside its own icon.
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(iconLabel(icon, card), 0, Qt::AlignTop);
            line->addWidget(value, 1);
            layout->addLayout(line);
        } else {
            layout->addWidget(value);
        }
    }
    return card;
}

bool isElementRow(const QString& key)
{
    // In the `panchang` section these rows become an `ElementCard` with a line per span; in other
    // sections they are ordinary row cards.
    static const QStringList keys = {QStringLiteral("moonSign"), QStringLiteral("solar"), QStringLiteral("tithi"),
        QStringLiteral("nakshatra"), QStringLiteral("yoga"), QStringLiteral("karana")};
    return keys.contains(key);
}

// The spans an element card lists, with the value kind that names them: the day's tithis and its
// Moon padas (else the values at sunrise), the astronomy spans of the Moon's sign and the solar
// month, and the day's yogas and karanas.
std::pair<QString, std::vector<PanchangTransition>> elementSpans(const QString& key, const DailyPanchang& day)
{
    // These two have no fallback: if the day lacks the key, the list is empty and the card shows
    // its header alone.
    if (key == QLatin1String("moonSign") || key == QLatin1String("solar")) {
        const auto* spans = findKeyed(day.astronomy, key);
        return {key, spans ? *spans : std::vector<PanchangTransition>()};
    }
    // The kind returned changes to `moonPada`, so that the caller reads the span's index as a pada
    // and not as a nakshatra. Without padas the `else` branch is passed over, and the nakshatra
    // goes straight to its value at sunrise without a look at the day's transitions.
    if (key == QLatin1String("nakshatra")) {
        if (const auto* padas = findKeyed(day.astronomy, QStringLiteral("moonPada")); padas && !padas->empty()) {
            return {QStringLiteral("moonPada"), *padas};
        }
    } else if (const auto* spans = findKeyed(day.transitions, key); spans) {
        // A list that is present but empty is returned as it is; the value at sunrise replaces
        // only a missing one.
        return {key, *spans};
    }
    const auto* atSunrise = findKeyed(day.values, key);
    return {key, atSunrise ? std::vector<PanchangTransition> {*atSunrise} : std::vector<PanchangTransition>()};
}

QString elementLineIcon(const QString& kind, int index)
{
    // Index 15 gives "tithi_15". For the kinds not handled here the name is empty, which tells
    // `ElementCard` to use a text that carries its own icons.
    if (kind == QLatin1String("tithi")) {
        return QStringLiteral("tithi_") + QString::number(index);
    }
    if (kind == QLatin1String("nakshatra") || kind == QLatin1String("moonPada")) {
        return nakshatraIconName(kind, index);
    }
    return {};
}

// An element's card: a header column with its icon and label, and one line per span of the day.
class ElementCard : public QFrame {
public:
    ElementCard(const PanchangRow& row, const PanchangView& view, const QString& iconName, const Segmenter& segmenter)
    {
        setObjectName(QStringLiteral("panchangCard"));
        setProperty("rowKey", row.key);
        setProperty("elementCard", true);
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
        layout->setSpacing(12);
        m_header = new QWidget(this);
        m_header->setObjectName(QStringLiteral("panchangElementHeader"));
        auto* header = new QHBoxLayout(m_header);
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(8);
        header->addWidget(iconLabel(iconName, this), 0, Qt::AlignTop);
        auto* label = cardLabel(row.label, m_header);
        header->addWidget(label, 1, Qt::AlignTop);
        // A starting width; the first resize sets 96 or 120 according to the room inside the card.
        m_header->setFixedWidth(120);
        layout->addWidget(m_header, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(6);
        // For the nakshatra row `kind` can be `moonPada` although the card's `rowKey` stays
        // `nakshatra`, so names and icons below must go by `kind`.
        const auto [kind, spans] = elementSpans(row.key, view.day());
        for (const PanchangTransition& span : spans) {
            const QString text = view.panchangValueName(kind, span.index) + view.uptoSuffix(span);
            const QString icon = elementLineIcon(kind, span.index);
            if (icon.isEmpty()) {
                // The Moon's signs, the solar months, the yogas and karanas: their names' icons.
                lines->addWidget(valueText(segmenter, text, this));
                continue;
            }
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            const bool tithi = kind == QLatin1String("tithi");
            line->addWidget(iconLabel(icon, this, tithi ? 26 : 24), 0, Qt::AlignVCenter);
            // A plain label, since the icon already stands beside it; an `IconText` would set the
            // icon of the name a second time.
            auto* value = new QLabel(text, this);
            value->setObjectName(QStringLiteral("panchangCardValue"));
            value->setWordWrap(true);
            line->addWidget(value, 1);
            lines->addLayout(line);
        }
        // Takes up the spare height, so that the lines stay together at the top.
        lines->addStretch(1);
        layout->addLayout(lines, 1);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        m_header->setFixedWidth(panchangElementHeaderWidth(event->size().width() - 2 * kPadding));
    }

private:
    QWidget* m_header = nullptr;
};

// The three columns of the day's elements, each key's rows in order.
const std::vector<QStringList>& panchangColumns()
{
    // The order here is the order on the screen, whatever the order of the rows. A key without a
    // row is passed over, but a row of the `panchang` section whose key is in none of the lists is
    // not drawn, so a new element has to be added here too.
    static const std::vector<QStringList> columns = {
        {QStringLiteral("vara"), QStringLiteral("paksha"), QStringLiteral("moonSign"), QStringLiteral("solar")},
        {QStringLiteral("tithi"), QStringLiteral("nakshatra")},
        {QStringLiteral("yoga"), QStringLiteral("karana"), QStringLiteral("sunNakshatra")},
    };
    return columns;
}

void clearLayout(QLayout* layout)
{
    // `takeAt()` hands the item over to this loop, which must delete it. Taking index 0 until
    // nothing is left avoids counting while the layout shrinks.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            delete widget;
        } else if (QLayout* inner = item->layout()) {
            // Deleting a layout leaves its widgets alive, so a nested one is emptied first. It is
            // its own layout item, and the `delete item` below removes it.
            clearLayout(inner);
        }
        delete item;
    }
}

std::vector<PanchangRowTab::Section> sectionsOfRows(
    const QString& tabKey, const PanchangRows& rows, const DailyPanchang& day)
{
    std::vector<PanchangRowTab::Section> sections;
    // The section's key is kept beside its translated title, because the arrangement and the kind
    // of card are chosen by key.
    for (const auto& [key, sectionRows] : sectionPanchangRows(tabKey, rows, day)) {
        sections.push_back({key, panchangSectionTitle(key, day), sectionRows});
    }
    return sections;
}

QLabel* boldLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = cardLabel(text, parent);
    // Replaces the object name given by `cardLabel()`, so that these labels can be found apart
    // from those of the row cards.
    label->setObjectName(QLatin1String(name));
    return label;
}

// The chips of birth signs or nakshatras, three to a line, 8 pixels apart.
QWidget* buildBalamChips(
    bool chandrabalam, const PanchangTransition& span, const std::vector<int>& indexes, QWidget* parent)
{
    auto* chips = new QWidget(parent);
    auto* grid = new QGridLayout(chips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int place = 0;
    for (const int index : indexes) {
        auto* chip = new QFrame(chips);
        chip->setObjectName(QStringLiteral("panchangBalamChip"));
        chip->setProperty("index", index);
        chip->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(6, 4, 6, 4);
        row->setSpacing(6);
        const QString icon
            = (chandrabalam ? QStringLiteral("sign_") : QStringLiteral("nakshatra_")) + QString::number(index);
        row->addWidget(iconLabel(icon, chip, 18));
        // A sign's chip shows its name. A nakshatra's chip adds the tara, which depends on both
        // the span's nakshatra and the chip's own.
        const QString name = chandrabalam
            ? signOrNakshatraName(true, index)
            : signOrNakshatraName(false, index) + QStringLiteral(" · ") + translate(taraKey(span.index, index));
        auto* text = new QLabel(name, chip);
        text->setObjectName(QStringLiteral("panchangBalamChipText"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        grid->addWidget(chip, place / 3, place % 3);
        ++place;
    }
    // All three columns get the same stretch even when there are fewer chips, so a single chip
    // keeps to a third of the width.
    for (int column = 0; column < 3; ++column) {
        grid->setColumnStretch(column, 1);
    }
    return chips;
}

// The chandrabalam or tarabalam card: each span of the day with its statuses and their chips.
QFrame* buildBalamCard(const DailyPanchang& day, bool chandrabalam, const Segmenter& segmenter)
{
    const PanchangView view(day);
    // Made without a parent; the caller adds it to a layout, which gives it one.
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("panchangBalamCard"));
    card->setProperty("chandrabalam", chandrabalam);
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(titleLabel(translate(chandrabalam ? "chandrabalam" : "tarabalam"), card));
    std::vector<PanchangTransition> spans = balamDaySpans(day, chandrabalam);
    // Puts the spans in order of time. The sort is stable, so spans with the same start keep the
    // order they came in.
    std::stable_sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    for (const PanchangTransition& span : spans) {
        layout->addSpacing(16);
        layout->addWidget(boldLabel(view.formatUptoEnd(span), card, "panchangBalamSpan"));
        for (const char* status : {"favorable", "unfavorable", "pujaNeeded"}) {
            // A status without any sign or nakshatra gets neither a heading nor chips.
            const std::vector<int> indexes = balamStatusIndexes(chandrabalam, span, QLatin1String(status));
            if (!indexes.empty()) {
                layout->addSpacing(12);
                auto* heading = boldLabel(translate(status), card, "panchangBalamStatus");
                heading->setProperty("status", QLatin1String(status));
                layout->addWidget(heading);
                layout->addSpacing(8);
                QWidget* chips = buildBalamChips(chandrabalam, span, indexes, card);
                chips->setObjectName(QStringLiteral("panchangBalamChips"));
                chips->setProperty("status", QLatin1String(status));
                layout->addWidget(chips);
            }
            // The comparison through `string_view` looks at the characters; comparing two `const
            // char*` would compare addresses. The block stands outside the test for an empty list,
            // so these two lines appear after the unfavourable part of a chandrabalam span even
            // when that part is empty.
            if (chandrabalam && status == std::string_view("unfavorable")) {
                layout->addSpacing(12);
                // The sign is counted seven back from the span's and wrapped round the twelve: an
                // index of 9 gives 2, and an index of 3 gives -4, which becomes 8.
                layout->addWidget(new IconText(segmenter,
                    translate("ashtamaChandra") + QStringLiteral(" · ")
                        + signOrNakshatraName(true, posMod(span.index - 7, 12)),
                    card));
                layout->addSpacing(4);
                layout->addWidget(new IconText(segmenter, ashtamaChandraPadas(span.index), card));
            }
        }
    }
    layout->addStretch(1);
    return card;
}

// The report's tab of that title as sections; the intervals and observances tabs are
// drawn from the day itself there.
std::vector<PanchangRowTab::Section> sectionsOfReportTab(const PanchangReport& report, const QString& title)
{
    std::vector<PanchangRowTab::Section> sections;
    for (const PanchangReportTab& tab : report.tabs) {
        // Tabs are matched by their translated title, so the title passed must be worded just as
        // in the report. If none matches, the list is empty and the tab shows a dash.
        if (tab.title != title) {
            continue;
        }
        for (const PanchangReportSection& section : tab.sections) {
            PanchangRows rows;
            // The report's rows are keyed by their icon; a row without one is a note.
            for (const PanchangReportRow& row : section.rows) {
                // A note thus gets an empty key, by which `sectionBody()` recognises it.
                rows.push_back({row.iconKey.value_or(QString()), row.label, row.value});
            }
            sections.push_back({section.title, section.title, std::move(rows)});
        }
    }
    return sections;
}

} // namespace

int panchangColumnCount(int width)
{
    // A width of 849 gives one column, 850 two and 1400 three. `PanchangRowTab::resizeEvent()`
    // uses the same limits to decide when to lay out again, so the two must be changed together.
    return width >= 1400 ? 3 : width >= 850 ? 2 : 1;
}

int panchangCardsPerLine(const QString& sectionKey, const QString& rowKey, int width)
{
    // The denser lines start at 1400; at 1399 a time row still gets the usual two to a line.
    if (width >= 1400 && isTimeRow(rowKey)) {
        return 5;
    }
    if (width >= 1400 && sectionKey == QLatin1String("sectionRituAyana")) {
        return 4;
    }
    return panchangColumnCount(width);
}

int panchangCardWidth(int perLine, int width)
{
    // Takes off the padding on both sides and the gaps between the cards: with 2 cards in a width
    // of 1000 that is (1000 - 24 - 12) / 2 = 482. The division rounds down, and a width too small
    // for the gaps gives 0.
    return std::max(0, (width - 2 * kPadding - kGap * (perLine - 1)) / perLine);
}

int panchangElementHeaderWidth(int innerWidth)
{
    // The narrower header leaves more room for the lines in a small card.
    return innerWidth < 400 ? 96 : 120;
}

int panchangRoleLabelWidth(int widestName, int innerWidth)
{
    // The name gets 2 pixels to spare unless the 45 % limit is smaller. With a widest name of 120,
    // an inner width of 400 allows 160 and gives 122, while an inner width of 276 allows only 104.
    return std::max(0, std::min(widestName + 2, static_cast<int>(0.45 * (innerWidth - 44))));
}

int balamChipWidth(int width)
{
    // The 16 are the two gaps of 8 between three chips, so a width of 316 gives 100.
    return std::max(0, (width - 16) / 3);
}

PanchangPersonalTab::PanchangPersonalTab(
    const DailyPanchang& day, std::shared_ptr<const PanchangIconSegmenter> segmenter, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("panchangPersonalTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The inner layout is made without a parent and belongs to the tab from here on. The stretch
    // after it keeps short cards at the top.
    outer->addLayout(m_layout);
    outer->addStretch(1);
    m_layout->setSpacing(kGap);
    // A caller that builds a single tab may leave the segmenter out; `showDay()` passes the one
    // shared by the day.
    if (!segmenter) {
        segmenter = panchangSegmenter();
    }
    for (const bool chandrabalam : {true, false}) {
        QFrame* card = buildBalamCard(day, chandrabalam, segmenter);
        // Side by side the two cards share the width equally, whatever their texts ask.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_layout->addWidget(card, 1);
    }
}

void PanchangPersonalTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= 700;
    // Turning the direction keeps the two cards as they are, so crossing 700 needs no rebuilding,
    // and a resize on the same side of the limit changes nothing.
    if (wide != m_sideBySide) {
        m_sideBySide = wide;
        m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
}

PaddedScrollView::PaddedScrollView(QWidget* child, int padding, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("paddedScrollView"));
    setFrameShape(QFrame::NoFrame);
    // The child follows the width of the view, which is what sends the pages the resize events
    // they lay themselves out by. As there is no horizontal bar, the contents have to wrap to that
    // width.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The padding is set on the child and not on the view, so the width the child receives
    // includes it. The scroll area then takes ownership of the child.
    child->setContentsMargins(padding, padding, padding, padding);
    setWidget(child);
}

PanchangRowTab::PanchangRowTab(const DailyPanchang& day, std::optional<QString> placeLabel, QString tabKey,
    std::vector<Section> sections, std::shared_ptr<const PanchangIconSegmenter> segmenter, QWidget* parent)
    : QWidget(parent)
    , m_day(day)
    , m_placeLabel(std::move(placeLabel))
    , m_tabKey(std::move(tabKey))
    , m_sections(std::move(sections))
    , m_segmenter(segmenter ? std::move(segmenter) : panchangSegmenter())
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("panchangRowTab_") + m_tabKey);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The cards are made at the first width the tab is given: a tab never shown makes none.
}

void PanchangRowTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width granted holds the scroll view's padding, which the card widths leave out.
    const int width = event->size().width();
    // Numbers the three ranges 0, 1 and 2. Going from 840 to 860 changes the number and rebuilds
    // the cards; going from 900 to 1300 only lets the existing ones stretch.
    const auto band = [](int w) { return (w >= 850 ? 1 : 0) + (w >= 1400 ? 1 : 0); };
    // A negative `m_width` means that no cards have been made yet, so the first width always leads
    // to a layout.
    if (m_width < 0 || band(width) != band(m_width)) {
        layOut(width);
    }
    m_width = width;
}

QWidget* PanchangRowTab::card(const QString& sectionKey, const PanchangRow& row) const
{
    const PanchangView view(m_day, m_placeLabel);
    // Tested first, because the sections of this tab come from the report and their rows are keyed
    // by icon, not by the keys the other kinds of card look for.
    if (m_tabKey == QLatin1String("intervalsTab")) {
        return intervalCard(row);
    }
    if (sectionKey == QLatin1String("panchang") && isElementRow(row.key)) {
        return new ElementCard(row, view, iconNameForRow(m_tabKey, row, m_day), m_segmenter);
    }
    return rowCard(m_tabKey, row, m_day, cardKind(m_tabKey, sectionKey, row.key), m_segmenter);
}

QWidget* PanchangRowTab::intervalCard(const PanchangRow& row) const
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("panchangCard"));
    card->setProperty("rowKey", row.key);
    card->setProperty("intervalCard", true);
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(8);
    // The key of such a row is itself the name of the sign's icon; other rows get the drawn
    // symbol.
    if (row.key.startsWith(QLatin1String("sign_"))) {
        layout->addWidget(iconLabel(row.key, card), 0, Qt::AlignTop);
    } else {
        // The row has no flag for a favourable time, so it is recognised by how its label begins.
        // The wording and the separator must match the labels the report makes, or the card shows
        // the warning triangle.
        const bool good = row.label.startsWith(translate("panchakaRahita") + QStringLiteral(" · "));
        layout->addWidget(statusSymbol(good, card), 0, Qt::AlignTop);
    }
    // The label takes two fifths of what the icon leaves, the lines the other three.
    auto* label = cardLabel(row.label, card);
    // With an ignored width the text's own wish does not count, and the stretch factors alone
    // divide the space. The lines below get the same policy for the same reason.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label, 2, Qt::AlignTop);
    layout->addSpacing(4);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // Each line of the value becomes a text of its own, wrapping by itself. An empty value still
    // gives one empty line.
    for (const QString& line : row.value.split(QLatin1Char('\n'))) {
        auto* text = valueText(m_segmenter, line, card);
        text->setSizePolicy(QSizePolicy::Ignored, text->sizePolicy().verticalPolicy());
        lines->addWidget(text);
    }
    layout->addLayout(lines, 3);
    return card;
}

QLayout* PanchangRowTab::sectionBody(const Section& section, int width) const
{
    // The caller passes 0 as the width to force one column where the sections themselves stand
    // side by side. The layout returned has no parent, and adding it to another layout moves its
    // widgets to the tab.
    const bool wide = width >= 850;
    if (section.key == QLatin1String("calculatedFor")) {
        // The place and moment take two thirds of a wide line, the ayanamsa the rest.
        QBoxLayout* body = wide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
        body->setSpacing(kGap);
        for (const PanchangRow& row : section.rows) {
            body->addWidget(card(section.key, row), row.key == QLatin1String("calculatedFor") ? 2 : 1);
        }
        return body;
    }
    if (section.key == QLatin1String("panchang")) {
        QBoxLayout* body = wide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
        body->setSpacing(kGap);
        // Goes by the keys first and the rows second, so the fixed order of the columns wins and
        // several rows with one key stay in their own order.
        for (const QStringList& keys : panchangColumns()) {
            auto* column = new QVBoxLayout;
            column->setSpacing(kGap);
            for (const QString& key : keys) {
                for (const PanchangRow& row : section.rows) {
                    if (row.key == key) {
                        column->addWidget(card(section.key, row));
                    }
                }
            }
            // The columns differ in height; the stretch keeps the cards of a short one at the top
            // instead of spreading them.
            column->addStretch(1);
            body->addLayout(column, 1);
        }
        return body;
    }
    if (m_tabKey == QLatin1String("intervalsTab")) {
        // A column of interval cards, 10 pixels apart, and the notes as plain text.
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        for (const PanchangRow& row : section.rows) {
            if (row.key.isEmpty()) {
                // A note shows its value alone; its label is not drawn.
                auto* note = new QLabel(row.value);
                note->setObjectName(QStringLiteral("panchangNote"));
                note->setWordWrap(true);
                column->addWidget(note);
            } else {
                column->addWidget(card(section.key, row));
            }
            column->addSpacing(10);
        }
        return column;
    }
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kGap);
    grid->setVerticalSpacing(kGap);
    if (m_tabKey == QLatin1String("observancesTab")) {
        // A table: the observance's name beside its details, a quarter of the width to three.
        int line = 0;
        for (const PanchangRow& row : section.rows) {
            auto* name = cardLabel(row.label, nullptr);
            auto* details = new QLabel(row.value);
            details->setObjectName(QStringLiteral("panchangCardValue"));
            details->setWordWrap(true);
            details->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(name, line, 0, Qt::AlignTop);
            grid->addWidget(details, line, 1, Qt::AlignTop);
            ++line;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 3);
        return grid;
    }
    int perLine = panchangColumnCount(width);
    for (const PanchangRow& row : section.rows) {
        // The grid has one number of columns for the whole section, so the row that asks for the
        // most decides: at 1400 a single time row makes it five.
        perLine = std::max(perLine, panchangCardsPerLine(section.key, row.key, width));
    }
    int index = 0;
    for (const PanchangRow& row : section.rows) {
        grid->addWidget(card(section.key, row), index / perLine, index % perLine);
        ++index;
    }
    // Equal stretch also on columns left empty, so that a short section's cards are no wider than
    // those of a full one.
    for (int column = 0; column < perLine; ++column) {
        grid->setColumnStretch(column, 1);
    }
    return grid;
}

void PanchangRowTab::layOut(int width)
{
    // Deletes the cards of the former layout, so pointers to them must not be kept across a
    // resize.
    clearLayout(m_layout);
    // Stored before the new widgets go in, so the width on record is the one they are made for.
    m_width = width;
    if (m_sections.empty()) {
        m_layout->addWidget(new QLabel(QStringLiteral("—"), this));
    }
    // The sections of the intervals and calendars tabs stand side by side as columns from 850.
    QHBoxLayout* columns = nullptr;
    const bool intervals = m_tabKey == QLatin1String("intervalsTab");
    if (intervals) {
        const PanchangView view(m_day);
        auto* sunrise = new QLabel(translate("sunrise") + QStringLiteral(": ")
                + view.formatPanchangMoment(m_day.sunrise) + QStringLiteral(" · ") + translate("nextSunrise")
                + QStringLiteral(": ") + view.formatPanchangMoment(m_day.nextSunrise),
            this);
        sunrise->setObjectName(QStringLiteral("panchangSunriseLine"));
        sunrise->setWordWrap(true);
        m_layout->addWidget(sunrise);
    }
    // The layout for the columns exists only in this case; below, a null `columns` means that the
    // sections go one under the other.
    if ((intervals || m_tabKey == QLatin1String("calendarsTab")) && width >= 850) {
        columns = new QHBoxLayout;
        columns->setSpacing(intervals ? 16 : kGap);
        m_layout->addLayout(columns);
    }
    for (const Section& section : m_sections) {
        auto* block = new QVBoxLayout;
        block->setSpacing(0);
        if (!section.title.isEmpty()) {
            auto* title = titleLabel(section.title, this);
            title->setContentsMargins(0, 12, 0, 12);
            block->addWidget(title);
        }
        // A column's cards are one under the other.
        block->addLayout(sectionBody(section, columns ? 0 : width));
        block->addSpacing(8);
        // Blocks that stand side by side share the width equally, and each fills its spare height
        // at the bottom so that the titles stay level.
        if (columns) {
            block->addStretch(1);
            columns->addLayout(block, 1);
        } else {
            m_layout->addLayout(block);
        }
    }
    // Spare height goes to the end of the tab and does not pull the sections apart.
    m_layout->addStretch(1);
}

PanchangTabView::PanchangTabView(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("panchangTabs"));
    setUsesScrollButtons(true);
    setDocumentMode(true);
}

void PanchangTabView::showDay(std::shared_ptr<const DailyPanchang> day, std::optional<QString> placeLabel)
{
    // Read before the pages are removed, as that changes the current index. The user stays on the
    // same tab when going from day to day; without an earlier day the first tab opens.
    const int selected = m_day ? currentIndex() : 0;
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        // `removeTab()` leaves the page alive, so it is deleted by hand. This happens before
        // `m_day` is replaced, so that the pages are gone before the day they were made from can
        // be released.
        delete page;
    }
    m_day = std::move(day);
    // No day leaves the view without tabs.
    if (!m_day) {
        return;
    }
    const PanchangView view(*m_day, std::move(placeLabel));
    const PanchangTabRows rows = buildPanchangRows(view);
    // The names' icons of the language, found once for the seven tabs of the day.
    const auto segmenter = panchangSegmenter();
    // Made at the first tab that needs it and used again for the second, so the report is built at
    // most once per day.
    std::optional<PanchangReport> report;
    for (const auto& [key, tabRows] : rows) {
        // The periods tab is the one whose key and title differ; the key still decides its cards.
        const QString title = translate(key == QLatin1String("periodsTab") ? QStringLiteral("muhurataTab") : key);
        // A tab title's "&" would mark a shortcut.
        const QString tabLabel = QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (key == QLatin1String("personalTab")) {
            addTab(new PaddedScrollView(new PanchangPersonalTab(*m_day, segmenter), kPadding), tabLabel);
            continue;
        }
        std::vector<PanchangRowTab::Section> sections;
        if (key == QLatin1String("intervalsTab") || key == QLatin1String("observancesTab")) {
            if (!report) {
                report = buildPanchangTabs(view);
            }
            // Takes the plain title, not `tabLabel`, whose doubled "&" would not match the title
            // in the report.
            sections = sectionsOfReportTab(*report, title);
        } else {
            sections = sectionsOfRows(key, tabRows, *m_day);
        }
        auto* tab = new PanchangRowTab(*m_day, view.placeLabel(), key, std::move(sections), segmenter);
        addTab(new PaddedScrollView(tab, kPadding), tabLabel);
    }
    setCurrentIndex(std::clamp(selected, 0, count() - 1));
}

PanchangTabView* buildPanchangTabView(
    std::shared_ptr<const DailyPanchang> day, std::optional<QString> placeLabel, QWidget* parent)
{
    // The new view belongs to `parent`; without one, the caller has to delete it or place it in a
    // layout.
    auto* view = new PanchangTabView(parent);
    view->showDay(std::move(day), std::move(placeLabel));
    return view;
}

} // namespace kelvora
