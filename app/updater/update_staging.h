#pragma once

#include <QFuture>
#include <QString>

#include "updater/resumable_download.h"

namespace kelvora {

class ArtifactFetcher;
struct ReleaseDescriptor;

// The descriptor written beside a staged update; the apply step checks the files against it.
inline constexpr char kReleaseManifestName[] = ".kelvora_release_manifest.json";

// The private folder (owner only) under the user's cache where stages are made; never the shared
// temporary folder, where another user could plant or swap a stage.
QString defaultStagingRoot();

// The artifact's file name in a stage, by its kind.
QString stagedArtifactName(const QString& kind);

// Fetches, verifies and unpacks the descriptor's artifact into a fresh
// "kelvora_update_stage_…" folder of `stagingRoot` and gives the path the install hand-off uses.
// Nothing of a failed staging stays on disk. `fetcher` must outlive the future.
QFuture<QString> stageUpdateArtifact(ArtifactFetcher& fetcher, const ReleaseDescriptor& descriptor,
    const QString& stagingRoot, const DownloadProgress& progress);

// Unpacks an update ZIP into `stagingFolder`: no links, no entry outside the folder, permission
// bits applied after the last entry.
void extractUpdateZip(const QString& zipFile, const QString& stagingFolder, const QString& platform);

} // namespace kelvora
