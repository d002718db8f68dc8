#include "printing/view/print_page_painter.h"

#include <csetjmp>
#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

namespace kelvora {

namespace {

// Page units per inch: 1240 units across the 210 mm of A4.
constexpr int kUnitsPerInch = 150;

extern "C" void appendPngBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

extern "C" void flushNoPngBytes(png_structp) { }

void writePngRows(png_structp png, const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        png_write_row(png, image.constScanLine(y));
    }
}

// libpng reports its errors by a long jump back into this frame, so it holds nothing with a
// destructor.
bool writeRgbPng(png_structp png, png_infop info, const QImage& image, QByteArray* bytes)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, bytes, appendPngBytes, flushNoPngBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A page is mostly flat colour, so unfiltered rows and zlib's run-length strategy at its fastest
    // level keep it small (about 0.6 MB for the birth-chart page, less than with the left-difference
    // filter); the adaptive filter choice Qt's writer leaves on tries five filters on every row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_buffer_size(png, 1 << 16);
    png_write_info(png, info);
    writePngRows(png, image);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

QByteArray encodePagePng(const QImage& image)
{
    Q_ASSERT(image.format() == QImage::Format_RGB888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    QByteArray bytes;
    bytes.reserve(qsizetype(1) << 20);
    const bool written = info && writeRgbPng(png, info, image, &bytes);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw StateError(QStringLiteral("Could not encode the page image."));
    }
    return bytes;
}

QtPrintPagePainter::QtPrintPagePainter(PaintEnvironment environment)
    : m_environment(environment)
{
}

QByteArray QtPrintPagePainter::pageImage(const LayoutNode& page)
{
    // The page is opaque: its rows go to the encoder as they are, three bytes a pixel.
    return encodePagePng(renderToImage(
        page, {PrintGeometry::pageWidth, PrintGeometry::pageHeight}, PrintGeometry::captureScale, m_environment)
                             .convertToFormat(QImage::Format_RGB888));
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

QByteArray assembleRecordedPdf(const QList<QByteArray>& recordings, bool bundle)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kUnitsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Kelvora Vantel"));
        QPainter painter(&writer);
        const double unitsPerPoint = kUnitsPerInch / 72.0;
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
                const double bottom = (PrintGeometry::pdfHeight - PrintGeometry::numberBottom) * unitsPerPoint;
                painter.drawText(QRectF(PrintGeometry::numberLeft * unitsPerPoint, 0, PrintGeometry::pageWidth, bottom),
                    Qt::AlignLeft | Qt::AlignBottom,
                    printPageNumberText(static_cast<int>(i) + 1, static_cast<int>(recordings.size())));
            }
        }
    }
    return bytes;
}

} // namespace kelvora
