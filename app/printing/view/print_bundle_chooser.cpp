/*
 * Lets the user pick, create, edit and delete saved print bundles, and shows a small dialog while
 * the list loads or after loading failed. Creating, editing and deleting end in
 * saveBundlesAndSelect, which writes the whole list before the copy in memory changes; refresh
 * then rebuilds the widgets and emits stateChanged. The load panel listens to that signal and
 * reads loading() and errorText() to pick its page or to finish. The chooser begins in the loading
 * state and leaves it only through reloadPrintBundles, which the constructor does not call, so the
 * owner has to start the first load.
 */
#include "printing/view/print_bundle_chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "printing/view/print_bundle_editor.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kSelectionWidth = 260;
constexpr int kLoadPanelWidth = 500;
constexpr int kLoadPanelHeight = 200;

// Gives the position of the first layout with this id, or -1, which layoutIndexes takes as "layout
// is gone".
int indexOfLayout(const QList<PageLayout>& layouts, const QString& id)
{
    for (int i = 0; i < layouts.size(); ++i) {
        if (layouts.at(i).id == id) {
            return i;
        }
    }
    return -1;
}

bool askDelete(QWidget* parent, const PrintBundle& bundle, const KeyTranslator& text)
{
    QMessageBox question(parent);
    question.setWindowTitle(text(QStringLiteral("printBundleDelete")));
    question.setText(shownDesignName(bundle.name));
    question.addButton(text(QStringLiteral("cancel")), QMessageBox::RejectRole);
    QPushButton* remove = question.addButton(text(QStringLiteral("delete")), QMessageBox::AcceptRole);
    question.setDefaultButton(remove);
    question.exec();
    // Escape or closing the box counts as the cancel button, the only one with the reject role, so
    // just an explicit press of the delete button gives true.
    return question.clickedButton() == remove;
}

} // namespace

PrintBundleChooser::PrintBundleChooser(
    const DesignDocumentController& printCopy, PrintBundleChooserParts parts, QWidget* parent)
    : QWidget(parent)
    , m_copy(printCopy)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("print-bundle-chooser"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    const QColor ink = palette().color(QPalette::ButtonText);
    m_selection = new QComboBox(this);
    m_selection->setObjectName(QStringLiteral("print-bundle-selection"));
    m_selection->setFixedWidth(kSelectionWidth);
    m_selection->setPlaceholderText(text(QStringLiteral("printBundleChoose")));
    // The activated signal comes from user choices only, so refresh can set the index without
    // ending up here. The item data holds the bundle id, because shown names need not identify a
    // bundle.
    connect(m_selection, &QComboBox::activated, this,
        [this](int index) { selectBundle(m_selection->itemData(index).toString()); });
    row->addWidget(m_selection);
    m_new = new QPushButton(materialIcon(QStringLiteral("add"), ink, 18), text(QStringLiteral("printBundleNew")), this);
    m_new->setObjectName(QStringLiteral("print-bundle-new"));
    connect(m_new, &QPushButton::clicked, this, [this] { editPrintBundle(std::nullopt); });
    row->addWidget(m_new);
    m_edit = new QPushButton(materialIcon(QStringLiteral("edit"), ink, 18), text(QStringLiteral("edit")), this);
    m_edit->setObjectName(QStringLiteral("print-bundle-edit"));
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (const PrintBundle* bundle = selectedBundle()) {
            // The optional parameter makes its own copy of the bundle, so the edit does not depend
            // on the pointer into m_bundles staying valid while the editor is open.
            editPrintBundle(*bundle);
        }
    });
    row->addWidget(m_edit);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("print-bundle-delete"));
    m_delete->setAutoRaise(true);
    m_delete->setIcon(materialIcon(QStringLiteral("delete_outline"), ink, 20));
    m_delete->setToolTip(text(QStringLiteral("printBundleDelete")));
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (const PrintBundle* bundle = selectedBundle()) {
            deletePrintBundle(*bundle);
        }
    });
    row->addWidget(m_delete);
    row->addStretch(1);
    column->addLayout(row);
    m_repair = new QLabel(text(QStringLiteral("printBundleRepair")), this);
    m_repair->setObjectName(QStringLiteral("print-bundle-repair"));
    m_repair->setWordWrap(true);
    m_repair->setStyleSheet(QStringLiteral("color: #B00020"));
    column->addWidget(m_repair);
    // With no bundles yet, this first pass disables edit and delete and hides the repair line.
    refresh();
}

QString PrintBundleChooser::text(const QString& key) const
{
    return m_parts.translate ? m_parts.translate(key) : translate(key);
}

// The pointer leads into m_bundles and is valid only until a load or save replaces that list, so
// look it up again instead of keeping it. Null means nothing is chosen or the chosen id is not in
// the list.
const PrintBundle* PrintBundleChooser::selectedBundle() const
{
    if (!m_selectedId) {
        return nullptr;
    }
    for (const PrintBundle& bundle : m_bundles) {
        if (bundle.id == *m_selectedId) {
            return &bundle;
        }
    }
    return nullptr;
}

