#include "shell/view/lifecycle_forwarding.h"

#include <QGuiApplication>

#include "common/application_lifecycle.h"

namespace kelvora {

void forwardApplicationLifecycle()
{
    static bool forwarded = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (forwarded || !app) {
        return;
    }
    forwarded = true;
    QObject::connect(
        app, &QGuiApplication::applicationStateChanged, &applicationLifecycle(), [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Q_EMIT applicationLifecycle().resumed();
            }
        });
}

} // namespace kelvora
