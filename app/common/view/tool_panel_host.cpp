/*
 * Holds a replaceable panel widget and gives it two ways out: closing through an injected action,
 * and running an action through an injected runner that hides the panel. Openers find the host by
 * casting their parent, content finds the scope by walking up its ancestors.
 */
#include "common/view/tool_panel_host.h"

#include <QVBoxLayout>

namespace kelvora {

ToolPanelHost::ToolPanelHost(QWidget* parent)
    : QFrame(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
}

void ToolPanelHost::setContent(QWidget* content)
{
    if (m_content) {
        // Deferred to the event loop, so the old content may still be running a handler that asks
        // for the replacement.
        m_content->deleteLater();
    }
    m_content = content;
    QWidget* place = contentParent();
    content->setParent(place);
    if (place->layout()) {
        place->layout()->addWidget(content);
    }
    // `setParent` hides a widget, so it has to be shown again.
    content->show();
    adjustSize();
}

void ToolPanelHost::closePanel()
{
    if (m_close) {
        // The action may delete this host: take it out first.
        const auto close = m_close;
        close();
    }
}

ToolPanelHost* toolPanelHostOf(QWidget* parent)
{
    return qobject_cast<ToolPanelHost*>(parent);
}

ToolbarPanelScope::ToolbarPanelScope(HiddenRunner runner, QWidget* parent)
    : QWidget(parent)
    , m_runner(std::move(runner))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void ToolbarPanelScope::runWithPanelHidden(const std::function<void()>& action) const
{
    if (m_runner) {
        m_runner(action);
    } else {
        action();
    }
}

ToolbarPanelScope* findToolbarPanelScope(const QWidget* widget)
{
    // Starts at the parent: a scope passed as `widget` does not find itself.
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        if (auto* scope = qobject_cast<ToolbarPanelScope*>(ancestor)) {
            return scope;
        }
    }
    return nullptr;
}

} // namespace kelvora
