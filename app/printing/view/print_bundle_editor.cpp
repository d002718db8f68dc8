/*
 * Runs the modal dialog that edits one print bundle: its name, the order of its layouts and a
 * searchable list of layouts to tick. m_order is the state behind both lists; handlers change it
 * and then rebuild the rows from it instead of editing rows directly. Row buttons and check boxes
 * queue their work, because a rebuild deletes the very widget that sent the signal. save checks
 * the name and the layouts, fills m_result and closes the dialog; writing the bundle to the store
 * is left to the caller.
 */
#include "printing/view/print_bundle_editor.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include <QCheckBox>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "printing/print_document.h"
#include "printing/print_layout_label.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Largest part of the content height the order list may take: at a height of 600 it stops at 180
// and the list of available layouts gets the rest.
constexpr double kOrderShare = 0.3;

// The print order list: a drop tells the editor where the row went and the editor rebuilds the
// rows, so the list never moves its own items.
class OrderList : public QListWidget {
public:
    // `from` is the dragged row and `to` the gap it was dropped in, from 0 to count(), counted
    // with the dragged row still in place.
    std::function<void(int from, int to)> moved;

    explicit OrderList(QWidget* parent)
        : QListWidget(parent)
    {
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    void dropEvent(QDropEvent* event) override
    {
        // Pressing a row to drag it makes it current, and single selection means just one row
        // moves.
        const int from = currentRow();
        const QModelIndex at = indexAt(event->position().toPoint());
        // A drop on the empty space under the rows means the end of the list.
        int to = count();
        if (at.isValid()) {
            // With the pointer on row 1, the lower edge gives gap 2, while the upper edge or the
            // middle gives gap 1.
            to = dropIndicatorPosition() == QAbstractItemView::BelowItem ? at.row() + 1 : at.row();
        }
        // A move action would make the view remove the dragged row once the drag ends, although
        // the editor has already rebuilt the rows. Accepting the event still marks the drop as
        // handled.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (from >= 0 && moved) {
            moved(from, to);
        }
    }
};

QToolButton* rowButton(QWidget* parent, const QString& name, const QString& icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(materialIcon(icon, parent->palette().color(QPalette::ButtonText), 18));
    button->setToolTip(tip);
    return button;
}

// Supplies the id of a new bundle as the decimal count of microseconds on the system clock; an
// edited bundle keeps the id it has.
QString microsecondsNow()
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    return QString::number(now.time_since_epoch().count());
}

} // namespace

// Turns a gap into the row's final index. Moving down, the row's removal shifts later gaps by one:
// from 0 to gap 3 of three rows gives 2. Moving up needs no shift: from 2 to gap 0 gives 0. Both
// gaps beside a row, 1 and 2 for row 1, give back 1.
int reorderTarget(int from, int to)
{
    return from < to ? to - 1 : to;
}

