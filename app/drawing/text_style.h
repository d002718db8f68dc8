#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace kelvora {

enum class FontStyle { normal, italic };
enum class TextDecoration { none, underline, overline, lineThrough };

// The family and interface language the program's texts are drawn in: the family is given to
// every text, the language's script font backs it.
struct DocumentFont {
    QString family = QStringLiteral("Roboto");
    QString language = QStringLiteral("en");
};

// The style of a run of text, as plain data: no font is resolved here. Unset attributes come
// from the surrounding style when `inherit` is true (the usual case); a style that does not
// inherit replaces its surroundings. Colours are 32-bit ARGB.
struct TextStyle {
    bool inherit = true;
    std::optional<quint32> color;
    std::optional<double> fontSize;
    std::optional<int> fontWeight; // 100 to 900; 400 normal, 700 bold
    std::optional<FontStyle> fontStyle;
    std::optional<double> height; // line height as a multiple of the font size
    std::optional<TextDecoration> decoration;
    std::optional<QString> fontFamily;
    std::optional<QStringList> fontFamilyFallback; // tried in order after the family

    bool operator==(const TextStyle&) const = default;
};

// `over` merged onto `base`: attributes set in `over` win; an `over` that does not inherit
// replaces `base` entirely.
TextStyle mergeTextStyle(const TextStyle& base, const TextStyle& over);

// A rich text: a span with its own text and style, followed by its children. An embedded span
// stands for an inline element (an icon, a widget) and is measured and drawn by its plain text
// with its own style, never restyled by the text fit.
struct TextSpan {
    QString text;
    std::optional<TextStyle> style;
    std::vector<TextSpan> children;
    bool embedded = false;

    bool operator==(const TextSpan&) const = default;
};

// The span's text followed by its children's, depth first.
QString plainText(const TextSpan& span);

// One run of a flattened span: its text and the fully merged style it is drawn with.
struct StyledRun {
    QString text;
    TextStyle style;
};
std::vector<StyledRun> flattenSpan(const TextSpan& span, const TextStyle& inherited = {});

} // namespace kelvora
