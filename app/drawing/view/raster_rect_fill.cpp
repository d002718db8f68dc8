#include "drawing/view/raster_rect_fill.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QRgba64>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace kelvora {

WholeClip WholeClip::unbounded()
{
    WholeClip clip;
    clip.m_rects[0] = QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2));
    clip.m_count = 1;
    return clip;
}

WholeClip WholeClip::none()
{
    return {};
}

QImage* blendedImageOf(const QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return nullptr;
    }
    return image;
}

QRect wholePixelsOf(const QRectF& device)
{
    if (!(std::abs(device.left()) < 1e8 && std::abs(device.right()) < 1e8 && std::abs(device.top()) < 1e8
            && std::abs(device.bottom()) < 1e8)) {
        return {};
    }
    const int left = static_cast<int>(std::ceil(device.left()));
    const int top = static_cast<int>(std::ceil(device.top()));
    const int right = static_cast<int>(std::floor(device.right()));
    const int bottom = static_cast<int>(std::floor(device.bottom()));
    return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

WholeClip WholeClip::intersectedWithRect(const QRectF& device) const
{
    return intersectedWith(wholePixelsOf(device.normalized()), QRect());
}

WholeClip WholeClip::intersectedWith(const QRect& first, const QRect& second) const
{
    WholeClip result;
    for (int i = 0; i < m_count; ++i) {
        for (const QRect& other : {first, second}) {
            const QRect both = m_rects[i] & other;
            if (both.isEmpty()) {
                continue;
            }
            const auto area = [](const QRect& r) { return static_cast<qint64>(r.width()) * r.height(); };
            if (result.m_count < 2) {
                result.m_rects[result.m_count++] = both;
            } else {
                // Either of the two largest is a part the clip covers wholly; what is left out only
                // sends a fill to the engine.
                QRect& smaller
                    = area(result.m_rects[0]) < area(result.m_rects[1]) ? result.m_rects[0] : result.m_rects[1];
                if (area(both) > area(smaller)) {
                    smaller = both;
                }
            }
        }
    }
    return result;
}

bool WholeClip::contains(const QRect& pixels) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_rects[i].contains(pixels)) {
            return true;
        }
    }
    return false;
}

namespace {

// The raster engine's multiplication of each byte of `x` by `a` / 255.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return quint32(t) | quint32(t >> 24);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The loop below eight pixels at a time, where the processor has AVX2: the same arithmetic on
// twice the lanes. Returns how many pixels it blended.
__attribute__((target("avx2"))) int blendEightsAvx2(quint32* pixels, int count, quint32 source, quint32 rest)
{
    const __m256i sourceVector = _mm256_set1_epi32(static_cast<int>(source));
    const __m256i restVector = _mm256_set1_epi16(static_cast<short>(rest));
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        // Unpacking and packing both work within each 128-bit half, so the pixels keep their order.
        __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(under, zero), restVector);
        low = _mm256_add_epi16(low, _mm256_srli_epi16(low, 8));
        low = _mm256_srli_epi16(_mm256_add_epi16(low, half), 8);
        __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(under, zero), restVector);
        high = _mm256_add_epi16(high, _mm256_srli_epi16(high, 8));
        high = _mm256_srli_epi16(_mm256_add_epi16(high, half), 8);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(pixels + i), _mm256_add_epi32(sourceVector, _mm256_packus_epi16(low, high)));
    }
    return i;
}

const bool g_hasAvx2 = __builtin_cpu_supports("avx2");
#endif

// Source-over of the premultiplied `colour` at `coverage` (1 to 255) onto `count` pixels.
void blendRun(quint32* pixels, int count, quint32 colour, int coverage)
{
    if (coverage == 255 && qAlpha(colour) == 255) {
        int i = 0;
#ifdef __SSE2__
        // Written four pixels at a time: a page's opaque background is millions of them.
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
        for (; i + 4 <= count; i += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
        }
#endif
        std::fill(pixels + i, pixels + count, colour);
        return;
    }
    const quint32 source = coverage == 255 ? colour : byteMul(colour, static_cast<quint32>(coverage));
    const quint32 rest = 255 - qAlpha(source);
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_hasAvx2 && count >= 8) {
        i = blendEightsAvx2(pixels, count, source, rest);
    }
