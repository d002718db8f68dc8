#include "drawing/view/qt_text.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <string>
#include <type_traits>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLine>

#include "drawing/font_service.h"

Q_GUI_EXPORT int qt_defaultDpiY();

namespace kelvora {

namespace {

constexpr double kDefaultSize = 14.0;

QFont::Weight qtWeight(int weight)
{
    return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
}

QTextOption::WrapMode wrapFor(double maxWidth)
{
    return std::isfinite(maxWidth) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
}

Qt::Alignment qtAlign(TextAlign align, TextDirection direction)
{
    const bool rtl = direction == TextDirection::rightToLeft;
    switch (align) {
    case TextAlign::left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlign::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlign::center:
        return Qt::AlignHCenter;
    case TextAlign::justify:
        return Qt::AlignJustify;
    case TextAlign::end:
        return rtl ? (Qt::AlignLeft | Qt::AlignAbsolute) : (Qt::AlignRight | Qt::AlignAbsolute);
    case TextAlign::start:
        break;
    }
    return rtl ? (Qt::AlignRight | Qt::AlignAbsolute) : (Qt::AlignLeft | Qt::AlignAbsolute);
}

} // namespace

QFont fontForStyle(const TextStyle& style, const FontService& service)
{
    QFont font;
    QStringList families;
    if (style.fontFamily) {
        families += service.resolvedFamilies(*style.fontFamily);
    }
    if (style.fontFamilyFallback) {
        for (const QString& fallback : *style.fontFamilyFallback) {
            families += service.resolvedFamilies(fallback);
        }
    }
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    // Sizes are page units: a point size that gives that many pixels at the layout's dpi.
    font.setPointSizeF(style.fontSize.value_or(kDefaultSize) * 72.0 / qt_defaultDpiY());
    font.setWeight(qtWeight(style.fontWeight.value_or(400)));
    font.setItalic(style.fontStyle == FontStyle::italic);
    if (style.decoration) {
        font.setUnderline(*style.decoration == TextDecoration::underline);
        font.setOverline(*style.decoration == TextDecoration::overline);
        font.setStrikeOut(*style.decoration == TextDecoration::lineThrough);
    }
    font.setHintingPreference(QFont::PreferNoHinting); // the same metrics on screen and in PDF
    return font;
}

namespace {

struct KeptLayouts;
// The shared font of a run's style on this thread.
QFont keptFont(KeptLayouts& kept, const TextStyle& style, const FontService& service);

// Lays out runs already flattened. Without colours the text carries no colour of its own (the
// painter's pen draws it), so a single run needs no format at all: formats cost about as much
// as the line layout of a short text.
ParagraphLayout layoutRuns(const std::vector<StyledRun>& runs, const TextMeasurer::Params& params, double maxWidth,
    const FontService& service, bool withColours, SharedFonts* shared = nullptr, KeptLayouts* kept = nullptr)
{
    QString plain;
    QList<QTextLayout::FormatRange> formats;
    double lineHeightFactor = 0;
    double largest = 0;
    QFont first;
    const bool single = runs.size() == 1;
    for (size_t i = 0; i < runs.size(); ++i) {
        TextStyle style = runs[i].style;
        if (params.textScale != 1.0) {
            style.fontSize = style.fontSize.value_or(kDefaultSize) * params.textScale;
        }
        const QFont font = kept ? keptFont(*kept, style, service)
            : shared            ? shared->shared(fontForStyle(style, service))
                                : fontForStyle(style, service);
        if (i == 0) {
            first = font;
        }
        const bool coloured = withColours && style.color;
        if (!single || coloured) {
            QTextCharFormat format;
            format.setFont(font);
            if (coloured) {
                format.setForeground(QColor::fromRgba(*style.color));
            }
            formats.append({static_cast<int>(plain.size()), static_cast<int>(runs[i].text.size()), format});
        }
        if (single) {
            plain = runs[i].text;
        } else {
            plain += runs[i].text;
        }
        largest = std::max(largest, style.fontSize.value_or(kDefaultSize));
        if (style.height) {
            lineHeightFactor = std::max(lineHeightFactor, *style.height);
        }
    }
    ParagraphLayout out;
    out.layout = std::make_unique<QTextLayout>(plain, first);
    QTextOption option(qtAlign(params.align, params.direction));
    option.setWrapMode(wrapFor(maxWidth));
    option.setTextDirection(params.direction == TextDirection::rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setUseDesignMetrics(true);
    out.layout->setTextOption(option);
    if (!formats.isEmpty()) {
        out.layout->setFormats(formats);
    }
    out.layout->setCacheEnabled(true);

    const double lineWidth = std::isfinite(maxWidth) ? std::max(0.0, maxWidth) : 1e9;
    double y = 0;
    double width = 0;
    int lines = 0;
    out.layout->beginLayout();
    while (true) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(lineWidth);
        if (params.maxLines && lines == *params.maxLines) {
            // The limit cut the text: the previous line is drawn elided.
            line.setLineWidth(0);
            line.setPosition({0, 1e9});
            if (params.ellipsis && lines > 0) {
                const QTextLine last = out.layout->lineAt(lines - 1);
                const QString rest = plain.mid(last.textStart());
                out.lastLineFont = first;
                out.elidedLastLine = QFontMetricsF(first).elidedText(rest, Qt::ElideRight, lineWidth);
                out.lastLinePosition = last.position();
            }
            break;
        }
        const double height = lineHeightFactor > 0 ? lineHeightFactor * largest : line.height();
        line.setPosition({0, y + (height - line.height()) / 2});
        y += height;
        width = std::max(width, line.naturalTextWidth());
        ++lines;
    }
    out.layout->endLayout();
    out.size = {std::isfinite(maxWidth) ? std::min(width, maxWidth) : width, y};
    return out;
}

// Length-prefixed raw bytes: no two strings or lists share an encoding. Built in a std::string,
// whose small appends are inlined: the key is made on every measurement of a fit search.
void appendRaw(std::string& key, const void* data, size_t size)
{
    key.append(static_cast<const char*>(data), size);
}

template <typename T> void appendValue(std::string& key, const T& value)
{
    appendRaw(key, &value, sizeof value);
}

void appendString(std::string& key, const QString& text)
{
    appendValue(key, text.size());
    appendRaw(key, text.constData(), size_t(text.size()) * sizeof(QChar));
}

template <typename T> void appendOptional(std::string& key, const std::optional<T>& value)
{
    key += value ? '1' : '0';
    if (value) {
        if constexpr (std::is_same_v<T, QString>) {
            appendString(key, *value);
        } else if constexpr (std::is_same_v<T, QStringList>) {
            appendValue(key, value->size());
            for (const QString& item : *value) {
                appendString(key, item);
            }
        } else {
            appendValue(key, *value);
        }
    }
}

// Everything of a span that its runs are laid out from, colour aside (it changes no size).
void appendMeasureKey(std::string& key, const TextSpan& span)
{
    key += span.embedded ? 'e' : 's';
    appendString(key, span.text);
    if (span.style) {
        const TextStyle& s = *span.style;
        key += s.inherit ? 'i' : 'r';
        appendOptional(key, s.fontSize);
        appendOptional(key, s.fontWeight);
        appendOptional(key, s.fontStyle);
        appendOptional(key, s.height);
        appendOptional(key, s.decoration);
        appendOptional(key, s.fontFamily);
        appendOptional(key, s.fontFamilyFallback);
    } else {
        key += 'n';
    }
    appendValue(key, span.children.size());
    for (const auto& child : span.children) {
        appendMeasureKey(key, child);
    }
}

// What a size is cached under: the text with every style attribute but colour, the parameters
// and the width. Alignment only places lines within the width: it changes neither the line
// breaks nor the natural widths. Justified text is kept apart all the same.
void measureKey(std::string& key, const TextSpan& text, const TextMeasurer::Params& params, double maxWidth)
{
    key.clear();
    appendMeasureKey(key, text);
    key += params.align == TextAlign::justify ? 'j' : 'a';
    key += params.direction == TextDirection::rightToLeft ? 'r' : 'l';
    appendValue(key, params.textScale);
    appendOptional(key, params.maxLines);
    key += params.ellipsis ? 'e' : 'n';
    appendValue(key, maxWidth);
}

bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Whether `measureKey` is the same for two parameters.
bool measuredAlike(const TextMeasurer::Params& a, const TextMeasurer::Params& b)
{
    return (a.align == TextAlign::justify) == (b.align == TextAlign::justify) && a.direction == b.direction
        && sameBits(a.textScale, b.textScale) && a.maxLines == b.maxLines && a.ellipsis == b.ellipsis;
}

// Everything a kept layout is drawn from: the measuring key with the exact alignment, the
// colours when they are laid out, and the fonts' service and its revision.
void appendColours(std::string& key, const TextSpan& span)
{
    const bool coloured = span.style && span.style->color;
    key += coloured ? '1' : '0';
    if (coloured) {
        appendValue(key, *span.style->color);
    }
    for (const auto& child : span.children) {
        appendColours(key, child);
    }
}

// Bumped whenever Qt's font database changes: the kept layouts and fonts of every thread are
// then dropped at their next use.
std::atomic<int> g_fontDatabaseChanges = 0;

struct KeptLayouts {
    std::unordered_map<std::string, std::shared_ptr<const ParagraphLayout>> layouts;
    // The single-line layouts of the texts drawn from the line's left edge, whatever its width, by
    // everything but the width, with their natural widths: drawn alike at any width from there up.
    std::unordered_map<std::string, std::vector<std::pair<double, std::shared_ptr<const ParagraphLayout>>>> singleLines;
    SharedFonts fonts;
    std::unordered_map<std::string, double> drawnSizes; // `drawnPixelSize` of a font key
    int fontDatabaseChanges = 0;
    std::string key;
    std::string drawnKey;
    std::string fontKey;
    std::string lineKey;
    // `fonts` by the keys of the styles they are made from (`keptFont`).
    std::unordered_map<std::string, QFont> fontsByStyle;
    std::string styleKey;
    // The last `drawnPixelSize` asked for.
    struct LastDrawn {
        TextStyle style;
        quint64 service;
        int revision;
        double size;
    };
    std::optional<LastDrawn> lastDrawn;
    // The measured sizes of texts laid out on one line (`QtTextMeasurer`), by everything but the
    // width and with the fonts' service, with their natural widths: the same at any width from
    // there up, whatever the alignment.
    std::unordered_map<std::string, std::vector<std::pair<double, QSizeF>>> lineSizes;
    std::string lineSizeKey;
};

// Layouts of one page's texts at a few trial sizes fit well below this.
constexpr size_t kKeptLayoutsMaximum = 4096;

KeptLayouts& keptLayouts()
{
    thread_local KeptLayouts kept;
    return kept;
}

// Drops what the fonts of the font database made when it changed since the last call.
KeptLayouts& currentKeptLayouts()
{
    KeptLayouts& kept = keptLayouts();
    if (const int changes = g_fontDatabaseChanges;
        changes != kept.fontDatabaseChanges || kept.layouts.size() > kKeptLayoutsMaximum) {
        kept.layouts.clear();
        kept.singleLines.clear();
        kept.lineSizes.clear();
        if (changes != kept.fontDatabaseChanges) {
            kept.fonts = SharedFonts();
            kept.fontsByStyle.clear();
            kept.drawnSizes.clear();
            kept.lastDrawn.reset();
        }
        kept.fontDatabaseChanges = changes;
    }
    return kept;
}

// Everything `fontForStyle` reads of a style, with the fonts' service.
void appendFontKey(std::string& key, const TextStyle& style, const FontService& service)
{
    appendOptional(key, style.fontSize);
    appendOptional(key, style.fontWeight);
    appendOptional(key, style.fontStyle);
    appendOptional(key, style.fontFamily);
    appendOptional(key, style.fontFamilyFallback);
    appendValue(key, service.id());
    appendValue(key, service.revision());
}

QFont keptFont(KeptLayouts& kept, const TextStyle& style, const FontService& service)
{
    std::string& key = kept.styleKey;
    key.clear();
    appendFontKey(key, style, service);
    appendOptional(key, style.decoration);
    if (const auto it = kept.fontsByStyle.find(key); it != kept.fontsByStyle.end()) {
        return it->second;
    }
    const QFont font = kept.fonts.shared(fontForStyle(style, service));
    if (kept.fontsByStyle.size() > 1024) {
        kept.fontsByStyle.clear();
    }
    kept.fontsByStyle.emplace(key, font);
    return font;
}

// Whether two styles ask for the same font at the same size (what `drawnPixelSize` reads).
bool sameFont(const TextStyle& a, const TextStyle& b)
{
    return a.fontSize.has_value() == b.fontSize.has_value() && (!a.fontSize || sameBits(*a.fontSize, *b.fontSize))
        && a.fontWeight == b.fontWeight && a.fontStyle == b.fontStyle && a.fontFamily == b.fontFamily
        && a.fontFamilyFallback == b.fontFamilyFallback;
}

// The pixel size Qt draws a run's font at: it rounds the size asked for to the sizes its font
// engines are made at. Asked once per font and size on each thread.
double drawnPixelSize(const TextStyle& style, const FontService& service, KeptLayouts& kept)
{
    // The runs of a text, and the texts of a table, mostly share one font.
    auto& last = kept.lastDrawn;
    if (last && last->service == service.id() && last->revision == service.revision() && sameFont(last->style, style)) {
        return last->size;
    }
    std::string& key = kept.fontKey;
    key.clear();
    appendFontKey(key, style, service);
    const auto it = kept.drawnSizes.find(key);
    const double size = it != kept.drawnSizes.end()
        ? it->second
        : kept.drawnSizes.emplace(key, QRawFont::fromFont(keptFont(kept, style, service)).pixelSize()).first->second;
    last = KeptLayouts::LastDrawn {style, service.id(), service.revision(), size};
    return size;
}

// What a text is laid out from, as `measureKey` but with each run's size replaced by the size
// its font is drawn at: texts whose sizes Qt draws alike are laid out alike. A line height
// factor multiplies the size asked for, which then stays in the key.
void drawnMeasureKey(std::string& key, const std::vector<StyledRun>& runs, const TextMeasurer::Params& params,
    double maxWidth, const FontService& service, KeptLayouts& kept)
{
    key.clear();
    double largest = 0;
    bool lineHeight = false;
    for (const StyledRun& run : runs) {
        TextStyle font;
        font.fontSize = run.style.fontSize.value_or(kDefaultSize) * params.textScale;
        font.fontWeight = run.style.fontWeight;
        font.fontStyle = run.style.fontStyle;
        font.fontFamily = run.style.fontFamily;
        font.fontFamilyFallback = run.style.fontFamilyFallback;
        largest = std::max(largest, *font.fontSize);
        lineHeight = lineHeight || run.style.height;
        appendString(key, run.text);
        appendValue(key, drawnPixelSize(font, service, kept));
        appendOptional(key, run.style.fontWeight);
        appendOptional(key, run.style.fontStyle);
        appendOptional(key, run.style.height);
        appendOptional(key, run.style.decoration);
        appendOptional(key, run.style.fontFamily);
        appendOptional(key, run.style.fontFamilyFallback);
    }
    appendValue(key, runs.size());
    if (lineHeight) {
        appendValue(key, largest);
    }
    key += params.align == TextAlign::justify ? 'j' : 'a';
    key += params.direction == TextDirection::rightToLeft ? 'r' : 'l';
    appendOptional(key, params.maxLines);
    key += params.ellipsis ? 'e' : 'n';
    appendValue(key, service.id());
    appendValue(key, service.revision());
    appendValue(key, maxWidth); // last: `singleLineKey` leaves it out
}

// Whether a text laid out at a finite width, without a line limit, may share a single-line layout
// made at another width: the line breaks at the first place where the text so far outgrows the
// width, so a text that lies on one line no wider than both widths lies out alike at each.
bool sharesSingleLines(const TextMeasurer::Params& params, double maxWidth)
{
    return std::isfinite(maxWidth) && !params.maxLines && !params.ellipsis;
}

// A key ending in the width (`measureKey`, `drawnMeasureKey`) without it.
void singleLineKey(std::string& line, const std::string& key)
{
    line.assign(key, 0, key.size() - sizeof(double));
}

// The natural width of a layout of one line no wider than its width, else none.
std::optional<double> singleLineWidth(const ParagraphLayout& paragraph, double maxWidth)
{
    if (paragraph.layout->lineCount() != 1 || !paragraph.elidedLastLine.isEmpty()) {
        return std::nullopt;
    }
    const double natural = paragraph.layout->lineAt(0).naturalTextWidth();
    return natural <= maxWidth ? std::optional(natural) : std::nullopt;
}

} // namespace

void dropKeptParagraphLayouts(bool fontsToo)
{
    keptLayouts().layouts.clear();
    keptLayouts().singleLines.clear();
    keptLayouts().lineSizes.clear();
    if (fontsToo) {
        keptLayouts().fonts = SharedFonts();
        keptLayouts().fontsByStyle.clear();
        keptLayouts().drawnSizes.clear();
        keptLayouts().lastDrawn.reset();
    }
}

namespace {

// `keptParagraphLayout` with the text's `measureKey` in `kept.key` and, when the caller made them,
// its runs and `drawnMeasureKey`.
std::shared_ptr<const ParagraphLayout> keptLayoutOf(KeptLayouts& kept, const TextSpan& text,
    const std::vector<StyledRun>* knownRuns, const std::string* drawnMeasured, const TextMeasurer::Params& params,
    double maxWidth, const FontService& service, bool withColours)
{
    static const bool watching = [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++g_fontDatabaseChanges; });
            qAddPostRoutine([] { dropKeptParagraphLayouts(); });
        }
        return true;
    }();
    (void)watching;
    std::string& key = kept.key;
    appendValue(key, params.align);
    key += withColours ? 'c' : 'u';
    if (withColours) {
        appendColours(key, text);
    }
    appendValue(key, service.id());
    appendValue(key, service.revision());
    if (const auto it = kept.layouts.find(key); it != kept.layouts.end()) {
        return it->second;
    }
    // A size drawn alike (a fit search tries several) hands out the layout made for it.
    std::vector<StyledRun> flattened;
    if (!knownRuns) {
        flattened = flattenSpan(text);
    }
    const std::vector<StyledRun>& runs = knownRuns ? *knownRuns : flattened;
    std::string& drawn = kept.drawnKey;
    if (drawnMeasured) {
        drawn = *drawnMeasured;
    } else {
        drawnMeasureKey(drawn, runs, params, maxWidth, service, kept);
    }
    const size_t widthAt = drawn.size() - sizeof(double);
    appendValue(drawn, params.align);
    drawn += withColours ? 'c' : 'u';
    if (withColours) {
        for (const StyledRun& run : runs) {
            appendOptional(drawn, run.style.color);
        }
    }
    drawn += '~';
    if (const auto it = kept.layouts.find(drawn); it != kept.layouts.end()) {
        const auto layout = it->second;
        kept.layouts.emplace(key, layout);
        return layout;
    }
    // A line drawn from its left edge lies where it lies whatever the width.
    const bool fromLeft = sharesSingleLines(params, maxWidth) && params.direction == TextDirection::leftToRight
        && qtAlign(params.align, params.direction) == (Qt::AlignLeft | Qt::AlignAbsolute);
    std::string& line = kept.lineKey;
    if (fromLeft) {
        line.assign(drawn, 0, widthAt);
        line.append(drawn, widthAt + sizeof(double));
        if (const auto it = kept.singleLines.find(line); it != kept.singleLines.end()) {
            for (const auto& [natural, layout] : it->second) {
                if (natural <= maxWidth) {
                    kept.layouts.emplace(key, layout);
                    kept.layouts.emplace(drawn, layout);
                    return layout;
                }
            }
        }
    }
    auto layout = std::make_shared<const ParagraphLayout>(
        layoutRuns(runs, params, maxWidth, service, withColours, nullptr, &kept));
    kept.layouts.emplace(key, layout);
    kept.layouts.emplace(drawn, layout);
    if (fromLeft) {
        if (const auto natural = singleLineWidth(*layout, maxWidth)) {
            kept.singleLines[line].emplace_back(*natural, layout);
        }
    }
    return layout;
}

} // namespace

