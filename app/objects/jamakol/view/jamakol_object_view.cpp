/*
 * Connects the Jamakol object to the running application and paints its sideways ring labels.
 * installJamakolObjectView registers a builder under the object's kind name; on each call that
 * builder fetches the current analysis and settings, fills a JamakolObjectInputs with them and the
 * page's colours and styles, and hands it to buildJamakolObject. The context also carries a
 * callback that makes TurnedRingLabel nodes, so the layout code needs no painter of its own. The
 * inputs hold raw pointers to the builder's locals and are meant for that one call.
 */
#include "objects/jamakol/view/jamakol_object_view.h"

#include <QPainter>
#include <QPainterPath>

#include "analysis/chart_analysis.h"
#include "analysis/current_chart_analysis.h"
#include "design/design_document_controller.h"
#include "drawing/font_service.h"
#include "drawing/planet_palette.h"
#include "drawing/view/contrast_shade.h"
#include "drawing/view/qt_text.h"
#include "objects/view/theme_colors.h"
#include "objects/view/vedic_object_view.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

// Draws an arrow and a text along the height of its box, read from the bottom up: the row of a
// top label turned three quarter turns clockwise.
class TurnedRingLabel : public PainterParticipant {
public:
    TurnedRingLabel(QString text, quint32 color, bool arrowFirst, TextStyle style)
        : m_text(std::move(text))
        , m_color(QColor::fromRgba(color))
        , m_arrowFirst(arrowFirst)
        , m_style(std::move(style))
    {
    }

    // Moves the origin to the lower left corner and turns the axes, so x runs up the box and y to
    // the right; the box's height becomes the row's length. save and restore keep this from
    // reaching later painting.
    void paint(QPainter& painter, QSizeF size) const override
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, size.height());
        painter.rotate(-90);
        const double length = size.height(); // along the turned row
        const double thickness = size.width();
        QFont font = fontForStyle(m_style, fontService());
        const QFontMetricsF metrics(font);
        const double arrowLength = std::min(thickness, metrics.height()) * 0.9;
        // Text gets what the arrow and a gap of 3 leave, never less than 0. For length 100, arrow
        // 16.2 and text 40, start is (100 - 40 - 16.2 - 3) / 2 = 20.4; with the arrow first, the
        // text begins at 39.6, otherwise the arrow begins at 63.4.
        const double textWidth = std::min(metrics.horizontalAdvance(m_text), std::max(0.0, length - arrowLength - 3));
        const double start = std::max(0.0, (length - textWidth - arrowLength - 3) / 2);
        const double middle = thickness / 2;
        const double arrowAt = m_arrowFirst ? start : start + textWidth + 3;
        const double textAt = m_arrowFirst ? start + arrowLength + 3 : start;
        drawArrow(painter, arrowAt, arrowLength, middle);
        painter.setFont(font);
        painter.setPen(m_color);
        // The extra half pixel keeps a text that just fits from being elided through rounding.
        const QString shown = metrics.elidedText(m_text, Qt::ElideRight, textWidth + 0.5);
        painter.drawText(QRectF(textAt, 0, textWidth + 1, thickness), Qt::AlignVCenter | Qt::AlignLeft, shown);
        painter.restore();
    }

private:
    // A back arrow points to the start of the row, a forward one to its end.
    void drawArrow(QPainter& painter, double at, double length, double middle) const
    {
        // For `at` 0 and length 10 the head is 4 long: a back arrow has its tip at 0 and the
        // head's base at 4, a forward one its tip at 10 and base at 6.
        const double head = length * 0.4;
        const double tip = m_arrowFirst ? at : at + length;
        const double tail = m_arrowFirst ? at + length : at;
        const double back = m_arrowFirst ? tip + head : tip - head;
        painter.setPen(QPen(m_color, std::max(1.0, length * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(tail, middle), QPointF(tip, middle));
        QPainterPath arrowHead;
        arrowHead.moveTo(tip, middle);
        arrowHead.lineTo(back, middle - head * 0.7);
        arrowHead.lineTo(back, middle + head * 0.7);
        arrowHead.closeSubpath();
        painter.fillPath(arrowHead, m_color);
    }

    QString m_text;
    QColor m_color;
    bool m_arrowFirst;
    TextStyle m_style;
};

} // namespace

// The width is the row's thickness once turned, so it sets the font size: 20 gives 10, below 16
// stays at 8 and above 26 at 13. `style` is a copy, so the caller's is unchanged.
LayoutNode turnedRingLabelNode(const QString& text, quint32 color, bool arrowFirst, QSizeF size, TextStyle style)
{
    style.color = color;
    style.fontWeight = 700;
    style.fontSize = std::clamp(size.width() * 0.5, 8.0, 13.0);
    return sizedNode(size.width(), size.height(),
        painterNode(std::make_shared<TurnedRingLabel>(text, color, arrowFirst, std::move(style))));
}

ObjectViewBuilder jamakolObjectViewBuilder(JamakolObjectSources sources)
{
    return [sources = std::move(sources)](
               const DesignObject& object, const ObjectBuildContext& build) -> std::optional<LayoutNode> {
        VedicObjectSources own;
        own.analysis = sources.analysis;
        own.controller = sources.controller;
        own.palette = sources.palette;
        const VedicObjectSources vedic = withPageSources(own, build);
        // These shared pointers have to stay in scope until buildJamakolObject returns, because
        // the inputs keep only their raw pointers.
        const std::shared_ptr<const ChartAnalysis> analysis
            = vedic.analysis ? vedic.analysis() : currentChartAnalysis();
        const std::shared_ptr<const AppSettings> settings
            = sources.settings ? sources.settings() : std::make_shared<const AppSettings>(globalSettings());
        JamakolObjectInputs inputs;
        inputs.analysis = analysis.get();
        inputs.settings = settings.get();
        inputs.titleContext = vedicPageContext(vedic, build);
        inputs.colors = build.colors;

        JamakolContext& context = inputs.context;
        context.translate = build.translate;
        context.textColor = build.colors.foreground;
        context.backgroundColor = build.colors.background;
        context.borderColor = build.colors.border;
        context.accentColor = themeAccent(nullptr).rgba();
        context.chartColor = build.colors.background;
        // A settings source may return null; the context then keeps its default date order and
        // sign setting.
        if (settings) {
            context.monthFirstDate = settings->monthFirstDate;
            context.functionalSigns = settings->jamakolFunctionalSigns;
        }
        context.baseStyle = objectBaseTextStyle(build);
        context.bodyColor = inputs.titleContext.bodyColor;
        // Copies the base style, so baseStyle has to be set first; the copy keeps the callback
        // independent of this context's lifetime.
        context.turnedRingLabel = [base = context.baseStyle](const QString& text, quint32 color, bool arrowFirst,
                                      QSizeF size) { return turnedRingLabelNode(text, color, arrowFirst, size, base); };
        QtTextMeasurer measurer(fontService());
        inputs.measurer = &measurer;
        return buildJamakolObject(object, inputs);
    };
}

void installJamakolObjectView(ObjectKindRegistry& registry, JamakolObjectSources sources)
{
    // Keeps the label of a kind that is already registered. It is copied out before registering,
    // so nothing depends on `entry` afterwards.
    const auto* entry = registry.find(QStringLiteral("JamakolWidget"));
    const QString label = entry ? entry->labelKey : QStringLiteral("jamakol");
    registry.registerObjectKind(QStringLiteral("JamakolWidget"), label, jamakolObjectViewBuilder(std::move(sources)));
}

} // namespace kelvora
