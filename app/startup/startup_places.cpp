#include "startup/startup_places.h"

#include <QCoreApplication>

#include "charts/tz_database_manager.h"
#include "common/errors.h"

namespace kelvora {

QFuture<void> TzDatabasePlaces::open(const QString& supportFolder)
{
    if (!m_manager || supportFolder != m_supportFolder) {
        m_manager = std::make_shared<TzDatabaseManager>(supportFolder);
        m_supportFolder = supportFolder;
    }
    return m_manager->init();
}

QFuture<std::optional<DefaultPlace>> TzDatabasePlaces::placeById(qint64 cityId)
{
    if (!m_manager) {
        return QtFuture::makeExceptionalFuture<std::optional<DefaultPlace>>(
            std::make_exception_ptr(StateError(TzDatabaseManager::notInitialisedMessage())));
    }
    return m_manager->placeById(cityId).then([](const std::optional<Place>& place) -> std::optional<DefaultPlace> {
        if (!place) {
            return std::nullopt;
        }
        const City& city = place->city;
        return DefaultPlace {city.id, city.latitude, city.longitude, city.timeZoneId.value_or(QString())};
    });
}

PlaceLookup TzDatabasePlaces::placeLookup()
{
    return [weak = std::weak_ptr<TzDatabaseManager>(m_manager)](qint64 cityId) -> std::optional<Place> {
        const auto manager = weak.lock();
        if (!manager) {
            return std::nullopt;
        }
        try {
            return manager->placeById(cityId).result();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
}

namespace {

// Never destroyed with the other statics: the manager's worker and Qt's SQL connections must still
// be there when it closes, so it goes with the application object instead.
std::shared_ptr<TzDatabasePlaces>& programPlacesSlot()
{
    static auto* slot = [] {
        auto* made = new std::shared_ptr<TzDatabasePlaces>(std::make_shared<TzDatabasePlaces>());
        qAddPostRoutine([] { programPlacesSlot().reset(); });
        return made;
    }();
    return *slot;
}

} // namespace

std::shared_ptr<TzDatabasePlaces> programStartupPlaces()
{
    auto& places = programPlacesSlot();
    if (!places) {
        // After the application object ended (a second one in the same process).
        places = std::make_shared<TzDatabasePlaces>();
    }
    return places;
}

std::shared_ptr<TzDatabaseManager> programPlacesDatabase()
{
    const auto& places = programPlacesSlot();
    return places ? places->manager() : nullptr;
}

} // namespace kelvora
