#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "documents/document_prompts.h"

namespace kelvora {

class DesignDocumentController;

// The dialogs of the design layouts, with their texts translated by the implementation. The Qt
// dialogs live in view/; tests script the answers.
class DesignPrompts {
public:
    virtual ~DesignPrompts() = default;
    // Whether the window that asks is still on screen; a prompt is never shown without it.
    virtual bool mounted() const { return true; }
    // "Save design changes?": save, discard or cancel (also when closed without a choice).
    virtual SaveChoice askSaveDesignChanges() = 0;
    // "Could not save design" with one OK button.
    virtual void showDesignSaveFailed() = 0;
    // The trimmed, non-empty name; none when cancelled.
    virtual std::optional<QString> askNewLayoutName() = 0;
    virtual std::optional<QString> askRenamedLayoutName(const QString& currentName) = 0;
    virtual bool confirmDeleteLayout() = 0;
};

// Shows the screen layout (display mode) or print layout (print mode) at `index` from page 0, with
// the preparing-view overlay up while the pages are rebuilt. An index out of range, or a fixed
// report while a design screen is open, changes nothing.
void switchLayout(DesignDocumentController& controller, int index);

// Makes page `index` of the current layout current with the preparing-view overlay up around the
// change; an index outside the pages does nothing.
void requestPageSelection(DesignDocumentController& controller, int index);

// Commits the edit and writes the layout files whose part changed; true when nothing is left
// unsaved. False at once while a save runs; a failed write keeps the design dirty and is shown.
bool saveDesign(DesignDocumentController& controller, DesignPrompts& prompts);
// Back to the saved layouts, with empty undo and redo.
void discardDesignChanges(DesignDocumentController& controller);
// Whether a design screen (or the window) may be left: asks to save unsaved design changes.
// False while a save runs, when the prompt is cancelled or the window is gone.
bool askSaveOrDiscard(DesignDocumentController& controller, DesignPrompts& prompts);

// The layout commands of the menu: each asks its dialog first and does nothing when cancelled.
// Rename and delete ask nothing while the layout in use is a fixed report; delete asks nothing
// when it would remove the last screen layout or the last print layout that is not fixed.
void createLayoutCommand(DesignDocumentController& controller, DesignPrompts& prompts);
void renameLayoutCommand(DesignDocumentController& controller, DesignPrompts& prompts);
void deleteLayoutCommand(DesignDocumentController& controller, DesignPrompts& prompts);

// The working controller of the open print layout designer, or none; set and cleared by it.
DesignDocumentController* activeDesignerController();
void setActiveDesignerController(DesignDocumentController* controller);

// The design question of the window's close: asks `askSaveOrDiscard` for the open print layout
// designer's working controller, else for the controller set once the main screen exists; until
// then the window may be left.
class DesignChangesGuard : public DesignChangesPrompt {
public:
    explicit DesignChangesGuard(std::shared_ptr<DesignPrompts> prompts);
    void setController(std::weak_ptr<DesignDocumentController> controller) { m_controller = std::move(controller); }
    bool mayLeaveWindow() override;

private:
    std::shared_ptr<DesignPrompts> m_prompts;
    std::weak_ptr<DesignDocumentController> m_controller;
};

// Names, once, the layout files that could not be read at start-up and were kept aside.
void announceSetAsideLayoutFiles(DesignDocumentController& controller, DocumentPrompts& prompts);

} // namespace kelvora
