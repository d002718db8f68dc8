#pragma once

#include <array>
#include <span>
#include <vector>

#include <QString>
#include <QStringList>

#include "astro/chart_point.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"
#include "vedic/year_lord.h"

namespace kelvora {

// The Tajika tables of the annual chart shown by the varshaphala object: sahams, harsha bala,
// panchvargeeya bala, the year lords, the vedhas and the entries of the tripataki chakra. Every
// one reads the annual layer of the analysis (its bodies, houses and day flag).

// The current text size of the table cells, one value for the whole program (`designTextSize`).
double tableConstantValue();
// Chooses the table text size for an interface language: 15 for Tamil ("ta"), 16 for any other.
void applyLanguageTableTextSize(const QString& languageCode);
// The start-up rule: 15 for Tamil on a layout that is neither desktop nor tablet.
void applyStartupTableTextSize(const QString& languageCode);

// True while the page is drawn on the display, false when it is printed.
bool isDisplayMode(const VedicRenderContext& context);

// The abbreviation key of a body ("Su" … "Fo", 13 "asc"); "" for any other index.
QString planetAbbreviation(int body);

// The title key and meaning key of saham `index` (0..39); empty outside.
QString sahamKey(int index);
QString sahamMeaningKey(int index);

// The untranslated cell texts of one saham at longitude `longitude`.
struct SahamTexts {
    QString key;
    QString meaningKey;
    QString signKey;
    QString degree;
    QString lordKey;
};
SahamTexts sahamTexts(int index, double longitude, const VedicRenderContext& context);

// One body row: five cells (compact) or ten (the right saham after the left one).
std::vector<LayoutNode> sahamsTableRow(int row, const SahamTexts& left, const SahamTexts& right,
    const VedicObjectSettings& settings, const VedicRenderContext& context);
// The framed table titled "sahams": 20 rows of two sahams (r beside r + 20), or 40 rows of one
// when the context is light.
LayoutNode sahamsTable(
    const VedicObjectSettings& settings, const std::array<double, 40>& sahams, const VedicRenderContext& context);

// What the harsha rules read of a point's chart: its twelve houses and its day flag.
struct HarshaChart {
    std::span<const HouseCusp> houses;
    bool dayBirth = true;
};
// The four harsha parts (0 or 5) and their total of one of Sun to Saturn.
int harshaPlacePoints(const ChartPoint& point, const HarshaChart& chart);
int harshaOwnOrExaltationPoints(const ChartPoint& point);
int harshaGenderHousePoints(const ChartPoint& point, const HarshaChart& chart);
int harshaDayNightPoints(const ChartPoint& point, const HarshaChart& chart);
int harshaBalaTotal(const ChartPoint& point, const HarshaChart& chart);

LayoutNode harshaBalaTable(const VedicObjectSettings& settings, std::span<const ChartPoint> bodies,
    const HarshaChart& chart, const VedicRenderContext& context);

// The seven columns Sun to Saturn of the panchvargeeya rows: kshetra, uchcha, hudda, drekkana,
// navamsha, total, vishwa; each text with two decimals.
std::array<std::array<QString, 7>, 7> panchvargeeyaTexts(std::span<const ChartPoint> bodies);
LayoutNode panchvargeeyaBalaTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// The year lords of the annual chart: eight label keys with their value texts.
struct YearLordRow {
    QString labelKey;
    QString value;
};
// "<name> (<vishwa>)" of a planet of the annual list.
QString yearLordCell(int planet, std::span<const ChartPoint> annualPoints, const VedicRenderContext& context);
std::vector<YearLordRow> varsheshwaraRows(std::span<const YearLordCandidate> candidates, const AnnualChartInput& input,
    std::span<const ChartPoint> annualPoints, const VedicRenderContext& context);
LayoutNode varsheshwaraTable(
    const VedicObjectSettings& settings, const std::vector<YearLordRow>& rows, const VedicRenderContext& context);

// The sign (0..11) of a planet moved by the running year: the Moon by a cycle of 9, Mars, Rahu and
// Ketu of 6, the others of 4; Rahu and Ketu backwards.
int tripatakiSign(int planet, double longitude, int runningYear);

// The short keys, each followed by a blank, of the planets 0..8 whose moved sign falls on a vedha
// sign of the planet (never the planet itself) or of the ascendant.
QString planetVedhas(
    int planet, std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const KeyTranslator& tr);
QString ascendantVedhas(
    std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const KeyTranslator& tr);

// Eight rows: Moon, ascendant, Sun, Mars … Saturn.
std::vector<YearLordRow> vedhaRows(
    std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const VedicRenderContext& context);
LayoutNode vedhasTable(
    const VedicObjectSettings& settings, const std::vector<YearLordRow>& rows, const VedicRenderContext& context);

// One sign of the tripataki chakra: its number 1..12 and the bodies moved into it.
struct TripatakiEntry {
    int sign = 1;
    QStringList bodies;
};
// Twelve entries from the ascendant's sign onwards.
std::vector<TripatakiEntry> signsWithPlanetsFromAscendant(
    std::span<const ChartPoint> annualPoints, int ascendantSign, int runningYear, const VedicRenderContext& context);

} // namespace kelvora
