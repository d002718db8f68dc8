/*
 * Lets the user edit the texts of the current language in a searchable list and saves the changed
 * ones. The dialog, the model and the save functions share one state: the typed text of each row,
 * the text it started with, and a saving flag. A row enters that state when its text is first
 * asked for; the delegate commits each keystroke to the model, which signals the dialog to update
 * its buttons. Saving sends the texts that differ from their starting ones and then makes them the
 * new starting texts. While the flag is set, editing and closing are refused.
 */
#include "startup/view/language_editor_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "settings/english_text_table.h"
#include "settings/translation_service.h"
#include "settings_ui/view/quick_panels.h"

namespace kelvora {

namespace {

constexpr int kInset = 24;
constexpr int kRowGap = 6;
constexpr int kFieldHeight = 30;

// A row: the key as a small title over a field drawn in the style of a line edit. The field's
// line edit exists only while the row is edited.
class LanguageEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // With a font 16 pixels high a row takes 16 + 30 + 2 * 6 = 58 pixels: a gap, the title, the
    // field and a gap.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The list gives every row its full width; only the height is the row's own.
        return {1, titleHeight(option.font) + kFieldHeight + 2 * kRowGap};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view paints its rows with one painter, so the font and pen set here must not leak
        // into the next row.
        painter->save();
        QFont title = option.font;
        title.setBold(true);
        painter->setFont(title);
        painter->setPen(option.palette.color(QPalette::WindowText));
        const QRect titleRect(option.rect.left(), option.rect.top() + kRowGap, option.rect.width(), titleHeight(title));
        painter->drawText(
            titleRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(LanguageEditorModel::kKeyRole).toString());
        QStyleOptionFrame frame;
        frame.initFrom(option.widget);
        frame.rect = fieldRect(option);
        frame.lineWidth = 1;
        // initFrom copies the state of the whole list, focus and hover included; keeping just the
        // enabled bit stops each row from looking focused along with it.
        frame.state = option.state & QStyle::State_Enabled;
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, painter, option.widget);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        const QRect textRect = frame.rect.adjusted(8, 0, -8, 0);
        // Line breaks and runs of spaces are folded for this one-line picture only; the stored
        // text keeps them.
        const QString text = option.fontMetrics.elidedText(
            index.data(Qt::EditRole).toString().simplified(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

    // Listens to textEdited, which fires on the user's input and not on setText, so loading a text
    // into the field does not commit it back.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* field = new QLineEdit(parent);
        field->setObjectName(QStringLiteral("languageEditorField"));
        // Every keystroke reaches the state, so Save follows the typing.
        connect(field, &QLineEdit::textEdited, this,
            [this, field] { Q_EMIT const_cast<LanguageEditorDelegate*>(this)->commitData(field); });
        return field;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* field = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // Each commit changes the model, and the view then calls this again for the open editor.
        // Setting an equal text would move the cursor to the end while the user types in the
        // middle.
        if (field->text() != text) {
            field->setText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The same rectangle that paint uses, so the live editor covers the drawn field exactly.
        editor->setGeometry(fieldRect(option));
    }

private:
    static int titleHeight(const QFont& font) { return QFontMetrics(font).height(); }

    static QRect fieldRect(const QStyleOptionViewItem& option)
    {
        // For a row starting at 100 with a title 16 high the field starts at 100 + 6 + 16 = 122.
        // The width leaves 4 pixels free at the right.
        const int top = option.rect.top() + kRowGap + titleHeight(option.font);
        return {option.rect.left(), top, option.rect.width() - 4, kFieldHeight};
    }
};

} // namespace

// Merges the keys of the built-in table, the fallback language (built-in English when there is
// none) and the current language, so a key known to just one of them can still be edited.
QStringList languageEditorKeys(TranslationService& service)
{
    QSet<QString> seen;
    QStringList keys;
    const auto take = [&seen, &keys](const QString& key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    const QHash<QString, QString>& table = builtInEnglishTable();
    keys.reserve(table.size());
    seen.reserve(table.size());
    for (auto it = table.keyBegin(); it != table.keyEnd(); ++it) {
        take(*it);
    }
    const LanguageRecord& second = service.fallback() ? *service.fallback() : service.builtInEnglish();
    for (auto it = second.translations.keyBegin(); it != second.translations.keyEnd(); ++it) {
        take(*it);
    }
    const LanguageRecord& current = service.currentRecord();
    for (auto it = current.translations.keyBegin(); it != current.translations.keyEnd(); ++it) {
        take(*it);
    }
    // The hashes give their keys in no fixed order; sorting makes the list stable, which the
    // comparison in refilter relies on. The order is by character code, so capitals come before
    // small letters.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The query must already be in lower case, since only the searched texts are lowered here. The
// built-in English text is searched too, so a row can be found by its English wording after it was
// translated.
bool matchesEditorSearch(const TranslationService& service, const QString& key, const QString& loweredQuery)
{
    if (loweredQuery.isEmpty()) {
        return true;
    }
    const auto holds = [&loweredQuery](const QString& text) { return text.toLower().contains(loweredQuery); };
    return holds(key) || holds(service.translate(key)) || holds(builtInEnglishTable().value(key));
}

// Looks only at rows that have been asked for their text. A row that started as "Save" and now
// holds "Store" is an edit; typed back to "Save" it is none.
QHash<QString, QString> collectTranslationEdits(const LanguageEditorState& state)
{
    QHash<QString, QString> edits;
    for (const QString& key : state.fieldOrder) {
        const QString& text = state.controllers[key];
        const auto shown = state.shownTexts.constFind(key);
        // A key without a starting text counts as edited.
        if (shown == state.shownTexts.constEnd() || *shown != text) {
            edits.insert(key, text);
        }
    }
    return edits;
}

// None means that there was nothing to save or that the save succeeded; a text is the reason of a
// failure.
std::optional<QString> saveLanguageEdits(LanguageEditorState& state, TranslationService& service)
{
    const QHash<QString, QString> edits = collectTranslationEdits(state);
    if (edits.isEmpty()) {
        return std::nullopt;
    }
    // Set before the service is called, so that anything the call triggers finds editing and
    // closing locked.
    state.saving = true;
    std::optional<QString> failure;
    try {
        service.applyTranslationEdits(edits);
        // Reached only when the service did not throw. The saved texts become the starting ones
        // and stop counting as edits; after a failure they still count, so the save can be tried
        // again.
        for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
            state.shownTexts.insert(it.key(), it.value());
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    state.saving = false;
    return failure;
}

// The dialog is at most 900 by 800 and keeps 24 pixels free on each side. A window of 1920 by 1000
// gives 900 by 800; one of 800 by 600 gives 752 by 552.
QSize languageEditorSize(const QSize& window)
{
    return {window.width() > 900 + 2 * kInset ? 900 : window.width() - 2 * kInset,
        window.height() > 800 + 2 * kInset ? 800 : window.height() - 2 * kInset};
}

LanguageEditorModel::LanguageEditorModel(LanguageEditorState& state, const TranslationService& service, QObject* parent)
    : QAbstractListModel(parent)
    , m_state(state)
    , m_service(service)
{
}

void LanguageEditorModel::setKeys(QStringList keys)
{
    // A reset makes the view drop its current row and any open editor, so callers should avoid it
    // when the keys are unchanged.
    beginResetModel();
    m_keys = std::move(keys);
    endResetModel();
}

int LanguageEditorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

// Const for the sake of data(), yet it fills the shared state on first use. The reference points
// into the hash and holds only until the next insertion there.
const QString& LanguageEditorModel::fieldText(const QString& key) const
{
    auto it = m_state.controllers.find(key);
    if (it == m_state.controllers.end()) {
        // The row shows for the first time: its field starts with the current language's text.
        const QString text = m_service.translate(key);
        // The three containers gain a key together; collectTranslationEdits walks the order list,
        // so a key missing from it would never be saved.
        m_state.fieldOrder.append(key);
        m_state.shownTexts.insert(key, text);
        it = m_state.controllers.insert(key, text);
    }
    return *it;
}

QVariant LanguageEditorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_keys.size()) {
        return {};
    }
    const QString& key = m_keys.at(index.row());
    switch (role) {
    case kKeyRole:
    case Qt::ToolTipRole:
        return key;
    case Qt::DisplayRole:
    case Qt::EditRole:
        return fieldText(key);
    default:
        return {};
    }
}

bool LanguageEditorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Refuses writes during a save, which would otherwise change texts whose edits have already
    // been collected.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_keys.size() || m_state.saving) {
        return false;
    }
    const QString& key = m_keys.at(index.row());
    // Called for its side effect: the starting text must be recorded before the new one is
    // written, or the change could not be told from it.
    fieldText(key);
    const QString text = value.toString();
    // An editor commits once more when it closes; an unchanged text then raises no signals.
    if (m_state.controllers.value(key) == text) {
        return false;
    }
    m_state.controllers.insert(key, text);
    Q_EMIT dataChanged(index, index);
    Q_EMIT fieldEdited();
    return true;
}