// For a bundle naming A, B, C and a print copy holding C, A, this gives 1, 0: A is at 1, B is
// skipped and C is at 0.
std::vector<int> PrintBundleChooser::layoutIndexes() const
{
    std::vector<int> indexes;
    if (const PrintBundle* bundle = selectedBundle()) {
        for (const QString& id : bundle->layoutIds) {
            const int index = indexOfLayout(m_copy.printLayouts(), id);
            if (index >= 0) {
                indexes.push_back(index);
            }
        }
    }
    return indexes;
}

bool PrintBundleChooser::needsRepair() const
{
    const PrintBundle* bundle = selectedBundle();
    // Missing layouts show up as a shorter index list: three ids with two found compares 2 with 3
    // and asks for repair. Without a chosen bundle there is nothing to repair.
    return bundle && int(layoutIndexes().size()) != bundle->layoutIds.size();
}

bool PrintBundleChooser::ready() const
{
    const PrintBundle* bundle = selectedBundle();
    // An empty bundle needs no repair, since 0 equals 0, so emptiness has to be tested separately.
    return bundle && !bundle->layoutIds.isEmpty() && !needsRepair();
}

QString PrintBundleChooser::panelKey() const
{
    const PrintBundle* bundle = selectedBundle();
    return bundle ? printBundleStoredForm(*bundle) : QStringLiteral("empty");
}

void PrintBundleChooser::reloadPrintBundles()
{
    // Becomes null if the chooser is destroyed during the store call; after that no member may be
    // touched.
    const QPointer<PrintBundleChooser> alive(this);
    QList<PrintBundle> loaded;
    bool failed = false;
    try {
        loaded = PrintBundleStore(m_parts.store).loadPrintBundles();
    } catch (const std::exception&) {
        // The failure is only noted here, because the error text is a member and may be set only
        // after the check that the chooser still exists.
        failed = true;
    }
    if (!alive) {
        return;
    }
    m_loading = false;
    if (failed) {
        m_errorText = text(QStringLiteral("printBundleLoadFailed"));
    } else {
        m_bundles = std::move(loaded);
        // A successful load always moves the choice to the first bundle, or to none for an empty
        // list. After a failure the previous list and choice stay.
        m_selectedId = m_bundles.isEmpty() ? std::nullopt : std::optional<QString>(m_bundles.first().id);
        m_errorText.clear();
    }
    refresh();
}

void PrintBundleChooser::retryLoad()
{
    // The refresh announces the loading state, which puts the load panel back on its progress
    // page. The old error text stays until a load succeeds, so listeners must test loading()
    // first.
    m_loading = true;
    refresh();
    // The progress shows for a frame before the file is read again.
    QTimer::singleShot(0, this, &PrintBundleChooser::reloadPrintBundles);
}

void PrintBundleChooser::saveBundlesAndSelect(const QList<PrintBundle>& bundles, const std::optional<QString>& id)
{
    const QPointer<PrintBundleChooser> alive(this);
    // The flag makes isBusy() true and the refresh disables the controls, so no other edit,
    // deletion or selection can start during the write.
    m_saving = true;
    refresh();
    bool saved = true;
    try {
        PrintBundleStore(m_parts.store).savePrintBundles(bundles);
    } catch (const std::exception&) {
        saved = false;
    }
    if (!alive) {
        return;
    }
    // The list and choice change only after the write went through, so memory never runs ahead of
    // the store. On failure a notice appears if a notice area is found.
    if (saved) {
        m_bundles = bundles;
        m_selectedId = id;
    } else if (NoticeArea* notices = NoticeArea::of(this)) {
        notices->showNotice(text(QStringLiteral("printBundleSaveFailed")), NoticeArea::kDefaultDuration);
    }
    // Cleared on success and failure alike, otherwise the controls would stay disabled.
    m_saving = false;
    refresh();
}

void PrintBundleChooser::editPrintBundle(const std::optional<PrintBundle>& bundle)
{
    if (isBusy()) {
        return;
    }
    // The editor may run its own event loop, in which the chooser can be destroyed.
    const QPointer<PrintBundleChooser> alive(this);
    const std::optional<PrintBundle> edited = m_parts.edit
        ? m_parts.edit(bundle, m_bundles, m_copy.printLayouts())
        : editPrintBundleInDialog(this, bundle, m_bundles, m_copy.printLayouts(), m_parts.translate);
    if (!alive || !edited) {
        return;
    }
    QList<PrintBundle> list = m_bundles;
    const auto same
        = std::find_if(list.begin(), list.end(), [&edited](const PrintBundle& b) { return b.id == edited->id; });
    // A known id is replaced in place, so an edited second bundle of three stays second. An
    // unknown id is a new bundle and goes to the end.
    if (same != list.end()) {
        *same = *edited;
    } else {
        list.append(*edited);
    }
    saveBundlesAndSelect(list, edited->id);
}

