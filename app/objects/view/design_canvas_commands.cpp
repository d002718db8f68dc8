/*
 * Turns menu choices and key presses on the design canvas into edits made by the document
 * controller. The context menus store each command as an integer in the action's data; once the
 * menu closes, the integer is decoded and handed to runEditCommand, which the clipboard keys call
 * as well. The other keys act on the controller and canvas directly. Edits work on a copy of the
 * selection taken at the start. Where a menu, the clipboard or a controller call may let the
 * canvas be destroyed, a QPointer is tested before the canvas is used again.
 */
#include "objects/view/design_canvas_commands.h"

#include <algorithm>
#include <memory>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTextEdit>

#include "common/view/material_icon.h"
#include "design/design_geometry.h"
#include "design/design_snapping.h"
#include "objects/view/design_canvas.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kMenuItemHeight = 48;
constexpr int kMenuDividerHeight = 16;
constexpr int kMenuIconSize = 18;
constexpr int kMenuMinimumWidth = 300;
constexpr int kMenuMaximumWidth = 400;
// Page-menu actions that are not editor commands.
constexpr int kUndoCode = -1;
constexpr int kRedoCode = -2;

// A command as the data of a menu action: its enumeration times 100 plus its member.
int commandCode(const DesignCommand& command)
{
    // The variant's index gives the hundreds and the enum value the rest, so index 1 with member 3
    // becomes 103. This can be undone only while each member lies between 0 and 99; the codes are
    // then zero or more and cannot meet the negative undo and redo codes.
    return static_cast<int>(command.index()) * 100
        + std::visit([](auto member) { return static_cast<int>(member); }, command);
}

// Reverses commandCode: 103 splits into alternative 1 and member 3, a LayerCommand. The cases must
// follow the order of the alternatives in DesignCommand. Undo and redo codes have to be sorted out
// before the call, because -1 / 100 is 0 and they would pass as edit commands.
DesignCommand commandFromCode(int code)
{
    const int member = code % 100;
    switch (code / 100) {
    case 0:
        return static_cast<EditCommand>(member);
    case 1:
        return static_cast<LayerCommand>(member);
    default:
        return static_cast<AlignCommand>(member);
    }
}

// Menu rows 48 high with 18-unit icons and dividers 16 high.
class CanvasMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // The menu takes its icon size from this metric; it matches the size in which
        // addMenuAction requests its icons.
        if (metric == PM_SmallIconSize) {
            return kMenuIconSize;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // Taller than the screen: one column that scrolls, never a second column past the width.
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returned) const override
    {
        if (hint == SH_Menu_Scrollable) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override
    {
        // The base style's width is kept, as it already allows for icon, text and shortcut column;
        // only the height is replaced.
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            // The cast gives null for an option of another type, and such a row gets the height of
            // an ordinary item.
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            const bool divider = item && item->menuItemType == QStyleOptionMenuItem::Separator;
            result.setHeight(divider ? kMenuDividerHeight : kMenuItemHeight);
        }
        return result;
    }
};

QMenu* newCanvasMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    auto* style = new CanvasMenuStyle;
    // setStyle does not take ownership, so the style is made a child of the menu and is deleted
    // with it.
    style->setParent(menu);
    menu->setStyle(style);
    menu->setMinimumWidth(kMenuMinimumWidth);
    menu->setMaximumWidth(kMenuMaximumWidth);
    return menu;
}

QAction* addMenuAction(QMenu* menu, const QString& icon, const QString& labelKey, const std::optional<QString>& hintKey,
    bool enabled, int code)
{
    QString text = translate(labelKey);
    if (hintKey) {
        // QMenu shows text after a tab in its shortcut column. The hint is therefore display only
        // and registers no shortcut; the keys themselves are handled in handleCanvasKey.
        text += QLatin1Char('\t') + translate(*hintKey);
    }
    QAction* action = menu->addAction(materialIcon(icon, menu->palette().color(QPalette::Text), kMenuIconSize), text);
    action->setEnabled(enabled);
    action->setData(code);
    return action;
}

