/*
 * Builds the whole figure as one flat list of cells measured in units of a 12.2-unit square, then
 * scales that list to the painter's size. paint() runs the stages in order:
 * buildSarvatobhadraCells() gives rectangles, texts and groups, sarvatobhadraFontSizes() returns
 * one size per cell by the same index, and a loop fills, borders and writes each cell. List order
 * is drawing order, so cells added later lie over earlier ones. An attached fit state changes the
 * starting font size and the style of the texts; without one they start from 20.
 */
#include "drawing/view/sarvatobhadra_chakra_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include <QPainter>

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "drawing/font_service.h"
#include "drawing/view/chakra_text.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/qt_text.h"
#include "settings/app_settings.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// The width is 1.6 units of bands, nine grid cells of one unit and 1.6 units of bands again: 1.6 +
// 9 + 1.6 = 12.2. The literal positions below rest on that sum.
constexpr double kUnits = kSarvatobhadraUnits;
const QColor kSignFill(0xEE, 0xE5, 0x98);
const QColor kNakshatraFill(0xCE, 0xDF, 0xEF);

struct Letter {
    int row;
    int column;
    const char* latin;
    const char* devanagari;
};

// The letters and vowels of the grid outside the signs; other cells are empty.
const std::array<Letter, 36>& letterTable()
{
    // The entries must number exactly 36: a shorter list would leave zeroed entries at (0, 0),
    // whose text would replace that of the first corner. With the 12 signs and the five tithi
    // cells they fill the inner 7 × 7 cells and the four corners. The other 28 cells of the outer
    // ring stay without text, and the bodies are drawn over them.
    static const std::array<Letter, 36> letters = {{
        {0, 0, "Aa", "अ"},
        {0, 8, "Aa", "आ"},
        {1, 1, "Oo", "उ"},
        {1, 2, "Aa", "अ"},
        {1, 3, "Va", "व"},
        {1, 4, "Ka", "क"},
        {1, 5, "Ha", "ह"},
        {1, 6, "Dda", "ड"},
        {1, 7, "Oou", "ऊ"},
        {2, 1, "La", "ल"},
        {2, 2, "Lra", "ऌ"},
        {2, 6, "Lrra", "ॡ"},
        {2, 7, "Ma", "म"},
        {3, 1, "Cha", "च"},
        {3, 3, "O", "ओ"},
        {3, 5, "Au", "औ"},
        {3, 7, "Tta", "ट"},
        {4, 1, "Da", "द"},
        {4, 7, "Pa", "प"},
        {5, 1, "Sa", "स"},
        {5, 3, "Ah", "अः"},
        {5, 5, "Ang", "अं"},
        {5, 7, "Ra", "र"},
        {6, 1, "Ga", "ग"},
        {6, 2, "Aey", "ऐ"},
        {6, 6, "Ae", "ए"},
        {6, 7, "Ta", "त"},
        {7, 1, "Rree", "ॠ"},
        {7, 2, "Kha", "ख"},
        {7, 3, "Ja", "ज"},
        {7, 4, "Bha", "भ"},
        {7, 5, "Ya", "य"},
        {7, 6, "Na", "न"},
        {7, 7, "Rre", "ऋ"},
        {8, 0, "Ee", "ई"},
        {8, 8, "Ei", "इ"},
    }};
    return letters;
}

// Sign index by grid position.
const std::map<std::pair<int, int>, int>& signPositions()
{
    // Keys are {row, column} of the 9 × 9 grid. The signs run clockwise round the centre, from 0
    // at (3, 2) through 1 at (2, 3) to 11 at (4, 2). None of these positions occurs in
    // letterTable(), where an entry would be ignored because signs are looked up first.
    static const std::map<std::pair<int, int>, int> positions = {{{2, 3}, 1}, {{2, 4}, 2}, {{2, 5}, 3}, {{3, 2}, 0},
        {{3, 6}, 4}, {{4, 2}, 11}, {{4, 6}, 5}, {{5, 2}, 10}, {{5, 6}, 6}, {{6, 3}, 9}, {{6, 4}, 8}, {{6, 5}, 7}};
    return positions;
}

