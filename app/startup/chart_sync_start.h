#pragma once

#include <memory>

#include "startup/startup_services.h"

namespace kelvora {

class ChartSyncService;

// Starts the program's sync service: its listeners, timers, configuration, first refresh and
// resume hook. `started` once that has run, which may be after the start-up stopped waiting.
class ServiceChartSyncStart : public ChartSyncStart {
public:
    explicit ServiceChartSyncStart(std::shared_ptr<ChartSyncService> service);
    void startChartSync(const std::function<void()>& started) override;

private:
    std::shared_ptr<ChartSyncService> m_service;
};

} // namespace kelvora
