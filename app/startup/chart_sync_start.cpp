/*
 * Adapts the shared sync service to the start-up's interface by passing the start and its callback
 * straight on.
 */
#include "startup/chart_sync_start.h"

#include <utility>

#include "sync/chart_sync_service.h"

namespace kelvora {

ServiceChartSyncStart::ServiceChartSyncStart(std::shared_ptr<ChartSyncService> service)
    : m_service(std::move(service))
{
}

void ServiceChartSyncStart::startChartSync(const std::function<void()>& started)
{
    m_service->start(started);
}

} // namespace kelvora
