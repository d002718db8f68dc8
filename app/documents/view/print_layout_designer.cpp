/*
 * Shows a modal dialog that edits the print layouts in a controller of its own, m_working, and
 * copies them back to the document in commitPrintLayouts. Buttons, combo box and page chips act on
 * m_working, whose changed signal runs rebuild to bring the widgets in line with it. Update saves
 * and commits while the dialog stays open; Exit, Escape and the window's close button all meet in
 * exitPrintDesignMode, which asks first and sets m_mayClose before the dialog may close. While the
 * dialog lives it claims two application-wide states, the active designer controller and the
 * design editing flag, and the destructor gives both back.
 */
#include "documents/view/print_layout_designer.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/screen_registry.h"
#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "documents/design_layouts.h"
#include "documents/view/design_dialogs.h"
#include "documents/view/design_screen.h"
#include "documents/view/document_status_bar.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Goes layout by layout through copyPageLayout instead of handing over the list, because the
// dialog can stay open after a commit and goes on editing its own layouts.
QList<PageLayout> copiesOf(const QList<PageLayout>& layouts)
{
    QList<PageLayout> copies;
    for (const PageLayout& layout : layouts) {
        copies.append(copyPageLayout(layout));
    }
    return copies;
}

// `tipKey` is a translation key, not the text itself. The icon's colour is read from the parent's
// palette once, at creation.
QToolButton* iconButton(QWidget* parent, const QString& name, const QString& icon, const QString& tipKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(materialIcon(icon, parent->palette().color(QPalette::ButtonText), 20));
    button->setToolTip(translate(tipKey));
    return button;
}

} // namespace

