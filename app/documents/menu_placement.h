#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelvora {

inline constexpr int kMenuMinimumWidth = 150;
inline constexpr int kMenuStripHeight = 40;
// The height a nested menu is taken to need per entry when it is placed.
inline constexpr int kMenuEntryAllowance = 43;

// The top-left corner of the drop-down of the entry whose box in the window is `entry`: a top-level
// one opens under the strip, a nested one beside its parent, overlapping it by 10, each moved to
// fit `window` (inside `safeArea` at top and bottom for a top-level one).
QPoint placeSubmenu(const QRect& entry, bool nested, int entryCount, const QSize& window, const QMargins& safeArea = {},
    int menuWidth = kMenuMinimumWidth);

} // namespace kelvora