PrintBundleEditor::PrintBundleEditor(const std::optional<PrintBundle>& bundle, QList<PrintBundle> bundles,
    QList<PageLayout> layouts, KeyTranslator translate, QWidget* parent)
    : QDialog(parent)
    , m_bundle(bundle)
    , m_bundles(std::move(bundles))
    , m_layouts(std::move(layouts))
    , m_translate(std::move(translate))
    , m_order(bundle ? bundle->layoutIds : QStringList())
{
    setObjectName(QStringLiteral("print-bundle-editor"));
    setModal(true);
    const QString title = text(bundle ? QStringLiteral("printBundleEdit") : QStringLiteral("printBundleNew"));
    setWindowTitle(title);
    // The height follows the parent's window; without a parent it follows the primary screen, and
    // without a screen it falls back to 800.
    const QWidget* window = parent ? parent->window() : nullptr;
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const int height = int((window          ? window->height()
                                   : screen ? screen->availableSize().height()
                                            : 800)
        * kHeightShare);

    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("print-bundle-editor-title"));
    titleRow->addWidget(titleLabel, 1);
    titleRow->addWidget(new HelpButton(QStringLiteral("printing"), this));
    column->addLayout(titleRow);

    auto* content = new QWidget(this);
    // The fixed size keeps the dialog steady while rows come and go; the lists scroll instead.
    content->setFixedSize(kWidth, height);
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(new QLabel(text(QStringLiteral("name")), content));
    m_name = new QLineEdit(bundle ? bundle->name : QString(), content);
    m_name->setObjectName(QStringLiteral("print-bundle-name"));
    form->addWidget(m_name);
    m_nameError = new QLabel(content);
    m_nameError->setObjectName(QStringLiteral("print-bundle-name-error"));
    m_nameError->setStyleSheet(QStringLiteral("color: #B00020"));
    m_nameError->hide();
    form->addWidget(m_nameError);
    form->addSpacing(12);
    form->addWidget(new QLabel(text(QStringLiteral("printBundleOrder")), content));
    auto* order = new OrderList(content);
    // The list is a child of the dialog, so the captured pointer outlives each call from it.
    order->moved = [this](int from, int to) { moveRow(from, to); };
    m_orderList = order;
    m_orderList->setObjectName(QStringLiteral("print-bundle-order-list"));
    m_orderList->setMaximumHeight(int(height * kOrderShare));
    form->addWidget(m_orderList);
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    form->addWidget(divider);
    form->addWidget(new QLabel(text(QStringLiteral("printBundleAvailable")), content));
    m_filterField = new QLineEdit(content);
    m_filterField->setObjectName(QStringLiteral("print-bundle-filter"));
    m_filterField->setPlaceholderText(text(QStringLiteral("uiSearch")));
    m_filterField->addAction(
        materialIcon(QStringLiteral("search"), palette().color(QPalette::Text), 18), QLineEdit::LeadingPosition);
    connect(m_filterField, &QLineEdit::textChanged, this, &PrintBundleEditor::setFilter);
    form->addWidget(m_filterField);
    m_available = new QListWidget(content);
    m_available->setObjectName(QStringLiteral("print-bundle-available-list"));
    form->addWidget(m_available, 1);
    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("print-bundle-error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #B00020"));
    m_error->hide();
    form->addWidget(m_error);
    column->addWidget(content, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(text(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("print-bundle-cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* saveButton = new QPushButton(text(QStringLiteral("save")), this);
    saveButton->setObjectName(QStringLiteral("print-bundle-save"));
    // As the default button it also answers Enter pressed in the text fields.
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &PrintBundleEditor::save);
    actions->addWidget(cancel);
    actions->addWidget(saveButton);
    column->addLayout(actions);

    // Both rebuilds need the list widgets made above, and they show the layouts of the given
    // bundle already in place and ticked.
    rebuildOrder();
    rebuildAvailable();
}

QString PrintBundleEditor::text(const QString& key) const
{
    return m_translate ? m_translate(key) : translate(key);
}

// Gives null when the layout no longer exists, which save and labelOf rely on to detect it. The
// pointer leads into m_layouts.
const PageLayout* PrintBundleEditor::layoutOf(const QString& id) const
{
    const auto found
        = std::find_if(m_layouts.begin(), m_layouts.end(), [&id](const PageLayout& layout) { return layout.id == id; });
    return found == m_layouts.end() ? nullptr : &*found;
}

QString PrintBundleEditor::labelOf(const QString& id) const
{
    const PageLayout* layout = layoutOf(id);
    // A layout that is gone still gets a label, so its row stays visible and the user can remove
    // it.
    return layout ? printLayoutLabel(*layout, [this](const QString& key) { return text(key); })
                  : text(QStringLiteral("printBundleMissing"));
}

// Returns a translation key rather than shown text, or nothing when the name is fine; save
// translates it.
std::optional<QString> PrintBundleEditor::validateName(const QString& value) const
{
    const QString name = value.trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("printBundleNameRequired");
    }
    const QString folded = name.toLower();
    for (const PrintBundle& other : m_bundles) {
        // The edited bundle is skipped by id, so keeping its name is allowed. Others are compared
        // without regard to case: " Daily " clashes with a stored "daily".
        if ((!m_bundle || other.id != m_bundle->id) && other.name.toLower() == folded) {
            return QStringLiteral("printBundleNameExists");
        }
    }
    return std::nullopt;
}

QString PrintBundleEditor::nameErrorText() const
{
    // isVisibleTo reports whether the label would show along with the dialog, so the answer is
    // right even before the dialog is on screen.
    return m_nameError->isVisibleTo(this) ? m_nameError->text() : QString();
}

void PrintBundleEditor::moveRow(int from, int to)
{
    // `to` may equal the size, since it names a gap and the last gap lies after the last row;
    // `from` has to be a real row.
    if (from < 0 || from >= m_order.size() || to < 0 || to > m_order.size()) {
        return;
    }
    const int target = reorderTarget(from, to);
    if (target != from) {
        m_order.move(from, target);
    }
    // Rebuilt even when nothing moved, so the rows always match m_order after a drop.
    rebuildOrder();
}

void PrintBundleEditor::moveUp(int row)
{
    // The range is checked again because the call arrives queued, and an earlier one may have
    // changed the list by then. Moving leaves membership alone, so the available list needs no
    // rebuild.
    if (row > 0 && row < m_order.size()) {
        m_order.move(row, row - 1);
        rebuildOrder();
    }
}

void PrintBundleEditor::moveDown(int row)
{
    if (row >= 0 && row + 1 < m_order.size()) {
        m_order.move(row, row + 1);
        rebuildOrder();
    }
}

void PrintBundleEditor::removeRow(int row)
{
    if (row >= 0 && row < m_order.size()) {
        m_order.removeAt(row);
        rebuildOrder();
        // The removed layout must lose its tick in the available list.
        rebuildAvailable();
    }
}

void PrintBundleEditor::setLayoutChecked(const QString& id, bool checked)
{
    if (checked) {
        // A newly ticked layout goes to the end of the print order, whatever its place in the
        // available list.
        m_order.append(id);
    } else {
        m_order.removeOne(id);
    }
    rebuildOrder();
    rebuildAvailable();
}

void PrintBundleEditor::setFilter(const QString& value)
{
    // Folded once here, so availableRows can compare it with lower-case labels. The filter only
    // hides rows; ticked layouts stay in m_order.
    m_filter = value.trimmed().toLower();
    rebuildAvailable();
}

void PrintBundleEditor::save()
{
    const std::optional<QString> fault = validateName(m_name->text());
    // Set on every attempt, so a corrected name also clears the earlier message.
    m_nameError->setVisible(fault.has_value());
    m_nameError->setText(fault ? text(*fault) : QString());
    if (fault) {
        return;
    }
    // A bundle naming a layout that is gone cannot be saved until that row is removed; this is how
    // a bundle marked for repair gets fixed.
    const bool missing
        = std::any_of(m_order.begin(), m_order.end(), [this](const QString& id) { return !layoutOf(id); });
    if (m_order.isEmpty() || missing) {
        m_errorText = text(QStringLiteral("printBundleSelectLayouts"));
        m_error->setText(m_errorText);
        m_error->show();
        return;
    }
    // Keeping the id lets the caller replace the old bundle, while a fresh id makes it append a
    // new one. The name is stored trimmed, in the form that was validated.
    m_result = PrintBundle {m_bundle ? m_bundle->id : microsecondsNow(), m_name->text().trimmed(), m_order};
    accept();
}

QStringList PrintBundleEditor::orderTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_order.size(); ++i) {
        // Numbers start at 1 for the reader. The label is filled in last, so a percent sign in it
        // is not taken for a placeholder.
        titles.append(QStringLiteral("%1. %2").arg(i + 1).arg(labelOf(m_order.at(i))));
    }
    return titles;
}

