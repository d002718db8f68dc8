#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "design/page_layout.h"

namespace kelvora {

// The design clipboard travels as plain text on the system clipboard, so that two running
// copies of the application exchange objects.
inline const QString kDesignClipboardFormat = QStringLiteral("kelvora-design-widgets-v1");

// Says whether an id is already used in the document the objects go into.
using DesignIdTaken = std::function<bool(const QString&)>;

// The clipboard document of the objects: {"format", "widgets"} in that order, compact JSON.
QString designClipboardText(const QList<DesignObject>& objects);

// How many pastes without a target position followed the last copy or cut (one count for the
// whole application). A copy or cut sets it to 0.
int designPasteCount();
void resetDesignPasteCount();

// The objects a clipboard text pastes onto a page of `pageSize`: their group's top-left at
// `target`, or, without one, 16 units right of and below the copied group per paste since the
// last copy (raising the paste count); the group clamped onto the page. Each object gets an id
// that is free in the document (`taken`) and among the other pasted objects. Any text that is
// not a valid clipboard document of this format, or that holds an object with a non-finite or
// empty geometry or a "chartingStyle" that is not an integer 0 to 2, pastes nothing.
QList<DesignObject> decodeClipboardObjects(
    const std::optional<QString>& text, QSizeF pageSize, std::optional<QPointF> target, const DesignIdTaken& taken);

} // namespace kelvora