// Pada syllables by 28-nakshatra index.
const std::array<std::array<const char*, 4>, 28>& padaSyllables()
{
    // Rows use the same 28-part numbering as nakshatraLabel28(), with the extra nakshatra at index
    // 21. The four columns are padas 1 to 4, so the syllable of pada 3 in row 0 is [0][2], "Cho".
    static const std::array<std::array<const char*, 4>, 28> syllables = {{
        {"Chu", "Che", "Cho", "La"},
        {"Li", "Lu", "Le", "Lo"},
        {"Aa", "Ei", "Ou", "Ae"},
        {"O", "Va", "Vi", "Vu"},
        {"Ve", "Vo", "Ka", "Ki"},
        {"Ku", "Gha", "Ng", "Chha"},
        {"Ke", "Ko", "Ha", "Hi"},
        {"Hu", "He", "Ho", "Da"},
        {"Di", "Du", "De", "Do"},
        {"Ma", "Mi", "Mu", "Me"},
        {"Mo", "Ta", "Ti", "Tu"},
        {"Te", "To", "Pa", "Pi"},
        {"Pu", "Sha", "Na", "Tha"},
        {"Pe", "Po", "Ra", "Ri"},
        {"Ru", "Re", "Ro", "Ta"},
        {"Ti", "Tu", "Te", "To"},
        {"Na", "Ni", "Nu", "Ne"},
        {"No", "Ya", "Yi", "Yu"},
        {"Ye", "Yo", "Bha", "Bhi"},
        {"Bhu", "Dha", "Pha", "Dha"},
        {"Bhe", "Bho", "Ja", "Ji"},
        {"Ju", "Je", "Jo", "Kha"},
        {"Khi", "Khu", "Khe", "Kho"},
        {"Ga", "Gi", "Gu", "Ge"},
        {"Go", "Sa", "Si", "Su"},
        {"Se", "So", "Da", "Di"},
        {"Du", "Tha", "Jha", "Tra"},
        {"De", "Do", "Cha", "Chi"},
    }};
    return syllables;
}

// The nakshatra of column j on side s (28-nakshatra index).
int sideNakshatra(int side, int column)
{
    // Sides 0 to 3 are top, right, bottom and left, and the column counts clockwise along each.
    // The last two rows are written left to right and top to bottom, against that direction, hence
    // the 6 - column: the bottom's column 0 lies at its right end and yields sides[2][6] = 15.
    static const std::array<std::array<int, 7>, 4> sides = {{
        {1, 0, 27, 26, 25, 24, 23},
        {22, 21, 20, 19, 18, 17, 16},
        {9, 10, 11, 12, 13, 14, 15},
        {2, 3, 4, 5, 6, 7, 8},
    }};
    return side >= 2 ? sides[side][6 - column] : sides[side][column];
}

// Gives the turn of the text only, in radians. The bottom side's rectangles are turned by two
// quarters, but its text keeps 0 so that it is not upside down.
double sideRotation(int side)
{
    constexpr double quarter = std::numbers::pi / 2;
    return side == 1 ? quarter : side == 3 ? -quarter : 0.0;
}

