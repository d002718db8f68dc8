/*
 * Turns an image object's settings into a picture node sized to the object, and decides which URLs
 * may be fetched.
 */
#include "objects/image_object.h"

#include <QHash>

namespace kelvora {

ImageFit imageFitFromName(const QString& name)
{
    // Built on the first call and then shared; the names are matched exactly, so "Contain" falls
    // through to cover.
    static const QHash<QString, ImageFit> fits = {
        {QStringLiteral("contain"), ImageFit::contain},
        {QStringLiteral("fill"), ImageFit::fill},
        {QStringLiteral("fitWidth"), ImageFit::fitWidth},
        {QStringLiteral("fitHeight"), ImageFit::fitHeight},
        {QStringLiteral("none"), ImageFit::none},
        {QStringLiteral("scaleDown"), ImageFit::scaleDown},
    };
    return fits.value(name, ImageFit::cover);
}

std::optional<LayoutNode> buildImageObjectView(const DesignObject& object, const ObjectBuildContext&)
{
    const ImageViewSettings settings = readImageViewSettings(object);
    LayoutNode picture = imageNode(settings.sourceMode, settings.source, imageFitFromName(settings.imageFit));
    picture.key = QStringLiteral("image-object-picture");
    return sizedNode(object.width, object.height, std::move(picture));
}

bool isFetchableImageUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace kelvora