std::shared_ptr<const ParagraphLayout> keptParagraphLayout(const TextSpan& text, const TextMeasurer::Params& params,
    double maxWidth, const FontService& service, bool withColours)
{
    KeptLayouts& kept = currentKeptLayouts();
    measureKey(kept.key, text, params, maxWidth);
    return keptLayoutOf(kept, text, nullptr, nullptr, params, maxWidth, service, withColours);
}

namespace {

// Whether a text's lines can be drawn from its flush-left layout, moved over: alignment then only
// places each line within the width (a justified or right-to-left text is laid out otherwise, and
// a cut one draws its last line itself).
bool drawnMovedFromLeft(const TextMeasurer::Params& params, double maxWidth)
{
    return params.direction == TextDirection::leftToRight && params.align != TextAlign::justify
        && sharesSingleLines(params, maxWidth);
}

// The parameters a text is laid out with for measuring and drawing: flush left where its lines
// are drawn moved over, else its own.
TextMeasurer::Params laidOutParams(TextMeasurer::Params params, double maxWidth)
{
    if (drawnMovedFromLeft(params, maxWidth)) {
        params.align = TextAlign::left;
    }
    return params;
}

} // namespace

double DrawnParagraph::lineShift(int index) const
{
    if (!moved) {
        return 0;
    }
    // As the layout aligns a line: in its 1/64 pixel units, from the line's width and advance,
    // halved toward zero when centred.
    const QTextLine line = layout->layout->lineAt(index);
    const int lineWidth = static_cast<int>(std::max(0.0, width) * 64);
    const int advance = static_cast<int>(line.horizontalAdvance() * 64);
    if (alignment & Qt::AlignRight) {
        return (lineWidth - advance) / 64.0;
    }
    if (alignment & Qt::AlignHCenter) {
        return ((lineWidth - advance) / 2) / 64.0;
    }
    return 0;
}

