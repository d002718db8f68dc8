#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QString>

namespace kelvora {

// A colour of the current theme by name ("documentTabBackground"); none when the theme lacks it.
using ThemeColorSource = std::function<std::optional<quint32>(const QString& colorName)>;

// The colours of the document tab strip.
struct DocumentTabStripColors {
    QColor bar; // the strip behind the tabs and its buttons
    QColor line; // the top line of every tab, the bottom line of inactive ones
    QColor accent; // the bottom line of the active tab
    QColor active;
    QColor hover;
    QColor inactive;
    QColor text;
    QColor activeText;
};

// The theme's "documentTab…" colours; the dark default theme's where the source gives none.
DocumentTabStripColors documentTabColors(const ThemeColorSource& themeColor);

} // namespace kelvora