Qt::ItemFlags LanguageEditorModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // During a save the rows can be neither edited nor selected, matching the refusal in setData.
    if (!m_state.saving) {
        flags |= Qt::ItemIsEditable | Qt::ItemIsSelectable;
    }
    return flags;
}

LanguageEditorDialog::LanguageEditorDialog(TranslationService& service, QWidget* parent)
    : QDialog(parent)
    , m_service(service)
    , m_allKeys(languageEditorKeys(service))
    , m_model(new LanguageEditorModel(m_state, service, this))
    , m_title(new QLabel(this))
    , m_search(new QLineEdit(this))
    , m_list(new QListView(this))
    , m_save(new QPushButton(service.translate(QStringLiteral("save")), this))
    , m_close(new QPushButton(service.translate(QStringLiteral("close")), this))
    , m_notices(nullptr)
{
    setObjectName(QStringLiteral("languageEditorDialog"));
    setModal(true);
    setWindowTitle(service.translate(QStringLiteral("uiEditLanguage")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);

    m_title->setObjectName(QStringLiteral("languageEditorTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // The title contains the language's name, which must appear literally even if it looks like
    // markup.
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);

    m_search->setObjectName(QStringLiteral("languageEditorSearch"));
    m_search->setPlaceholderText(service.translate(QStringLiteral("uiSearch")));
    m_search->addAction(
        materialIcon(QStringLiteral("search"), palette().color(QPalette::Text), 18), QLineEdit::LeadingPosition);
    column->addWidget(m_search);

    m_list->setObjectName(QStringLiteral("languageEditorList"));
    // One row height for all keys: the view measures one row, not thousands.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new LanguageEditorDelegate(m_list));
    m_list->setModel(m_model);
    // A row opens its editor as soon as it becomes current, so one click or an arrow key is enough
    // to start typing.
    m_list->setEditTriggers(
        QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_list, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_save->setObjectName(QStringLiteral("languageEditorSave"));
    m_close->setObjectName(QStringLiteral("languageEditorClose"));
    // Push buttons in a dialog are automatic defaults; without this, Enter in the search field or
    // in a row could press Save or Close.
    m_save->setAutoDefault(false);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    m_notices = new NoticeArea(this);

    connect(m_search, &QLineEdit::textChanged, this, &LanguageEditorDialog::setQuery);
    connect(m_model, &LanguageEditorModel::fieldEdited, this, &LanguageEditorDialog::updateButtons);
    connect(m_save, &QPushButton::clicked, this, &LanguageEditorDialog::save);
    connect(m_close, &QPushButton::clicked, this, &LanguageEditorDialog::reject);
    // Another language chosen while the editor is open: rows made from now on show its texts.
    connect(&m_service, &TranslationService::changed, this, [this] {
        m_allKeys = languageEditorKeys(m_service);
        refilter();
    });
    // The model starts without keys, so this first call fills the list and sets the title and the
    // buttons.
    refilter();
}

void LanguageEditorDialog::setQuery(const QString& query)
{
    // A query from code goes into the search field first, and the field's signal calls this again
    // with equal texts. The stored query therefore always matches what the field shows.
    if (m_search->text() != query) {
        m_search->setText(query); // comes back through textChanged
        return;
    }
    m_state.query = query;
    refilter();
}

void LanguageEditorDialog::refilter()
{
    m_title->setText(
        m_service.translate(QStringLiteral("uiEditLanguage")) + QStringLiteral(" · ") + m_service.currentRecord().name);
    const QString lowered = m_state.query.toLower();
    QStringList kept;
    kept.reserve(m_allKeys.size());
    for (const QString& key : std::as_const(m_allKeys)) {
        if (matchesEditorSearch(m_service, key, lowered)) {
            kept.append(key);
        }
    }
    // Skipping an equal list avoids the reset, so the scroll position and an open editor survive.
    // Typing in a row does not come here, so a row that no longer matches the search stays until
    // the next filtering.
    if (kept != m_model->keys()) {
        m_model->setKeys(std::move(kept));
    }
    updateButtons();
}

void LanguageEditorDialog::updateButtons()
{
    // Compares the texts anew each time, so Save goes dark again when the user types the old text
    // back.
    m_save->setEnabled(!m_state.saving && !collectTranslationEdits(m_state).isEmpty());
    m_close->setEnabled(!m_state.saving);
    m_list->setEnabled(!m_state.saving);
}

void LanguageEditorDialog::save()
{
    if (m_state.saving) {
        return;
    }
    QPointer<LanguageEditorDialog> self(this);
    const std::optional<QString> failure = saveLanguageEdits(m_state, m_service);
    // The pointer is null if the dialog was deleted during the save; the notice and the buttons
    // must not be touched then.
    if (!self) {
        return;
    }
    // The typed texts are still edits after a failure, so updateButtons leaves Save enabled for
    // another try.
    if (failure) {
        m_notices->showNotice(m_service.translateWithArgs(QStringLiteral("uiCouldNotSaveLanguage0"), {*failure}));
    }
    updateButtons();
}

void LanguageEditorDialog::reject()
{
    // Escape and the window's close button also arrive here, so a save in progress holds the
    // dialog open against them as well.
    if (!m_state.saving) {
        QDialog::reject();
    }
}

LanguageEditorDialog* showLanguageEditor(QWidget* parent, TranslationService& service)
{
    QWidget* window = parent ? parent->window() : nullptr;
    auto* dialog = new LanguageEditorDialog(service, window);
    // The dialog deletes itself once closed, so the returned pointer is good only until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent window a size of 948 by 848 is assumed, which yields the full 900 by 800.
    const QSize size = languageEditorSize(window ? window->size() : QSize(900 + 2 * kInset, 800 + 2 * kInset));
    dialog->resize(size);
    if (window) {
        dialog->move(window->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    dialog->show();
    return dialog;
}

void installLanguageEditor(ScreenRegistry& registry, TranslationService& service)
{
    // The entry keeps a reference to the service, which must outlive the use of the registry. The
    // returned dialog can be ignored because it deletes itself.
    registry.add(
        QString::fromLatin1(kLanguageEditorKey), [&service](QWidget* parent) { showLanguageEditor(parent, service); });
}

} // namespace kelvora
