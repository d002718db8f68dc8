/*
 * Scores ten compatibility tests between a boy's and a girl's chart and lays them out as a table
 * with an average. The table function owns the running sum; each row runs one test, adds its score
 * and builds five cells, so the total row has to come after all ten. Tests made of two halves give
 * at most 50 for each, which keeps a test within 0 to 100. Lords travel as body indices, Sun 0 to
 * Saturn 6 with the nodes above, and serve both as table positions and as places in a chart's list
 * of bodies. Nothing is kept between builds.
 */
#include "objects/chakras/kp_match_table.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "analysis/current_periods.h"
#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "objects/chakras/koota_table.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

using RelationTable = std::array<std::array<double, 7>, 7>;

// Rows and columns Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn.
constexpr RelationTable kPartnerRelation = {{
    {100, 100, 100, 50, 100, 0, 0},
    {100, 100, 50, 100, 50, 50, 50},
    {100, 100, 100, 0, 100, 50, 50},
    {50, 0, 50, 100, 50, 50, 100},
    {100, 100, 100, 0, 100, 0, 50},
    {0, 0, 50, 100, 50, 100, 100},
    {0, 0, 0, 100, 50, 100, 100},
}};

// Same order of rows and columns as above, but at most 50, because the second test adds one value
// from each chart. The direction matters: Moon to Mercury gives 50, Mercury to Moon 0.
constexpr RelationTable kSeventhRelation = {{
    {50, 50, 50, 25, 50, 0, 0},
    {50, 50, 50, 50, 50, 25, 25},
    {50, 50, 50, 0, 50, 25, 25},
    {25, 0, 25, 50, 25, 25, 50},
    {50, 50, 50, 0, 50, 0, 25},
    {0, 0, 50, 50, 25, 50, 50},
    {0, 0, 0, 50, 25, 50, 50},
}};

// Each lord of the seventh cusp or of the running periods found among the partner's ruling
// planets; three of them (49.98) count as the full 50.
constexpr double kRulingShare = 16.66;

