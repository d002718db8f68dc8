/*
 * Assembles the design editor and keeps its parts in step with one DesignDocumentController. The
 * controller's change signal drives DesignScreen::rebuild, which refreshes the menu bar, the page
 * bar and the page area in turn. Within the page area, either the viewport with its canvas or the
 * card list is visible, with the palette raised above both. The application-wide editing flag is
 * switched on while the screen is constructed and is put back by its destructor, unless leave()
 * has already ended the edit.
 */
#include "documents/view/design_screen.h"

#include <QVBoxLayout>

#include "common/view_refresh.h"
#include "design/design_document_controller.h"
#include "documents/design_layouts.h"
#include "documents/view/document_status_bar.h"
#include "documents/view/menu_bar.h"
#include "drawing/layout_node.h"
#include "objects/text/view/design_object_cards_view.h"
#include "objects/view/design_canvas.h"
#include "objects/view/object_palette.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"

namespace kelvora {

void enterDesignEditing(DesignDocumentController& controller)
{
    setDesignEditingActive(true);
    controller.ensureEditHistory();
}

DesignPageArea::DesignPageArea(DesignDocumentController& controller, const ObjectKindRegistry& registry,
    const ObjectBuildContext& context, QSizeF pageSize, double sideMargin, FileChooser* fileChooser, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_registry(registry)
    , m_context(context)
    , m_viewport(new PageViewport(this))
{
    setObjectName(QStringLiteral("designPageArea"));
    m_canvas = new DesignCanvas(controller, registry, context, pageSize, sideMargin);
    m_canvas->setFileChooser(fileChooser);
    m_canvas->showIn(*m_viewport);
    // The panel follows the page when it scrolls.
    m_viewport->setOnScrolled([canvas = m_canvas] { canvas->schedulePanelUpdate(); });
    // North or South chosen while designing: the canvas shows the objects of that style.
    connect(&viewRefreshToggle(), &ObservableBase::changed, m_canvas,
        [canvas = m_canvas] { canvas->setChartStyle(globalSettings().chartType); });
    m_palette = new ObjectPalette(controller, registry, this);
    // showCards also sets the palette button's checked state. Should that come back as another
    // signal, the first test in showCards ends the round trip.
    connect(m_palette, &ObjectPalette::cardsShownChanged, this, &DesignPageArea::showCards);
    // The list follows the page: another page chosen, objects added, moved or edited.
    connect(&controller, &DesignDocumentController::changed, this, [this] {
        // The controller also reports changes that leave the objects alone, such as a zoom.
        // Comparing with the list last shown avoids rebuilding the cards for those.
        if (m_cards && m_controller.designObjectSource() != m_cardObjects) {
            m_cardObjects = m_controller.designObjectSource();
            m_cards->setObjects(m_cardObjects);
        }
    });
    rebuild();
}

DesignObjectCards* DesignPageArea::cards() const
{
    return m_cards;
}

void DesignPageArea::showCards(bool shown)
{
    // The guarded pointer doubles as the state: it is set exactly while the list exists, so asking
    // for the state already in force does nothing.
    if (shown == bool(m_cards)) {
        return;
    }
    if (shown) {
        // Nothing is edited in the list: the selection and its property panel go.
        m_canvas->setSelectedIds({});
        // Taken afresh at each opening, because the change handler does not update this copy while
        // no list exists.
        m_cardObjects = m_controller.designObjectSource();
        m_cards = new DesignObjectCards(m_registry, m_context, m_cardObjects, 1.0, this);
        m_cards->setObjectName(QStringLiteral("designObjectCards"));
        // No layout manages the children of this area, so the list is sized by hand here and again
        // in resizeEvent.
        m_cards->setGeometry(rect());
        m_cards->show();
    } else {
        // Deleting the widget clears the QPointer, which makes cards() return null from here on.
        delete m_cards.data();
    }
    m_viewport->setVisible(!shown);
    m_palette->cardsButton()->setChecked(shown);
    // The card list was created after the palette and so would be stacked over it, hiding the
    // switch that leads back to the page.
    m_palette->raise();
}

void DesignPageArea::rebuild()
{
    m_viewport->setZoom(m_controller.designZoom());
    m_palette->raise();
}

void DesignPageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewport->setGeometry(rect());
    if (m_cards) {
        m_cards->setGeometry(rect());
    }
    m_palette->raise();
}

// The editing flag is read in the initialiser list, before enterDesignEditing sets it in the body.
// Read any later, it would be true every time and the destructor could not restore the earlier
// state.
DesignScreen::DesignScreen(DesignDocumentController& controller, DesignScreenParts parts, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_parts(std::move(parts))
    , m_previousEditing(designEditingActive())
{
    setObjectName(QStringLiteral("designScreen"));
    setProperty("tourScreen", QStringLiteral("screenDesign"));
    setAutoFillBackground(true);
    controller.setDesignMode(DesignMode::display);
    enterDesignEditing(controller);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_parts.menuBar) {
        m_menuBar = m_parts.menuBar(this);
        column->addWidget(m_menuBar);
    }
    m_pageBar = new PageBar(controller, this, true, m_parts.pagePrompts);
    m_pageBar->setProperty("tourTarget", QStringLiteral("tabs"));
    column->addWidget(m_pageBar);
    // The page area stores this as a reference, so a registry passed in must outlive the screen.
    const ObjectKindRegistry& registry = m_parts.registry ? *m_parts.registry : objectKindRegistry();
    m_area = new DesignPageArea(
        controller, registry, m_parts.context, {kPageWidth, kPageHeight}, 0, m_parts.fileChooser, this);
    m_area->viewport()->setFitHeight(true);
    m_area->viewport()->setBackground(m_parts.background);
    column->addWidget(m_area, 1);
    m_zoomBar = new DocumentStatusBar(controller, true, {}, this);
    column->addWidget(m_zoomBar);

    // The guard calls leave() and gets its verdict: false means the screen has to stay.
    m_guard = new EditorExitGuard(this, [this] { return leave(); });
    connect(&controller, &DesignDocumentController::changed, this, &DesignScreen::rebuild);
    rebuild();
}

DesignScreen::~DesignScreen()
{
    // After a successful leave() the saved value is false, so this does not switch editing on
    // again.
    setDesignEditingActive(m_previousEditing);
}

void DesignScreen::rebuild()
{
    // The menus show whether the design has unsaved changes.
    if (m_menuBar) {
        m_menuBar->rebuild();
    }
    m_pageBar->rebuild();
    m_area->rebuild();
}

bool DesignScreen::leave()
{
    if (m_parts.prompts && !askSaveOrDiscard(m_controller, *m_parts.prompts)) {
        return false;
    }
    // Without prompts nobody can be asked, so unsaved changes block leaving rather than being
    // dropped silently.
    if (!m_parts.prompts && m_controller.hasUnsavedChanges()) {
        return false;
    }
    m_controller.endDesignEdit();
    setDesignEditingActive(false);
    // If the flag was already true when the screen opened, the destructor would otherwise bring it
    // back after the edit has ended.
    m_previousEditing = false;
    return true;
}

} // namespace kelvora