void addCommandItems(QMenu* menu, const QList<DesignObject>& selection)
{
    for (const CommandMenuItem& item : buildCommandMenuItems(selection)) {
        addMenuAction(menu, item.icon, item.labelKey, item.hintKey, item.enabled, commandCode(item.command));
    }
}

// Climbs the parents, so a focused child inside one of these editors counts too. Null, when
// nothing has the focus, gives false. A combo box counts only while it is editable, since
// otherwise no text is typed into it.
bool isTextField(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
            || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
            return true;
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && combo->isEditable()) {
            return true;
        }
    }
    return false;
}

// The set drops the list's order; orderedIdsOf serves where the order must survive, as in the
// canvas selection.
QSet<QString> idsOf(const QList<DesignObject>& objects)
{
    QSet<QString> ids;
    for (const DesignObject& object : objects) {
        ids.insert(object.id);
    }
    return ids;
}

QStringList orderedIdsOf(const QList<DesignObject>& objects)
{
    QStringList ids;
    for (const DesignObject& object : objects) {
        ids.append(object.id);
    }
    return ids;
}

// Unit steps in page coordinates, where y grows downwards, so Up is (0, -1). Any other key gives
// nullopt, which lets the caller leave it unused.
std::optional<QPoint> arrowDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

} // namespace

void giveObjectChanges(DesignDocumentController& controller, const QList<DesignObject>& objects)
{
    // An empty list reaches neither call, so the controller is not asked for an edit without
    // content.
    if (objects.size() == 1) {
        controller.replaceObject(objects.front());
    } else if (!objects.isEmpty()) {
        controller.updateObjects(objects);
    }
}

void copyObjectsToClipboard(const QList<DesignObject>& objects)
{
    // Leaving before the clipboard is touched keeps the text that is already on it.
    if (objects.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(designClipboardText(objects));
    resetDesignPasteCount();
}

QList<DesignObject> readClipboardObjects(
    const DesignDocumentController& controller, QSizeF pageSize, std::optional<QPointF> target)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may give no MIME data at all. That case and data without text both become
    // nullopt, which keeps them apart from a clipboard holding an empty string.
    const std::optional<QString> text
        = data && data->hasText() ? std::optional<QString>(data->text()) : std::optional<QString>();
    return decodeClipboardObjects(
        text, pageSize, target, [&controller](const QString& id) { return controller.isIdTaken(id); });
}

// Paste is the one command that goes ahead with nothing selected; the others stop on an empty
// selection. Only paste looks at `target`, and a null canvas makes the call do nothing.
void runEditCommand(DesignCanvas* canvas, const DesignCommand& command, DesignDocumentController& controller,
    std::optional<QPointF> target)
{
    if (!canvas) {
        return;
    }
    // The canvas may be gone after a clipboard or controller call, so this is tested before each
    // later use of it.
    const QPointer<DesignCanvas> shown(canvas);
    QList<DesignObject> selection = canvas->canvasSelection();
    const QSizeF pageSize = canvas->pageSize();
    const auto* edit = std::get_if<EditCommand>(&command);
    if (edit && (*edit == EditCommand::paste || *edit == EditCommand::duplicate)) {
        if (*edit == EditCommand::duplicate && selection.isEmpty()) {
            return;
        }
        const QList<DesignObject> objects = *edit == EditCommand::paste
            ? readClipboardObjects(controller, pageSize, target)
            : duplicateObjects(
                selection, pageSize, [&controller](const QString& id) { return controller.isIdTaken(id); });
        // A clipboard that yields no objects ends here, with the selection unchanged and no call
        // to the controller.
        if (!shown || objects.isEmpty()) {
            return;
        }
        controller.insertObjects(objects);
        // A read-only layout took nothing; the selection stays as it was.
        if (shown && controller.isCurrentLayoutEditable()) {
            canvas->setSelectedIds(orderedIdsOf(objects));
        }
    } else if (selection.isEmpty()) {
        return;
    } else if (edit) {
        // Cut passes through both blocks: the objects are copied first and deleted afterwards, so
        // they are handed to the clipboard before they leave the page.
        if (*edit == EditCommand::copy || *edit == EditCommand::cut) {
            copyObjectsToClipboard(selection);
            if (!shown) {
                return;
            }
        }
        if (*edit == EditCommand::cut || *edit == EditCommand::remove) {
            controller.deleteObjects(idsOf(selection));
            if (shown) {
                canvas->setSelectedIds({});
            }
        }
    } else if (const auto* layer = std::get_if<LayerCommand>(&command)) {
        if (selection.size() == 1) {
            controller.moveObjectLayer(selection.front().id, *layer);
        } else {
            // Several objects go in one call. Moved one after another, each move could shift the
            // place from which the next one starts.
            controller.reorderObjects(idsOf(selection), *layer);
        }
    } else if (const auto* align = std::get_if<AlignCommand>(&command)) {
        // Alignment needs one object for the others to follow: the controller's selected object if
        // it is in the selection, else the first of the selection. With a, b and c selected, b is
        // the reference when the controller names b, but a when it names d.
        const auto selected = controller.selectedObjectId();
        const auto found = std::find_if(
            selection.cbegin(), selection.cend(), [&](const DesignObject& o) { return selected && o.id == *selected; });
        // A copy, because the selection is edited in place and a reference into it could change
        // halfway through.
        const DesignObject reference = found != selection.cend() ? *found : selection.front();
        applyAlignCommand(selection, reference, *align, pageSize);
        controller.updateObjects(selection);
    }
    if (shown) {
        canvas->setFocus(Qt::OtherFocusReason);
    }
}

