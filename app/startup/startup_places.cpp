#include "startup/startup_places.h"

#include <QDir>
#include <QFileInfo>

#include "common/errors.h"
#include "startup/data_assets.h"

namespace kelvora {

namespace {

// Until the places database answers lookups, the start-up only makes sure its file is there and
// keeps the fallback default place.
class PlacesFileOnly : public StartupPlaces {
public:
    void open(const QString& supportFolder) override
    {
        if (!QFileInfo(QDir(supportFolder).filePath(QLatin1String(kPlacesDatabaseFileName))).isFile()) {
            throw StateError(QStringLiteral("The support-folder timezone database is missing or invalid. Existing "
                                            "databases are preserved to protect user changes."));
        }
    }
    std::optional<DefaultPlace> placeById(qint64) override { return std::nullopt; }
};

} // namespace

std::shared_ptr<StartupPlaces> programStartupPlaces()
{
    return std::make_shared<PlacesFileOnly>();
}

} // namespace kelvora
