#pragma once

#include <QColor>

class QWidget;

namespace kelvora {

// Colours of the theme in force at a widget (its palette). The accent is the theme's emphasis
// colour when the theme sets one (an explicitly set Highlight), else the foreground.
QColor themeForeground(const QWidget* context);
QColor themeDivider(const QWidget* context);
QColor themeSurface(const QWidget* context);
QColor themeAccent(const QWidget* context);

} // namespace kelvora
