#include "shell/view/root_app.h"

#include <QStackedLayout>

#include "shell/file_open_channel.h"

namespace kelvora {

RootApp::RootApp(StartAction startAction, QWidget* parent)
    : QWidget(parent)
    , m_startAction(std::move(startAction))
    , m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("rootApp"));
}

void RootApp::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    m_content = m_startAction([](double, const QString&) {});
    if (m_content) {
        m_layout->addWidget(m_content);
        m_layout->setCurrentWidget(m_content);
    }
    Q_EMIT started();
}

QWidget* emptyWorkspace(const StartupProgress& progress)
{
    auto* workspace = new QWidget;
    workspace->setObjectName(QStringLiteral("workspace"));
    progress(1.0, QStringLiteral("uiReady"));
    FileOpenState::instance().startupFinished = true;
    return workspace;
}

} // namespace kelvora
