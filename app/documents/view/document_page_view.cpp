/*
 * Shows the pages of a layout in two ways: PageBar offers them as tabs with optional editing, and
 * DocumentPageView draws the page that the active chart's view points at. Both rebuild from the
 * controller's current state instead of patching what is on screen. In the bar, clicks are queued
 * so that a rebuild never deletes the button whose signal is still being delivered. The page view
 * gathers objects, context, background and zoom on each build, then hands the viewport a new page
 * followed by its tap targets.
 */
#include "documents/view/document_page_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "analysis/current_chart_analysis.h"
#include "common/view/material_icon.h"
#include "design/design_document_controller.h"
#include "design/page_layout.h"
#include "documents/design_layouts.h"
#include "documents/open_documents.h"
#include "documents/view/design_dialogs.h"
#include "drawing/font_service.h"
#include "drawing/layout_node.h"
#include "objects/misc_object.h"
#include "objects/page_objects.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

std::optional<QString> askPageName(QWidget* parent, const QString& titleKey, const QString& name)
{
    LayoutNameDialog dialog(titleKey, QStringLiteral("save"), name, parent, QStringLiteral("getting-started"));
    dialog.nameField()->setPlaceholderText(translate(QStringLiteral("uiPageName")));
    dialog.exec();
    return dialog.chosenName();
}

bool askDeletePage(QWidget* parent, const QString& pageName)
{
    // The empty topic goes straight to the help button, since the fallback to the layout topic
    // exists only in LayoutNameDialog.
    DesignDialog dialog(QStringLiteral("uiDeletePage"), QString(), parent);
    dialog.setObjectName(QStringLiteral("uiDeletePage"));
    // The page name is user data, so it is added as a plain label instead of through addText,
    // which would translate it as a key.
    dialog.body()->addWidget(new QLabel(pageName, &dialog));
    dialog.addChoice(QStringLiteral("cancel"), QDialog::Rejected);
    dialog.addChoice(QStringLiteral("delete"), QDialog::Accepted, true);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PageBar::PageBar(DesignDocumentController& controller, QWidget* parent, bool editable, PageBarPrompts prompts)
    : QWidget(parent)
    , m_controller(controller)
    , m_row(new QHBoxLayout(this))
    , m_editable(editable)
    , m_prompts(std::move(prompts))
{
    // Prompts the caller left empty get the real dialogs, so the methods below can call all three
    // without a null test. The caller can replace any of them singly.
    if (!m_prompts.newPageName) {
        m_prompts.newPageName = [this] { return askPageName(this, QStringLiteral("uiNewPage"), QString()); };
    }
    if (!m_prompts.renamedPageName) {
        m_prompts.renamedPageName
            = [this](const QString& name) { return askPageName(this, QStringLiteral("uiRenamePage"), name); };
    }
    if (!m_prompts.confirmDeletePage) {
        m_prompts.confirmDeletePage = [this](const QString& name) { return askDeletePage(this, name); };
    }
    setObjectName(QStringLiteral("pageBar"));
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_row->setSpacing(4);
    rebuild();
}

void PageBar::rebuild()
{
    // Takes out every item, the trailing stretch included. That one has no widget, and deleting
    // the null pointer is harmless. The widgets are deleted at once rather than later, which is
    // why no button may trigger this directly from its click.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PageLayout* layout = m_controller.currentLayout();
    const int current = m_controller.currentPageIndex();
    // Delete buttons on the tabs need an editable bar and more than kTabDeletePages pages. With
    // exactly that number, only the delete button at the end of the bar remains.
    const bool tabDelete = m_editable && layout && layout->pages.size() > kTabDeletePages;
    const QColor ink = palette().color(QPalette::ButtonText);
    if (layout) {
        for (int i = 0; i < layout->pages.size(); ++i) {
            auto* tab = new QPushButton(shownDesignName(layout->pages.at(i).name), this);
            tab->setObjectName(QStringLiteral("pageTab"));
            tab->setProperty("pageIndex", i);
            tab->setFlat(i != current);
            tab->setCheckable(true);
            tab->setChecked(i == current);
            QFont font = tab->font();
            font.setPixelSize(14);
            // The current page is always heavier than the others: bold where tabs carry delete
            // buttons, demi-bold where they do not.
            font.setWeight(i == current ? (tabDelete ? QFont::Bold : QFont::DemiBold) : QFont::Normal);
            tab->setFont(font);
            // The controller's notification rebuilds the bar: the click must not delete its own button.
            connect(tab, &QPushButton::clicked, this, [this, i] {
                // The bar is the context object of the queued call, so the call is dropped if the
                // bar is destroyed before it runs.
                QMetaObject::invokeMethod(
                    this, [this, i] { requestPageSelection(m_controller, i); }, Qt::QueuedConnection);
            });
            if (m_editable) {
                // Double clicks reach eventFilter this way; a read-only bar installs no filter and
                // so offers no renaming.
                tab->installEventFilter(this);
            }
            m_row->addWidget(tab);
            if (tabDelete) {
                auto* remove = new QToolButton(this);
                remove->setObjectName(QStringLiteral("pageTabDelete"));
                remove->setAutoRaise(true);
                remove->setIcon(materialIcon(QStringLiteral("delete"), ink, 16));
                connect(remove, &QToolButton::clicked, this, [this, i] {
                    // Queued for the same reason as the tab click, since deleting a page can
                    // rebuild the bar and with it this button.
                    QMetaObject::invokeMethod(
                        this, [this, i] { m_controller.deletePage(i); }, Qt::QueuedConnection);
                });
                m_row->addWidget(remove);
            }
        }
    }
    m_row->addStretch(1);
    if (m_editable) {
        auto* add = new QToolButton(this);
        add->setObjectName(QStringLiteral("pageBarNewPage"));
        add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        add->setIcon(materialIcon(QStringLiteral("add"), ink, 20));
        add->setText(translate(QStringLiteral("uiNewPage")));
        connect(add, &QToolButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &PageBar::newPage, Qt::QueuedConnection); });
        m_row->addWidget(add);
        auto* remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("pageBarDelete"));
        remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        remove->setIcon(materialIcon(QStringLiteral("delete"), ink, 20));
        // Only the caption is decided here. deleteCurrent looks at the selection again when it
        // runs, so the action follows the state at that moment.
        remove->setText(translate(m_controller.selectedObjectId() ? QStringLiteral("uiDeleteSelectedWidget")
                                                                  : QStringLiteral("uiDeletePage")));
        connect(remove, &QToolButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &PageBar::deleteCurrent, Qt::QueuedConnection); });
        m_row->addWidget(remove);
    }
}

