#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kelvora::test {

// Channels may differ by this much before a pixel counts as different.
inline constexpr int kGoldenTolerance = 48;

// Whether a channel of the two pixels differs by more than `tolerance`.
inline bool pixelsDiffer(QRgb p, QRgb q, int tolerance)
{
    return std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
        || std::abs(qBlue(p) - qBlue(q)) > tolerance;
}

// Pixels whose channels differ by more than `tolerance`.
inline int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (pixelsDiffer(a.pixel(x, y), b.pixel(x, y), tolerance)) {
                ++count;
            }
        }
    }
    return count;
}

// Where a mismatch of the reviewed image `name` leaves an image of its own (`suffix` "-actual.png"
// or "-diff.png"): the build tree's tests/golden-failures/, never the reviewed images' folder.
inline QString goldenFailurePath(const QString& name, const QString& suffix)
{
    return QStringLiteral(KELVORA_GOLDEN_FAILURES_DIR "/") + QFileInfo(name).completeBaseName() + suffix;
}

// The union of both images' areas: red where the pixels differ or only one image has them, the
// expected image with a fifth of its darkness elsewhere, so the red stands out against the drawing.
inline QImage goldenDiffImage(const QImage& actual, const QImage& expected)
{
    const QSize size = actual.size().expandedTo(expected.size());
    QImage diff(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPoint at(x, y);
            if (!actual.valid(at) || !expected.valid(at)
                || pixelsDiffer(actual.pixel(at), expected.pixel(at), kGoldenTolerance)) {
                diff.setPixel(at, qRgb(255, 0, 0));
            } else {
                const QRgb q = expected.pixel(at);
                const auto fade = [](int channel) { return 255 - (255 - channel) / 5; };
                diff.setPixel(at, qRgb(fade(qRed(q)), fade(qGreen(q)), fade(qBlue(q))));
            }
        }
    }
    return diff;
}

// None when `image` matches `expected`, the reviewed copy `name`, with at most `allowedPixels`
// differing; else the failure message, which names the actual and the diff image that it wrote.
inline std::optional<std::string> goldenMismatch(
    const QImage& image, const QImage& expected, const QString& name, int allowedPixels)
{
    QString reason;
    if (image.size() != expected.size()) {
        reason = QStringLiteral("the image is %1 × %2, the reviewed one %3 × %4")
                     .arg(image.width())
                     .arg(image.height())
                     .arg(expected.width())
                     .arg(expected.height());
    } else {
        const int differing = differingPixels(image, expected, kGoldenTolerance);
        if (differing <= allowedPixels) {
            return std::nullopt;
        }
        reason = QStringLiteral("%1 of %2 pixels differ, at most %3 may")
                     .arg(differing)
                     .arg(image.width() * image.height())
                     .arg(allowedPixels);
    }
    QDir().mkpath(QStringLiteral(KELVORA_GOLDEN_FAILURES_DIR));
    const QString actualPath = goldenFailurePath(name, QStringLiteral("-actual.png"));
    const QString diffPath = goldenFailurePath(name, QStringLiteral("-diff.png"));
    const bool saved = image.save(actualPath) && goldenDiffImage(image, expected).save(diffPath);
    return (name + QStringLiteral(": ") + reason
        + (saved ? QStringLiteral("; actual image %1, diff image %2").arg(actualPath, diffPath)
                 : QStringLiteral("; could not write %1 or %2").arg(actualPath, diffPath)))
        .toStdString();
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
    ASSERT_FALSE(expected.isNull()) << dataPath(name).toStdString();
    if (const std::optional<std::string> failure = goldenMismatch(image, expected, name, allowedPixels)) {
        ADD_FAILURE() << *failure;
    }
}

} // namespace kelvora::test