// The map holds translation keys, not finished words. A nakshatra without a mark gives an empty
// text, whose cell still gets its border but no influence on the group's font size.
QString markText(const std::map<int, QString>& marks, int nakshatra, const SarvatobhadraChakraPainter& painter)
{
    const auto it = marks.find(nakshatra);
    return it == marks.end() ? QString() : painter.translateChartText(it->second);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// std::map iterates in ascending index, so equal maps give equal text however they were filled,
// for example "{3: a, 7: b}".
QString labelMapKey(const std::map<int, QString>& labels)
{
    QStringList parts;
    for (const auto& [index, key] : labels) {
        parts << QStringLiteral("%1: %2").arg(index).arg(key);
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// Two opposite corners are turned rather than all four. A turn swaps which of them is left or top,
// so the result is put in order at the end. One turn takes (2.6, 1.0)–(3.6, 1.3) to corners (11.2,
// 2.6) and (10.9, 3.6), which become (10.9, 2.6)–(11.2, 3.6).
QRectF rotateQuarterTurns(const QRectF& rect, int turns)
{
    double x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
    // The double remainder brings negative turns into 0 to 3, as % keeps the sign in C++: -1
    // becomes 3.
    for (int i = 0; i < ((turns % 4) + 4) % 4; ++i) {
        const double nx1 = kUnits - y1, ny1 = x1;
        const double nx2 = kUnits - y2, ny2 = x2;
        x1 = nx1;
        y1 = ny1;
        x2 = nx2;
        y2 = ny2;
    }
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

// The labels go in as untranslated keys, since fitContentKey() puts the language in front. Markers
// keep the order of the vector, so the same markers in another order give a different key.
QString sarvatobhadraDataKey(const std::optional<SarvatobhadraChartData>& data)
{
    if (!data) {
        return QStringLiteral("null");
    }
    QStringList parts;
    QStringList markers;
    for (const auto& m : data->markers) {
        markers
            << QStringLiteral("[%1, %2, %3, %4]").arg(m.body).arg(m.nakshatra).arg(m.pada).arg(boolText(m.retrograde));
    }
    parts << QLatin1Char('[') + markers.join(QStringLiteral(", ")) + QLatin1Char(']');
    // A missing weekday is written as "null" instead of being left out, so each later part keeps
    // its position in the list.
    parts << QString::number(data->moonSign) << QString::number(data->ascendantSign) << QString::number(data->tithi)
          << (data->weekday ? QString::number(*data->weekday) : QStringLiteral("null"));
    parts << labelMapKey(data->sunVedhaLabels) << labelMapKey(data->moonVedhaLabels);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// translateChartText() calls m_translate without testing it, so the member has to be callable once
// construction ends.
SarvatobhadraChakraPainter::SarvatobhadraChakraPainter(QString languageCode, std::optional<SarvatobhadraChartData> data,
    std::vector<QColor> bodyColours, KeyTranslator translate)
    : m_languageCode(std::move(languageCode))
    , m_data(std::move(data))
    , m_bodyColours(std::move(bodyColours))
    , m_translate(translatorOrService(std::move(translate)))
{
}

QString SarvatobhadraChakraPainter::translateChartText(const QString& key) const
{
    return m_translate(key);
}

// The weekday goes straight into the key: 0 gives "sbcDay0". The tithi table below asks for 0 to
// 6.
QString SarvatobhadraChakraPainter::sbcDayLabel(int weekday) const
{
    return translateChartText(QStringLiteral("sbcDay") + QString::number(weekday));
}

// Maps the 28-part index to a name. Index 21 is the nakshatra that the 27-part list lacks, so the
// indices above it are lowered by one before nakshatraKey(): 22 asks for 21, while 20 stays 20.
QString SarvatobhadraChakraPainter::nakshatraLabel28(int n) const
{
    // English alone has short forms, and they bypass the translator. Their keys are 28-part
    // indices too, so 25 and 26 already count the extra nakshatra.
    if (m_languageCode == QLatin1String("en")) {
        static const std::map<int, QString> shortForms
            = {{10, QStringLiteral("P. Phal.")}, {11, QStringLiteral("U. Phal.")}, {19, QStringLiteral("P. Ashadha")},
                {20, QStringLiteral("U. Ashadha")}, {25, QStringLiteral("P. Bhad.")}, {26, QStringLiteral("U. Bhad.")}};
        if (const auto it = shortForms.find(n); it != shortForms.end()) {
            return it->second;
        }
    }
    if (n == 21) {
        // The nakshatra, not the muhurta of the panchang, which has the key "abhijit".
        return translateChartText(QStringLiteral("abhijitNakshatra"));
    }
    return translateChartText(nakshatraKey(n > 21 ? n - 1 : n));
}

// The order of the sections matters: the tithi groups and the bodies are drawn over grid cells
// added before them. Every text that depends on the language is translated here, so the later
// steps handle finished strings.
std::vector<ChakraCell> SarvatobhadraChakraPainter::buildSarvatobhadraCells() const
{
    std::vector<ChakraCell> cells;
    // Without bodies there are 81 grid cells, 5 tithi groups, 28 × 11 side cells, 10 band labels
    // and 8 directions, 412 in all. The reserve leaves room for eight bodies before the vector has
    // to grow.
    cells.reserve(420);

    // The grid.
    std::map<std::pair<int, int>, QString> letters;
    for (const Letter& letter : letterTable()) {
        letters[{letter.row, letter.column}]
            = QString::fromUtf8(letter.latin) + QLatin1Char('\n') + QString::fromUtf8(letter.devanagari);
    }
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            ChakraCell cell;
            // The grid starts 1.6 units in, after the bands, so row 2, column 3 covers x 4.6 to
            // 5.6 and y 3.6 to 4.6.
            cell.rect = QRectF(QPointF(c + 1.6, r + 1.6), QPointF(c + 2.6, r + 2.6));
            if (const auto it = signPositions().find({r, c}); it != signPositions().end()) {
                cell.text = translateChartText(signAbbreviation(it->second));
                cell.fill = kSignFill;
                cell.group = QStringLiteral("signs");
            } else {
                const auto letter = letters.find({r, c});
                // A position without a letter still yields a cell, because its border has to be
                // drawn.
                cell.text = letter == letters.end() ? QString() : letter->second;
                cell.group = QStringLiteral("innerSounds");
            }
            cells.push_back(std::move(cell));
        }
    }

    // The tithi groups over the centre cross.
    struct Tithi {
        int row, column;
        std::vector<int> days;
        const char* group;
        const char* numbers;
    };
    // Days are the numbers sbcDayLabel() takes, and group is a translation key. The five positions
    // form a cross that letterTable() and signPositions() leave free, so no text lies beneath.
    const Tithi tithis[] = {{3, 4, {0, 2}, "sbcNanda", "1, 6, 11"}, {4, 3, {5}, "sbcRikta", "4, 9, 14"},
        {4, 4, {6}, "sbcPoorna", "5, 10, 15/30"}, {4, 5, {1, 3}, "bhadra", "2, 7, 12"},
        {5, 4, {4}, "sbcJaya", "3, 8, 13"}};
    for (const Tithi& tithi : tithis) {
        QStringList days;
        for (int day : tithi.days) {
            days << sbcDayLabel(day);
        }
        ChakraCell cell;
        // The rectangle is 0.025 units smaller on each side than the grid cell under it. That
        // lower cell supplies the visible border, as paint() draws none for a small text with line
        // breaks.
        cell.rect = QRectF(
            QPointF(tithi.column + 1.625, tithi.row + 1.625), QPointF(tithi.column + 2.575, tithi.row + 2.575));
        cell.text = days.join(QStringLiteral(", ")) + QLatin1Char('\n')
            + translateChartText(QString::fromLatin1(tithi.group)) + QLatin1Char('\n')
            + QString::fromLatin1(tithi.numbers);
        cell.small = true;
        cell.group = QStringLiteral("tithi");
        cells.push_back(std::move(cell));
    }

    // The four nakshatra sides.
    for (int side = 0; side < 4; ++side) {
        const double rotation = sideRotation(side);
        // Takes coordinates as if the cell were on the top side and turns them to the current
        // side. The returned pointer is valid only until the next cell is added, since growing the
        // vector may move its elements, so callers use it at once.
        auto addCell = [&](double left, double top, double right, double bottom, QString text, const char* group) {
            ChakraCell cell;
            cell.rect = rotateQuarterTurns(QRectF(QPointF(left, top), QPointF(right, bottom)), side);
            cell.text = std::move(text);
            cell.rotation = rotation;
            cell.small = true;
            cell.group = QString::fromLatin1(group);
            cells.push_back(std::move(cell));
            return &cells.back();
        };
        for (int j = 0; j < 7; ++j) {
            // The seven columns begin at 2.6, one unit past the grid's left edge at 1.6, which
            // leaves the corner cells to their letters.
            const double x0 = j + 2.6;
            const int n = sideNakshatra(side, j);
            addCell(
                x0, 0.4, x0 + 1, 0.7, m_data ? markText(m_data->sunVedhaLabels, n, *this) : QString(), "solarBindus");
            addCell(
                x0, 0.7, x0 + 1, 1.0, m_data ? markText(m_data->moonVedhaLabels, n, *this) : QString(), "lunarBindus");
            addCell(x0, 1.0, x0 + 1, 1.3, nakshatraLabel28(n), "nakshatras")->fill = kNakshatraFill;
            for (int p = 0; p < 4; ++p) {
                const double x = x0 + 0.25 * p;
                if (m_data) {
                    std::vector<const SarvatobhadraMarker*> here;
                    for (const auto& marker : m_data->markers) {
                        // Marker padas count from 1 and p from 0.
                        if (marker.nakshatra == n && marker.pada == p + 1) {
                            here.push_back(&marker);
                        }
                    }
                    const double k = static_cast<double>(here.size());
                    for (std::size_t i = 0; i < here.size(); ++i) {
                        const SarvatobhadraMarker& marker = *here[i];
                        QString text = translateChartText(bodyLabel(marker.body));
                        if (marker.retrograde) {
                            text += QLatin1Char('R');
                        }
                        // Bodies sharing a pada divide the one-unit depth of the outer grid cell
                        // evenly. With three of them, the second (i = 1) runs from 1.6 + 1/3 ≈
                        // 1.93 to about 2.27. k cannot be zero here, because the loop does not run
                        // for an empty list.
                        const double top = 1.6 + static_cast<double>(i) / k;
                        ChakraCell* cell = addCell(
                            x, top, x + 0.25, 1.6 + 1.0 / k + static_cast<double>(i) / k, std::move(text), "planets");
                        // A colour is set even when it is the black used for a body outside
                        // m_bodyColours: having one is what tells paint() to leave out the border.
                        cell->textColour
                            = marker.body >= 0 && static_cast<std::size_t>(marker.body) < m_bodyColours.size()
                            ? m_bodyColours[static_cast<std::size_t>(marker.body)]
                            : QColor(Qt::black);
                    }
                }
                addCell(x, 1.3, x + 0.25, 1.45,
                    QString::fromLatin1(padaSyllables()[static_cast<std::size_t>(n)][static_cast<std::size_t>(p)]),
                    "padaSounds");
                addCell(x, 1.45, x + 0.25, 1.5999999999999999, QString::number(p + 1), "padaNumbers");
            }
        }
    }

    // The band labels at the left ends of the top and bottom bands.
    const std::pair<double, const char*> bands[]
        = {{1.45, "pada"}, {1.3, "sbcPadaSound"}, {1.0, "nakshatra"}, {0.7, "sbcChandraBindu"}, {0.4, "sbcSuryaBindu"}};
    for (const auto& [t, key] : bands) {
        // The bands starting at 1.3 and 1.45 are half as deep as the other three, matching the
        // frames that paint() draws.
        const double u = t >= 1.3 ? 0.15 : 0.3;
        // Each label appears twice, in the top band and mirrored in the bottom one. For t = 1.0
        // these are y 1.0 to 1.3 and y 10.9 to 11.2. The left edge is t as well, so a box starts
        // at its own frame.
        for (const QRectF& rect : {QRectF(QPointF(t, t), QPointF(2.6, t + u)),
                 QRectF(QPointF(t, kUnits - t - u), QPointF(2.6, kUnits - t))}) {
            ChakraCell cell;
            cell.rect = rect;
            cell.text = translateChartText(QString::fromLatin1(key));
            // One group per key lets the top and bottom copies share a size without a long label
            // shrinking the other bands' labels.
            cell.group = QStringLiteral("label:") + QString::fromLatin1(key);
            cell.alignEnd = true;
            cell.small = true;
            // The exact comparison holds because t is copied unchanged from the literal 1.0 in the
            // table.
            if (t == 1.0) {
                cell.fill = kNakshatraFill;
            }
            cells.push_back(std::move(cell));
        }
    }

    // The directions.
    const QString north = translateChartText(QStringLiteral("directionNorth"));
    const QString east = translateChartText(QStringLiteral("directionEast"));
    const QString south = translateChartText(QStringLiteral("directionSouth"));
    const QString west = translateChartText(QStringLiteral("directionWest"));
    const QString dash = QStringLiteral("-");
    struct Direction {
        QRectF rect;
        QString text;
        int placement; // -1 start, 1 end, 0 centred
        double rotation;
    };
    constexpr double quarter = std::numbers::pi / 2;
    // East is at the top and north at the left. These boxes keep to the outermost strip, 0.02 to
    // 0.32 or 11.88 to 12.18, which fails the test for bordered cells in paint().
    const Direction directions[] = {
        {QRectF(QPointF(0.02, 0.02), QPointF(2.52, 0.32)), north + dash + east, -1, 0},
        {QRectF(QPointF(9.68, 0.02), QPointF(12.18, 0.32)), south + dash + east, 1, 0},
        {QRectF(QPointF(0.02, 11.88), QPointF(2.52, 12.18)), north + dash + west, -1, 0},
        {QRectF(QPointF(9.68, 11.88), QPointF(12.18, 12.18)), south + dash + west, 1, 0},
        {QRectF(QPointF(3.0, 0.02), QPointF(9.0, 0.32)), east, 0, 0},
        {QRectF(QPointF(3.0, 11.88), QPointF(9.0, 12.18)), west, 0, 0},
        {QRectF(QPointF(0.02, 3.0), QPointF(0.32, 9.0)), north, 0, -quarter},
        {QRectF(QPointF(11.88, 3.0), QPointF(12.18, 9.0)), south, 0, quarter},
    };
    for (const Direction& direction : directions) {
        ChakraCell cell;
        cell.rect = direction.rect;
        cell.text = direction.text;
        cell.rotation = direction.rotation;
        cell.small = true;
        cell.group = QStringLiteral("directions");
        cell.alignStart = direction.placement < 0;
        cell.alignEnd = direction.placement > 0;
        cells.push_back(std::move(cell));
    }
    return cells;
}

// The order counts: the fit state restyles the base, the language's fallback fonts come next, and
// colour and decoration are set last so that no earlier step can change them.
TextStyle SarvatobhadraChakraPainter::sarvatobhadraCellStyle(double fontSize) const
{
    const TextStyle base = appTextStyle({.fontSize = fontSize}, documentFontOf(globalSettings()));
    TextStyle style = m_fitState ? restyleWithFitState(*m_fitState, base, fontSize) : base;
    style = withLanguageFallback(fontService(), std::move(style), m_languageCode);
    style.color = 0xFF000000;
    style.decoration = TextDecoration::none;
    // The letters of the grid are Devanagari in every language.
    // Asked each time: the family's name changes once the local font files are in use.
    const std::optional<QString> devanagari
        = withFontFamily(fontService(), QStringLiteral("Noto Sans Devanagari"), TextStyle {}).fontFamily;
    if (devanagari) {
        QStringList fallback = style.fontFamilyFallback.value_or(QStringList());
        // Removing the family before putting it first moves it ahead of the language's own
        // fallbacks without listing it twice. The main family is untouched, so characters it has
        // are still drawn with it.
        fallback.removeAll(*devanagari);
        fallback.prepend(*devanagari);
        style.fontFamilyFallback = fallback;
    }
    return style;
}

// Measures the text once at fontSize and shrinks in proportion, never enlarging. At 50 pixels a
// unit, a turned cell 0.3 wide and 1 high offers 45.5 × 13.2 after the 0.91 and 0.88 margins. A
// text of 91 × 20 at size 16 then gets min(0.5, 0.66, 1) × 16 = 8.
double SarvatobhadraChakraPainter::fitChakraCellSize(const ChakraCell& cell, QSizeF size, double fontSize) const
{
    const QSizeF text = chakraTextSize(cell.text, sarvatobhadraCellStyle(fontSize));
    const double width = cell.rect.width() * size.width() / kUnits;
    const double height = cell.rect.height() * size.height() / kUnits;
    const bool turned = cell.rotation != 0;
    const double availableWidth = 0.91 * (turned ? height : width);
    const double availableHeight = 0.88 * (turned ? width : height);
    // Text sizes are raised to at least 1 so that an empty text cannot cause a division by zero.
    const double scale
        = std::min({availableWidth / std::max(text.width(), 1.0), availableHeight / std::max(text.height(), 1.0), 1.0});
    return fontSize * scale;
}

// Returns sizes parallel to cells. Each cell is fitted alone first; unless different sizes are
// allowed, every group then takes its smallest result, so 12, 9 and 15 all become 9.
std::vector<double> SarvatobhadraChakraPainter::sarvatobhadraFontSizes(
    const std::vector<ChakraCell>& cells, QSizeF size) const
{
    const double base = m_fitState ? m_fitState->currentFontSize : 20.0;
    std::vector<double> own;
    own.reserve(cells.size());
    for (const ChakraCell& cell : cells) {
        own.push_back(fitChakraCellSize(cell, size, base * (cell.small ? 0.8 : 1.0)));
    }
    const bool different
        = m_fitState ? m_fitState->settings.allowDifferentFontSizes : globalSettings().allowDifferentFontSizes;
    if (different) {
        return own;
    }
    std::map<QString, double> smallest;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // An empty text has nothing to fit, so it must not pull down the size of its group.
        if (cells[i].text.isEmpty()) {
            continue;
        }
        const auto [it, added] = smallest.try_emplace(cells[i].group, own[i]);
        if (!added) {
            it->second = std::min(it->second, own[i]);
        }
    }
    std::vector<double> sizes;
    sizes.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto it = smallest.find(cells[i].group);
        // A group whose texts are all empty has no entry, as happens to the mark cells when there
        // is no chart data; its cells keep their own sizes.
        sizes.push_back(it == smallest.end() ? own[i] : it->second);
    }
    return sizes;
}

void SarvatobhadraChakraPainter::paint(QPainter& painter, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    const double ux = w / kUnits;
    const double uy = h / kUnits;
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, h));
    painter.fillRect(QRectF(0, 0, w, h), Qt::white);
    QPen border(Qt::black, 0.7);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // Six nested frames mark the edges of the bands. Here and below x and y scale separately, so a
    // size that is not square stretches the figure instead of cropping it.
    for (double e : {0.4, 0.7, 1.0, 1.3, 1.45, 1.6}) {
        painter.drawRect(QRectF(QPointF(e * ux, e * uy), QPointF((kUnits - e) * ux, (kUnits - e) * uy)));
    }
    const std::vector<ChakraCell> cells = buildSarvatobhadraCells();
    const std::vector<double> sizes = sarvatobhadraFontSizes(cells, size);
    const double margin = 0.04 * ux;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ChakraCell& cell = cells[i];
        const QRectF rect(QPointF(cell.rect.left() * ux, cell.rect.top() * uy),
            QPointF(cell.rect.right() * ux, cell.rect.bottom() * uy));
        // The fill goes first, as it would otherwise cover the inner half of the cell's border.
        if (cell.fill) {
            painter.fillRect(rect, *cell.fill);
        }
        const bool inside = cell.rect.left() >= 0.35 && cell.rect.top() >= 0.35 && cell.rect.right() <= 11.85
            && cell.rect.bottom() <= 11.85;
        // Three kinds of cell go without a border: bodies (they have a text colour), tithi groups
        // (small, with line breaks) and directions (outside the frame). Letter cells have line
        // breaks too but are not small, so they keep theirs.
        if (!cell.textColour && (!cell.text.contains(QLatin1Char('\n')) || !cell.small) && inside) {
            painter.setPen(border);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        if (cell.text.isEmpty()) {
            continue;
        }
        const auto layout = chakraTextLayout(cell.text, sarvatobhadraCellStyle(sizes[i]));
        const QSizeF text = layout->size;
        painter.save();
        // The origin moves to the cell's centre before turning, so the text turns about that
        // centre. QPainter::rotate() takes degrees, while cells store radians.
        painter.translate(rect.center());
        painter.rotate(cell.rotation * 180.0 / std::numbers::pi);
        // Measures along the unturned width, which suits aligned cells because all of them have
        // rotation 0. With a width of 100, a margin of 2 and a text 30 wide, end alignment starts
        // at 50 - 2 - 30 = 18.
        const double half = rect.width() / 2;
        const double left = cell.alignEnd ? half - margin - text.width()
            : cell.alignStart             ? -half + margin
                                          : -text.width() / 2;
        drawChakraText(
            painter, *layout, cell.textColour.value_or(QColor(Qt::black)), QPointF(left, -text.height() / 2));
        painter.restore();
    }
    painter.restore();
}

void SarvatobhadraChakraPainter::attachFitState(std::shared_ptr<TextFitState> state)
{
    m_fitState = std::move(state);
}

// The maximum is returned whatever the size, as each cell shrinks its own text later in
// fitChakraCellSize(). The 20 matches the starting size used there without a state.
double SarvatobhadraChakraPainter::maxFitFontSize(QSizeF) const
{
    return m_fitState ? m_fitState->settings.maximumFontSize : 20.0;
}

// Language and chart data decide the texts. Body colours are left out because they do not change
// how large a text is.
QString SarvatobhadraChakraPainter::fitContentKey() const
{
    return m_languageCode + QLatin1Char(':') + sarvatobhadraDataKey(m_data);
}

} // namespace kelvora
