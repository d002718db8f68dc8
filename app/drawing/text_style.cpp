/*
 * Resolves a tree of rich text spans into runs that carry complete styles. flattenSpan starts a
 * recursive walk that hands the merged style down, so a child builds on its parent's result while
 * siblings leave one another alone.
 */
#include "drawing/text_style.h"

namespace kelvora {

namespace {

template <typename T> void take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from) {
        into = from;
    }
}

void collectRuns(const TextSpan& span, const TextStyle& inherited, std::vector<StyledRun>& runs)
{
    const TextStyle style = span.style ? mergeTextStyle(inherited, *span.style) : inherited;
    // A span without text adds no run, yet its style still reaches its children below.
    if (!span.text.isEmpty()) {
        runs.push_back({span.text, style});
    }
    for (const auto& child : span.children) {
        collectRuns(child, style, runs);
    }
}

} // namespace

TextStyle mergeTextStyle(const TextStyle& base, const TextStyle& over)
{
    if (!over.inherit) {
        return over;
    }
    // The result keeps the inherit flag of `base`, so merging onto a non-inheriting base gives a
    // style that again replaces its surroundings.
    TextStyle merged = base;
    take(merged.color, over.color);
    take(merged.fontSize, over.fontSize);
    take(merged.fontWeight, over.fontWeight);
    take(merged.fontStyle, over.fontStyle);
    take(merged.height, over.height);
    take(merged.decoration, over.decoration);
    take(merged.fontFamily, over.fontFamily);
    take(merged.fontFamilyFallback, over.fontFamilyFallback);
    return merged;
}

QString plainText(const TextSpan& span)
{
    QString text = span.text;
    for (const auto& child : span.children) {
        text += plainText(child);
    }
    return text;
}

std::vector<StyledRun> flattenSpan(const TextSpan& span, const TextStyle& inherited)
{
    std::vector<StyledRun> runs;
    collectRuns(span, inherited, runs);
    return runs;
}

} // namespace kelvora
