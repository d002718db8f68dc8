#include "objects/view/theme_colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace kelvora {

namespace {

QPalette paletteOf(const QWidget* context)
{
    return context ? context->palette() : QApplication::palette();
}

} // namespace

QColor themeForeground(const QWidget* context)
{
    return paletteOf(context).color(QPalette::WindowText);
}

QColor themeDivider(const QWidget* context)
{
    return paletteOf(context).color(QPalette::Mid);
}

QColor themeSurface(const QWidget* context)
{
    return paletteOf(context).color(QPalette::Window);
}

QColor themeAccent(const QWidget* context)
{
    const QPalette palette = paletteOf(context);
    if (palette.isBrushSet(QPalette::Active, QPalette::Highlight)) {
        return palette.color(QPalette::Highlight);
    }
    return themeForeground(context);
}

} // namespace kelvora
