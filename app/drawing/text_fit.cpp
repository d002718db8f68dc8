#include "drawing/text_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "drawing/design_text_size.h"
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

double readableFontFloor(const TextFitSettings& settings)
{
    const double floor = std::max(settings.minimumFontSize, kReadableFloorShare * designTextSize());
    return std::min(floor, settings.maximumFontSize);
}

namespace {

constexpr int kBisectionSteps = 8;
constexpr int kGridSteps = 1 << kBisectionSteps;

// The size of step k (0 to 256) of the bisection's grid, computed as the bisection computes it:
// the lower end of its bracket after halving toward k. Step k + 1 is the upper end of the same
// bracket, since the paths to k and k + 1 part at one midpoint and keep it as their ends.
double gridSize(double low, double high, int k)
{
    if (k >= kGridSteps) {
        return high;
    }
    for (int bit = kBisectionSteps - 1; bit >= 0; --bit) {
        const double mid = (low + high) / 2.0;
        if ((k >> bit) & 1) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return low;
}

// The largest step whose size is at most `size` (0 when none is).
int gridStepAtMost(double low, double high, double size)
{
    if (!(size >= low)) {
        return 0;
    }
    if (size >= high) {
        return kGridSteps;
    }
    int k = std::clamp(static_cast<int>(std::floor((size - low) / (high - low) * kGridSteps)), 0, kGridSteps);
    while (k < kGridSteps && gridSize(low, high, k + 1) <= size) {
        ++k;
    }
    while (k > 0 && gridSize(low, high, k) > size) {
        --k;
    }
    return k;
}

} // namespace

double bisectFontSize(const std::function<bool(double)>& fits, double low, double high)
{
    if (fits(high)) {
        return high;
    }
    if (!fits(low)) {
        return low;
    }
    for (int i = 0; i < kBisectionSteps; ++i) {
        const double mid = (low + high) / 2.0;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return low;
}

double searchFontSize(const std::function<FitTrial(double)>& trial, double low, double high,
    const std::function<bool(double, double)>& alike)
{
    return searchFontSize([&](double size, bool) { return trial(size); }, low, high, alike);
}

double searchFontSize(const std::function<FitTrial(double, bool)>& trial, double low, double high,
    const std::function<bool(double, double)>& alike)
{
    if (high == low) {
        return trial(high, false).fits ? high : low; // the bisection's two trials, of one size
    }
    if (!(high > low)) {
        return bisectFontSize([&](double size) { return trial(size, false).fits; }, low, high);
    }
    struct Tried {
        double size;
        double demand;
    };
    const auto step = [&](int k) { return gridSize(low, high, k); };
    // The steps drawn as step k form one run (drawn sizes grow with the size): its last step up
    // to `to`, and its first down to `to`, found by halving.
    const auto lastAlike = [&](int k, int to) {
        const double size = step(k);
        while (alike && k < to) {
            const int mid = k + (to - k + 1) / 2;
            if (alike(step(mid), size)) {
                k = mid;
            } else {
                to = mid - 1;
            }
        }
        return k;
    };
    const auto firstAlike = [&](int k, int to) {
        const double size = step(k);
        while (alike && k > to) {
            const int mid = k - (k - to + 1) / 2;
            if (alike(step(mid), size)) {
                k = mid;
            } else {
                to = mid + 1;
            }
        }
        return k;
    };
    // Step `fitting` fits (or nothing does, and the answer is step 0 all the same); step `failing`
    // fails, and so does every step drawn as it (one past the grid while no step is known to). The
    // bisection ends on the same pair. One trial may answer with an estimate: the first whose
    // failure would leave sizes open.
    int fitting = 0;
    int failing = kGridSteps + 1;
    bool estimateUsed = false;
    const auto tryStep = [&](int k) {
        // Steps drawn alike lie together: the step above `fitting` is drawn as k exactly when a
        // failure at k would leave no size open.
        const bool mayEstimate = !estimateUsed && k > fitting + 1 && !(alike && alike(step(fitting + 1), step(k)));
        const FitTrial tried = trial(step(k), mayEstimate);
        if (tried.fits) {
            fitting = lastAlike(k, failing - 1);
        } else if (mayEstimate && tried.estimated) {
            estimateUsed = true;
        } else {
            failing = firstAlike(k, fitting + 1);
        }
        return Tried {step(k), tried.demand};
    };
    Tried last = tryStep(kGridSteps);
    if (fitting == kGridSteps) {
        return high;
    }
    std::optional<Tried> before;
    bool lowTried = false;
    int guided = 0;
    while (failing - fitting > 1) {
        // The size where the demand reaches 1, from the last two trials or the last alone. Demand
        // grows with the size: two trials that say otherwise were limited by different texts, and
        // the last tells more of the sizes still open.
        double predicted = std::numeric_limits<double>::quiet_NaN();
        if (std::isfinite(last.demand) && before && std::isfinite(before->demand) && before->size != last.size
            && (last.demand - before->demand) / (last.size - before->size) > 0) {
            predicted = last.size + (1 - last.demand) * (last.size - before->size) / (last.demand - before->demand);
        } else if (last.demand > 0) {
            predicted = last.size / last.demand;
        }
        int k = (fitting + failing) / 2;
        if (guided < 4 && !std::isnan(predicted)) {
            ++guided;
            k = gridStepAtMost(low, high, predicted);
        }
        if (k <= 0 && !lowTried) {
            // Only the minimum is predicted to fit: the bisection's own second trial.
            lowTried = true;
            const FitTrial atLow = trial(low, false);
            if (!atLow.fits) {
                return low;
            }
            fitting = lastAlike(0, failing - 1);
            before = last;
            last = {low, atLow.demand};
            continue;
        }
        k = std::clamp(k, fitting + 1, failing - 1);
        before = last;
        last = tryStep(k);
    }
    return step(fitting);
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

void appendSpanFitKey(std::string& key, const TextSpan& span)
{
    const auto appendText = [&key](const QString& text) {
        const qsizetype size = text.size();
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key.append(reinterpret_cast<const char*>(text.constData()), static_cast<size_t>(size) * sizeof(QChar));
    };
    const auto appendOptional = [&key](const auto& value) {
        key += value ? '1' : '0';
        if (value) {
            key.append(reinterpret_cast<const char*>(&*value), sizeof *value);
        }
    };
    key += span.embedded ? 'e' : 's';
    if (span.embedded) {
        appendText(plainText(span));
        return;
    }
    appendText(span.text);
    if (span.style) {
        key += span.style->inherit ? 'i' : 'r';
        appendOptional(span.style->fontWeight);
        appendOptional(span.style->fontStyle);
        appendOptional(span.style->height);
    } else {
        key += 'n';
    }
    const size_t children = span.children.size();
    key.append(reinterpret_cast<const char*>(&children), sizeof children);
    for (const auto& child : span.children) {
        appendSpanFitKey(key, child);
    }
}

QByteArray spanFitKey(const TextSpan& span)
{
    std::string key;
    key.reserve(64);
    appendSpanFitKey(key, span);
    return QByteArray(key.data(), static_cast<qsizetype>(key.size()));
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
