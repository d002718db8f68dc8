/*
 * Shows the cards as widgets in a vertically scrolling column. Construction, resizing, a new
 * scale, new objects and a changed analysis all lead to one rebuild, which returns early while the
 * viewport width equals the one last built for. Any change other than width must therefore reset
 * the remembered width to -1 first, or it would not appear. A rebuild computes the card data anew
 * and replaces the whole column.
 */
#include "objects/text/view/design_object_cards_view.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "analysis/current_chart_analysis.h"
#include "objects/view/page_viewport_widget.h"

namespace kelvora {

namespace {

// The frame is created without a parent; adding it to the column's layout gives it one, and it is
// then deleted together with the column.
QWidget* cardWidget(
    const DesignObjectCard& card, const ObjectKindRegistry& registry, const ObjectBuildContext& context, double scale)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("object-card"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(8);
    if (card.showTitleLine) {
        auto* title = new QLabel(card.title);
        title->setObjectName(QStringLiteral("card-title"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
    }
    if (card.text) {
        auto* text = new QLabel(*card.text);
        text->setObjectName(QStringLiteral("card-text"));
        text->setWordWrap(true);
        QFont font = text->font();
        // Qt accepts only pixel sizes above zero, so a size of 0.3, which rounds to 0, is raised
        // to 1.
        font.setPixelSize(qMax(1, qRound(card.fontSize)));
        text->setFont(font);
        layout->addWidget(text);
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("card-content"));
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* host = new AutoHeightObjectHost(registry, context, card.object, scale);
        host->setObjectName(card.object.id);
        scroll->setWidget(host);
        // The vertical bar is switched off, so the area must be as tall as its content. The height
        // of the horizontal bar is added because that bar would otherwise cover the bottom of the
        // object.
        scroll->setMinimumHeight(host->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
        layout->addWidget(scroll);
    }
    return frame;
}

} // namespace

// The registry is kept as a reference and must outlive this widget; the context and the objects
// are held as its own values.
DesignObjectCards::DesignObjectCards(const ObjectKindRegistry& registry, ObjectBuildContext context,
    QList<DesignObject> objects, double scale, QWidget* parent)
    : QScrollArea(parent)
    , m_registry(registry)
    , m_context(std::move(context))
    , m_objects(std::move(objects))
    , m_scale(designObjectCardScale(scale))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // Passing this widget as the receiver makes Qt drop the connection when it is destroyed, so
    // the lambda cannot run on a dead object.
    connect(&CurrentChartAnalysis::instance(), &CurrentChartAnalysis::changed, this, [this] {
        m_builtWidth = -1;
        rebuild();
    });
    rebuild();
}

void DesignObjectCards::setScale(double scale)
{
    m_scale = designObjectCardScale(scale);
    m_builtWidth = -1;
    rebuild();
}

void DesignObjectCards::setObjects(QList<DesignObject> objects)
{
    m_objects = std::move(objects);
    m_builtWidth = -1;
    rebuild();
}

void DesignObjectCards::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    rebuild();
}

void DesignObjectCards::rebuild()
{
    const int width = viewport()->width();
    if (width == m_builtWidth) {
        return;
    }
    // Stored before the column is set, so that a resize event arriving during the build with the
    // same width returns at once.
    m_builtWidth = width;
    m_cards = designObjectCardList(m_objects, width, m_registry, m_context);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("object-cards"));
    auto* layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(12, 12, 12, 12);
    for (const DesignObjectCard& card : m_cards) {
        layout->addWidget(cardWidget(card, m_registry, m_context, m_scale));
    }
    // The stretch takes up spare height, keeping the cards at their own height at the top.
    layout->addStretch(1);
    setWidget(m_column); // deletes the previous column
}

} // namespace kelvora
