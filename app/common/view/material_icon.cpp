#include "common/view/material_icon.h"

#include "common/view/tinted_icon.h"

namespace kelvora {

QIcon materialIcon(const QString& name, const QColor& colour, int size)
{
    return tintedSvgIcon(QStringLiteral(":/assets/icons/material/%1.svg").arg(name), size, colour);
}

} // namespace kelvora
