#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QAbstractButton;

namespace kelvora {

// A Material icon of the assets ("assets/icons/material/<name>.svg") drawn `size` pixels square in
// one colour, sharp on the screen's pixel ratio.
QIcon materialIcon(const QString& name, const QColor& colour, int size);

// Gives `button` the Material icon `name` in its palette's text colour, and draws it again each
// time a theme change replaces the palette. Called again, it changes the icon.
void setPaletteMaterialIcon(QAbstractButton& button, const QString& name, int size);

} // namespace kelvora
