#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace kelvora {

// A one-colour SVG of the assets (":/assets/...") drawn at `size` in `colour`, sharp on the
// screen's pixel ratio.
QIcon tintedSvgIcon(const QString& resource, int size, const QColor& colour);

} // namespace kelvora
