#pragma once

#include <memory>

#include "startup/startup_services.h"

namespace kelvora {

// The places database of the program (`TzDatabaseManager`) as the start-up uses it.
std::shared_ptr<StartupPlaces> programStartupPlaces();

} // namespace kelvora