#endif
#ifdef __SSE2__
    const __m128i sourceVector = _mm_set1_epi32(static_cast<int>(source));
    const __m128i restVector = _mm_set1_epi16(static_cast<short>(rest));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i zero = _mm_setzero_si128();
    const auto times = [&](__m128i bytes) {
        bytes = _mm_mullo_epi16(bytes, restVector);
        bytes = _mm_add_epi16(bytes, _mm_srli_epi16(bytes, 8));
        return _mm_srli_epi16(_mm_add_epi16(bytes, half), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i low = times(_mm_unpacklo_epi8(under, zero));
        const __m128i high = times(_mm_unpackhi_epi8(under, zero));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(pixels + i), _mm_add_epi32(sourceVector, _mm_packus_epi16(low, high)));
    }
#endif
    for (; i < count; ++i) {
        pixels[i] = source + byteMul(pixels[i], rest);
    }
}

// A coordinate as the engine's outline carries it: 26.6 fixed point, rounded, then in the
// rasteriser's 1/256 of a pixel.
bool toSubpixels(double device, qint64& subpixels)
{
    if (!(device >= 0 && device < 1e6)) {
        return false;
    }
    subpixels = static_cast<qint64>(qRound(device * 64)) * 4;
    return true;
}

// The coverage the rasteriser gives a pixel from an edge's area: `area` / 2^9 rounded toward minus
// infinity, the edges of a rectangle path running so that its areas are negative, then made
// positive and at most 255.
inline int coverageOf(qint64 negativeArea)
{
    const qint64 coverage = -(negativeArea >> 9);
    return static_cast<int>(std::min<qint64>(coverage, 255));
}

} // namespace

bool fillRectAsRaster(QPainter& painter, const QRectF& rect, const QColor& colour, const WholeClip& clip)
{
    QImage* const blended = blendedImageOf(painter);
    if (!blended || !painter.testRenderHint(QPainter::Antialiasing)) {
        return false;
    }
    QImage& image = *blended;
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || !(transform.m11() > 0) || !(transform.m22() > 0)) {
        return false;
    }
    // The corners as the path of the rectangle holds them, mapped as the engine maps them.
    const QPointF from = transform.map(QPointF(rect.x(), rect.y()));
    const QPointF to = transform.map(QPointF(rect.x() + rect.width(), rect.y() + rect.height()));
    qint64 x0 = 0;
    qint64 x1 = 0;
    qint64 y0 = 0;
    qint64 y1 = 0;
    if (!toSubpixels(from.x(), x0) || !toSubpixels(to.x(), x1) || !toSubpixels(from.y(), y0) || !toSubpixels(to.y(), y1)
        || x1 < x0 || y1 < y0) {
        return false;
    }
    const quint32 premultiplied = qPremultiply(colour.rgba64()).toArgb32();
    if (x0 == x1 || y0 == y1 || qAlpha(premultiplied) == 0) {
        return true; // no area, or nothing to blend: the engine draws nothing either
    }
    const int left = static_cast<int>(x0 >> 8);
    const int right = static_cast<int>((x1 - 1) >> 8);
    const int top = static_cast<int>(y0 >> 8);
    const int bottom = static_cast<int>((y1 - 1) >> 8);
    const QRect touched(QPoint(left, top), QPoint(right, bottom));
    if (!image.rect().contains(touched) || !clip.contains(touched)) {
        return false;
    }
    if (const QRegion system = engine->systemClip(); !system.isEmpty()
        && std::none_of(system.begin(), system.end(), [&](const QRect& part) { return part.contains(touched); })) {
        return false;
    }
    const qint64 leftPart = x0 & 255;
    const qint64 rightPart = x1 & 255;
    const int rightWhole = static_cast<int>(x1 >> 8); // the column the right edge's cells are in
    for (int row = top; row <= bottom; ++row) {
        const qint64 height = std::min<qint64>(y1, (row + 1) * qint64(256)) - std::max<qint64>(y0, row * qint64(256));
        auto* pixels = reinterpret_cast<quint32*>(const_cast<uchar*>(image.constScanLine(row)));
        const auto blend = [&](int column, int count, int coverage) {
            if (coverage > 0 && count > 0) {
                blendRun(pixels + column, count, premultiplied, coverage);
            }
        };
        if (left == rightWhole) {
            blend(left, 1, coverageOf(-2 * height * (rightPart - leftPart)));
            continue;
        }
        blend(left, 1, coverageOf(-2 * height * (256 - leftPart)));
        blend(left + 1, rightWhole - left - 1, coverageOf(-512 * height));
        if (rightPart > 0) {
            blend(rightWhole, 1, coverageOf(-2 * height * rightPart));
        }
    }
    return true;
}

} // namespace kelvora
