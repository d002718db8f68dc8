#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// The bundled Swiss Ephemeris data files the start-up copies into the support folder: planets,
// asteroids, and the Moon (without its file the library silently falls back to its analytic Moon).
QStringList ephemerisDataAssets();

// The ephemeris data folder of a support folder ("<support>/ephe_files").
QString ephemerisFolderFor(const QString& supportFolder);

// Makes "<support>/ephe_files" the ephemeris data folder of the process and fills it from the
// assets (paths under `assetRoot`, ":/" for the program's resources): a file is copied only when it
// is missing or of another size than its asset, each through a temporary file. Fails with IoError when the
// folder cannot be made or a file cannot be read or written.
void prepareEphemerisFolder(
    const QStringList& assets, const QString& supportFolder, const QString& assetRoot = QStringLiteral(":/"));

} // namespace kelvora
