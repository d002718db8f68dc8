#pragma once

#include <initializer_list>

#include <QImage>
#include <QSize>

#include "drawing/view/layout_painter.h"
#include "object_page_fixture.h"
#include "support/view/golden_image.h"

namespace kelvora::test {

// Lays one object of a kind and "objectType" on a page of its size, checks that it holds the node
// `contentKey` (not a placeholder) and compares its drawing with the reviewed image `golden`.
inline void expectObjectMatchesReviewedImage(const QString& type, int objectType, QSize size,
    const ObjectKindRegistry& registry, const QString& contentKey, const QString& golden)
{
    SCOPED_TRACE(golden.toStdString());
    const LayoutNode layer = singleObjectLayer(type, objectType, size, registry);
    ASSERT_TRUE(findNode(layer, contentKey));
    const QImage image = renderToImage(layer, QSizeF(size), 1.0).convertToFormat(QImage::Format_ARGB32);
    expectMatchesReviewedImage(image, golden, 150);
}

// One object of a golden table: its "objectType", page size, reviewed image and content node.
struct ObjectGolden {
    int objectType;
    QSize size;
    const char* golden;
    const char* content;
};

inline void expectObjectsMatchReviewedImages(
    const QString& type, const ObjectKindRegistry& registry, std::initializer_list<ObjectGolden> objects)
{
    for (const ObjectGolden& o : objects) {
        expectObjectMatchesReviewedImage(
            type, o.objectType, o.size, registry, QLatin1String(o.content), QLatin1String(o.golden));
    }
}

} // namespace kelvora::test