DrawnParagraph keptDrawnParagraph(const TextSpan& text, const TextMeasurer::Params& params, double maxWidth,
    const FontService& service, bool withColours)
{
    const Qt::Alignment alignment = qtAlign(params.align, params.direction);
    if (!drawnMovedFromLeft(params, maxWidth)) {
        return {keptParagraphLayout(text, params, maxWidth, service, withColours), false, 0, alignment};
    }
    // Flush left as the measurer laid it out, whether it starts there or is moved; a line wider
    // than the width (a glyph wider than it) is left to the layout's own alignment.
    const bool moved = alignment != (Qt::AlignLeft | Qt::AlignAbsolute);
    auto left = keptParagraphLayout(text, laidOutParams(params, maxWidth), maxWidth, service, withColours);
    for (int i = 0; moved && i < left->layout->lineCount(); ++i) {
        if (left->layout->lineAt(i).horizontalAdvance() > maxWidth) {
            return {keptParagraphLayout(text, params, maxWidth, service, withColours), false, 0, alignment};
        }
    }
    return {std::move(left), moved, maxWidth, alignment};
}

ParagraphLayout layoutParagraphText(const TextSpan& text, const TextMeasurer::Params& params, double maxWidth,
    const FontService& service, SharedFonts* fonts)
{
    return layoutRuns(flattenSpan(text), params, maxWidth, service, true, fonts);
}

