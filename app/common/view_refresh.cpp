/*
 * Keeps one process-wide flag, created on first use; flipping negates the current value, so each
 * flip is a change.
 */
#include "common/view_refresh.h"

#include <QGlobalStatic>

namespace kelvora {

namespace {
Q_GLOBAL_STATIC_WITH_ARGS(Observable<bool>, sharedToggle, (true))
}

Observable<bool>& viewRefreshToggle()
{
    return *sharedToggle;
}

void flipViewRefreshToggle()
{
    Observable<bool>& toggle = viewRefreshToggle();
    toggle.setValue(!toggle.value());
}

} // namespace kelvora
