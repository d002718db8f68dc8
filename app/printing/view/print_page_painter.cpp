#include "printing/view/print_page_painter.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

namespace kelvora {

namespace {

// Page units per inch: 1240 units across the 210 mm of A4.
constexpr int kUnitsPerInch = 150;
// Qt maps a PNG quality of q to the zlib level (100 - q) × 9 / 91; 80 gives level 1.
constexpr int kFastPngQuality = 80;

} // namespace

QtPrintPagePainter::QtPrintPagePainter(PaintEnvironment environment)
    : m_environment(environment)
{
}

QByteArray QtPrintPagePainter::pageImage(const LayoutNode& page)
{
    // The page is opaque: without the alpha channel the encoder has a quarter less to filter.
    const QImage image = renderToImage(
        page, {PrintGeometry::pageWidth, PrintGeometry::pageHeight}, PrintGeometry::captureScale, m_environment)
                             .convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Zlib's fastest level: the page is mostly white, so the file stays small, and the default
    // level spends several times as long on the 2480 × 3508 pixels.
    if (!image.save(&buffer, "PNG", kFastPngQuality)) {
        throw StateError(QStringLiteral("Could not encode the page image."));
    }
    return bytes;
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
