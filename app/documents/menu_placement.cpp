#include "documents/menu_placement.h"

#include <algorithm>

namespace kelvora {

QPoint placeSubmenu(
    const QRect& entry, bool nested, int entryCount, const QSize& window, const QMargins& safeArea, int menuWidth)
{
    const int x = entry.x();
    const int y = entry.y();
    const int width = std::max(menuWidth, kMenuMinimumWidth);
    int left = nested ? x + entry.width() - 10 : x;
    int top = nested ? y + 10 : y + kMenuStripHeight;

    if (left + width > window.width()) {
        if (!nested) {
            left = std::max(0, window.width() - width);
        } else if (x - width >= 0) {
            left = x - width;
        } else {
            // Neither side has room: under the entry.
            top = y + 30;
            left = x <= 15 ? x + 10 : 0;
        }
    }
    if (nested) {
        const int height = kMenuEntryAllowance * entryCount;
        if (top + height > window.height()) {
            top = y - height;
            if (top < 0) {
                top = y <= 15 ? y + 10 : 0;
            }
        }
    } else {
        const int lowest = window.height() - safeArea.bottom() - 8;
        top = std::max(safeArea.top() + 8, std::min(top, lowest));
    }
    return {left, top};
}

} // namespace kelvora