double relation(const RelationTable& table, int from, int to)
{
    // A node has no row or column here, so callers replace it by its sign lord first; an
    // unresolved node throws instead of reading past the table.
    if (from < 0 || from > 6 || to < 0 || to > 6) {
        throw ArgumentError(QStringLiteral("Invalid relation lords: %1, %2").arg(from).arg(to));
    }
    return table[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

bool within(double arc, double low, double high)
{
    // Both ends belong to the band, so 84 and 96 are each inside 84 to 96.
    return arc >= low && arc <= high;
}

// The two charts of a test, the person's first.
struct Side {
    // References only: the charts must outlive the Side, which holds for the temporaries bothSides
    // builds for one call.
    const ChartAnalysis& person;
    const ChartAnalysis& partner;
};

const std::vector<ChartPoint>& bodiesOf(const ChartAnalysis& chart)
{
    return chart.pointsOf(ChartLayer::natal);
}

// The house counts from 0: 0 is the first cusp, 6 the seventh and 10 the eleventh. Only the number
// of cusps is checked, so a caller must pass 0 to 11.
const HouseCusp& cuspOf(const ChartAnalysis& chart, int house)
{
    const std::vector<HouseCusp>& cusps = chart.cuspsOf(ChartLayer::natal);
    if (static_cast<int>(cusps.size()) != 12) {
        throw ArgumentError(QStringLiteral("The chart has no twelve cusps"));
    }
    return cusps[static_cast<std::size_t>(house)];
}

// The body index is used directly as the position in the natal list, so that list has to be in
// body order, with the Moon at 1. An index beyond the list throws.
const ChartPoint& bodyOf(const ChartAnalysis& chart, int body)
{
    const std::vector<ChartPoint>& bodies = bodiesOf(chart);
    if (body < 0 || body >= static_cast<int>(bodies.size())) {
        throw ArgumentError(QStringLiteral("The chart has no body %1").arg(body));
    }
    return bodies[static_cast<std::size_t>(body)];
}

// House number 1 to 12 of a body's longitude in a chart between that chart's KP cusps.
int houseNumberIn(const ChartAnalysis& chart, double longitude)
{
    // The lookup counts houses from 0, while the tests and the printed texts count from 1.
    return chalitHouseOfLongitude(chart.cuspsOf(ChartLayer::natal), false, longitude) + 1;
}

bool isNode(int body)
{
    return body > 6;
}

class Labels {
public:
    explicit Labels(const VedicRenderContext& context)
        : m_context(context)
    {
    }
    QString of(int body) const { return m_context.tr(bodyLabel(body)); }
    // A node stands for the lord of its sign: "Ra(Ju)".
    QString effective(int lord, const ChartAnalysis& chart) const
    {
        if (!isNode(lord)) {
            return of(lord);
        }
        return of(lord) + QLatin1Char('(') + of(planetSignLord(bodyOf(chart, lord))) + QLatin1Char(')');
    }
    QString joined(const std::vector<int>& bodies) const
    {
        QStringList parts;
        for (const int body : bodies) {
            parts << of(body);
        }
        return parts.join(QLatin1Char(','));
    }

private:
    // Held by reference, so a Labels object must not outlive the context it was made with.
    const VedicRenderContext& m_context;
};

// Gives the index to use in the relation tables. Signs are ruled by Sun to Saturn only, so a node
// always becomes 0 to 6: a node in Sagittarius counts as Jupiter, 4. Labels::effective shows the
// same replacement in brackets.
int effectiveLord(int lord, const ChartAnalysis& chart)
{
    return isNode(lord) ? planetSignLord(bodyOf(chart, lord)) : lord;
}

QString lordInHouse(const Labels& labels, int lord, int house)
{
    return labels.of(lord) + QLatin1Char('-') + QString::number(house);
}

bool contains(const std::vector<int>& bodies, int body)
{
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

// The lords against the partner's ruling planets: each found adds a share, a node not found adds
// it when its sign or star lord is found; a person above 49 counts as 50.
struct PersonScore {
    QString text;
    // One person's half of a test, 0 to 50; bothSides and arcTest add two of them.
    double score = 0.0;
};
// The lords come from the person's chart and the ruling planets from the partner's. A lord listed
// twice earns its share twice: sign lord and star lord both Venus, with Venus ruling, give 33.32.
// The text reads lords, a slash, then the ruling planets.
PersonScore rulingScore(const std::vector<int>& lords, const Side& side, const Labels& labels, bool translateNodeLords)
{
    const std::vector<int> ruling = kpRulingPlanets(side.partner);
    QStringList pieces;
    double score = 0.0;
    for (const int lord : lords) {
        QString piece = labels.of(lord);
        bool found = contains(ruling, lord);
        if (isNode(lord)) {
            // The node is read in the person's own chart, where it acts as lord, not in the
            // partner's.
            const ChartPoint& node = bodyOf(side.person, lord);
            const int signLord = planetSignLord(node);
            const int starLord = pointStarLord(node);
            const auto label = [&](int body) { return translateNodeLords ? labels.of(body) : bodyLabel(body); };
            piece += QLatin1Char('(') + label(signLord) + QLatin1Char(',') + label(starLord) + QLatin1Char(')');
            // One share at most for a node, even when the node and both of its lords are ruling.
            found = found || contains(ruling, signLord) || contains(ruling, starLord);
        }
        if (found) {
            score += kRulingShare;
        }
        pieces << piece;
    }
    // Three shares add up to 49.98, which would print as 99.96 for two full halves; lifting them
    // to 50 lets the test reach exactly 100. One or two shares, 16.66 or 33.32, stay as they are.
    return {pieces.join(QLatin1Char(',')) + QLatin1Char('/') + labels.joined(ruling), score > 49.0 ? 50.0 : score};
}

// Dasa, bhukti and antara lords running at the present, as body indices; a level whose periods do
// not reach the present is left out.
std::vector<int> currentDasaLords(const ChartAnalysis& chart, Moment localNow)
{
    std::vector<int> lords;
    for (const VimshottariPeriod* period : {currentDasaPeriod(chart, localNow), currentBhuktiPeriod(chart, localNow),
             currentAnthraPeriod(chart, localNow)}) {
        // The lord of a period counts in Vimshottari order from Ketu, not in body order, so it is
        // checked against the nine entries and then mapped. Without the mapping, 0 would be taken
        // for the Sun.
        if (period && period->lord >= 0 && period->lord < 9) {
            lords.push_back(kVimshottariOrder[static_cast<std::size_t>(period->lord)]);
        }
    }
    return lords;
}

// The person's text and score of one test, for tests scored per person and summed.
using PersonTest = PersonScore (*)(const Side&, const Labels&, Moment);

// Takes the sign, star and sub lords of the person's seventh cusp, so three shares are possible.
PersonScore seventhCuspLordsRuling(const Side& side, const Labels& labels, Moment)
{
    const HouseCusp& seventh = cuspOf(side.person, 6);
    return rulingScore(
        {planetSignLord(seventh), positionStarLord(seventh), positionSubLord(seventh)}, side, labels, false);
}

// With fewer than three levels running there are fewer lords and a lower possible score; with none
// the score is 0 and the text starts at the slash.
PersonScore dasaLordsRuling(const Side& side, const Labels& labels, Moment localNow)
{
    return rulingScore(currentDasaLords(side.person, localNow), side, labels, true);
}

// The lord is found from the partner's Moon, but its house is counted in the person's chart, from
// that lord's place there.
PersonScore moonStarLordHouse(const Side& side, const Labels& labels, Moment)
{
    const int lord = pointStarLord(bodyOf(side.partner, 1));
    const int house = houseNumberIn(side.person, bodyOf(side.person, lord).longitude);
    const bool good = house == 2 || house == 3 || house == 5 || house == 7 || house == 9 || house == 11;
    return {lordInHouse(labels, lord, house), good ? 50.0 : 0.0};
}

// The person's ruling planets are placed in the partner's chart. There are five entries at 10
// points each, so the half cannot pass 50. A planet that rules twice is printed and counted twice.
PersonScore rulingPlanetsHouse(const Side& side, const Labels& labels, Moment)
{
    QStringList pieces;
    double score = 0.0;
    for (const int planet : kpRulingPlanets(side.person)) {
        const int house = houseNumberIn(side.partner, bodyOf(side.partner, planet).longitude);
        pieces << lordInHouse(labels, planet, house);
        if (house == 2 || house == 7 || house == 11) {
            score += 10.0;
        }
    }
    return {pieces.join(QLatin1Char(',')), score};
}

// The sub lord of the person's eleventh cusp is placed in the partner's chart; houses 6, 8 and 12
// give nothing and the other houses the full half.
PersonScore eleventhSubLordHouse(const Side& side, const Labels& labels, Moment)
{
    const int lord = positionSubLord(cuspOf(side.person, 10));
    const int house = houseNumberIn(side.partner, bodyOf(side.partner, lord).longitude);
    return {lordInHouse(labels, lord, house), house == 6 || house == 8 || house == 12 ? 0.0 : 50.0};
}

// The arc test of one chart: the person's lord to the partner's lord, both read in this chart.
PersonScore lordArc(const ChartAnalysis& chart, int own, int other, const Labels& labels)
{
    const double from = bodyOf(chart, own).longitude;
    const double to = bodyOf(chart, other).longitude;
    return {labels.of(own) + QLatin1Char('-') + fixed(from, 2) + QStringLiteral(" | ") + labels.of(other)
            + QLatin1Char('-') + fixed(to, 2),
        kpArcScore(from, to)};
}

// Runs the test twice with the charts swapped, so each person is once the one being judged. Both
// chart pointers must be set, which kpMatchTest checks before it gets here.
KpMatchTestResult bothSides(const KpMatchCharts& charts, const Labels& labels, PersonTest test)
{
    const PersonScore boy = test({*charts.boyChart, *charts.girlChart}, labels, charts.localNow);
    const PersonScore girl = test({*charts.girlChart, *charts.boyChart}, labels, charts.localNow);
    return {boy.text, girl.text, boy.score + girl.score};
}

// Each half starts from that person's own lord and is measured in that person's own chart. The two
// arcs therefore come from different longitudes and may land in different bands.
KpMatchTestResult arcTest(const KpMatchCharts& charts, const Labels& labels, int boyLord, int girlLord)
{
    const PersonScore boy = lordArc(*charts.boyChart, boyLord, girlLord, labels);
    const PersonScore girl = lordArc(*charts.girlChart, girlLord, boyLord, labels);
    return {boy.text, girl.text, boy.score + girl.score};
}

Insets kpMatchPadding(int column, const VedicRenderContext& context)
{
    const double side = context.light() ? 1.0 : column == 0 ? 5.0 : 3.0;
    return {side, 0.0, side, 0.0};
}

// One weight for each of the five cells of a row: number, boy, girl, maximum and gained.
const std::vector<double> kKpMatchColumnWeights = {1, 8, 8, 2, 2};

} // namespace

// In the first test the boy's lord is the row and the girl's the column, so swapping them can
// change the score: Moon to Mercury gives 100, Mercury to Moon 0.
double kpPartnerRelationScore(int from, int to)
{
    return relation(kPartnerRelation, from, to);
}

double kpSeventhRelationScore(int from, int to)
{
    return relation(kSeventhRelation, from, to);
}

double kpArcScore(double from, double to)
{
    // The arc runs forward only, with 360 added when it passes 0 Aries: from 350 to 50 it is 60
    // and scores 50, while from 50 to 350 it is 300 and scores 25. Both longitudes are expected
    // within one circle.
    const double arc = to < from ? to - from + 360.0 : to - from;
    if (within(arc, 84, 96)) {
        return 0.0;
    }
    // The band around 0 is split by the wrap, so 358 and 3 both count as conjunct. A lord measured
    // to itself has arc 0 and scores 50.
    if (arc >= 354 || arc <= 6) {
        return 50.0;
    }
    if (within(arc, 148, 153) || within(arc, 172, 188)) {
        return 0.0;
    }
    if (within(arc, 43, 47) || within(arc, 132, 138)) {
        return 12.5;
    }
    if (within(arc, 52, 66) || within(arc, 68, 76) || within(arc, 106, 110) || within(arc, 114, 130)
        || within(arc, 141, 147)) {
        return 50.0;
    }
    // Takes the gaps between the bands, such as 50 or 67, and the whole stretch above 188 and
    // below 354.
    return 25.0;
}

std::vector<int> kpRulingPlanets(const ChartAnalysis& chart)
{
    const HouseCusp& first = cuspOf(chart, 0);
    const ChartPoint& moon = bodyOf(chart, 1);
    // The day is cut from the birth's local clock, so the lord changes at local midnight. Floor
    // rounds toward the past, which keeps moments before the epoch on their own day.
    const auto day = std::chrono::floor<std::chrono::days>(chart.birth.local());
    // Sunday 0 … Saturday 6 are the Sun … Saturn, the lords of the days.
    const int dayLord = static_cast<int>(std::chrono::weekday(day).c_encoding());
    // Always five entries, and repeats are kept: the tests that score against this list look for
    // membership, while rulingPlanetsHouse counts each entry.
    return {planetSignLord(first), positionStarLord(first), planetSignLord(moon), pointStarLord(moon), dayLord};
}

KpMatchTestResult kpMatchTest(const KpMatchCharts& charts, int test, const VedicRenderContext& context)
{
    // Checked before the charts, so a number outside the range gives an empty result even when a
    // chart is missing.
    if (test < 0 || test > 9) {
        return {};
    }
    if (!charts.boyChart || !charts.girlChart) {
        throw ArgumentError(QStringLiteral("The KP matching needs both charts"));
    }
    const ChartAnalysis& boy = *charts.boyChart;
    const ChartAnalysis& girl = *charts.girlChart;
    const Labels labels(context);
    switch (test) {
    case 0: {
        // The text shows the sub lord itself with its sign lord in brackets if it is a node; the
        // score uses only the replaced lord.
        const int boyLord = positionSubLord(cuspOf(boy, 0));
        const int girlLord = positionSubLord(cuspOf(girl, 0));
        return {labels.effective(boyLord, boy), labels.effective(girlLord, girl),
            kpPartnerRelationScore(effectiveLord(boyLord, boy), effectiveLord(girlLord, girl))};
    }
    case 1: {
        KpMatchTestResult result;
        for (const ChartAnalysis* chart : {&boy, &girl}) {
            const int first = positionSubLord(cuspOf(*chart, 0));
            const int seventh = positionSubLord(cuspOf(*chart, 6));
            // Each chart is judged within itself, first cusp against seventh, and the two values
            // of up to 50 are summed.
            const QString text = labels.effective(first, *chart) + QLatin1Char('-') + labels.effective(seventh, *chart);
            (chart == &boy ? result.boyText : result.girlText) = text;
            result.score += kpSeventhRelationScore(effectiveLord(first, *chart), effectiveLord(seventh, *chart));
        }
        return result;
    }
    case 2: {
        const int boySign = signIndexOfValue(cuspOf(boy, 0).kpCusp);
        const int girlSign = signIndexOfValue(cuspOf(girl, 0).kpCusp);
        // Elements by sign modulo 4: fire, earth, air, water; fire suits neither earth nor water.
        const int a = boySign % 4;
        const int b = girlSign % 4;
        // Checked in both directions, so the order of the charts does not matter. Leo is 4 and
        // Cancer 3, which leave 0 and 3: fire against water, score 0. Two fire signs score 100.
        const bool clash = (a == 0 && (b == 1 || b == 3)) || (b == 0 && (a == 1 || a == 3));
        return {context.tr(signAbbreviation(boySign)), context.tr(signAbbreviation(girlSign)), clash ? 0.0 : 100.0};
    }
    case 3:
        return arcTest(charts, labels, planetSignLord(cuspOf(boy, 0)), planetSignLord(cuspOf(girl, 0)));
    // Sub lords can be nodes, and here they stay nodes: the arc needs only a longitude, which a
    // node has, so no sign lord takes its place.
    case 4:
        return arcTest(charts, labels, positionSubLord(cuspOf(boy, 6)), positionSubLord(cuspOf(girl, 6)));
    case 5:
        return bothSides(charts, labels, moonStarLordHouse);
    case 6:
        return bothSides(charts, labels, seventhCuspLordsRuling);
    case 7:
        return bothSides(charts, labels, rulingPlanetsHouse);
    case 8:
        return bothSides(charts, labels, eleventhSubLordHouse);
    default:
        return bothSides(charts, labels, dasaLordsRuling);
    }
}

QString kpMatchAverageText(double sum)
{
    // Ten tests of 100 make 1000 the full sum: 640 prints as "64.00%".
    return fixed(sum / 1000.0 * 100.0, 2) + QLatin1Char('%');
}

std::vector<LayoutNode> kpMatchRow(
    double& sum, const KpMatchCharts& charts, int test, const VedicRenderContext& context)
{
    const KpMatchTestResult result = kpMatchTest(charts, test, context);
    // Each call adds to the caller's sum, so building the same row twice would count its test
    // twice.
    sum += result.score;
    // The printed number counts from 1, the test index from 0. The array must keep one text for
    // each column of the loop below.
    const QString texts[] = {QString::number(test + 1) + QLatin1Char('.'), result.boyText, result.girlText,
        QStringLiteral("100%"), fixed(result.score, 2) + QLatin1Char('%')};
    const std::optional<quint32> tint = vedicRowTint(test, context);
    std::vector<LayoutNode> cells;
    for (int column = 0; column < 5; ++column) {
        LayoutNode text
            = kootaText(texts[column], context, column == 0 ? vedicLabelWeight(context) : vedicValueWeight(context));
        if (column >= 3) {
            text.textAlign = TextAlign::right;
        }
        cells.push_back(vedicCell(
            std::move(text), {kpMatchPadding(column, context), tint, vedicDividerRule(context), std::nullopt}));
    }
    return cells;
}

LayoutNode kpMatchComparisonTable(const KpMatchCharts& charts, const VedicRenderContext& context)
{
    double sum = 0.0;
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(kootaHeaderRow(
        {QString(), QStringLiteral("boy"), QStringLiteral("girl"), QStringLiteral("max"), QStringLiteral("gained")},
        charts.boyName, charts.girlName, QStringLiteral("kp-match"), context,
        {vedicLabelWeight(context), 2, context.light(), 3}));
    // Has to finish before the total row, whose text is made from the sum at that moment.
    for (int test = 0; test < 10; ++test) {
        rows.push_back(kpMatchRow(sum, charts, test, context));
    }
    rows.push_back(kootaTotalRow(context, 5, kpMatchAverageText(sum), QStringLiteral("100%")));
    return kootaTableBox(vedicTable(std::move(rows), kKpMatchColumnWeights), QStringLiteral("kp-match"), context);
}

} // namespace kelvora
