#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include "documents/view/document_page_view.h"
#include "objects/object_kinds.h"

namespace kelvora {

class DesignCanvas;
class DesignDocumentController;
class DesignObjectCards;
class DesignPrompts;
class DocumentStatusBar;
class EditorExitGuard;
class FileChooser;
class MenuBar;
class ObjectPalette;
class PageViewport;

// Enters a design edit: the application-wide editing flag and the controller's edit history.
void enterDesignEditing(DesignDocumentController& controller);

// A page area of the design editors: the viewport with the canvas as its page and, over it, the
// object palette; the property panel floats in the window beside the selection. The palette's
// switch shows the current page's objects as a card list in place of the page.
class DesignPageArea : public QWidget {
    Q_OBJECT
public:
    DesignPageArea(DesignDocumentController& controller, const ObjectKindRegistry& registry,
        const ObjectBuildContext& context, QSizeF pageSize, double sideMargin, FileChooser* fileChooser,
        QWidget* parent = nullptr);
    DesignCanvas* canvas() const { return m_canvas; }
    ObjectPalette* palette() const { return m_palette; }
    PageViewport* viewport() const { return m_viewport; }
    // The card list while it is shown, else none.
    DesignObjectCards* cards() const;
    void showCards(bool shown);
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DesignDocumentController& m_controller;
    const ObjectKindRegistry& m_registry;
    ObjectBuildContext m_context;
    PageViewport* m_viewport;
    DesignCanvas* m_canvas;
    ObjectPalette* m_palette;
    QPointer<DesignObjectCards> m_cards;
    QList<DesignObject> m_cardObjects; // what the card list was last built from
};

struct DesignScreenParts {
    const ObjectKindRegistry* registry = nullptr; // none: `objectKindRegistry()`
    ObjectBuildContext context;
    std::optional<QColor> background; // of the page; none: the theme's
    std::function<MenuBar*(QWidget* parent)> menuBar; // the application menu bar in its design form
    FileChooser* fileChooser = nullptr;
    std::shared_ptr<DesignPrompts> prompts; // the save-or-discard question when leaving
    PageBarPrompts pagePrompts;
};

// The design editor of the screen layouts: the menu bar, the editable page bar, the 1920 by 959
// page on the canvas under the object palette, and the zoom bar at the design zoom. A close
// request runs the leave procedure first, which may ask to save.
class DesignScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPageWidth = 1920;
    static constexpr double kPageHeight = 959;

    DesignScreen(DesignDocumentController& controller, DesignScreenParts parts, QWidget* parent = nullptr);
    ~DesignScreen() override;

    PageBar* pageBar() const { return m_pageBar; }
    DesignPageArea* pageArea() const { return m_area; }
    DocumentStatusBar* zoomBar() const { return m_zoomBar; }
    EditorExitGuard* exitGuard() const { return m_guard; }
    // Asks to save or discard unsaved changes, then ends the design edit; false keeps the screen.
    bool leave();
    void rebuild();

private:
    DesignDocumentController& m_controller;
    DesignScreenParts m_parts;
    MenuBar* m_menuBar = nullptr;
    PageBar* m_pageBar = nullptr;
    DesignPageArea* m_area = nullptr;
    DocumentStatusBar* m_zoomBar = nullptr;
    EditorExitGuard* m_guard = nullptr;
    bool m_previousEditing = false;
};

} // namespace kelvora
