#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include "drawing/layout_node.h"
#include "drawing/text_style.h"

namespace kelvora {

struct AppSettings;

// What text fitting may do in one object: the family given to every fitted text, the range of
// sizes to search, and the interface language whose script font backs the fitted texts.
struct TextFitSettings {
    QString fontFamily = QStringLiteral("Roboto");
    double minimumFontSize = 10;
    double maximumFontSize = 20;
    bool allowDifferentFontSizes = false; // false: one common size for the whole object
    QString language = QString();

    bool operator==(const TextFitSettings&) const = default;
};

// From the settings ("documentFontFamily", "minimumFontSize", "maximumFontSize",
// "allowDifferentFontSizes", "language"); the family is checked against the catalogue.
TextFitSettings textFitSettingsFrom(const AppSettings& settings);

// The share of the design text size below which an auto-fit box never takes the texts of its
// titles and tables: 10 of 16 on a desktop, 7.5 points on paper, the size of a printed
// almanac's tables; the shipped pages' tables fit at it.
inline constexpr double kReadableFloorShare = 0.625;
// The smallest size an auto-fit box gives its texts: the settings' minimum, raised to that
// share of the design text size, never above the maximum. Chart cells alone go further down, to
// the minimum itself, and only inside their own cells.
double readableFontFloor(const TextFitSettings& settings);

// Owned by one auto-fit box and lent to the painters inside it.
struct TextFitState {
    explicit TextFitState(TextFitSettings fitSettings)
        : settings(std::move(fitSettings))
        , currentFontSize(settings.maximumFontSize)
    {
    }
    TextFitSettings settings;
    double currentFontSize; // the common size found, or the size being tried during a search
    int generation = 0; // fonts changed this often
    std::map<QByteArray, double> measurements; // `fitFontSize` results
};

// Lays text out for measuring. The view measures with QTextLayout; tests use fakes.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    struct Params {
        TextAlign align = TextAlign::start;
        TextDirection direction = TextDirection::leftToRight;
        double textScale = 1.0;
        std::optional<int> maxLines;
        bool ellipsis = false;

        bool operator==(const Params&) const = default;
    };
    // The size of the laid-out text for a maximum line width (infinite: no wrapping).
    virtual QSizeF measure(const TextSpan& text, const Params& params, double maxWidth) = 0;

    // The size a run in this style (its size already scaled) is drawn at. Texts whose runs are
    // drawn at the same sizes, and differ in nothing else, must measure the same.
    virtual double drawnFontSize(const TextStyle& style) { return style.fontSize.value_or(0); }
};

// The largest size in [low, high] for which `fits` holds, to (high - low) / 256: high when it
// fits at once, low when even low fails, else eight halvings. At most 10 trials.
double bisectFontSize(const std::function<bool(double)>& fits, double low, double high);

// One trial of a font-size search: whether the texts fit at the size tried and, to guide the
// next trial, how far the most crowded of them fills its room (1: exactly; below 1 when they
// fit; infinite when no smaller size can help; not a number when nothing tells). A trial the
// search let stop early may answer with an estimate of the demand alone: it tells nothing of
// whether the size fits.
struct FitTrial {
    bool fits = false;
    double demand = std::numeric_limits<double>::quiet_NaN();
    bool estimated = false;
};

// What `bisectFontSize` returns for a `trial` that fits up to some size and fails above it, in
// fewer trials: each trial's demand predicts the largest size that fits (in proportion from one
// trial, by secant from two), only sizes the bisection itself would try are tried, and the search
// ends as soon as a fitting one and a failing one are neighbours among them. Like the bisection it
// returns `high` when that fits and `low` when `low` is tried and fails. Sizes that `alike` pairs
// (texts drawn at the same sizes) fit alike: one trial answers for all the steps drawn as it.
// `trial` is told whether it may answer with an estimate: once a search at most, and only where a
// failure would still leave sizes open, so the answer is the one exact trials give.
double searchFontSize(const std::function<FitTrial(double size, bool mayEstimate)>& trial, double low, double high,
    const std::function<bool(double, double)>& alike = {});
double searchFontSize(const std::function<FitTrial(double)>& trial, double low, double high,
    const std::function<bool(double, double)>& alike = {});

// Whether `text` laid out (wrapped at the box width when `wrap`) is at most the box plus 0.1 in
// each direction. An empty box fits nothing.
bool textFitsBox(TextMeasurer& measurer, const TextSpan& text, QSizeF box, bool wrap,
    TextDirection direction = TextDirection::leftToRight, double textScale = 1.0);

// `style` in the fit family (known or "Roboto") at `size`, with the fit language's fallback.
TextStyle restyleForFit(const TextStyle& style, const TextFitSettings& settings, double size);
// With the state's family and `size`, or its current size.
TextStyle restyleWithFitState(const TextFitState& state, const TextStyle& style, std::optional<double> size = {});
// Every text run of `span` restyled for the fit; embedded spans are kept as they are.
TextSpan restyleSpan(const TextSpan& span, const TextFitState& state, double size, const TextStyle& inherited = {});

// Describes a text for measuring: texts, weights, font styles, line heights and decorations,
// not colour, family or size.
QByteArray spanFitKey(const TextSpan& span);
// The same appended to `key` as raw bytes (lengths before variable parts, so that keys made of
// several spans stay apart).
void appendSpanFitKey(std::string& key, const TextSpan& span);

// The largest size up to the state's current size at which `text` fits `box`, cached in the
// state until its next search or font change.
double fitFontSize(TextMeasurer& measurer, const TextSpan& text, QSizeF box, TextFitState& state, bool wrap = false);

// Family names that mark icon glyphs, which the fit never resizes.
bool isIconFamily(const QString& family);

} // namespace kelvora
