#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace kelvora {

// A Material icon of the assets ("assets/icons/material/<name>.svg") drawn `size` pixels square in
// one colour, sharp on the screen's pixel ratio.
QIcon materialIcon(const QString& name, const QColor& colour, int size);

} // namespace kelvora