// Keeps a reference to `document`, which therefore has to outlive the dialog. The working copy is
// finished before the widgets are built, since the page area and the status bar take a reference
// to it, and the first rebuild comes last because it touches buttons, combo box and chip row
// alike.
PrintLayoutDesigner::PrintLayoutDesigner(DesignDocumentController& document, PrintDesignerParts parts, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
    , m_parts(std::move(parts))
    , m_previousEditing(designEditingActive())
{
    setObjectName(QStringLiteral("printLayoutDesigner"));
    setProperty("tourScreen", QStringLiteral("printDesign"));
    setModal(true);
    // m_previousEditing has read the old value in the initializer list by now; read after this
    // call it would be true every time and nothing could be restored.
    setDesignEditingActive(true);
    // The fallback prompts look up their parent widget through a QPointer at each request, so they
    // get null and not a dangling pointer if they outlive the dialog.
    if (!m_parts.prompts) {
        m_parts.prompts = std::make_shared<QtDesignPrompts>([self = QPointer<QWidget>(this)] { return self.data(); });
    }

    // The working copy: deep copies of the print layouts, at least one that is not a fixed report,
    // and that one current when the document's current one is fixed.
    m_working = DesignDocumentController::copyForPrintLayouts(document);
    QList<PageLayout> layouts = m_working->printLayouts();
    const auto editable = [](const PageLayout& layout) { return !layout.fixedReport.has_value(); };
    // none_of is also true for an empty list, so a document without print layouts gets a new one
    // as well. The steps below depend on this: the clamp needs a size of at least 1, and find_if
    // must find an editable layout.
    if (std::none_of(layouts.begin(), layouts.end(), editable)) {
        const QString name = translate(QStringLiteral("uiPage1"));
        DesignDocumentController& working = *m_working;
        const auto taken = [&working](const QString& id) { return working.isIdTaken(id); };
        layouts.append(newPageLayout(newDesignId(taken), name, name, taken));
    }
    // Brings a stale index into range: 5 with three layouts becomes 2, and -1 becomes 0. If that
    // layout is a fixed report, the first editable one is taken, so [fixed, fixed, editable] with
    // index 0 ends at 2.
    int current = std::clamp(m_working->currentPrintLayout(), 0, int(layouts.size()) - 1);
    if (!editable(layouts.at(current))) {
        current = int(std::find_if(layouts.begin(), layouts.end(), editable) - layouts.begin());
    }
    m_working->replacePrintLayouts(std::move(layouts), current);
    m_working->ensureEditHistory();
    setActiveDesignerController(m_working.get());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 8);
    auto* tour = iconButton(
        this, QStringLiteral("printDesignTour"), QStringLiteral("help_outline"), QStringLiteral("tourReplay"));
    header->addWidget(tour);
    header->addWidget(new HelpButton(QStringLiteral("design"), this));
    header->addSpacing(8);
    auto* title = new QLabel(translate(QStringLiteral("uiPrintLayoutDesignA4")), this);
    title->setObjectName(QStringLiteral("printDesignTitle"));
    header->addWidget(title, 1);
    // The two print dialogs, over the layouts as they are edited here.
    m_printLayouts = new QPushButton(materialIcon(QStringLiteral("print"), palette().color(QPalette::ButtonText), 20),
        translate(QStringLiteral("printLayouts")), this);
    m_printLayouts->setObjectName(QStringLiteral("printDesignPrintLayouts"));
    m_printLayouts->setFlat(true);
    connect(m_printLayouts, &QPushButton::clicked, this,
        [this] { screenRegistry().open(QStringLiteral("printLayouts"), this); });
    header->addWidget(m_printLayouts);
    m_print = new QPushButton(materialIcon(QStringLiteral("print"), palette().color(QPalette::ButtonText), 20),
        translate(QStringLiteral("print")), this);
    m_print->setObjectName(QStringLiteral("printDesignPrint"));
    m_print->setFlat(true);
    connect(m_print, &QPushButton::clicked, this, [this] { screenRegistry().open(QStringLiteral("print"), this); });
    header->addWidget(m_print);
    header->addSpacing(8);
    m_update = new QPushButton(this);
    m_update->setObjectName(QStringLiteral("printDesignUpdate"));
    m_update->setProperty("tourTarget", QStringLiteral("save"));
    connect(m_update, &QPushButton::clicked, this, &PrintLayoutDesigner::savePrintDesignMode);
    header->addWidget(m_update);
    header->addSpacing(8);
    m_exit = new QPushButton(materialIcon(QStringLiteral("exit_to_app"), palette().color(QPalette::ButtonText), 20),
        translate(QStringLiteral("exitDesignMode")), this);
    m_exit->setObjectName(QStringLiteral("printDesignExit"));
    m_exit->setFlat(true);
    connect(m_exit, &QPushButton::clicked, this, &PrintLayoutDesigner::exitPrintDesignMode);
    header->addWidget(m_exit);
    column->addLayout(header);

    auto* layoutRow = new QHBoxLayout;
    layoutRow->setContentsMargins(16, 0, 16, 0);
    m_layouts = new QComboBox(this);
    m_layouts->setObjectName(QStringLiteral("printLayouts"));
    m_layouts->setProperty("tourTarget", QStringLiteral("printLayouts"));
    connect(m_layouts, &QComboBox::activated, this, [this](int row) {
        const int index = m_layouts->itemData(row).toInt();
        // Queued so that the combo box has finished its own signal first: a change reported by
        // m_working runs rebuild, which clears this very combo box.
        QMetaObject::invokeMethod(
            this, [this, index] { switchLayout(*m_working, index); }, Qt::QueuedConnection);
    });
    layoutRow->addWidget(m_layouts, 1);
    auto* addLayout
        = iconButton(this, QStringLiteral("printAddLayout"), QStringLiteral("add"), QStringLiteral("uiAddLayout"));
    connect(addLayout, &QToolButton::clicked, this, [this] {
        promptPrintDesignName(
            QStringLiteral("uiAddPrintLayout"), QString(), [this](const QString& name) { m_working->addLayout(name); });
    });
    layoutRow->addWidget(addLayout);
    auto* renameLayout = iconButton(
        this, QStringLiteral("printRenameLayout"), QStringLiteral("edit"), QStringLiteral("uiRenameLayout"));
    connect(renameLayout, &QToolButton::clicked, this, [this] {
        // The prompt starts with the stored name, not with the shownDesignName text in the combo
        // box, and is empty when there is no current layout.
        const PageLayout* layout = m_working->currentLayout();
        promptPrintDesignName(QStringLiteral("uiRenamePrintLayout"), layout ? layout->name : QString(),
            [this](const QString& name) { m_working->renameCurrentLayout(name); });
    });
    layoutRow->addWidget(renameLayout);
    m_deleteLayout = iconButton(
        this, QStringLiteral("printDeleteLayout"), QStringLiteral("delete"), QStringLiteral("uiDeleteLayout"));
    connect(m_deleteLayout, &QToolButton::clicked, this, [this] { m_working->deleteCurrentLayout(); });
    layoutRow->addWidget(m_deleteLayout);
    column->addLayout(layoutRow);

    auto* pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(16, 0, 16, 0);
    auto* chipStrip = new QWidget;
    m_chips = new QHBoxLayout(chipStrip);
    m_chips->setContentsMargins(0, 0, 0, 0);
    m_chips->setSpacing(8);
    auto* chipScroll = new QScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("printPageChips"));
    chipScroll->setFixedHeight(44);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the strip follow the size of its layout as chips come and go; otherwise it would keep a
    // size of its own.
    chipScroll->setWidgetResizable(true);
    chipScroll->setWidget(chipStrip);
    pageRow->addWidget(chipScroll, 1);
    auto* addPage
        = iconButton(this, QStringLiteral("printAddPage"), QStringLiteral("add"), QStringLiteral("uiAddPage"));
    connect(addPage, &QToolButton::clicked, this, [this] {
        promptPrintDesignName(
            QStringLiteral("uiAddPage"), QString(), [this](const QString& name) { m_working->addPage(name); });
    });
    pageRow->addWidget(addPage);
    auto* renamePage
        = iconButton(this, QStringLiteral("printRenamePage"), QStringLiteral("edit"), QStringLiteral("uiRenamePage2"));
    connect(renamePage, &QToolButton::clicked, this, [this] {
        const LayoutPage* page = m_working->currentPage();
        // The index is taken before the prompt opens, so the new name goes to the page that was
        // current at the click.
        const int index = m_working->currentPageIndex();
        promptPrintDesignName(QStringLiteral("uiRenamePage2"), page ? page->name : QString(),
            [this, index](const QString& name) { m_working->renamePage(index, name); });
    });
    pageRow->addWidget(renamePage);
    m_deletePage
        = iconButton(this, QStringLiteral("printDeletePage"), QStringLiteral("delete"), QStringLiteral("uiDeletePage"));
    connect(
        m_deletePage, &QToolButton::clicked, this, [this] { m_working->deletePage(m_working->currentPageIndex()); });
    pageRow->addWidget(m_deletePage);
    column->addLayout(pageRow);

    const ObjectKindRegistry& registry = m_parts.registry ? *m_parts.registry : objectKindRegistry();
    m_area = new DesignPageArea(
        *m_working, registry, m_parts.context, {kPageWidth, kPageHeight}, kSideMargin, m_parts.fileChooser, this);
    m_area->viewport()->setFitHeight(false);
    column->addWidget(m_area, 1);
    column->addWidget(new DocumentStatusBar(*m_working, true, {}, this));

    connect(m_working.get(), &DesignDocumentController::changed, this, &PrintLayoutDesigner::rebuild);
    rebuild();
}