ParagraphLayout layoutUncolouredText(
    const TextSpan& text, const TextMeasurer::Params& params, double maxWidth, const FontService& service)
{
    return layoutRuns(flattenSpan(text), params, maxWidth, service, false);
}

QFont SharedFonts::shared(const QFont& font)
{
    if (const auto it = m_fonts.constFind(font); it != m_fonts.constEnd()) {
        return *it;
    }
    if (m_fonts.size() > 1024) {
        m_fonts.clear();
    }
    m_fonts.insert(font);
    return font;
}

QtTextMeasurer::QtTextMeasurer(const FontService& service)
    : m_service(service)
{
    // The shared service registers local fonts through Qt as soon as anything measures text.
    if (&service == &fontService() && !fontService().hasRegistrar()) {
        installQtFontRegistrar(fontService());
    }
    m_fontsChanged = QObject::connect(&service, &FontService::changed, [this] {
        m_cache.clear();
        m_last.reset();
    });
}

QtTextMeasurer::~QtTextMeasurer()
{
    QObject::disconnect(m_fontsChanged);
}

QSizeF QtTextMeasurer::measure(const TextSpan& text, const Params& params, double maxWidth)
{
    // A fit trial measures each text twice in a row: as laid out, then as tested against its room.
    if (m_last && sameBits(m_last->maxWidth, maxWidth) && measuredAlike(m_last->params, params)
        && m_last->text == text) {
        return m_last->size;
    }
    const QSizeF size = measureKeyed(text, params, maxWidth);
    if (m_last) {
        m_last->text = text;
        m_last->params = params;
        m_last->maxWidth = maxWidth;
        m_last->size = size;
    } else {
        m_last = LastMeasured {text, params, maxWidth, size};
    }
    return size;
}

