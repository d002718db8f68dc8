#include "documents/view/document_page_view.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "analysis/current_chart_analysis.h"
#include "design/design_document_controller.h"
#include "documents/open_documents.h"
#include "drawing/font_service.h"
#include "drawing/layout_node.h"
#include "objects/page_objects.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"

namespace kelvora {

PageBar::PageBar(DesignDocumentController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("pageBar"));
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_row->setSpacing(4);
    rebuild();
}

void PageBar::rebuild()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PageLayout* layout = m_controller.currentLayout();
    const int current = m_controller.currentPageIndex();
    if (layout) {
        for (int i = 0; i < layout->pages.size(); ++i) {
            auto* tab = new QPushButton(layout->pages.at(i).name, this);
            tab->setObjectName(QStringLiteral("pageTab"));
            tab->setFlat(i != current);
            tab->setCheckable(true);
            tab->setChecked(i == current);
            QFont font = tab->font();
            font.setPixelSize(14);
            font.setWeight(i == current ? QFont::DemiBold : QFont::Normal);
            tab->setFont(font);
            // The controller's notification rebuilds the bar: the click must not delete its own button.
            connect(tab, &QPushButton::clicked, this, [this, i] {
                QMetaObject::invokeMethod(
                    this, [this, i] { m_controller.selectPage(i); }, Qt::QueuedConnection);
            });
            m_row->addWidget(tab);
        }
    }
    m_row->addStretch(1);
}

DocumentPageView::DocumentPageView(DesignDocumentController& controller, OpenDocuments& documents,
    const ObjectKindRegistry& registry, std::function<ObjectBuildContext()> context,
    std::function<std::optional<QColor>()> background, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_documents(documents)
    , m_registry(registry)
    , m_context(std::move(context))
    , m_background(std::move(background))
    , m_viewport(new PageViewport(this))
{
    setObjectName(QStringLiteral("documentPageView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_viewport);
    m_viewport->setFitHeight(true);
    connect(&fontService(), &FontService::changed, this, &DocumentPageView::rebuild);
    rebuild();
}

void DocumentPageView::rebuild()
{
    ++m_builds;
    QList<DesignObject> objects;
    if (const auto& chart = m_documents.activeChart().value()) {
        const auto& layouts = m_controller.mainLayouts();
        if (chart->view.layout >= 0 && chart->view.layout < layouts.size()) {
            const auto& pages = layouts.at(chart->view.layout).pages;
            if (chart->view.page >= 0 && chart->view.page < pages.size()) {
                objects = pages.at(chart->view.page).objects;
            }
        }
    }
    const QSizeF size(kDocumentPageWidth, kDocumentPageHeight);
    m_viewport->setBackground(m_background ? m_background() : std::nullopt);
    m_viewport->setZoom(m_controller.renderZoom());
    m_viewport->setPage(sizedNode(size.width(), size.height(),
                            buildPageObjectsLayer(objects, globalSettings().chartType, m_registry,
                                m_context ? m_context() : ObjectBuildContext {})),
        size);
}

} // namespace kelvora
