#pragma once

#include <optional>

#include <QPointF>
#include <QSizeF>

#include "design/design_commands.h"

class QKeyEvent;
class QMenu;

namespace kelvora {

class DesignCanvas;

// Puts the clipboard document of the objects on the system clipboard as plain text and sets the
// paste count to 0; an empty list does nothing.
void copyObjectsToClipboard(const QList<DesignObject>& objects);
// What the clipboard's text pastes on a page (see decodeClipboardObjects); ids are made free in
// the controller's document.
QList<DesignObject> readClipboardObjects(
    const DesignDocumentController& controller, QSizeF pageSize, std::optional<QPointF> target);

// Hands changed objects of the page to the controller: one with replaceObject, more together.
void giveObjectChanges(DesignDocumentController& controller, const QList<DesignObject>& objects);

// Runs one editor command on the canvas's selection through the controller's operations. A
// paste from the page menu places the group's top-left at `target` (page units).
void runEditCommand(DesignCanvas* canvas, const DesignCommand& command, DesignDocumentController& controller,
    std::optional<QPointF> target = std::nullopt);

// The two context menus of the canvas, opened at a global position (both 300 to 400 wide, items
// 48 high). A choice arriving after the canvas has gone is dropped.
void showSelectionMenu(
    DesignCanvas* canvas, const QString& objectId, QPoint globalPosition, DesignDocumentController& controller);
void showCanvasMenu(DesignCanvas* canvas, QPoint globalPosition, DesignDocumentController& controller);
// The menus themselves, for a caller that opens them (the actions carry their command).
QMenu* buildSelectionMenu(const QList<DesignObject>& selection, QWidget* parent);
QMenu* buildCanvasMenu(
    const DesignDocumentController& controller, const QList<DesignObject>& selection, QWidget* parent);

// The canvas's keyboard: clipboard and history shortcuts, delete, select all, escape and the
// arrow edits. True when the key was used (the event stops at the canvas).
bool handleCanvasKey(
    DesignCanvas* canvas, const QKeyEvent& event, DesignDocumentController& controller, QSizeF pageSize);

} // namespace kelvora
