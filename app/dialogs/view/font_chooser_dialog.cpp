/*
 * Lets the user search the font service's families and pick one from a list in which each row is
 * drawn in its own font. refilter() passes the sorted families through fontChooserFamilies() into
 * the model and switches between the list and the "no fonts" label. It runs at construction, on
 * typing and whenever the font service reports a change. A click or Enter ends in pick(), which
 * stores the family and accepts; showFontChooser() then copies it out and deletes the dialog.
 */
#include "dialogs/view/font_chooser_dialog.h"

#include <algorithm>

#include <QAbstractListModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "drawing/font_service.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kPreviewPixelSize = 16;
constexpr int kListGap = 8;
constexpr double kWindowHeightShare = 0.6;

// The family a row is drawn in. Asking for it is what starts the load of the family's files.
QFont previewFont(const QString& family)
{
    // When the service names no family, the font keeps the application's default family and only
    // its size is set. The size is in pixels so that rows of the fixed kItemHeight suit the text.
    FontService& service = fontService();
    const TextStyle style = service.styleForFamily(family, 400, FontStyle::normal);
    QFont font;
    if (style.fontFamily) {
        font.setFamilies(service.resolvedFamilies(*style.fontFamily));
    }
    font.setPixelSize(kPreviewPixelSize);
    return font;
}

} // namespace

// Filters first and moves the current family afterwards. With Alpha, Beta and Mono, the search "A"
// and the current family Beta, Mono is dropped and the result is Beta, Alpha.
QStringList fontChooserFamilies(const QStringList& families, const QString& search, const QString& current)
{
    const QString needle = search.toLower();
    QStringList out;
    // Set only for a current family that passed the filter, so one that does not match the search
    // is never put on top.
    bool currentShown = false;
    for (const QString& family : families) {
        if (!needle.isEmpty() && !family.toLower().contains(needle)) {
            continue;
        }
        if (family == current) {
            currentShown = true;
        } else {
            out << family;
        }
    }
    if (currentShown) {
        out.prepend(current);
    }
    return out;
}

// The filtered names; rows are painted by the delegate below, only while visible.
class FontFamilyListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setFamilies(QStringList families)
    {
        // The list must change between these two calls: they tell the view to forget its indexes.
        // A reset also loses the scroll position, which is why refilter() avoids it when the names
        // are unchanged.
        beginResetModel();
        m_families = std::move(families);
        endResetModel();
    }
    const QStringList& families() const { return m_families; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The list is flat, so a valid parent, which would be a row, has no children.
        return parent.isValid() ? 0 : int(m_families.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_families.size()) {
            return {};
        }
        // The tooltip carries the full name, because the delegate may shorten the one it draws.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            return m_families.at(index.row());
        }
        return {};
    }

private:
    QStringList m_families;
};

namespace {

class FontFamilyDelegate : public QStyledItemDelegate {
public:
    FontFamilyDelegate(const QString& current, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_current(current)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The same height for all rows is what setUniformItemSizes() on the list relies on. Rows
        // of differing heights would need that setting removed.
        return {option.rect.width(), FontChooserDialog::kItemHeight};
    }

    // Draws the whole row without the base class, so the background, hover colour and tick come
    // from here. The painter is shared with other rows, hence the save and restore around the
    // changes. The current family's highlight takes precedence over hovering.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString family = index.data(Qt::DisplayRole).toString();
        const bool current = family == m_current;
        const QPalette& palette = option.palette;
        painter->save();
        if (current) {
            painter->fillRect(option.rect, palette.color(QPalette::Highlight));
        } else if (option.state & QStyle::State_MouseOver) {
            painter->fillRect(option.rect, palette.color(QPalette::AlternateBase));
        }
        const QColor ink = palette.color(current ? QPalette::HighlightedText : QPalette::Text);
        QRect text = option.rect.adjusted(16, 0, -16, 0);
        if (current) {
            const int icon = 20;
            // The tick sits at the right edge and the text ends 8 pixels before it. In a row 500
            // wide starting at 0, the padded text runs from 16 to 483, the tick starts at 463 and
            // the text then ends at 455.
            const QRect check(text.right() - icon, text.center().y() - icon / 2, icon, icon);
            materialIcon(QStringLiteral("check"), ink, icon).paint(painter, check);
            text.setRight(check.left() - 8);
        }
        // Asked for during painting, which keeps font loading limited to rows that are actually
        // drawn. Calling this from sizeHint() or the model could load families nobody has scrolled
        // to.
        const QFont font = previewFont(family);
        painter->setFont(font);
        painter->setPen(ink);
        // Measured in the row's own font, since the same name has a different width in each
        // family.
        const QString shown = QFontMetrics(font).elidedText(family, Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shown);
        painter->restore();
    }

private:
    QString m_current;
};

} // namespace

