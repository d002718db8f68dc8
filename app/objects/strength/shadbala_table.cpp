/*
 * Turns the shadbala of the seven planets into rows of texts, draws them as a framed table, and
 * derives the ratios shown by the strength graph. Complete values are plain doubles and partial
 * ones optionals; the templates run both through one list of row specs, with overloads of `value`
 * and `whereKnown` absorbing the difference. Texts are first made as untranslated keys and
 * figures, then translated, then laid out, and the cell builder recognises the solar-event text
 * only in its translated form. Planets are indexed 0 Sun to 6 Saturn throughout, as the tables of
 * minimums and divisors are read by the same index.
 */
#include "objects/strength/shadbala_table.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>

#include "analysis/current_chart_analysis.h"
#include "astro/astro_names.h"
#include "common/number_format.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

const QString kEmDash = QString(QChar(0x2014));

// A value as the table shows it; one that needs a sunrise the birth day lacks shows the key of
// the solar-event text.
QString value(double x)
{
    return fixed(x, 2);
}

// The result is still a key in the unknown case; `tableOfTexts` finds it by comparison and
// translates it.
QString value(const std::optional<double>& x)
{
    return x ? fixed(*x, 2) : QString::fromLatin1(kSolarEventUnavailableKey);
}

// `f` of the values, unknown where one of them is.
template <typename F> double whereKnown(F f, double x, double y = 0.0)
{
    return f(x, y);
}

// The default for `y` is a known 0.0, so a call with one value depends on `x` alone. `f` runs only
// when both are present, and therefore never sees a placeholder.
template <typename F>
std::optional<double> whereKnown(F f, const std::optional<double>& x, const std::optional<double>& y = 0.0)
{
    return x && y ? std::optional<double>(f(*x, *y)) : std::nullopt;
}

// The geometric mean of the two values: 45 and 20 give the root of 900, which is 30. Both are
// expected to lie from 0 to 60.
double ishtaPhala(double uchcha, double cheshtaValue)
{
    return std::sqrt(uchcha * cheshtaValue);
}

// The same mean taken of what each value lacks to 60: for 45 and 20 it is the root of 15 * 40 =
// 600, about 24.49. If just one value were above 60 the product would be negative and the result
// not a number.
double kashtaPhala(double uchcha, double cheshtaValue)
{
    return std::sqrt((60.0 - uchcha) * (60.0 - cheshtaValue));
}

// Starts at the lowest rank and moves up one place for each planet that is strictly weaker, so the
// strongest gets 1 and the weakest 7. Ties share the lower place: if two planets lead with equal
// totals, both beat five others and both get 2, and no planet has rank 1.
int rankAmong(int planet, const std::array<double, 7>& totals)
{
    const double own = totals[static_cast<std::size_t>(planet)] / 60.0;
    int rank = 7;
    for (int other = 0; other < 7; ++other) {
        if (other != planet && own > totals[static_cast<std::size_t>(other)] / 60.0) {
            --rank;
        }
    }
    return rank;
}

// The seven totals, none where one of them is unknown.
template <typename V> std::optional<std::array<double, 7>> totalsOf(const std::array<ShadbalaValues<V>, 7>& planets)
{
    std::array<double, 7> totals {};
    for (std::size_t i = 0; i < totals.size(); ++i) {
        const V& total = planets[i].totalShadbala;
        // The choice is made at compile time because the other branches dereference the total,
        // which would not compile for a plain double.
        if constexpr (std::is_same_v<V, double>) {
            totals[i] = total;
        } else if (total) {
            totals[i] = *total;
        } else {
            // One gap voids the whole array: a rank counts all the other planets, so it cannot be
            // given for some of them only.
            return std::nullopt;
        }
    }
    return totals;
}

