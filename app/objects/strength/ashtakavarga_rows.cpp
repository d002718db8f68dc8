/*
 * Builds the text rows of the ashtakavarga tables from bindu counts that the chart analysis
 * supplies. A table key selects either one reference's table, with a row per contributor, or the
 * summary with a row per reference; a further function gives the summary's totals by sign with
 * their houses. Two numberings meet here: contributors run Sun to Saturn as 0 to 6 with the
 * ascendant as 7, while table kinds put the ascendant at 0 and Sun to Saturn at 1 to 7.
 */
#include "objects/strength/ashtakavarga_rows.h"

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/positions/varga_tables.h"
#include "objects/positions/vedic_chart_values.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

QString planetLabel(int body, const VedicRenderContext& context)
{
    return context.light() ? bodyLabel(body) : bodyFullNameKey(body);
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

std::vector<AshtakavargaTableRow> buildAshtakavargaBinduRows(
    int kindIndex, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    const PrastaraTable& table = ashtakavargaContributionsOf(analysis, kindIndex);
    // Kinds 1 to 7 read natal points 0 to 6, so those have to be Sun to Saturn in that order.
    const double reference = kindIndex == 0 ? natalAscendantCusp(analysis).kpCusp
                                            : analysis.pointsOf(ChartLayer::natal).at(kindIndex - 1).longitude;
    const int first = signIndexOfValue(reference);
    // Columns start at the reference's own sign and wrap: with first = 10, column 3 gives 13, so
    // index 1, headed 2.
    auto signAt = [first](int column) { return static_cast<std::size_t>(posMod(first + column, 12)); };

    std::vector<AshtakavargaTableRow> rows;
    AshtakavargaTableRow header {QStringLiteral("planet"), {}, QString()};
    for (int c = 0; c < 12; ++c) {
        header.cells[static_cast<std::size_t>(c)] = number(static_cast<int>(signAt(c)) + 1);
    }
    rows.push_back(header);
    // Contributor rows of the table run Sun … Saturn, ascendant; shown Saturn, Jupiter, Mars, Sun,
    // Venus, Mercury, Moon, ascendant.
    constexpr int shown[] = {6, 4, 2, 0, 5, 3, 1, 7};
    // Added up by shown column, not by sign, so the totals line up with the rotated header.
    std::array<int, 12> columnTotals {};
    int grand = 0;
    for (int contributor : shown) {
        const BinduRow& bindus = table[static_cast<std::size_t>(contributor)];
        AshtakavargaTableRow row;
        row.label = contributor == 7 ? QStringLiteral("asc") : planetLabel(contributor, context);
        // The ascendant is contributor 7 only inside the bindu table; its row carries body 13,
        // because 7 as a body number is a node.
        row.body = contributor == 7 ? 13 : contributor;
        int sum = 0;
        for (int c = 0; c < 12; ++c) {
            const int b = bindus[signAt(c)];
            row.cells[static_cast<std::size_t>(c)] = number(b);
            columnTotals[static_cast<std::size_t>(c)] += b;
            sum += b;
        }
        row.total = number(sum);
        grand += sum;
        rows.push_back(std::move(row));
    }
    AshtakavargaTableRow total {QStringLiteral("total"), {}, number(grand)};
    for (std::size_t c = 0; c < 12; ++c) {
        total.cells[c] = number(columnTotals[c]);
    }
    rows.push_back(std::move(total));
    return rows;
}

// Columns stay fixed at signs 1 to 12, whatever the chart's ascendant.
std::vector<AshtakavargaTableRow> sarvashtakavargaRows(const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    std::vector<AshtakavargaTableRow> rows;
    AshtakavargaTableRow header {QStringLiteral("planet"), {}, QString()};
    for (std::size_t s = 0; s < 12; ++s) {
        header.cells[s] = number(static_cast<int>(s) + 1);
    }
    rows.push_back(header);
    std::array<int, 12> signTotals {};
    int grand = 0;
    for (int k = 0; k < 8; ++k) {
        const SignValues& bindus = ashtakavargaTotalsOf(analysis, k);
        AshtakavargaTableRow row;
        row.label = k == 0 ? QStringLiteral("asc") : planetLabel(k - 1, context);
        row.body = k == 0 ? 13 : k - 1;
        int sum = 0;
        for (std::size_t s = 0; s < 12; ++s) {
            row.cells[s] = number(bindus[s]);
            sum += bindus[s];
            // The ascendant's row is shown with its own sum but kept out of the sign totals and
            // the grand total, which cover Sun to Saturn only.
            if (k > 0) {
                signTotals[s] += bindus[s];
            }
        }
        row.total = number(sum);
        if (k > 0) {
            grand += sum;
        }
        rows.push_back(std::move(row));
    }
    AshtakavargaTableRow total {QStringLiteral("total"), {}, number(grand)};
    for (std::size_t s = 0; s < 12; ++s) {
        total.cells[s] = number(signTotals[s]);
    }
    rows.push_back(std::move(total));
    return rows;
}

std::vector<HouseTotalRow> sarvashtakavargaByHouse(const ChartAnalysis& analysis)
{
    const int ascendant = signIndexOfValue(natalAscendantCusp(analysis).kpCusp);
    std::vector<HouseTotalRow> rows;
    for (int s = 0; s < 12; ++s) {
        int total = 0;
        // Starts at 1 to leave the ascendant out, so the figures agree with the total row of
        // sarvashtakavargaRows.
        for (int k = 1; k < 8; ++k) {
            total += ashtakavargaTotalsOf(analysis, k)[static_cast<std::size_t>(s)];
        }
        // Rows stay in sign order and only the house label depends on the ascendant: with the
        // ascendant in sign index 9, sign index 2 gives -7, which wraps to house index 5.
        rows.push_back({signAbbreviation(s), cuspLabel(posMod(s - ascendant, 12)), total});
    }
    return rows;
}

std::vector<AshtakavargaTableRow> ashtakavargaTableRows(
    const QString& kindKey, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    if (kindKey == QLatin1String("sarashatakVargaTable")) {
        return sarvashtakavargaRows(analysis, context);
    }
    const char* const bodies[] = {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn"};
    for (int k = 1; k <= 7; ++k) {
        // Keys are compared letter by letter, so the spelling here has to stay equal to that of
        // the callers. A key ending in Mars matches at k = 3, which is passed on as the kind.
        if (kindKey == QStringLiteral("binashtakVargaTable") + QLatin1String(bodies[k - 1])) {
            return buildAshtakavargaBinduRows(k, analysis, context);
        }
    }
    if (kindKey == QLatin1String("binashtakVargaTableAscendant")) {
        return buildAshtakavargaBinduRows(0, analysis, context);
    }
    // An unknown key raises an error instead of giving an empty table.
    throw ArgumentError(QStringLiteral("Invalid field: ") + kindKey);
}

} // namespace kelvora
