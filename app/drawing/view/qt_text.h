#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QFont>
#include <QSet>
#include <QSizeF>
#include <QTextLayout>

#include "drawing/text_fit.h"

namespace kelvora {

class FontService;

// The QFont of a merged text style: the families resolved through the font service's alias
// map (a "KelvoraLocal_" name becomes the family Qt registered), the fallbacks after them, and
// the size in page units whatever the device (the layout is made without a paint device).
QFont fontForStyle(const TextStyle& style, const FontService& service);

// Hands out one QFont object for equal fonts. A QFont keeps the font engines it was drawn with;
// a fresh but equal one looks them up in the font database again, which costs as much as
// shaping a short text.
class SharedFonts {
public:
    QFont shared(const QFont& font);

private:
    QSet<QFont> m_fonts;
};

// A paragraph laid out by QTextLayout: lines placed from y = 0, the last line elided when the
// line limit cuts the text and an ellipsis is asked for.
struct ParagraphLayout {
    std::unique_ptr<QTextLayout> layout;
    QSizeF size; // longest line and total height
    QString elidedLastLine; // non-empty when the last shown line is drawn elided
    QFont lastLineFont;
    QPointF lastLinePosition;
};
// Fonts come from `fonts` when given.
ParagraphLayout layoutParagraphText(const TextSpan& text, const TextMeasurer::Params& params, double maxWidth,
    const FontService& service, SharedFonts* fonts = nullptr);
// The same without the runs' colours, as the measurer lays texts out (`keptParagraphLayout`
// without colours) but afresh: the sizes are those of `layoutParagraphText`.
ParagraphLayout layoutUncolouredText(
    const TextSpan& text, const TextMeasurer::Params& params, double maxWidth, const FontService& service);

// The same layout handed out again, on this thread, for the same text (with its colours when
// `withColours`, else as `layoutUncolouredText`), parameters, width and fonts: a text measured
// and then painted, or painted again, is laid out once. Font sizes that Qt draws at the same
// pixel size count as the same (it rounds them): the trials of a fit search share layouts. A layout stays with the
// thread that made it, as its fonts keep that thread's font engines.
std::shared_ptr<const ParagraphLayout> keptParagraphLayout(const TextSpan& text, const TextMeasurer::Params& params,
    double maxWidth, const FontService& service, bool withColours);
// A paragraph's layout as drawn at a width, and how far right of its place each line is drawn.
// A text set left to right and neither justified nor cut is drawn from its layout made flush left
// (the measurer lays texts out so), each line moved over as its alignment within the width would
// place it: the same glyphs at the same positions as a layout made in its alignment.
struct DrawnParagraph {
    std::shared_ptr<const ParagraphLayout> layout;
    bool moved = false; // lines are drawn at `lineShift`, else where the layout places them
    double width = 0; // the width the lines are aligned within when moved
    Qt::Alignment alignment;

    double lineShift(int line) const;
};
DrawnParagraph keptDrawnParagraph(const TextSpan& text, const TextMeasurer::Params& params, double maxWidth,
    const FontService& service, bool withColours);
// Drops this thread's kept layouts and, unless told not to, its fonts (a cold start, for
// measurements). The main thread's go when the application ends, before Qt's fonts do.
void dropKeptParagraphLayouts(bool fontsToo = true);

// The view's measurer, with a small cache of sizes (texts repeat across the trials of a fit).
class QtTextMeasurer : public TextMeasurer {
public:
    // Forgets its sizes whenever the service's fonts change (a local family finished loading).
    explicit QtTextMeasurer(const FontService& service);
    ~QtTextMeasurer() override;
    QtTextMeasurer(const QtTextMeasurer&) = delete;
    QtTextMeasurer& operator=(const QtTextMeasurer&) = delete;
    QSizeF measure(const TextSpan& text, const Params& params, double maxWidth) override;
    // Qt rounds the sizes it draws fonts at: texts drawn alike are measured once.
    double drawnFontSize(const TextStyle& style) override;

private:
    QSizeF measureKeyed(const TextSpan& text, const Params& params, double maxWidth);

    const FontService& m_service;
    // The last measurement, answered again without a key: equal texts, parameters that
    // measure alike and the same width.
    struct LastMeasured {
        TextSpan text;
        Params params;
        double maxWidth;
        QSizeF size;
    };
    std::optional<LastMeasured> m_last;
    std::string m_key; // reused: most measurements are answered from the cache
    std::unordered_map<std::string, QSizeF> m_cache;
    // The text's key by the sizes its fonts are drawn at (see `keptParagraphLayout`): a size
    // drawn alike is answered by the layout kept under it.
    std::string m_drawnKey;
    QMetaObject::Connection m_fontsChanged;
};

// Makes the font service register local font files with QFontDatabase.
void installQtFontRegistrar(FontService& service);

} // namespace kelvora
