#pragma once

#include <cstdlib>

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kelvora::test {

// Pixels whose channels differ by more than `tolerance`.
inline int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// Compares an image with its reviewed copy `name` (under the test data): at most `allowedPixels`
// may differ by more than a shade, since glyph edges may shift between rasteriser versions and the
// drawing may not. With KELVORA_UPDATE_GOLDEN=1 the image is saved as the new reviewed copy.
inline void expectMatchesReviewedImage(const QImage& image, const QString& name, int allowedPixels)
{
    if (qEnvironmentVariableIntValue("KELVORA_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(dataPath(QStringLiteral("golden")));
        ASSERT_TRUE(image.save(dataPath(name)));
        return;
    }
    const QImage expected = QImage(dataPath(name)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(expected.size(), image.size());
    EXPECT_LE(differingPixels(image, expected, 48), allowedPixels)
        << "of " << image.width() * image.height() << " pixels";
}

} // namespace kelvora::test
