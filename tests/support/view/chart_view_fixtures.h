#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "drawing/chart_cell.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/south_chart_painter.h"
#include "settings/app_settings.h"

namespace kelvora::test {

// The chart texts in Noto Sans read from Debian's files by path, so that what the tests measure
// and the golden images do not depend on the fonts the machine's fontconfig offers.
inline void useChartTestFonts()
{
    static const bool once = [] {
        for (const char* file : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/") + file);
        return true;
    }();
    (void)once;
    globalSettings().documentFontFamily = QStringLiteral("Noto Sans");
    globalSettings().language = QStringLiteral("en");
}

// Fourteen distinct colours, all readable on white; the ascendant's (13) is blue.
inline std::shared_ptr<const PlanetPalette> testPalette()
{
    static const auto palette = std::make_shared<const PlanetPalette>(
        PlanetPalette {{0xFFE65100, 0xFF00796B, 0xFFC62828, 0xFF2E7D32, 0xFF8D6E00, 0xFFAD1457, 0xFF6D4C41, 0xFF4527A0,
            0xFF9E5D00, 0xFF00838F, 0xFF1565C0, 0xFF6A1B9A, 0xFF558B2F, 0xFF0000CC}});
    return palette;
}

inline QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

inline ChartCellBody body(const char* label, BodyKind kind, double longitude = 0.0)
{
    return {QString::fromUtf8(label), kind, longitude};
}

// Twelve empty cells numbered from `first` on, wrapping after 12.
inline std::vector<ChartCell> emptyCells(int first = 1)
{
    std::vector<ChartCell> cells;
    for (int i = 0; i < 12; ++i)
        cells.push_back({(first - 1 + i) % 12 + 1, {}});
    return cells;
}

// Black on white with the test palette and fonts.
inline NorthChartPainter::Inputs northInputs(std::vector<ChartCell> cells)
{
    useChartTestFonts();
    NorthChartPainter::Inputs inputs;
    inputs.cells = std::move(cells);
    inputs.foreground = Qt::black;
    inputs.background = Qt::white;
    inputs.palette = testPalette();
    return inputs;
}

inline SouthChartPainter::Inputs southInputs(
    std::vector<ChartCell> cells, bool showDegrees = false, const DesignDocumentController* controller = nullptr)
{
    useChartTestFonts();
    SouthChartPainter::Inputs inputs;
    inputs.cells = std::make_shared<const std::vector<ChartCell>>(std::move(cells));
    inputs.showDegrees = showDegrees;
    inputs.palette = testPalette();
    inputs.foreground = Qt::black;
    inputs.background = Qt::white;
    inputs.controller = controller;
    inputs.textSize = 16;
    return inputs;
}

} // namespace kelvora::test
