#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QSizeF>
#include <QString>

#include "design/design_clipboard.h"
#include "design/design_document_controller.h"
#include "design/page_layout.h"

namespace kelvora {

// One row of the editor's command table: every menu and button row lists the commands in this
// order. The label is the translation of `labelKey`; `icon` names a Material icon.
struct CommandMenuEntry {
    DesignCommand command;
    const char* labelKey;
    const char* icon;
};
// The 17 rows: edit commands without paste, layer commands, then the alignment commands.
const std::vector<CommandMenuEntry>& commandMenuEntries();

// The translation key of the shortcut hint shown beside an edit command ("uiCtrlCmdC").
QString commandShortcutLabels(EditCommand command);

bool isAlignCommand(const DesignCommand& command);

struct CommandMenuItem {
    DesignCommand command;
    bool enabled = true;
    QString icon;
    QString labelKey;
    std::optional<QString> hintKey; // edit commands only
};
// The items for a selection: none when it is empty; the alignment rows only for two or more
// objects; spacing evenly only for three or more that fit side by side.
QList<CommandMenuItem> buildCommandMenuItems(const QList<DesignObject>& selection);

// Whether a command requested from outside the menus may run on the selection.
bool isCommandEnabled(const DesignCommand& command, const QList<DesignObject>& selection);

// Three or more objects whose bounds along the axis hold all of them side by side.
bool canDistribute(const QList<DesignObject>& objects, bool horizontal);

// Aligns, sizes or spaces the objects in place; nothing for fewer than two. Same width and
// height take the reference's size, never past the page's right or bottom edge.
void applyAlignCommand(
    QList<DesignObject>& objects, const DesignObject& reference, AlignCommand command, QSizeF pageSize);

// Copies of the objects with free ids, 16 units right of and below them and kept on the page;
// the paste count is left alone.
QList<DesignObject> duplicateObjects(const QList<DesignObject>& objects, QSizeF pageSize, const DesignIdTaken& taken);

} // namespace kelvora