void PageBar::newPage()
{
    // The prompt may run its own event loop, during which the bar can be destroyed. The guard is
    // tested before m_controller is touched, because that is a member of the bar.
    const QPointer<PageBar> alive(this);
    const std::optional<QString> name = m_prompts.newPageName();
    // The name is checked again although the built-in dialog never returns a blank one: a prompt
    // supplied by the caller might.
    if (alive && name && !name->trimmed().isEmpty()) {
        m_controller.addPage(name->trimmed());
    }
}

void PageBar::deleteCurrent()
{
    // A selected object takes precedence over the page and is deleted without a question.
    if (m_controller.selectedObjectId()) {
        m_controller.deleteSelectedObject();
        return;
    }
    const LayoutPage* page = m_controller.currentPage();
    if (!page) {
        return;
    }
    // The id is copied because the page pointer may no longer be valid once the prompt returns.
    const QString id = page->id;
    const QPointer<PageBar> alive(this);
    if (!m_prompts.confirmDeletePage(page->name) || !alive) {
        return;
    }
    // The page is found again by its id: the dialog may have outlived other changes.
    if (const PageLayout* layout = m_controller.currentLayout()) {
        for (int i = 0; i < layout->pages.size(); ++i) {
            if (layout->pages.at(i).id == id) {
                // The index found now may differ from the one before the question. If page 2 was
                // confirmed and page 0 has gone meanwhile, the same id is found at 1. An id that
                // is no longer there deletes nothing.
                m_controller.deletePage(i);
                return;
            }
        }
    }
}