FontChooserDialog::FontChooserDialog(QString currentFamily, QWidget* parent)
    : QDialog(parent)
    , m_current(std::move(currentFamily))
{
    setObjectName(QStringLiteral("fontChooserDialog"));
    setWindowTitle(translate(QStringLiteral("uiSelectFont")));
    auto* column = new QVBoxLayout(this);
    auto* title = new TitledHelpRow(translate(QStringLiteral("uiSelectFont")), QStringLiteral("settings"), this);
    QFont bold = title->titleLabel()->font();
    bold.setBold(true);
    title->titleLabel()->setFont(bold);
    column->addWidget(title);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("fontChooserContent"));
    // The height follows the window behind the dialog. A window 700 high gives 420, one 1000 high
    // gives 600 and is capped at 480. Without a parent the share is taken of kMaxListHeight,
    // giving 288.
    const QWidget* host = parent ? parent->window() : nullptr;
    const int windowHeight = host ? host->height() : kMaxListHeight;
    content->setFixedSize(kWidth, std::min(kMaxListHeight, int(windowHeight * kWindowHeightShare)));
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(kListGap);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("fontSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("uiSearchGoogleFonts")));
    m_search->addAction(
        materialIcon(QStringLiteral("search"), palette().color(QPalette::Text), 20), QLineEdit::LeadingPosition);
    inner->addWidget(m_search);

    auto* stackHost = new QWidget(content);
    auto* stack = new QStackedLayout(stackHost);
    m_model = new FontFamilyListModel(this);
    m_list = new QListView(stackHost);
    m_list->setObjectName(QStringLiteral("fontList"));
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so it is given the list as its parent. It
    // keeps its own copy of the current family, which does not change while the dialog is open.
    m_list->setItemDelegate(new FontFamilyDelegate(m_current, m_list));
    m_list->setUniformItemSizes(true); // rows are laid out and drawn only when they scroll in
    m_list->setMouseTracking(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The highlighted row marks the current family, not a selection. Clicks still arrive through
    // the clicked signal.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_empty = new QLabel(translate(QStringLiteral("uiNoAvailableFonts")), stackHost);
    m_empty->setObjectName(QStringLiteral("fontListEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_list);
    stack->addWidget(m_empty);
    inner->addWidget(stackHost, 1);
    column->addWidget(content);

    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(translate(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("fontChooserClose"));
    // Enter belongs to the search field: a default button would close the dialog on an empty list.
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    connect(m_list, &QListView::clicked, this,
        [this](const QModelIndex& index) { pick(index.data(Qt::DisplayRole).toString()); });
    // textEdited reports the user's typing only; code that calls setText() on the search field
    // does not refilter the list.
    connect(m_search, &QLineEdit::textEdited, this, &FontChooserDialog::refilter);
    connect(m_search, &QLineEdit::returnPressed, this, &FontChooserDialog::submit);
    refilter();
    // Built above, so that its own first notice does not come back here.
    connect(&fontService(), &FontService::changed, this, &FontChooserDialog::refilter);
    m_search->setFocus();
}

QStringList FontChooserDialog::shownFamilies() const
{
    return m_model->families();
}

void FontChooserDialog::pick(const QString& family)
{
    // Stored before accept(), so that picked() already has the family when exec() returns.
    m_picked = family;
    accept();
}

void FontChooserDialog::refilter()
{
    QStringList families = fontChooserFamilies(fontService().sortedFamilies(), m_search->text(), m_current);
    // The row count matters for an empty result: at the first call the model and the new list can
    // both be empty and thus equal, yet the code must go on to bring up the "no fonts" label.
    if (families == m_model->families() && m_model->rowCount() > 0) {
        // A family finished loading: its row is drawn again in place, the scroll position kept.
        m_list->viewport()->update();
        return;
    }
    m_model->setFamilies(std::move(families));
    // The cast depends on the list's parent being the host widget whose layout is the
    // QStackedLayout built in the constructor. Moving the list to another container breaks it.
    auto* stack = static_cast<QStackedLayout*>(m_list->parentWidget()->layout());
    stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_empty) : m_list);
}

void FontChooserDialog::submit()
{
    // Enter takes the top row, which is the current family whenever it matches the search. With no
    // match the dialog stays open.
    if (m_model->rowCount() > 0) {
        pick(m_model->families().constFirst());
    }
}

std::optional<QString> showFontChooser(QWidget* parent, const QString& currentFamily)
{
    // On the heap and guarded, because the parent window can be destroyed while exec() runs and
    // takes the dialog with it. The pointer is then null, and the call ends as if nothing had been
    // picked.
    QPointer<FontChooserDialog> dialog = new FontChooserDialog(currentFamily, parent ? parent->window() : nullptr);
    dialog->setModal(true);
    dialog->exec();
    if (!dialog) {
        return std::nullopt;
    }
    // Copied before the delete, as picked() returns a reference into the dialog.
    const std::optional<QString> picked = dialog->picked();
    delete dialog;
    return picked;
}

} // namespace kelvora