PrintLayoutDesigner::~PrintLayoutDesigner()
{
    // Cleared only while it still points to this dialog's controller, so that one registered since
    // then stays active.
    if (activeDesignerController() == m_working.get()) {
        setActiveDesignerController(nullptr);
    }
    setDesignEditingActive(m_previousEditing);
    // The canvas goes with the dialog; the controller after the current frame.
    delete m_area;
    m_area = nullptr;
    // Deferred because the status bar, a child widget destroyed only in the base class destructor,
    // also refers to the controller. Left to the member's own destructor, the controller would go
    // before it.
    m_working.release()->deleteLater();
}

// Derives button states and lists from m_working alone, so it can run at any time after
// construction. Update needs unsaved changes and no save in progress; Exit is locked only during a
// save.
void PrintLayoutDesigner::rebuild()
{
    const bool unsaved = m_working->hasUnsavedChanges();
    m_update->setText(translate(unsaved ? QStringLiteral("uiUpdateDesign2") : QStringLiteral("uiUpdateDesign")));
    m_update->setDefault(unsaved);
    m_update->setEnabled(unsaved && !m_working->saving());
    m_exit->setEnabled(!m_working->saving());

    // Silences the combo box until the function ends, so that clearing and refilling it does not
    // announce a current index from a half-built list.
    const QSignalBlocker quiet(m_layouts);
    m_layouts->clear();
    int editableCount = 0;
    const QList<PageLayout>& layouts = m_working->printLayouts();
    for (int i = 0; i < layouts.size(); ++i) {
        if (layouts.at(i).fixedReport) {
            continue;
        }
        ++editableCount;
        // Rows and layout indexes differ because fixed reports are skipped, hence the index as
        // item data: for [A, fixed, C] the row of C is 1 and its data is 2.
        m_layouts->addItem(shownDesignName(layouts.at(i).name), i);
        if (i == m_working->currentLayoutIndex()) {
            m_layouts->setCurrentIndex(m_layouts->count() - 1);
        }
    }
    // One editable layout must remain, and fixed reports do not count: with one editable and three
    // fixed layouts the button is off.
    m_deleteLayout->setEnabled(editableCount >= 2);
    const PageLayout* layout = m_working->currentLayout();
    m_deletePage->setEnabled(layout && layout->pages.size() >= 2);
    buildPageChips();
}

