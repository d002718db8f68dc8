#include "printing/view/print_page_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

namespace kelvora {

namespace {

// Page units per inch: 1240 units across the 210 mm of A4.
constexpr int kUnitsPerInch = 150;

// A page is mostly flat colour, so unfiltered rows and zlib's run-length strategy at its fastest
// level keep it small (about 0.6 MB for the birth-chart page).
constexpr int kDeflateLevel = 1;
constexpr int kRowsPerBandAtLeast = 64;
constexpr int kBandsAtMost = 8;

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    const char b[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(b, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const uLong crc = crc32(
        crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(png.constData() + start), uInt(png.size() - start));
    appendBigEndian(png, quint32(crc));
}

// One band of rows, each row a filter byte (none) and its RGB bytes, as raw deflate blocks. A band
// that is not the last ends byte-aligned on a sync flush, so the bands put one after the other
// form one deflate stream; back-references never leave their band.
struct DeflatedBand {
    QByteArray bytes;
    uLong adler = 1;
    qsizetype rawLength = 0;
    bool ok = false;
};

void fillRgbRow(const QImage& image, int y, unsigned char* out)
{
    if (image.format() == QImage::Format_RGB888) {
        std::memcpy(out, image.constScanLine(y), std::size_t(image.width()) * 3);
        return;
    }
    // An opaque 32-bit pixel holds its colour unscaled, premultiplied or not.
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = in[x];
        out[0] = static_cast<unsigned char>(qRed(p));
        out[1] = static_cast<unsigned char>(qGreen(p));
        out[2] = static_cast<unsigned char>(qBlue(p));
        out += 3;
    }
}

DeflatedBand deflateBand(const QImage& image, int firstRow, int endRow, bool last)
{
    DeflatedBand band;
    z_stream stream {};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) {
        return band;
    }
    const qsizetype rowLength = qsizetype(image.width()) * 3 + 1;
    std::vector<unsigned char> row(std::size_t(rowLength), 0);
    const auto grow = [&](qsizetype size) {
        band.bytes.resize(size);
        stream.next_out = reinterpret_cast<Bytef*>(band.bytes.data()) + stream.total_out;
        stream.avail_out = uInt(band.bytes.size() - qsizetype(stream.total_out));
    };
    grow(qsizetype(deflateBound(&stream, uLong(rowLength) * uLong(endRow - firstRow))) + 64);
    bool ok = true;
    for (int y = firstRow; y < endRow && ok; ++y) {
        fillRgbRow(image, y, row.data() + 1);
        band.adler = adler32(band.adler, row.data(), uInt(rowLength));
        stream.next_in = row.data();
        stream.avail_in = uInt(rowLength);
        const int flush = y + 1 < endRow ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        int result = Z_OK;
        do {
            if (stream.avail_out == 0) {
                grow(band.bytes.size() * 2);
            }
            result = deflate(&stream, flush);
        } while (result == Z_OK && stream.avail_out == 0);
        // No progress left to make is no error while nothing waits to go in.
        ok = stream.avail_in == 0
            && (flush == Z_FINISH ? result == Z_STREAM_END : (result == Z_OK || result == Z_BUF_ERROR));
    }
    band.rawLength = rowLength * (endRow - firstRow);
    band.bytes.resize(qsizetype(stream.total_out));
    band.ok = ok;
    deflateEnd(&stream);
    return band;
}

void freeCanvas(void* data)
{
    std::free(data);
}

// A page canvas is 35 MB: in memory of its own, asked to be backed by huge pages where the system
// offers them, its first touch faults a few dozen times instead of some nine thousand (those
// faults and the kernel's zeroing behind them were a third of a render).
QImage largeCanvas(QSize pixels)
{
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    const std::size_t rowBytes = std::size_t(pixels.width()) * 4;
    const std::size_t bytes = (rowBytes * std::size_t(pixels.height()) + hugePage - 1) / hugePage * hugePage;
    void* data = std::aligned_alloc(hugePage, bytes);
    if (!data) {
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
#ifdef MADV_HUGEPAGE
    madvise(data, bytes, MADV_HUGEPAGE);
#endif
    return QImage(static_cast<uchar*>(data), pixels.width(), pixels.height(), qsizetype(rowBytes),
        QImage::Format_ARGB32_Premultiplied, freeCanvas, data);
}

} // namespace

QByteArray encodePagePng(const QImage& image, int bands)
{
    Q_ASSERT(image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied);
    const int height = image.height();
    if (bands <= 0) {
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
        bands = std::min({cores, kBandsAtMost, std::max(1, height / kRowsPerBandAtLeast)});
    }
    bands = std::clamp(bands, 1, std::max(1, height));
    // Each band deflates on a thread of its own, the last on this one.
    std::vector<DeflatedBand> deflated(static_cast<std::size_t>(bands));
    const auto bandRows = [&](int i) { return std::pair {height * i / bands, height * (i + 1) / bands}; };
    {
        std::vector<std::jthread> workers;
        workers.reserve(std::size_t(bands - 1));
        for (int i = 0; i + 1 < bands; ++i) {
            workers.emplace_back([&, i] {
                const auto [first, end] = bandRows(i);
                deflated[std::size_t(i)] = deflateBand(image, first, end, false);
            });
        }
        const auto [first, end] = bandRows(bands - 1);
        deflated.back() = deflateBand(image, first, end, true);
    }
    // The zlib wrapper of the whole stream: header (32 KB window, fastest), the bands, the
    // Adler-32 of all raw rows combined from the bands'.
    QByteArray idat;
    qsizetype size = 6;
    for (const DeflatedBand& band : deflated) {
        if (!band.ok) {
            throw StateError(QStringLiteral("Could not encode the page image."));
        }
        size += band.bytes.size();
    }
    idat.reserve(size);
    idat.append("\x78\x01", 2);
    uLong adler = 1;
    for (const DeflatedBand& band : deflated) {
        idat.append(band.bytes);
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawLength));
    }
    appendBigEndian(idat, quint32(adler));

    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(height));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filter method 0, no interlace
    QByteArray png;
    png.reserve(idat.size() + 64);
    png.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", {});
    return png;
}

