#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "astro/chart_point.h"
#include "common/json.h"
#include "common/key_translator.h"
#include "common/moment.h"
#include "dasa/tamil_solar_date.h"
#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "kp/jamakol_analysis.h"
#include "kp/jamakol_state.h"

// The Jamakol tables: the frame they share, the positions and calculation details of a state and
// the five analysis tables of its reading, with the longitude and time texts of the Jamakol views.

namespace kelvora {

struct ChartAnalysis;

// What the Jamakol views read of the current chart: its natal day details and first nine bodies.
// Sunrise, sunset and next sunrise are readings of the local clock, held as moments.
struct JamakolChartInputs {
    Moment question; // UT instant
    Moment localQuestion; // the same on the local clock
    Moment localSunrise;
    Moment localSunset;
    Moment nextLocalSunrise;
    std::optional<int> arudamNumber;
    std::optional<TamilSolarDate> tamilSolarDate;
    double maandiAscendant = 0;
    std::vector<ChartPoint> positions; // Sun .. Ketu, at most nine

    Microseconds localOffset() const { return localQuestion - question; }
    Moment instantOf(Moment localReading) const { return localReading - localOffset(); }
};

// The inputs of a chart analysis: none without its natal day details or with no positions.
std::optional<JamakolChartInputs> jamakolChartInputsOf(const ChartAnalysis* analysis);

// How the Jamakol views are drawn: the translator, the body's default text (document font and
// the theme's text colour at the base size), the theme colours and two settings.
struct JamakolContext {
    KeyTranslator translate; // none: the process-wide translation
    TextStyle baseStyle;
    quint32 textColor = 0xFF000000;
    quint32 accentColor = 0xFF014C81; // table shading
    quint32 borderColor = 0xFFC9CED6; // rules and outlines
    quint32 backgroundColor = 0xFFFFFFFF;
    quint32 chartColor = 0xFFFDF8EC; // the square of sign cells
    // A body's colour made legible on the cells; none: the text colour.
    std::function<std::optional<quint32>(int body)> bodyColor;
    bool monthFirstDate = false;
    bool functionalSigns = true;
    // The left and right ring labels turned by three quarter turns (a painter of the view layer);
    // none: laid out unturned.
    std::function<LayoutNode(const QString& text, quint32 color, bool arrowFirst, QSizeF size)> turnedRingLabel;

    QString tr(const QString& key) const;
    KeyTranslator translator() const; // never empty
    quint32 colorOfBody(int body) const;
    TextStyle style(double fontSize, int weight, std::optional<quint32> color = std::nullopt) const;
};

// A table: `rows` of texts (the heading first when `headingRow`), flex weights by column (empty:
// equal columns). Heading shaded at 10 % of the accent, even rows below it at 4 %; a 1-pixel rule
// between rows; bold heading and first column. Keys "jamakol-table", "jamakol-table-heading".
LayoutNode buildJamakolTable(const std::vector<QStringList>& rows, const std::vector<double>& columnWeights,
    const JamakolContext& context, bool headingRow = true);
// One row of padded text cells, bold where `bold` says (the heading: all; else the first).
std::vector<LayoutNode> jamakolTableRow(const QStringList& texts, bool heading, const JamakolContext& context);

// The sign shown with the degree text (a longitude rounding up into the next sign is in it), a
// space and the sign-relative degrees.
QString signAndDegreeText(double longitude, const JamakolContext& context);
// An instant on the chart's local clock: "dd/MM/yyyy HH:mm:ss", or "MM/dd/yyyy …" with
// "monthFirstDate".
QString formatJamakolDateTime(Moment instant, const JamakolChartInputs& chart, const JamakolContext& context);

// A clock reading held as a moment in a "yyyy", "MM", "dd", "HH", "mm", "ss" pattern.
QString jamakolClockText(Moment localReading, const QString& pattern);

LayoutNode buildJamakolPositionsTable(const JamakolState& state, const JamakolContext& context);
LayoutNode formatJamakolDetails(
    const JamakolState& state, const JamakolChartInputs& chart, const JamakolContext& context);

// The "questionHouse" property: a whole number, 10 when missing, clamped to 1..12.
int jamakolQuestionHouse(const Json& properties);

// The reading of a state for the chart and a question house.
JamakolAnalysis jamakolAnalysisOf(
    const JamakolState& state, const JamakolChartInputs& chart, const JamakolContext& context, int questionHouse);

// The table of an analysis kind: dignities, relationships, aspects, motion or findings.
LayoutNode buildJamakolAnalysisTable(const Json& properties, const JamakolState& state, const JamakolChartInputs& chart,
    JamakolObject kind, const JamakolContext& context);

// Translation keys of a body's short name ("Su" … "asc") and the shown text of a status key.
QString jamakolShortNameKey(int body);
QString jamakolStatusText(const QString& statusKey, const JamakolContext& context);

} // namespace kelvora