// Builds the header and every row as keys and figures, with nothing translated yet. Both public
// overloads of `shadbalaTableTexts` end here.
template <typename V>
std::vector<ShadbalaRowTexts> tableTexts(const std::array<ShadbalaValues<V>, 7>& planets, bool shortKeys)
{
    using C = ShadbalaValues<V>;
    using Cell = std::function<QString(const C&, int planet)>;
    // `cell` receives the planet's index along with its values because minimums, divisors and
    // ranks differ by planet. `rule` marks the rows that close a group with the border rule.
    struct RowSpec {
        const char* numbering;
        const char* label;
        Cell cell;
        bool rule;
        bool bold;
    };
    // Takes a pointer to a member, so a row that merely shows a field needs no lambda of its own.
    const auto number = [](V C::*field) -> Cell { return [field](const C& p, int) { return value(p.*field); }; };
    // The inner lambda ignores its second argument; it is there because `whereKnown` calls its
    // function with two.
    const auto divided
        = [](const V& x, double divisor) { return whereKnown([divisor](double a, double) { return a / divisor; }, x); };
    // The divisors are copied into the returned function, which runs long after this call has
    // ended.
    const auto ratio = [divided](V C::*field, const std::array<double, 7>& divisors) -> Cell {
        return [field, divisors, divided](const C& p, int planet) {
            return value(divided(p.*field, divisors[static_cast<std::size_t>(planet)]));
        };
    };
    // Computed once for all planets and kept outside the specs, since the rank cell holds a
    // reference to it while the rows are filled.
    const std::optional<std::array<double, 7>> totals = totalsOf(planets);
    const std::vector<RowSpec> specs = {
        {"", "ucchaBala", number(&C::uchchaBala), false, false},
        {"", "saptavargajaBala", number(&C::saptavargajaBala), false, false},
        {"", "yugmaBala", number(&C::ojaYugmaBala), false, false},
        {"", "kendradiBala", number(&C::kendradiBala), false, false},
        {"", "drekkanaBala", number(&C::drekkanaBala), false, false},
        {"1.", "sthanaBala", number(&C::sthanaBala), true, true},
        {"2.", "digBala", number(&C::digBala), true, true},
        {"", "natonataBala", number(&C::natonnataBala), false, false},
        {"", "pakshaBala", number(&C::pakshaBala), false, false},
        {"", "tribhagaBala", number(&C::tribhagaBala), false, false},
        {"", "varshaBala", number(&C::varshaBala), false, false},
        {"", "masaBala", number(&C::masaBala), false, false},
        {"", "dinaBala", number(&C::dinaBala), false, false},
        {"", "horaBala", number(&C::horaBala), false, false},
        {"", "ayanaBala", number(&C::ayanaBala), false, false},
        {"", "yuddhaBala", number(&C::yuddhaBala), false, false},
        {"3.", "kaalaBala", number(&C::kaalaBala), true, true},
        {"4.", "cheshtaBala", number(&C::cheshtaBala), true, true},
        {"5.", "naisargikaBala", number(&C::naisargikaBala), true, true},
        {"6.", "drikaBala", number(&C::drikBala), true, true},
        {"", "totalShadBala", number(&C::totalShadbala), false, true},
        {"", "shadBalaInRupas", [divided](const C& p, int) { return value(divided(p.totalShadbala, 60.0)); }, true,
            true},
        {"", "minimumRequired",
            [](const C&, int planet) { return value(shadbalaMinimums[static_cast<std::size_t>(planet)]); }, true,
            false},
        {"", "percentOfRequired",
            [divided](const C& p, int planet) {
                // Shown as a plain ratio, not multiplied by 100: a total of 450 against a minimum
                // of 300 gives 1.5.
                return value(divided(p.totalShadbala, shadbalaMinimums[static_cast<std::size_t>(planet)]));
            },
            true, false},
        {"", "sthanaBalaRequired", ratio(&C::sthanaBala, sthanaBalaDivisors), false, false},
        {"", "digBalaRequired", ratio(&C::digBala, digBalaDivisors), false, false},
        {"", "kaalaBalaRequired", ratio(&C::kaalaBala, kaalaBalaDivisors), false, false},
        {"", "chestaBalaRequired",
            [divided](const C& p, int planet) {
                // Not every planet need have a divisor here. Without one the cell shows a dash,
                // even when the planet's cheshta bala is itself unknown.
                const auto divisor = cheshtaBalaDivisors[static_cast<std::size_t>(planet)];
                return divisor ? value(divided(p.cheshtaBala, *divisor)) : kEmDash;
            },
            false, false},
        {"", "ayanaBalaRequired", ratio(&C::ayanaBala, ayanaBalaDivisors), true, false},
        {"", "rank",
            [&totals](const C&, int planet) {
                // With a single total unknown, all seven cells of this row show the solar-event
                // key.
                return totals ? QString::number(rankAmong(planet, *totals))
                              : QString::fromLatin1(kSolarEventUnavailableKey);
            },
            true, false},
        {"", "ishtaPhala", [](const C& p, int) { return value(whereKnown(ishtaPhala, p.uchchaBala, p.cheshtaValue)); },
            false, false},
        {"", "kashtaPhala",
            [](const C& p, int) { return value(whereKnown(kashtaPhala, p.uchchaBala, p.cheshtaValue)); }, false, false},
    };
    // The header must come first and keeps its numbering and label empty; `tableOfTexts` relies on
    // index 0 to know which values are body keys.
    std::vector<ShadbalaRowTexts> rows;
    ShadbalaRowTexts header;
    header.rule = true;
    header.bold = true;
    for (int planet = 0; planet < 7; ++planet) {
        header.values[static_cast<std::size_t>(planet)] = shortKeys ? bodyLabel(planet) : bodyFullNameKey(planet);
    }
    rows.push_back(header);
    for (const RowSpec& spec : specs) {
        ShadbalaRowTexts row;
        row.numbering = QLatin1String(spec.numbering);
        row.labelKey = QLatin1String(spec.label);
        row.rule = spec.rule;
        row.bold = spec.bold;
        for (int planet = 0; planet < 7; ++planet) {
            row.values[static_cast<std::size_t>(planet)] = spec.cell(planets[static_cast<std::size_t>(planet)], planet);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

int shadbalaRank(int planet, const ShadbalaOfChart& planets)
{
    // Complete values are plain doubles, for which `totalsOf` always returns an array, so the
    // dereference needs no check.
    return rankAmong(planet, *totalsOf(planets));
}

double ishtaPhalaOf(const ShadbalaComponents& planet)
{
    return ishtaPhala(planet.uchchaBala, planet.cheshtaValue);
}

double kashtaPhalaOf(const ShadbalaComponents& planet)
{
    return kashtaPhala(planet.uchchaBala, planet.cheshtaValue);
}

// Sixty units make one rupa: a total of 390 is 6.5 rupas.
double shadbalaInRupasOf(const ShadbalaComponents& planet)
{
    return planet.totalShadbala / 60.0;
}

// `index` has to be the planet's own, as it selects the minimum the total is measured against; the
// components themselves do not say which planet they belong to.
double shadbalaRatioOf(const ShadbalaComponents& planet, int index)
{
    return planet.totalShadbala / shadbalaMinimums[static_cast<std::size_t>(index)];
}

std::array<double, 7> shadbalaRatios(const ShadbalaOfChart& planets)
{
    std::array<double, 7> ratios {};
    for (int i = 0; i < 7; ++i) {
        ratios[static_cast<std::size_t>(i)] = shadbalaRatioOf(planets[static_cast<std::size_t>(i)], i);
    }
    return ratios;
}

std::vector<ShadbalaRowTexts> shadbalaTableTexts(const ShadbalaOfChart& planets, bool shortKeys)
{
    return tableTexts(planets, shortKeys);
}

std::vector<ShadbalaRowTexts> shadbalaTableTexts(const KnownShadbalaOfChart& planets, bool shortKeys)
{
    return tableTexts(planets, shortKeys);
}

// Label and values must arrive translated, since this function prints them as they are.
std::vector<LayoutNode> shadbalaRow(int row, bool rule, bool bold, const QString& numbering, const QString& label,
    const std::array<QString, 7>& values, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const bool light = context.light();
    // Light contexts use thinner type at both levels: 400 and 300, in place of 700 and 400.
    const int weight = bold ? (light ? 400 : 700) : (light ? 300 : 400);
    const BorderSide under = rule ? vedicBorderRule(settings) : vedicDividerRule(context);
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const QString unavailable = context.tr(QString::fromLatin1(kSolarEventUnavailableKey));
    auto cell = [&](const QString& text, int column) {
        LayoutNode content = vedicCellText(
            text, settings, context, weight, std::nullopt, column < 2 ? TextAlign::left : TextAlign::center);
        // Compared with the translated text, so a value still holding the bare key would not be
        // recognised unless the translation equals it.
        if (text == unavailable) {
            // One line, cut short: a row of the long text keeps the height of the rows of figures.
            content.softWrap = false;
            content.ellipsis = true;
        }
        if (light) {
            // Shrinks the style that `vedicCellText` has just set, so it has to follow that call:
            // a base size of 10 gives 8.
            content.text.style->fontSize = context.baseFontSize * 0.8;
        }
        const Insets padding = light ? Insets::all(1) : column == 0 ? Insets {5, 1, 5, 1} : Insets {3, 1, 3, 1};
        return vedicCell(std::move(content), {padding, tint, under, {}});
    };
    std::vector<LayoutNode> cells;
    cells.push_back(cell(numbering, 0));
    cells.push_back(cell(label, 1));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Planets 0 to 6 go to columns 2 to 8, behind the numbering and the label.
        cells.push_back(cell(values[i], static_cast<int>(i) + 2));
    }
    return cells;
}

namespace {

LayoutNode tableOfTexts(
    const VedicObjectSettings& settings, const std::vector<ShadbalaRowTexts>& texts, const VedicRenderContext& context)
{
    const bool light = context.light();
    const QString unavailableKey = QString::fromLatin1(kSolarEventUnavailableKey);
    std::vector<std::vector<LayoutNode>> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ShadbalaRowTexts& t = texts[i];
        // A copy, because the texts are passed as const and the loop below replaces keys with
        // their translations.
        std::array<QString, 7> values = t.values;
        for (QString& text : values) {
            // The header holds nothing but keys. In the other rows only the solar-event key is
            // translated; figures and dashes pass through unchanged.
            if (i == 0 || text == unavailableKey) {
                text = vedicKeyText(text, context);
            }
        }
        rows.push_back(shadbalaRow(static_cast<int>(i), t.rule, t.bold, t.numbering, vedicKeyText(t.labelKey, context),
            values, settings, context));
    }
    // Nine widths in all: numbering, label and seven planets. Light contexts give the first two
    // less room.
    const double first = light ? 0.35 : 0.5;
    const double second = light ? 1.7 : 2.5;
    return vedicTableFrame(settings, QStringLiteral("shadbalaTable"), context,
        vedicTable(std::move(rows), {first, second, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}));
}

} // namespace

LayoutNode shadbalaTable(
    const VedicObjectSettings& settings, const ShadbalaOfChart& planets, const VedicRenderContext& context)
{
    // Light contexts also ask for the short body labels in the header.
    return tableOfTexts(settings, shadbalaTableTexts(planets, context.light()), context);
}

LayoutNode shadbalaTable(
    const VedicObjectSettings& settings, const KnownShadbalaOfChart& planets, const VedicRenderContext& context)
{
    return tableOfTexts(settings, shadbalaTableTexts(planets, context.light()), context);
}

LayoutNode vedicObjectShadbala(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    // Complete values win over partial ones. With neither, a day without sunrise gets the
    // explaining frame and any other cause an empty one.
    if (analysis.natalShadbala) {
        return shadbalaTable(settings, *analysis.natalShadbala, context);
    }
    if (analysis.natalShadbalaWhereKnown) {
        return shadbalaTable(settings, *analysis.natalShadbalaWhereKnown, context);
    }
    return natalDayWithoutSunrise(analysis)
        ? vedicSolarEventUnavailableFrame(settings, QStringLiteral("shadbalaTable"), context)
        : vedicTableFrame(settings, QStringLiteral("shadbalaTable"), context, std::nullopt);
}

std::vector<StrengthRatioItem> shadbalaGraphItems(const ShadbalaOfChart& planets)
{
    const std::array<double, 7> ratios = shadbalaRatios(planets);
    std::vector<StrengthRatioItem> items;
    for (int planet = 0; planet < 7; ++planet) {
        items.push_back({bodyLabel(planet), ratios[static_cast<std::size_t>(planet)]});
    }
    return items;
}

LayoutNode vedicObjectShadbalaGraph(const VedicObjectSettings& settings, const ChartAnalysis& analysis,
    const VedicRenderContext& context, const StrengthGraphFactory& graph)
{
    // Tested before anything else, so on such a day the graph is replaced by the notice even
    // though the table may still show partial values.
    if (natalDayWithoutSunrise(analysis)) {
        return vedicSolarEventUnavailableFrame(settings, QStringLiteral("shadbala"), context);
    }
    std::optional<LayoutNode> content;
    // An analysis without complete shadbala or an empty factory leaves the content unset, and the
    // frame is drawn empty.
    if (analysis.natalShadbala && graph) {
        content = vedicBodyFill(settings, graph(shadbalaGraphItems(*analysis.natalShadbala), context));
    }
    return vedicTableFrame(settings, QStringLiteral("shadbala"), context, std::move(content));
}

} // namespace kelvora
