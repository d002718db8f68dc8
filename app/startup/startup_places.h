#pragma once

#include <memory>

#include "startup/startup_services.h"

namespace kelvora {

class TzDatabaseManager;

// The start-up's places on a `TzDatabaseManager`: `open` makes the manager of the folder (a
// different folder gets a manager of its own) and initialises it; the manager then stays open.
class TzDatabasePlaces : public StartupPlaces {
public:
    QFuture<void> open(const QString& supportFolder) override;
    // The city's coordinates and zone; a city without a zone gives an empty zone name.
    QFuture<std::optional<DefaultPlace>> placeById(qint64 cityId) override;
    // Waits for the database's worker; a lookup after the manager went, or one that fails, gives none.
    PlaceLookup placeLookup() override;
    // Null until `open` was called.
    std::shared_ptr<TzDatabaseManager> manager() const { return m_manager; }

private:
    QString m_supportFolder;
    std::shared_ptr<TzDatabaseManager> m_manager;
};

// The places of the program, the same for every attempt; let go when the application object ends,
// while the database's worker can still close its connection.
std::shared_ptr<TzDatabasePlaces> programStartupPlaces();

// The places database that the start-up of the program opened, for the screens with a place
// field; null before the start-up's location step. UI thread only.
std::shared_ptr<TzDatabaseManager> programPlacesDatabase();

} // namespace kelvora