void PrintLayoutDesigner::buildPageChips()
{
    // takeAt hands over the layout item but not its widget, so both are disposed of separately.
    // The closing stretch is an item without a widget, hence the test. Chips go by deleteLater, as
    // one may still be handling an event.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    if (const PageLayout* layout = m_working->currentLayout()) {
        const int current = m_working->currentPageIndex();
        for (int i = 0; i < layout->pages.size(); ++i) {
            auto* chip = new QPushButton(shownDesignName(layout->pages.at(i).name));
            chip->setObjectName(QStringLiteral("printPageChip"));
            chip->setCheckable(true);
            chip->setChecked(i == current);
            connect(chip, &QPushButton::clicked, this, [this, i] {
                // Queued for the same reason as the layout switch: a rebuild replaces the chips,
                // including the one just clicked. The captured `i` fits the page order because
                // each rebuild makes new chips.
                QMetaObject::invokeMethod(
                    this, [this, i] { requestPageSelection(*m_working, i); }, Qt::QueuedConnection);
            });
            m_chips->addWidget(chip);
        }
    }
    m_chips->addStretch(1);
}

// Runs `action` with the trimmed name, or not at all when no name was chosen or it is blank: "
// Front " arrives as "Front", "   " is dropped. The name comes from m_parts.askName if set,
// otherwise from a dialog.
void PrintLayoutDesigner::promptPrintDesignName(
    const QString& titleKey, const QString& initial, const std::function<void(const QString&)>& action)
{
    const QPointer<PrintLayoutDesigner> alive(this);
    std::optional<QString> name;
    if (m_parts.askName) {
        name = m_parts.askName(titleKey, initial);
    } else {
        LayoutNameDialog dialog(titleKey, QStringLiteral("uiOK"), initial, this, QStringLiteral("design"));
        dialog.exec();
        name = dialog.chosenName();
    }
    // The prompt can run an event loop in which this dialog is closed or deleted. `alive` has to
    // be tested first, since isVisible and the actions use `this`.
    if (alive && isVisible() && name && !name->trimmed().isEmpty()) {
        action(name->trimmed());
    }
}

// Returns true only if the design was saved and committed. A save already in progress skips
// saveDesign and counts as failure; the buttons are refreshed either way.
bool PrintLayoutDesigner::savePrintDesignMode()
{
    if (m_working->saving() || !saveDesign(*m_working, *m_parts.prompts)) {
        rebuild();
        return false;
    }
    commitPrintLayouts();
    rebuild();
    return true;
}

void PrintLayoutDesigner::commitPrintLayouts()
{
    // The document keeps its own current layout index; the layout selected in this dialog is not
    // carried over.
    m_document.replacePrintLayouts(copiesOf(m_working->printLayouts()), m_document.currentPrintLayout());
    m_document.setDesignMode(m_document.mode());
}

void PrintLayoutDesigner::exitPrintDesignMode()
{
    // The question below may let further close requests in while it is open; they end here instead
    // of asking a second time.
    if (m_exitRunning) {
        return;
    }
    m_exitRunning = true;
    // The dialog may be gone when the question returns, so the guard captures this pointer and not
    // `this`, and the check after the question tests it before any member is used.
    const QPointer<PrintLayoutDesigner> alive(this);
    // Leaving ends with the request, also when a step throws: the next close may try again.
    const auto done = qScopeGuard([alive] {
        if (alive) {
            alive->m_exitRunning = false;
        }
    });
    const bool mayLeave = askSaveOrDiscard(*m_working, *m_parts.prompts);
    if (!alive || !mayLeave || !isVisible()) {
        return;
    }
    commitPrintLayouts();
    setDesignEditingActive(m_previousEditing);
    // From here on reject and closeEvent pass straight to QDialog instead of asking again.
    m_mayClose = true;
    rebuild();
    // Closes in a later turn of the event loop, after this call and its guard have finished. The
    // timer is dropped if the dialog is destroyed first, and isVisible covers a close that came in
    // between.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) {
            accept();
        }
    });
}

// QDialog calls this for the Escape key, so that key asks the same question as the Exit button.
void PrintLayoutDesigner::reject()
{
    if (m_mayClose) {
        QDialog::reject();
        return;
    }
    exitPrintDesignMode();
}

void PrintLayoutDesigner::closeEvent(QCloseEvent* event)
{
    if (m_mayClose) {
        QDialog::closeEvent(event);
        return;
    }
    // Without ignore the window would close at once, before the question is answered. Once
    // m_mayClose is set, the base handler above does the closing.
    event->ignore();
    exitPrintDesignMode();
}

} // namespace kelvora