void PrintBundleChooser::deletePrintBundle(const PrintBundle& bundle)
{
    if (isBusy()) {
        return;
    }
    const QPointer<PrintBundleChooser> alive(this);
    // The delete button passes a reference into m_bundles, so a copy is kept for use after the
    // question has been answered.
    const PrintBundle deleted = bundle;
    const KeyTranslator tr = [this](const QString& key) { return text(key); };
    const bool yes = m_parts.confirmDelete ? m_parts.confirmDelete(deleted) : askDelete(this, deleted, tr);
    if (!alive || !yes) {
        return;
    }
    QList<PrintBundle> list;
    for (const PrintBundle& b : m_bundles) {
        if (b.id != deleted.id) {
            list.append(b);
        }
    }
    // The first remaining bundle becomes the choice: deleting B from A, B, C selects A, and
    // deleting the last one leaves none.
    saveBundlesAndSelect(list, list.isEmpty() ? std::nullopt : std::optional<QString>(list.first().id));
}

void PrintBundleChooser::selectBundle(const std::optional<QString>& id)
{
    // Choosing the current bundle again does nothing, so listeners get no needless stateChanged.
    if (isBusy() || m_selectedId == id) {
        return;
    }
    m_selectedId = id;
    refresh();
}

void PrintBundleChooser::setBusy(bool busy)
{
    // Only a real change refreshes, so a listener of stateChanged may repeat the same value
    // without causing a loop.
    if (m_busy != busy) {
        m_busy = busy;
        refresh();
    }
}

void PrintBundleChooser::refresh()
{
    {
        // Refilling the box passes through intermediate indexes that no listener should see.
        const QSignalBlocker quiet(m_selection);
        m_selection->clear();
        for (const PrintBundle& bundle : m_bundles) {
            m_selection->addItem(shownDesignName(bundle.name), bundle.id);
        }
        // An index of -1 shows the placeholder; findData also gives it for an id that is not in
        // the list.
        m_selection->setCurrentIndex(m_selectedId ? m_selection->findData(*m_selectedId) : -1);
    }
    const bool idle = !isBusy();
    const bool chosen = selectedBundle() != nullptr;
    m_selection->setEnabled(idle);
    m_new->setEnabled(idle);
    m_edit->setEnabled(idle && chosen);
    m_delete->setEnabled(idle && chosen);
    m_repair->setVisible(needsRepair());
    // Emitted last, so listeners read members and widgets that already agree.
    Q_EMIT stateChanged();
}

// ---- Load panel --------------------------------------------------------------------------------

PrintBundleLoadPanel::PrintBundleLoadPanel(PrintBundleChooser& chooser, QWidget* parent)
    : QDialog(parent)
    , m_chooser(&chooser)
{
    setObjectName(QStringLiteral("print-bundle-load"));
    setModal(true);
    setFixedSize(kLoadPanelWidth, kLoadPanelHeight);
    auto* column = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    auto* waiting = new QProgressBar(m_pages);
    // An equal minimum and maximum makes the bar a busy indicator without a percentage.
    waiting->setRange(0, 0);
    waiting->setMaximumHeight(4);
    auto* failure = new QWidget(m_pages);
    auto* failureColumn = new QVBoxLayout(failure);
    m_message = new QLabel(failure);
    m_message->setObjectName(QStringLiteral("print-bundle-load-message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    failureColumn->addWidget(m_message, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_retry = new QPushButton(chooser.text(QStringLiteral("chartPrintRetry")), failure);
    m_retry->setObjectName(QStringLiteral("print-bundle-load-retry"));
    connect(m_retry, &QPushButton::clicked, this, &PrintBundleLoadPanel::retry);
    m_close = new QPushButton(chooser.text(QStringLiteral("close")), failure);
    m_close->setObjectName(QStringLiteral("print-bundle-load-close"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_close);
    failureColumn->addLayout(buttons);
    // The order matters: follow and message take index 0 as progress and index 1 as failure.
    m_pages->addWidget(waiting);
    m_pages->addWidget(failure);
    column->addWidget(m_pages);
    connect(&chooser, &PrintBundleChooser::stateChanged, this, &PrintBundleLoadPanel::follow);
    // The load may have ended before the connection was made, so the present state is read once by
    // hand.
    follow();
}

QString PrintBundleLoadPanel::message() const
{
    // The label keeps its last text while progress shows, so the page decides whether there is a
    // message.
    return m_pages->currentIndex() == 1 ? m_message->text() : QString();
}

void PrintBundleLoadPanel::retry()
{
    if (!m_chooser) {
        return;
    }
    m_chooser->retryLoad();
}

void PrintBundleLoadPanel::follow()
{
    // Loading comes before the error test because a retry leaves the earlier error text in place.
    // A destroyed chooser also shows progress.
    if (!m_chooser || m_chooser->loading()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_chooser->errorText().isEmpty()) {
        m_message->setText(m_chooser->errorText());
        m_pages->setCurrentIndex(1);
        return;
    }
    if (isVisible()) {
        accept();
    } else {
        // Before the panel is shown there is nothing to close, so only the result is set and no
        // accepted signal goes out.
        setResult(QDialog::Accepted);
    }
}

} // namespace kelvora