QSizeF QtTextMeasurer::measureKeyed(const TextSpan& text, const Params& params, double maxWidth)
{
    measureKey(m_key, text, params, maxWidth);
    if (const auto it = m_cache.find(m_key); it != m_cache.end()) {
        return it->second;
    }
    if (m_cache.size() > 4096) {
        m_cache.clear();
    }
    KeptLayouts& kept = currentKeptLayouts();
    const std::vector<StyledRun> runs = flattenSpan(text);
    drawnMeasureKey(m_drawnKey, runs, params, maxWidth, m_service, kept);
    // Alignment places a line within its width, and changes no size: any text on one line no
    // wider than the width measures as it did at another width.
    const bool shares = sharesSingleLines(params, maxWidth);
    std::string& line = kept.lineSizeKey;
    if (shares) {
        singleLineKey(line, m_key);
        appendValue(line, m_service.id());
        appendValue(line, m_service.revision());
        if (const auto it = kept.lineSizes.find(line); it != kept.lineSizes.end()) {
            for (const auto& [natural, size] : it->second) {
                if (natural <= maxWidth) {
                    m_cache.emplace(m_key, size);
                    return size;
                }
            }
        }
    }
    // Laid out flush left where the painter draws its lines from that layout (`keptDrawnParagraph`):
    // the alignment changes no size.
    kept.key = m_key;
    const auto layout
        = keptLayoutOf(kept, text, &runs, &m_drawnKey, laidOutParams(params, maxWidth), maxWidth, m_service, false);
    const QSizeF size = layout->size;
    m_cache.emplace(m_key, size);
    if (shares) {
        if (const auto natural = singleLineWidth(*layout, maxWidth)) {
            kept.lineSizes[line].emplace_back(*natural, size);
        }
    }
    return size;
}

double QtTextMeasurer::drawnFontSize(const TextStyle& style)
{
    return drawnPixelSize(style, m_service, currentKeptLayouts());
}

void installQtFontRegistrar(FontService& service)
{
    service.setRegistrar([](const QList<QByteArray>& files) {
        QStringList families;
        for (const QByteArray& data : files) {
            const int id = QFontDatabase::addApplicationFontFromData(data);
            if (id < 0) {
                continue;
            }
            for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
                if (!families.contains(family)) {
                    families.append(family);
                }
            }
        }
        return families;
    });
}

} // namespace kelvora
