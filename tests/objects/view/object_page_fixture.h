#pragma once

#include <QSize>

#include "objects/page_objects.h"

namespace kelvora::test {

inline constexpr quint32 kPageForeground = 0xFF1B1E23;
inline constexpr quint32 kPageBackground = 0xFFFFFFFF;

// The colours and font a page hands its objects in the table tests.
inline ObjectBuildContext objectPageContext()
{
    ObjectBuildContext context;
    context.designTheme.fontFamily = QStringLiteral("Noto Sans");
    context.colors.foreground = kPageForeground;
    context.colors.background = kPageBackground;
    context.colors.border = 0xFFC9CED6;
    context.colors.titleBackground = 0xFFE2E8F3;
    context.colors.titleForeground = kPageForeground;
    return context;
}

// One object of a kind and "objectType" laid on a page of its size.
inline LayoutNode singleObjectLayer(const QString& type, int objectType, QSize size, const ObjectKindRegistry& registry)
{
    const DesignObject object(
        QStringLiteral("[#t]"), type, 0, 0, size.width(), size.height(), 0, Json {{"objectType", objectType}});
    return sizedNode(size.width(), size.height(),
        buildPageObjectsLayer({object}, ChartStyle::southIndian, registry, objectPageContext()));
}

} // namespace kelvora::test