QList<PrintBundleEditor::AvailableRow> PrintBundleEditor::availableRows() const
{
    QList<AvailableRow> rows;
    for (const PageLayout& layout : m_layouts) {
        const QString label = labelOf(layout.id);
        // An empty filter is contained in every label and so shows all layouts.
        if (!label.toLower().contains(m_filter)) {
            continue;
        }
        // A layout with a range level shows a fixed text instead of its number of pages.
        const QString subtitle = rangeLevelOfLayout(layout)
            ? text(QStringLiteral("dasaRangeOnPrint"))
            : QString::number(layout.pages.size()) + QLatin1Char(' ') + text(QStringLiteral("printBundlePages"));
        rows.append({layout.id, label, subtitle, m_order.contains(layout.id)});
    }
    // The stable sort keeps layouts whose titles differ only in case in their original order.
    std::stable_sort(rows.begin(), rows.end(),
        [](const AvailableRow& a, const AvailableRow& b) { return a.title.toLower() < b.title.toLower(); });
    return rows;
}

void PrintBundleEditor::rebuildOrder()
{
    // Clearing also deletes the row widgets, which is why their handlers must not rebuild while a
    // signal is being delivered.
    m_orderList->clear();
    const QStringList titles = orderTitles();
    const QColor ink = palette().color(QPalette::ButtonText);
    for (int i = 0; i < m_order.size(); ++i) {
        auto* item = new QListWidgetItem(m_orderList);
        item->setData(Qt::UserRole, m_order.at(i));
        // Made without a parent, because setItemWidget below hands it to the list.
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 0, 4, 0);
        auto* handle = new QLabel(row);
        handle->setPixmap(materialIcon(QStringLiteral("drag_indicator"), ink, 18).pixmap(18, 18));
        line->addWidget(handle);
        auto* title = new QLabel(titles.at(i), row);
        title->setObjectName(QStringLiteral("print-bundle-order-title"));
        line->addWidget(title, 1);
        auto* up = rowButton(row, QStringLiteral("print-bundle-up"), QStringLiteral("arrow_upward"),
            text(QStringLiteral("printBundleUp")));
        up->setEnabled(i > 0);
        // Queued so that the button has finished its click before the rebuild deletes it.
        // Capturing the row number works because the rows are made anew after each change of
        // order.
        connect(up, &QToolButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { moveUp(i); }, Qt::QueuedConnection);
        });
        auto* down = rowButton(row, QStringLiteral("print-bundle-down"), QStringLiteral("arrow_downward"),
            text(QStringLiteral("printBundleDown")));
        down->setEnabled(i + 1 < m_order.size());
        connect(down, &QToolButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { moveDown(i); }, Qt::QueuedConnection);
        });
        auto* remove = rowButton(row, QStringLiteral("print-bundle-remove"), QStringLiteral("remove_circle_outline"),
            text(QStringLiteral("remove")));
        connect(remove, &QToolButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { removeRow(i); }, Qt::QueuedConnection);
        });
        line->addWidget(up);
        line->addWidget(down);
        line->addWidget(remove);
        // Measured after the children are added, since the item does not take its height from the
        // widget by itself.
        item->setSizeHint(row->sizeHint());
        m_orderList->setItemWidget(item, row);
    }
}

