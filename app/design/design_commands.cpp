/*
 * Holds the editor's command table, decides which commands a selection allows, and carries out
 * alignment, resizing, even spacing and duplication. The menu builder walks the table and asks the
 * same enabling check that serves requests from elsewhere, and that check shares its spacing test
 * with the code that moves the objects. Alignment changes the caller's list in place and leaves
 * its order alone, while duplication returns new objects made by a round trip through the
 * clipboard text.
 */
#include "design/design_commands.h"

#include <algorithm>
#include <limits>

#include "design/design_geometry.h"

namespace kelvora {

namespace {

// Index of the first alignment row in commandMenuEntries(): four edit rows and four layer rows
// come before it. It must change together with the table.
constexpr int kFirstAlignRow = 8;

double axisPosition(const DesignObject& o, bool horizontal)
{
    return horizontal ? o.x : o.y;
}

double axisLength(const DesignObject& o, bool horizontal)
{
    return horizontal ? o.width : o.height;
}

// True for the two even-spacing commands only; `horizontal` is written just in that case.
bool isDistribute(const DesignCommand& command, bool& horizontal)
{
    const auto* align = std::get_if<AlignCommand>(&command);
    if (!align || (*align != AlignCommand::horizontal && *align != AlignCommand::vertical)) {
        return false;
    }
    horizontal = *align == AlignCommand::horizontal;
    return true;
}

// Keeps the first object in place and gives all neighbours the same gap. Three objects 20 wide at
// x 0, 30 and 100 span 120 and fill 60, so the gap is (120 - 60) / 2 = 30 and they end up at 0, 50
// and 100.
void distribute(QList<DesignObject>& objects, bool horizontal)
{
    if (!canDistribute(objects, horizontal)) {
        return;
    }
    // Pointers are sorted instead of the objects, because the list order is also the stacking
    // order.
    QList<DesignObject*> sorted;
    for (DesignObject& object : objects) {
        sorted.append(&object);
    }
    // Objects at the same position keep their list order.
    std::stable_sort(sorted.begin(), sorted.end(), [horizontal](const DesignObject* a, const DesignObject* b) {
        return axisPosition(*a, horizontal) < axisPosition(*b, horizontal);
    });
    double total = 0;
    for (const DesignObject* object : sorted) {
        total += axisLength(*object, horizontal);
    }
    const DesignObject& first = *sorted.front();
    const DesignObject& last = *sorted.back();
    // Worked out before the loop below, since `first` and `last` refer to objects that it moves.
    // canDistribute() has ensured at least three objects, so the divisor is at least 2.
    const double gap
        = (axisPosition(last, horizontal) + axisLength(last, horizontal) - axisPosition(first, horizontal) - total)
        / (sorted.size() - 1);
    double position = axisPosition(first, horizontal);
    for (DesignObject* object : sorted) {
        (horizontal ? object->x : object->y) = position;
        position += axisLength(*object, horizontal) + gap;
    }
}

// Gives all objects one common length, cut to the space left by the object nearest the page's far
// edge. On a page 600 wide with objects at x 100 and 450, a reference width of 200 becomes 150 for
// both.
void matchLength(QList<DesignObject>& objects, const DesignObject& reference, QSizeF pageSize, bool horizontal)
{
    double room = std::numeric_limits<double>::infinity();
    for (const DesignObject& object : objects) {
        room = std::min(room, (horizontal ? pageSize.width() : pageSize.height()) - axisPosition(object, horizontal));
    }
    // Read before any object changes, so `reference` may be an element of `objects`.
    const double length = std::min(axisLength(reference, horizontal), room);
    for (DesignObject& object : objects) {
        (horizontal ? object.width : object.height) = length;
    }
}

} // namespace

const std::vector<CommandMenuEntry>& commandMenuEntries()
{
    static const std::vector<CommandMenuEntry> entries = {
        {EditCommand::copy, "uiCopy", "content_copy"},
        {EditCommand::cut, "uiCut", "content_cut"},
        {EditCommand::duplicate, "uiDuplicate", "copy_all"},
        {EditCommand::remove, "delete", "delete_outline"},
        {LayerCommand::front, "uiBringToFront", "flip_to_front"},
        {LayerCommand::forward, "uiMoveForward", "arrow_upward"},
        {LayerCommand::backward, "uiMoveBackward", "arrow_downward"},
        {LayerCommand::back, "uiMoveToBack", "flip_to_back"},
        {AlignCommand::left, "uiAlignLeft", "align_horizontal_left"},
        {AlignCommand::right, "uiAlignRight", "align_horizontal_right"},
        {AlignCommand::top, "uiAlignTop", "align_vertical_top"},
        {AlignCommand::bottom, "uiAlignBottom", "align_vertical_bottom"},
        {AlignCommand::size, "uiMakeSameSize", "aspect_ratio"},
        {AlignCommand::width, "uiMakeSameWidth", "width_normal"},
        {AlignCommand::height, "uiMakeSameHeight", "height"},
        {AlignCommand::horizontal, "uiSpaceEvenlyHorizontally", "horizontal_distribute"},
        {AlignCommand::vertical, "uiSpaceEvenlyVertically", "vertical_distribute"},
    };
    return entries;
}

QString commandShortcutLabels(EditCommand command)
{
    switch (command) {
    case EditCommand::copy:
        return QStringLiteral("uiCtrlCmdC");
    case EditCommand::cut:
        return QStringLiteral("uiCtrlCmdX");
    case EditCommand::paste:
        return QStringLiteral("uiCtrlCmdV");
    case EditCommand::duplicate:
        return QStringLiteral("uiCtrlCmdD");
    case EditCommand::remove:
        return QStringLiteral("delete");
    }
    return {};
}

bool isAlignCommand(const DesignCommand& command)
{
    return std::holds_alternative<AlignCommand>(command);
}

QList<CommandMenuItem> buildCommandMenuItems(const QList<DesignObject>& selection)
{
    QList<CommandMenuItem> items;
    if (selection.isEmpty()) {
        return items;
    }
    const auto& entries = commandMenuEntries();
    for (size_t row = 0; row < entries.size(); ++row) {
        const CommandMenuEntry& entry = entries[row];
        // For a single object the alignment rows are left out altogether; with two, the spacing
        // rows appear but are disabled.
        if (row >= kFirstAlignRow && selection.size() < 2) {
            continue;
        }
        CommandMenuItem item {entry.command, isCommandEnabled(entry.command, selection),
            QString::fromLatin1(entry.icon), QString::fromLatin1(entry.labelKey), std::nullopt};
        if (const auto* edit = std::get_if<EditCommand>(&entry.command)) {
            item.hintKey = commandShortcutLabels(*edit);
        }
        items.append(item);
    }
    return items;
}

bool isCommandEnabled(const DesignCommand& command, const QList<DesignObject>& selection)
{
    // Paste takes nothing from the selection, so it is allowed even when that is empty.
    if (command == DesignCommand(EditCommand::paste)) {
        return true;
    }
    if (selection.isEmpty()) {
        return false;
    }
    if (!isAlignCommand(command)) {
        return true;
    }
    bool horizontal = false;
    if (isDistribute(command, horizontal)) {
        return canDistribute(selection, horizontal);
    }
    return selection.size() >= 2;
}

bool canDistribute(const QList<DesignObject>& objects, bool horizontal)
{
    if (objects.size() < 3) {
        return false;
    }
    const QRectF bounds = objectsBounds(objects);
    double total = 0;
    for (const DesignObject& object : objects) {
        total += axisLength(object, horizontal);
    }
    // The lengths may fill the bounds exactly, which gives a gap of 0; objects that would have to
    // overlap are refused.
    return (horizontal ? bounds.width() : bounds.height()) >= total;
}

void applyAlignCommand(
    QList<DesignObject>& objects, const DesignObject& reference, AlignCommand command, QSizeF pageSize)
{
    if (objects.size() < 2) {
        return;
    }
    // Taken once before any move, so that all objects line up with the same edge of the original
    // group.
    const QRectF bounds = objectsBounds(objects);
    for (DesignObject& object : objects) {
        switch (command) {
        case AlignCommand::left:
            object.x = bounds.left();
            break;
        case AlignCommand::right:
            object.x = bounds.right() - object.width;
            break;
        case AlignCommand::top:
            object.y = bounds.top();
            break;
        case AlignCommand::bottom:
            object.y = bounds.bottom() - object.height;
            break;
        default:
            break;
        }
    }
    // These commands need the whole group at once, so they run after the loop and not per object.
    switch (command) {
    case AlignCommand::size:
        matchLength(objects, reference, pageSize, true);
        matchLength(objects, reference, pageSize, false);
        break;
    case AlignCommand::width:
        matchLength(objects, reference, pageSize, true);
        break;
    case AlignCommand::height:
        matchLength(objects, reference, pageSize, false);
        break;
    case AlignCommand::horizontal:
        distribute(objects, true);
        break;
    case AlignCommand::vertical:
        distribute(objects, false);
        break;
    default:
        break;
    }
}

QList<DesignObject> duplicateObjects(const QList<DesignObject>& objects, QSizeF pageSize, const DesignIdTaken& taken)
{
    if (objects.isEmpty()) {
        return {};
    }
    const QRectF bounds = objectsBounds(objects);
    // The explicit target keeps the decoder from raising the paste count. The decoder's checks
    // apply here too: one object it refuses means no copies at all.
    return decodeClipboardObjects(designClipboardText(objects), pageSize, bounds.topLeft() + QPointF(16, 16), taken);
}

} // namespace kelvora