QtPrintPagePainter::QtPrintPagePainter(PaintEnvironment environment)
    : m_environment(environment)
{
}

QByteArray QtPrintPagePainter::pageImage(const LayoutNode& page)
{
    // The page is opaque, so the encoder takes its colours straight from the rendered pixels.
    return encodePagePng(renderPage(page));
}

QImage QtPrintPagePainter::renderPage(const LayoutNode& page)
{
    const QSizeF size(PrintGeometry::pageWidth, PrintGeometry::pageHeight);
    QImage canvas = largeCanvas((size * PrintGeometry::captureScale).toSize());
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.scale(PrintGeometry::captureScale, PrintGeometry::captureScale);
    layoutAndPaint(painter, page, size, m_environment);
    painter.end();
    return canvas;
}

QByteArray QtPrintPagePainter::pageRecording(const LayoutNode& page)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(QRectF(0, 0, PrintGeometry::pageWidth, PrintGeometry::pageHeight), Qt::white);
        layoutAndPaint(painter, page, {PrintGeometry::pageWidth, PrintGeometry::pageHeight}, m_environment);
    }
    return QByteArray(picture.data(), static_cast<qsizetype>(picture.size()));
}

std::function<QByteArray()> QtPrintPagePainter::pdfAssembly(QList<QByteArray> recordings, bool bundle)
{
    return [recordings = std::move(recordings), bundle] { return assembleRecordedPdf(recordings, bundle); };
}

QByteArray assembleRecordedPdf(const QList<QByteArray>& recordings, bool bundle, std::optional<QSizeF> pagePoints)
{
    // Page units stay 1240 across the page's width, whatever its size in points.
    const int unitsPerInch = pagePoints
        ? static_cast<int>(std::lround(72.0 * PrintGeometry::pageWidth / pagePoints->width()))
        : kUnitsPerInch;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(unitsPerInch);
        writer.setPageSize(pagePoints ? QPageSize(*pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch)
                                      : QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Kelvora Vantel"));
        QPainter painter(&writer);
        const double unitsPerPoint = unitsPerInch / 72.0;
        const double pageHeightPoints = pagePoints ? pagePoints->height() : PrintGeometry::pdfHeight;
        QFont numberFont(QStringLiteral("Helvetica"));
        numberFont.setPointSizeF(PrintGeometry::numberSize);
        for (qsizetype i = 0; i < recordings.size(); ++i) {
            if (i > 0) {
                writer.newPage();
            }
            QPicture picture;
            picture.setData(recordings[i].constData(), static_cast<uint>(recordings[i].size()));
            painter.save();
            painter.setClipRect(QRectF(0, 0, PrintGeometry::pageWidth, PrintGeometry::pageHeight));
            // A picture replays scaled by its resolution over the device's; the page units are
            // the same on both sides, so undo that.
            painter.scale(double(picture.logicalDpiX()) / writer.logicalDpiX(),
                double(picture.logicalDpiY()) / writer.logicalDpiY());
            painter.drawPicture(0, 0, picture);
            painter.restore();
            if (bundle) {
                painter.setFont(numberFont);
                painter.setPen(Qt::black);
                const double bottom = (pageHeightPoints - PrintGeometry::numberBottom) * unitsPerPoint;
                painter.drawText(QRectF(PrintGeometry::numberLeft * unitsPerPoint, 0, PrintGeometry::pageWidth, bottom),
                    Qt::AlignLeft | Qt::AlignBottom,
                    printPageNumberText(static_cast<int>(i) + 1, static_cast<int>(recordings.size())));
            }
        }
    }
    return bytes;
}

} // namespace kelvora
