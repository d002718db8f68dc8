/*
 * Joins the ephemeris folder as plain text, so "/data" gives "/data/ephe_files", and passes it to
 * the ephemeris initialiser with the asset list and asset root unchanged.
 */
#include "shell/startup_assets.h"

#include "charts/ephemeris.h"

namespace kelvora {

QStringList ephemerisDataAssets()
{
    return {QStringLiteral("assets/seas_18.se1"), QStringLiteral("assets/sepl_18.se1"),
        QStringLiteral("assets/semo_18.se1")};
}

QString ephemerisFolderFor(const QString& supportFolder)
{
    return supportFolder + QStringLiteral("/ephe_files");
}

void prepareEphemerisFolder(const QStringList& assets, const QString& supportFolder, const QString& assetRoot)
{
    initEphemeris(ephemerisFolderFor(supportFolder), assets, assetRoot);
}

} // namespace kelvora
