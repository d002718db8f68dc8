#pragma once

#include <memory>

#include "object_page_fixture.h"
#include "objects/view/vedic_object_view.h"
#include "settings/color_theme.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora::test {

// The matching tables' context on the light theme with the test palette.
inline VedicRenderContext lightThemeContext()
{
    VedicObjectSources sources;
    sources.palette = testPalette();
    sources.theme = std::make_shared<const ColorTheme>(
        readThemeFile(QStringLiteral(KELVORA_SOURCE_DIR "/assets/themes/default_light.json")));
    return vedicPageContext(sources, objectPageContext());
}

} // namespace kelvora::test
