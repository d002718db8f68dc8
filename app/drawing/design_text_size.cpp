/*
 * Holds two values shared by the whole program; the first size read without an earlier write fixes
 * 16 or 14, whatever the layout flag becomes later.
 */
#include "drawing/design_text_size.h"

#include <optional>

namespace kelvora {

namespace {

bool g_largeLayout = true;
std::optional<double> g_designTextSize;

} // namespace

bool isLargeLayout()
{
    return g_largeLayout;
}

void setLargeLayout(bool large)
{
    g_largeLayout = large;
}

double designTextSize()
{
    if (!g_designTextSize) {
        g_designTextSize = g_largeLayout ? 16.0 : 14.0;
    }
    return *g_designTextSize;
}

void setDesignTextSize(double size)
{
    g_designTextSize = size;
}

} // namespace kelvora