QMenu* buildSelectionMenu(const QList<DesignObject>& selection, QWidget* parent)
{
    QMenu* menu = newCanvasMenu(parent);
    addCommandItems(menu, selection);
    return menu;
}

QMenu* buildCanvasMenu(
    const DesignDocumentController& controller, const QList<DesignObject>& selection, QWidget* parent)
{
    QMenu* menu = newCanvasMenu(parent);
    addMenuAction(
        menu, QStringLiteral("undo"), QStringLiteral("uiUndo"), std::nullopt, controller.canUndo(), kUndoCode);
    addMenuAction(
        menu, QStringLiteral("redo"), QStringLiteral("uiRedo"), std::nullopt, controller.canRedo(), kRedoCode);
    menu->addSeparator();
    // Paste is enabled without a look at the clipboard, which is read only once the item is
    // chosen.
    addMenuAction(menu, QStringLiteral("content_paste"), QStringLiteral("uiPaste"),
        commandShortcutLabels(EditCommand::paste), true, commandCode(EditCommand::paste));
    if (!selection.isEmpty()) {
        menu->addSeparator();
        addCommandItems(menu, selection);
    }
    return menu;
}

void showSelectionMenu(
    DesignCanvas* canvas, const QString& objectId, QPoint globalPosition, DesignDocumentController& controller)
{
    const QPointer<DesignCanvas> shown(canvas);
    canvas->setFocus(Qt::PopupFocusReason);
    // Must come before the menu is built, because the items are made for the selection as it
    // stands then.
    canvas->selectObject(objectId, false);
    // Without a parent: the canvas may go while the menu is open.
    const std::unique_ptr<QMenu> menu(buildSelectionMenu(canvas->canvasSelection(), nullptr));
    // exec blocks in its own event loop and returns null when the menu is dismissed. The action
    // belongs to the menu, so the menu has to live until the action's data has been read.
    const QAction* chosen = menu->exec(globalPosition);
    if (!shown || !chosen) {
        return;
    }
    runEditCommand(canvas, commandFromCode(chosen->data().toInt()), controller);
}

void showCanvasMenu(DesignCanvas* canvas, QPoint globalPosition, DesignDocumentController& controller)
{
    const QPointer<DesignCanvas> shown(canvas);
    canvas->setFocus(Qt::PopupFocusReason);
    // Worked out before the menu opens, so scrolling or zooming meanwhile cannot move the point
    // where a paste lands.
    const QPointF target = canvas->toPage(globalPosition);
    const std::unique_ptr<QMenu> menu(buildCanvasMenu(controller, canvas->canvasSelection(), nullptr));
    const QAction* chosen = menu->exec(globalPosition);
    if (!shown || !chosen) {
        return;
    }
    const int code = chosen->data().toInt();
    if (code == kUndoCode) {
        controller.undoDesignEdit();
    } else if (code == kRedoCode) {
        controller.redoDesignEdit();
    } else {
        runEditCommand(canvas, commandFromCode(code), controller, target);
    }
    // This also gives the keyboard back after undo, redo and a paste that found nothing to insert,
    // where runEditCommand returns early.
    if (shown) {
        canvas->setFocus(Qt::OtherFocusReason);
    }
}

