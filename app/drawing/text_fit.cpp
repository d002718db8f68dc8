#include "drawing/text_fit.h"

#include <limits>

#include "drawing/font_service.h"
#include "settings/app_settings.h"

namespace kelvora {

TextFitSettings textFitSettingsFrom(const AppSettings& settings)
{
    TextFitSettings fit;
    fit.fontFamily = knownFamilyOrDefault(settings.documentFontFamily);
    fit.minimumFontSize = settings.minimumFontSize;
    fit.maximumFontSize = std::max(settings.maximumFontSize, settings.minimumFontSize);
    fit.allowDifferentFontSizes = settings.allowDifferentFontSizes;
    fit.language = settings.language;
    return fit;
}

double bisectFontSize(const std::function<bool(double)>& fits, double low, double high)
{
    if (fits(high)) {
        return high;
    }
    if (!fits(low)) {
        return low;
    }
    for (int i = 0; i < 8; ++i) {
        const double mid = (low + high) / 2.0;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return low;
}

bool textFitsBox(
    TextMeasurer& measurer, const TextSpan& text, QSizeF box, bool wrap, TextDirection direction, double textScale)
{
    if (!(box.width() > 0) || !(box.height() > 0)) {
        return false;
    }
    TextMeasurer::Params params;
    params.direction = direction;
    params.textScale = textScale;
    const QSizeF size = measurer.measure(text, params, wrap ? box.width() : std::numeric_limits<double>::infinity());
    return size.width() <= box.width() + 0.1 && size.height() <= box.height() + 0.1;
}

TextStyle restyleForFit(const TextStyle& style, const TextFitSettings& settings, double size)
{
    TextStyle sized = style;
    sized.fontSize = size;
    return withLanguageFallback(fontService(),
        withFontFamily(fontService(), knownFamilyOrDefault(settings.fontFamily), sized), settings.language);
}

TextStyle restyleWithFitState(const TextFitState& state, const TextStyle& style, std::optional<double> size)
{
    return restyleForFit(style, state.settings, size.value_or(state.currentFontSize));
}

TextSpan restyleSpan(const TextSpan& span, const TextFitState& state, double size, const TextStyle& inherited)
{
    if (span.embedded) {
        return span;
    }
    const TextStyle merged = span.style ? mergeTextStyle(inherited, *span.style) : inherited;
    TextSpan out;
    out.text = span.text;
    out.style = restyleWithFitState(state, merged, size);
    out.children.reserve(span.children.size());
    for (const auto& child : span.children) {
        out.children.push_back(restyleSpan(child, state, size, merged));
    }
    return out;
}

namespace {

// Length-prefixed so that no two spans share a key; built directly because it runs on every
// measurement of an auto-fit search.
void appendSpanKey(QByteArray& key, const TextSpan& span)
{
    const auto appendText = [&key](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        key += QByteArray::number(utf8.size());
        key += ':';
        key += utf8;
    };
    if (span.embedded) {
        key += 'e';
        appendText(plainText(span));
        return;
    }
    key += 's';
    appendText(span.text);
    if (span.style) {
        const TextStyle& s = *span.style;
        key += s.inherit ? "(1," : "(0,";
        key += s.fontWeight ? QByteArray::number(*s.fontWeight) : QByteArray("-");
        key += ',';
        key += s.fontStyle ? QByteArray::number(static_cast<int>(*s.fontStyle)) : QByteArray("-");
        key += ',';
        key += s.height ? QByteArray::number(*s.height, 'g', 17) : QByteArray("-");
        key += ')';
    } else {
        key += 'n';
    }
    key += '[';
    for (const auto& child : span.children) {
        appendSpanKey(key, child);
    }
    key += ']';
}

} // namespace

QByteArray spanFitKey(const TextSpan& span)
{
    QByteArray key;
    key.reserve(64);
    appendSpanKey(key, span);
    return key;
}

double fitFontSize(TextMeasurer& measurer, const TextSpan& text, QSizeF box, TextFitState& state, bool wrap)
{
    QByteArray key = spanFitKey(text);
    key += '|' + QByteArray::number(box.width(), 'g', 17) + 'x' + QByteArray::number(box.height(), 'g', 17) + '|'
        + (wrap ? '1' : '0') + '|' + QByteArray::number(state.currentFontSize, 'g', 17);
    if (const auto it = state.measurements.find(key); it != state.measurements.end()) {
        return it->second;
    }
    const double size
        = bisectFontSize([&](double s) { return textFitsBox(measurer, restyleSpan(text, state, s), box, wrap); },
            state.settings.minimumFontSize, state.currentFontSize);
    state.measurements[key] = size;
    return size;
}

bool isIconFamily(const QString& family)
{
    return family.contains(QLatin1String("Icons")) || family.contains(QLatin1String("MaterialSymbols"))
        || family.contains(QLatin1String("FontAwesome"));
}

} // namespace kelvora
