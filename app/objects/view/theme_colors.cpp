/*
 * Picks each colour from the attached theme colour sets first and falls back to a Qt palette, the
 * context widget's or, for a null context, the application's.
 */
#include "objects/view/theme_colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "drawing/theme_palettes.h"

namespace kelvora {

namespace {

QPalette paletteOf(const QWidget* context)
{
    return context ? context->palette() : QApplication::palette();
}

const DocumentObjectColors* objectColors()
{
    // Null when no sets are attached, which is what sends the callers to their palette fallback.
    const ThemeColorSets* sets = attachedThemeColorSets();
    return sets ? &sets->documentObjects : nullptr;
}

} // namespace

QColor themeForeground(const QWidget* context)
{
    if (const auto* colors = objectColors()) {
        return QColor::fromRgba(colors->foreground);
    }
    return paletteOf(context).color(QPalette::WindowText);
}

QColor themeDivider(const QWidget* context)
{
    if (const auto* colors = objectColors()) {
        return QColor::fromRgba(colors->border);
    }
    return paletteOf(context).color(QPalette::Mid);
}

QColor themeSurface(const QWidget* context)
{
    if (const auto* colors = objectColors()) {
        return QColor::fromRgba(colors->background);
    }
    return paletteOf(context).color(QPalette::Window);
}

QColor themeAccent(const QWidget* context)
{
    if (const ThemeColorSets* sets = attachedThemeColorSets()) {
        return QColor::fromRgba(sets->chrome.at(ChromeColors::accent));
    }
    const QPalette palette = paletteOf(context);
    // A highlight that was merely inherited as a default does not count as set. The foreground
    // fallback then ends at the palette's WindowText, since no colour sets are attached on this
    // path.
    if (palette.isBrushSet(QPalette::Active, QPalette::Highlight)) {
        return palette.color(QPalette::Highlight);
    }
    return themeForeground(context);
}

} // namespace kelvora
