#pragma once

#include <QString>
#include <QUrl>

#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "objects/object_kinds.h"

namespace kelvora {

// "contain", "fill", "fitWidth", "fitHeight", "none", "scaleDown"; anything else is cover.
ImageFit imageFitFromName(const QString& name);

// An image object: its picture as the background of a box of exactly the object's size.
std::optional<LayoutNode> buildImageObjectView(const DesignObject& object, const ObjectBuildContext& context);

// The only addresses an image object fetches: http and https URLs with a host, as the user typed
// them into the object.
bool isFetchableImageUrl(const QUrl& url);

// Limits of a fetched or read picture.
inline constexpr int kImageFetchTimeoutMs = 15000;
inline constexpr qint64 kImageMaxBytes = 20 * 1024 * 1024;

} // namespace kelvora
