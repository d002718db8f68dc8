/*
 * Hosts the root state in a layout without margins; start() makes it, adds it and shows it before
 * starting it.
 */
#include "shell/view/root_app.h"

#include <QVBoxLayout>

namespace kelvora {

RootApp::RootApp(RootStateFactory makeState, QWidget* parent)
    : QWidget(parent)
    , m_makeState(std::move(makeState))
{
    setObjectName(QStringLiteral("rootApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void RootApp::start()
{
    // A repeated call or an empty factory changes nothing.
    if (m_state || !m_makeState) {
        return;
    }
    m_state = m_makeState();
    layout()->addWidget(m_state);
    m_state->show();
    m_state->start();
}

} // namespace kelvora
