#include "drawing/view/qt_text.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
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

ParagraphLayout layoutParagraphText(
    const TextSpan& text, const TextMeasurer::Params& params, double maxWidth, const FontService& service)
{
    const std::vector<StyledRun> runs = flattenSpan(text);
    QString plain;
    QList<QTextLayout::FormatRange> formats;
    double lineHeightFactor = 0;
    double largest = 0;
    QFont first;
    for (size_t i = 0; i < runs.size(); ++i) {
        TextStyle style = runs[i].style;
        if (params.textScale != 1.0) {
            style.fontSize = style.fontSize.value_or(kDefaultSize) * params.textScale;
        }
        const QFont font = fontForStyle(style, service);
        if (i == 0) {
            first = font;
        }
        QTextCharFormat format;
        format.setFont(font);
        if (style.color) {
            format.setForeground(QColor::fromRgba(*style.color));
        }
        formats.append({static_cast<int>(plain.size()), static_cast<int>(runs[i].text.size()), format});
        plain += runs[i].text;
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
    out.layout->setFormats(formats);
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

QtTextMeasurer::QtTextMeasurer(const FontService& service)
    : m_service(service)
{
    // The shared service registers local fonts through Qt as soon as anything measures text.
    if (&service == &fontService() && !fontService().hasRegistrar()) {
        installQtFontRegistrar(fontService());
    }
}

QSizeF QtTextMeasurer::measure(const TextSpan& text, const Params& params, double maxWidth)
{
    // Doubles enter the key as their bytes: exact like a round-trip decimal, far cheaper.
    const auto appendDouble
        = [](QByteArray& key, double value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    QByteArray key = spanFitKey(text);
    for (const auto& run : flattenSpan(text)) {
        key += '|';
        key += run.style.fontFamily.value_or(QString()).toUtf8();
        key += ':';
        appendDouble(key, run.style.fontSize.value_or(0));
    }
    key += '|';
    appendDouble(key, maxWidth);
    key += '|' + QByteArray::number(static_cast<int>(params.align)) + QByteArray::number(params.maxLines.value_or(-1))
        + (params.ellipsis ? 'e' : 'n');
    appendDouble(key, params.textScale);
    key += QByteArray::number(static_cast<int>(params.direction));
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd()) {
        return *it;
    }
    if (m_cache.size() > 4096) {
        m_cache.clear();
    }
    const QSizeF size = layoutParagraphText(text, params, maxWidth, m_service).size;
    m_cache.insert(key, size);
    return size;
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