void PrintBundleEditor::rebuildAvailable()
{
    m_available->clear();
    for (const AvailableRow& entry : availableRows()) {
        auto* item = new QListWidgetItem(m_available);
        item->setData(Qt::UserRole, entry.id);
        auto* row = new QWidget;
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(4, 2, 4, 2);
        lines->setSpacing(0);
        auto* box = new QCheckBox(entry.title, row);
        box->setObjectName(QStringLiteral("print-bundle-available-check"));
        // Set before the signal is connected, otherwise filling the list would count as the user
        // ticking layouts.
        box->setChecked(entry.checked);
        // The handler runs long after this loop, so it needs its own copy of the id. An id, unlike
        // a row number, still fits after filtering.
        const QString id = entry.id;
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            QMetaObject::invokeMethod(
                this, [this, id, on] { setLayoutChecked(id, on); }, Qt::QueuedConnection);
        });
        lines->addWidget(box);
        auto* subtitle = new QLabel(entry.subtitle, row);
        subtitle->setObjectName(QStringLiteral("print-bundle-available-subtitle"));
        subtitle->setIndent(24);
        lines->addWidget(subtitle);
        item->setSizeHint(row->sizeHint());
        m_available->setItemWidget(item, row);
    }
}

std::optional<PrintBundle> editPrintBundleInDialog(QWidget* parent, const std::optional<PrintBundle>& bundle,
    const QList<PrintBundle>& bundles, const QList<PageLayout>& layouts, const KeyTranslator& translate)
{
    PrintBundleEditor editor(bundle, bundles, layouts, translate, parent);
    // Blocks in its own event loop until the dialog closes. Cancelling never reaches the
    // assignment of m_result in save.
    editor.exec();
    return editor.result();
}

} // namespace kelvora
