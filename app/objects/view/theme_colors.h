#pragma once

#include <QColor>

class QWidget;

namespace kelvora {

// Colours of the theme in force: the design-object and chrome colour sets of the application
// theme; while none is attached, the widget's palette, whose accent is an explicitly set
// Highlight, else the foreground.
QColor themeForeground(const QWidget* context);
QColor themeDivider(const QWidget* context);
QColor themeSurface(const QWidget* context);
QColor themeAccent(const QWidget* context);

} // namespace kelvora
