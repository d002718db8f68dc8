#pragma once

#include <functional>

#include "design/design_theme.h"
#include "design/layout_files.h"
#include "objects/page_objects.h"
#include "objects/view/object_image_provider.h"

namespace kelvora::test {

// Page `index` of the bundled main layout (0 birth chart, 1 dasa, 2 KP …) built by the registry
// at 1920 × 959 in the default design theme with Noto Sans; `colors` are the objects' own and
// `adjust` may set further sources of the build (the string evaluator).
inline LayoutNode mainLayoutPageTree(int index, const ObjectKindRegistry& registry, ChartStyle style,
    const ObjectThemeColors& colors, const std::function<void(ObjectBuildContext&)>& adjust = {})
{
    const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::mainAssetName)));
    const LayoutPage page = pageLayoutFromJson(list.at(0)).pages.at(index);
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    context.designTheme.fontFamily = QStringLiteral("Noto Sans");
    context.colors = colors;
    if (adjust) {
        adjust(context);
    }
    return sizedNode(1920, 959, buildPageObjectsLayer(page.objects, style, registry, context));
}

} // namespace kelvora::test
