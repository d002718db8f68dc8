#pragma once

#include <optional>

#include <QSizeF>

#include "drawing/view/layout_painter.h"
#include "printing/print_document.h"

namespace kelvora {

// The Qt painter of printed pages: the same layout tree drawn into a PNG for the preview and
// recorded as vector commands that the PDF replays, so the PDF keeps its text as text (subset
// fonts embedded, searchable) with Qt's shaping of every script.
class QtPrintPagePainter : public PrintPagePainter {
public:
    explicit QtPrintPagePainter(PaintEnvironment environment = {});
    QByteArray pageImage(const LayoutNode& page) override;
    QByteArray pageRecording(const LayoutNode& page) override;
    std::function<QByteArray()> pdfAssembly(QList<QByteArray> recordings, bool bundle) override;
    // The page drawn at 2480 × 3508 on white, opaque (premultiplied ARGB32).
    QImage renderPage(const LayoutNode& page);

private:
    PaintEnvironment m_environment;
};

// An opaque page image (RGB888, RGB32 or premultiplied ARGB32 with every pixel opaque) as an
// 8-bit RGB PNG, written for speed over size: its rows are deflated in `bands` on as many threads
// (0: one band per core, at most 8, each at least 64 rows) into one stream.
QByteArray encodePagePng(const QImage& image, int bands = 0);

// The PDF of recorded 1240 × 1754 pages, one A4 page each without margin, or one page of
// `pagePoints` (width and height in points) that the recording fills; with `bundle` each page
// carries "n / N" in Helvetica 9 pt, 18 pt from the left and 8 pt from the bottom. Touches no
// shared state, so it may run on a worker.
QByteArray assembleRecordedPdf(
    const QList<QByteArray>& recordings, bool bundle, std::optional<QSizeF> pagePoints = std::nullopt);

} // namespace kelvora
