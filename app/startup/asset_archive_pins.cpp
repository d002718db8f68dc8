#include "startup/data_assets.h"

// The build computes both from the archives it compiles in (app/CMakeLists.txt).
#ifndef KELVORA_FONTS_ARCHIVE_SHA256
#error "KELVORA_FONTS_ARCHIVE_SHA256 is set by the build"
#endif

namespace kelvora {

std::optional<AssetArchivePin> shippedAssetArchivePin(const QString& assetName)
{
    if (assetName == QLatin1String(kFontsAssetName)) {
        return AssetArchivePin {KELVORA_FONTS_ARCHIVE_SIZE, QByteArrayLiteral(KELVORA_FONTS_ARCHIVE_SHA256)};
    }
    if (assetName == QLatin1String(kPlacesAssetName)) {
        return AssetArchivePin {KELVORA_PLACES_ARCHIVE_SIZE, QByteArrayLiteral(KELVORA_PLACES_ARCHIVE_SHA256)};
    }
    return std::nullopt;
}

} // namespace kelvora
