/*
 * Holds the process's single lifecycle notifier, created on first use.
 */
#include "common/application_lifecycle.h"

#include <QGlobalStatic>

namespace kelvora {

Q_GLOBAL_STATIC(ApplicationLifecycle, processLifecycle)

ApplicationLifecycle& applicationLifecycle()
{
    return *processLifecycle;
}

} // namespace kelvora