void PageBar::renamePageAt(int index)
{
    const PageLayout* layout = m_controller.currentLayout();
    // The index comes from a queued call, so the layout may have shrunk or gone since the double
    // click.
    if (!layout || index < 0 || index >= layout->pages.size()) {
        return;
    }
    const QPointer<PageBar> alive(this);
    const std::optional<QString> name = m_prompts.renamedPageName(shownDesignName(layout->pages.at(index).name));
    if (alive && name && !name->trimmed().isEmpty()) {
        m_controller.renamePage(index, name->trimmed());
    }
}

bool PageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("pageTab")) {
        // Read now and carried by value, because the tab itself may have been deleted by the time
        // the queued call runs.
        const int index = watched->property("pageIndex").toInt();
        QMetaObject::invokeMethod(
            this, [this, index] { renamePageAt(index); }, Qt::QueuedConnection);
        // Consuming the event keeps the button from handling the second press as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The sky sessions are created once here and handed to every build, so their state survives the
// pages that are thrown away. The first rebuild comes last, when the viewport, the image provider
// and the change callback are all in place.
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
    , m_images(new ObjectImageProvider(this))
    , m_sky(std::make_shared<SkySessions>())
{
    // The pictures of the image objects; one that arrives later draws the page again.
    m_viewport->surface()->setEnvironment(PaintEnvironment {nullptr, m_images});
    connect(m_images, &ObjectImageProvider::changed, m_viewport->surface(), qOverload<>(&QWidget::update));
    setObjectName(QStringLiteral("documentPageView"));
    // A drag sends many changes a frame: the page is drawn again once for them.
    m_sky->onChanged = [self = QPointer<DocumentPageView>(this)](const QString&) {
        if (self) {
            self->scheduleRebuild();
        }
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_viewport);
    m_viewport->setFitHeight(true);
    connect(&fontService(), &FontService::changed, this, &DocumentPageView::rebuild);
    rebuild();
}

void DocumentPageView::scheduleRebuild()
{
    m_later.request();
}

void DocumentPageView::rebuild()
{
    // Reported on every build, direct or scheduled, before any of the work starts.
    m_later.ran();
    ++m_builds;
    QList<DesignObject> objects;
    // Both indices are checked against the layouts as they are now. With no active chart, or with
    // layout 3 chosen when only two exist, the object list stays empty and a blank page of the
    // usual size is drawn.
    if (const auto& chart = m_documents.activeChart().value()) {
        const auto& layouts = m_controller.mainLayouts();
        if (chart->view.layout >= 0 && chart->view.layout < layouts.size()) {
            const auto& pages = layouts.at(chart->view.layout).pages;
            if (chart->view.page >= 0 && chart->view.page < pages.size()) {
                objects = pages.at(chart->view.page).objects;
            }
        }
    }
    ObjectBuildContext context = m_context ? m_context() : ObjectBuildContext {};
    // The sources are copied before the sky sessions are added, so the object the context supplier
    // shares with others is left unchanged.
    auto page = std::make_shared<PageSources>(context.page ? *context.page : PageSources {});
    page->sky = m_sky;
    context.page = page;
    const QSizeF size(kDocumentPageWidth, kDocumentPageHeight);
    m_viewport->setBackground(m_background ? m_background() : std::nullopt);
    m_viewport->setZoom(m_controller.renderZoom());
    // The layer is wrapped in a node of the full page size, so a page with few or no objects still
    // takes up the whole area.
    m_viewport->setPage(sizedNode(size.width(), size.height(),
                            buildPageObjectsLayer(objects, globalSettings().chartType, m_registry, context)),
        size);
    // The taps are made from the same context as the drawing, including the shared sky sessions,
    // and are set again at each build to match the new page. The callback they receive rebuilds at
    // once, not through scheduleRebuild.
    m_viewport->surface()->setTaps(pageTapsOf(this, context, [this] { rebuild(); }), &m_controller);
}

} // namespace kelvora
