/*
 * Looks up each colour of the tab strip by name in the theme source and falls back to a fixed dark
 * colour when there is no source or it lacks the name.
 */
#include "documents/view/document_tab_colors.h"

namespace kelvora {

DocumentTabStripColors documentTabColors(const ThemeColorSource& themeColor)
{
    const auto pick = [&themeColor](const char* name, QRgb fallback) {
        if (themeColor) {
            if (const auto argb = themeColor(QLatin1String(name))) {
                // A theme colour keeps its alpha; the fallbacks are opaque.
                return QColor::fromRgba(*argb);
            }
        }
        return QColor::fromRgb(fallback);
    };
    DocumentTabStripColors colors;
    colors.bar = pick("documentTabBackground", 0x121417);
    // Inactive tabs have no theme name of their own and blend into the bar.
    colors.inactive = colors.bar;
    colors.line = pick("documentTabBorder", 0x3A404A);
    colors.accent = pick("documentTabIndicator", 0x4F8EF7);
    colors.active = pick("documentTabActiveBackground", 0x1B1E23);
    colors.hover = pick("documentTabHoverBackground", 0x272F3E);
    colors.text = pick("documentTabForeground", 0xAEB5C0);
    colors.activeText = pick("documentTabActiveForeground", 0xECEFF3);
    return colors;
}

} // namespace kelvora
