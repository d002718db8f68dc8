/*
 * Turns typing into a list of places to pick from. An edit of three or more characters goes to the
 * search function given at construction; its answer arrives later and refills both the popup's
 * model and a parallel list of places. Picking a row looks the place up in that list by row
 * number, puts the city name in the field and emits `placeChosen`. A request counter ties each
 * answer to the edit that asked for it, so an overtaken answer is dropped.
 */
#include "dialogs/view/city_search_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace kelvora {

namespace {

// Unset on rows offered as one line; the delegate tells the two layouts apart by whether this role
// holds a valid value.
constexpr int kSecondLineRole = Qt::UserRole + 1;

// The city name, and its state and country below it in the secondary text colour.
class TwoLinePlaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // With the text emptied, the style paints just the background and selection; otherwise its
        // own text would show beneath the lines drawn below.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect area = option.rect.adjusted(8, 4, -8, -4);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        if (!index.data(kSecondLineRole).isValid()) {
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
            painter->restore();
            return;
        }
        const int firstHeight = QFontMetrics(option.font).height();
        painter->drawText(QRect(area.left(), area.top(), area.width(), firstHeight), Qt::AlignLeft | Qt::AlignVCenter,
            index.data(Qt::DisplayRole).toString());
        QFont small = option.font;
        small.setPointSizeF(option.font.pointSizeF() * 0.85);
        painter->setFont(small);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(area.left(), area.top() + firstHeight, area.width(), area.height() - firstHeight),
            Qt::AlignLeft | Qt::AlignTop, index.data(kSecondLineRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        const int lines = index.data(kSecondLineRole).isValid() ? 2 : 1;
        // The 8 is the 4 pixels that `paint` trims at top and bottom. With a font 16 high, two
        // lines give 40, leaving 16 for each line.
        return {base.width(), QFontMetrics(option.font).height() * lines + 8};
    }
};

} // namespace

CitySearchField::CitySearchField(PlaceSearch search, QWidget* parent)
    : QLineEdit(parent)
    , m_search(std::move(search))
    , m_model(new QStandardItemModel(this))
{
    m_completer = new QCompleter(m_model, this);
    // The search has already picked the matches, so the completer must not filter them again by
    // prefix. This also keeps popup rows equal to `m_suggestions` indexes.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(this);
    m_completer->popup()->setItemDelegate(new TwoLinePlaceDelegate(m_completer->popup()));
    m_completer->popup()->setObjectName(QStringLiteral("citySuggestions"));
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        const int row = index.row();
        if (row >= 0 && row < m_suggestions.size()) {
            choose(m_suggestions[row]);
        }
    });
    // `textEdited` fires for the user's edits but not for `setText`, so the name written by
    // `choose` starts no new search.
    connect(this, &QLineEdit::textEdited, this, &CitySearchField::search);
}

CitySearchField::~CitySearchField() = default;

QAbstractItemView* CitySearchField::suggestionList() const
{
    return m_completer->popup();
}

void CitySearchField::choose(const Place& place)
{
    m_completer->popup()->hide();
    setText(place.city.name);
    Q_EMIT placeChosen(place);
}

void CitySearchField::search(const QString& text)
{
    // Counted before the length check, so deleting back to two characters also retires a running
    // search: if "Par" was request 5, "Pa" becomes 6 and the answer to 5 is ignored.
    const int request = ++m_request;
    if (text.size() < 3 || !m_search) {
        offer({});
        return;
    }
    m_search(text)
        .then(this,
            [this, request](const QList<Place>& places) {
                if (request == m_request) {
                    offer(places);
                }
            })
        .onFailed(this, [this, request] {
            // A failed search offers nothing; the user can type on.
            if (request == m_request) {
                offer({});
            }
        });
}

void CitySearchField::offer(const QList<Place>& places)
{
    // Replaced together with the model and in the same order, since a picked row is used as an
    // index here.
    m_suggestions = places;
    m_model->clear();
    for (const Place& place : places) {
        auto* item = new QStandardItem(m_oneLine ? placeOneLineText(place) : place.city.name);
        if (!m_oneLine) {
            item->setData(placeSecondLineText(place), kSecondLineRole);
        }
        item->setEditable(false);
        m_model->appendRow(item);
    }
    if (places.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete(QRect(0, 0, width(), height()));
}

} // namespace kelvora