// The order of the tests matters. Clipboard, history, escape and select all are handled before the
// check for an empty selection; delete and the arrows come after it and leave the key unused when
// nothing is selected.
bool handleCanvasKey(
    DesignCanvas* canvas, const QKeyEvent& event, DesignDocumentController& controller, QSizeF pageSize)
{
    if (event.type() != QEvent::KeyPress || isTextField(QApplication::focusWidget())) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool meta = modifiers.testFlag(Qt::MetaModifier);
    // Either key works. On macOS, Qt by default reports the Command key as Control and the Control
    // key as Meta.
    const bool command = control || meta;
    const int key = event.key();
    if (command) {
        const auto clipboardCommand = [key]() -> std::optional<EditCommand> {
            switch (key) {
            case Qt::Key_C:
                return EditCommand::copy;
            case Qt::Key_X:
                return EditCommand::cut;
            case Qt::Key_V:
                return EditCommand::paste;
            case Qt::Key_D:
                return EditCommand::duplicate;
            default:
                return std::nullopt;
            }
        }();
        if (clipboardCommand) {
            // Held down, these run once.
            if (!event.isAutoRepeat()) {
                runEditCommand(canvas, *clipboardCommand, controller);
            }
            // A repeat that ran nothing still counts as used, so it does not travel on to a parent
            // widget.
            return true;
        }
        if (key == Qt::Key_Z) {
            // There is no repeat check here, so holding the keys steps on through the history.
            shift ? controller.redoDesignEdit() : controller.undoDesignEdit();
            return true;
        }
        if (key == Qt::Key_Y) {
            controller.redoDesignEdit();
            return true;
        }
    }
    if (key == Qt::Key_Escape) {
        // Both selections have to go: with none of its own, the canvas falls back to the
        // controller's selected object, so clearing just one could leave an object selected.
        canvas->setSelectedIds({});
        controller.setSelectedObjectId(std::nullopt);
        return true;
    }
    if (command && key == Qt::Key_A) {
        const QStringList ids = orderedIdsOf(canvas->shownObjects());
        canvas->setSelectedIds(ids);
        if (!ids.isEmpty()) {
            // The first object also becomes the controller's, which makes it the reference for a
            // following align command.
            controller.setSelectedObjectId(ids.front());
        }
        return true;
    }
    const QList<DesignObject> selection = canvas->canvasSelection();
    if (selection.isEmpty()) {
        return false;
    }
    if (key == Qt::Key_Delete) {
        controller.deleteObjects(idsOf(selection));
        canvas->setSelectedIds({});
        return true;
    }
    const auto direction = arrowDirection(key);
    // Control, Shift and Alt are passed on to shape the edit, while an arrow with Meta is left
    // unused.
    if (!direction || meta) {
        return false;
    }
    // Only unselected objects are listed as others, so the selection is not compared with its own
    // old position.
    const QSet<QString> selected = idsOf(selection);
    QList<QRectF> others;
    for (const DesignObject& object : canvas->shownObjects()) {
        if (!selected.contains(object.id)) {
            others.append(objectRect(object));
        }
    }
    const ArrowKeyModifiers arrowModifiers {control, shift, modifiers.testFlag(Qt::AltModifier)};
    // No result means nothing to change, yet the key still counts as used and does not reach a
    // surrounding view.
    if (const auto changed
        = arrowKeyEdit(selection, others, pageSize, canvas->sideMargin(), *direction, arrowModifiers)) {
        giveObjectChanges(controller, *changed);
    }
    // With Control, guides show for the first selected object and then clear by themselves;
    // without it, nullopt removes guides that are still showing.
    canvas->setGuideObject(control ? std::optional<QString>(selection.front().id) : std::nullopt, true);
    return true;
}

} // namespace kelvora
