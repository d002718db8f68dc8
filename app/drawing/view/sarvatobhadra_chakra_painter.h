#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "common/key_translator.h"
#include "drawing/layout_node.h"
#include "drawing/text_fit.h"
#include "vedic/sarvatobhadra_model.h"

class QPainter;

namespace kelvora {

// One cell of the Sarvatobhadra figure, in units of a 12.2-unit square.
struct ChakraCell {
    QRectF rect; // left, top, right, bottom in units
    QString text; // may hold line breaks
    double rotation = 0; // radians: 0, +π/2 or −π/2
    std::optional<QColor> fill;
    std::optional<QColor> textColour; // none: black; a cell with one gets no border
    QString group; // cells of a group share one font size
    bool small = false; // size factor 0.8
    bool alignEnd = false;
    bool alignStart = false;
};

inline constexpr double kSarvatobhadraUnits = 12.2;

// Turns a unit rect by quarter turns about the figure's centre: (x, y) → (12.2 − y, x) each.
QRectF rotateQuarterTurns(const QRectF& rect, int turns);

// Draws the Sarvatobhadra chakra: the 9 × 9 grid of letters and signs with the tithi groups in
// its centre, the four sides of seven nakshatras each with their marks, syllables, pada numbers
// and the bodies standing in each pada, the band labels and the directions. Rebuilt with its
// host and always repainted; inside an auto-fit box its texts size from the box's state but never
// lower the box's common size.
class SarvatobhadraChakraPainter : public PainterParticipant, public TextFitParticipant {
public:
    SarvatobhadraChakraPainter(QString languageCode, std::optional<SarvatobhadraChartData> data,
        std::vector<QColor> bodyColours, KeyTranslator translate = {});

    void paint(QPainter& painter, QSizeF size) const override;

    std::vector<ChakraCell> buildSarvatobhadraCells() const;
    std::vector<double> sarvatobhadraFontSizes(const std::vector<ChakraCell>& cells, QSizeF size) const;
    double fitChakraCellSize(const ChakraCell& cell, QSizeF size, double fontSize) const;
    TextStyle sarvatobhadraCellStyle(double fontSize) const;
    QString nakshatraLabel28(int nakshatra) const;
    QString sbcDayLabel(int weekday) const;
    QString translateChartText(const QString& key) const;

    bool needsRepaint(const SarvatobhadraChakraPainter&) const { return true; }

    void attachFitState(std::shared_ptr<TextFitState> state) override;
    double maxFitFontSize(QSizeF size) const override;
    QString fitContentKey() const override;

    const QString& languageCode() const { return m_languageCode; }
    const std::optional<SarvatobhadraChartData>& data() const { return m_data; }

private:
    QString m_languageCode;
    std::optional<SarvatobhadraChartData> m_data;
    std::vector<QColor> m_bodyColours;
    KeyTranslator m_translate;
    std::shared_ptr<TextFitState> m_fitState;
};

// The text form of the chart data the fit content key is made of ("null" without data).
QString sarvatobhadraDataKey(const std::optional<SarvatobhadraChartData>& data);

} // namespace kelvora
