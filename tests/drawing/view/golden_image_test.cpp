/*
 * Checks the golden image comparison on images of a few pixels, small enough to count every
 * difference by hand. Each test builds its images in memory, runs the comparison, then reads the
 * failure message and the diff image from disk. Each test uses its own image name, which keeps
 * their output files apart.
 */
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "support/view/golden_image.h"

namespace kelvora::test {
namespace {

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A mismatch leaves the actual and a diff image in the build tree and names both in its message.
TEST(GoldenImage, AMismatchWritesTheActualAndTheDiffImageAndNamesThem)
{
    const QString name = QStringLiteral("golden/tiny_mismatch.png");
    const QString actualPath = goldenFailurePath(name, QStringLiteral("-actual.png"));
    const QString diffPath = goldenFailurePath(name, QStringLiteral("-diff.png"));
    // Images left by an earlier run would otherwise satisfy the reads below.
    QFile::remove(actualPath);
    QFile::remove(diffPath);
    EXPECT_TRUE(actualPath.startsWith(QStringLiteral(KELVORA_GOLDEN_FAILURES_DIR)));

    const QImage expected = filled(4, 3, qRgb(255, 255, 255));
    QImage actual = expected;
    actual.setPixel(1, 1, qRgb(0, 0, 0));
    actual.setPixel(3, 2, qRgb(0, 0, 200));
    actual.setPixel(0, 0, qRgb(230, 230, 230)); // within the tolerance

    // Two of the 4 × 3 = 12 pixels are beyond the tolerance, so a limit of 2 still passes and 1
    // fails.
    EXPECT_FALSE(goldenMismatch(actual, expected, name, 2));
    const std::optional<std::string> failure = goldenMismatch(actual, expected, name, 1);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("2 of 12 pixels differ, at most 1 may"), std::string::npos) << *failure;
    EXPECT_NE(failure->find(actualPath.toStdString()), std::string::npos) << *failure;
    EXPECT_NE(failure->find(diffPath.toStdString()), std::string::npos) << *failure;

    // QImage equality includes the format, and a loaded PNG need not come back as ARGB32.
    EXPECT_EQ(QImage(actualPath).convertToFormat(QImage::Format_ARGB32), actual);
    const QImage diff(diffPath);
    ASSERT_EQ(diff.size(), expected.size());
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(diff.pixel(1, 1), red);
    EXPECT_EQ(diff.pixel(3, 2), red);
    EXPECT_NE(diff.pixel(0, 0), red);
    EXPECT_NE(diff.pixel(2, 1), red);
}

TEST(GoldenImage, ASizeMismatchFailsWithBothSizesAndMarksTheMissingArea)
{
    const QString name = QStringLiteral("golden/tiny_size_mismatch.png");
    // The limit of 100 exceeds the pixel count, so only the size can cause the failure.
    const std::optional<std::string> failure
        = goldenMismatch(filled(3, 2, qRgb(0, 0, 0)), filled(2, 2, qRgb(0, 0, 0)), name, 100);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("3 × 2, the reviewed one 2 × 2"), std::string::npos) << *failure;
    const QImage diff(goldenFailurePath(name, QStringLiteral("-diff.png")));
    ASSERT_EQ(diff.size(), QSize(3, 2));
    // Column 2 exists only in the wider actual image.
    EXPECT_EQ(diff.pixel(2, 0), qRgb(255, 0, 0));
    EXPECT_NE(diff.pixel(0, 0), qRgb(255, 0, 0));
}

} // namespace
} // namespace kelvora::test
