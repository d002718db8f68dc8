/*
 * Builds fixed dasa print pages and checks their texts, blocks and refusals. A PrintFixture ties a
 * chart analysis and a record to the print inputs by pointer, so a test can change either and
 * build or check again without new inputs. Helpers find a node by key and list its paragraphs in
 * tree order, so the numeric indices below depend on that order. Missing or inconsistent periods
 * are met with a StateError or, for the Vimshottari page with fewer than nine periods, with a
 * notice page.
 */
#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "drawing/text_fit.h"
#include "objects/dasa/dasa_print_pages.h"
#include "objects/dasa/dasa_tables.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

constexpr double kYearDays = 365.25;

// The inputs point at this object's own members, so a copied or moved fixture would still point at
// the old one. Tests therefore use it where it was made and change `analysis` or `record` in
// place.
struct PrintFixture {
    explicit PrintFixture(ChartAnalysis changed = *test::delhiAnalysis())
        : analysis(std::move(changed))
    {
        inputs.analysis = &analysis;
        inputs.record = &record;
        inputs.yearDays = kYearDays;
        inputs.translate = test::englishText;
        inputs.vimshottariBalance = QStringLiteral("Balance");
    }
    ChartAnalysis analysis;
    ChartRecord record = test::delhiChart();
    DasaPrintInputs inputs;
};

// The paragraph texts below a node, in tree order.
QStringList textsOf(const LayoutNode& root)
{
    QStringList texts;
    forEachNode(root, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            texts << n.text.text;
        }
    });
    return texts;
}

QString textAt(const LayoutNode& page, const QString& key, int index)
{
    const LayoutNode* node = findNode(page, key);
    return node ? textsOf(*node).value(index) : QStringLiteral("<none>");
}

std::string stateErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const StateError& error) {
        return error.message().toStdString();
    }
    return "no error";
}

// Nine periods of nine sub-periods each, `days` long, from `start`.
std::vector<DasaPeriod> periodsOf(Moment start, double days, int count = 9, int subs = 9)
{
    std::vector<DasaPeriod> list;
    const Microseconds length(static_cast<std::int64_t>(days * static_cast<double>(kMicrosecondsPerDay)));
    for (int i = 0; i < count; ++i) {
        DasaPeriod p {i % 9, start + i * length, start + (i + 1) * length, std::vector<DasaPeriod>()};
        for (int j = 0; j < subs; ++j) {
            // Sub-period lords start at the parent's lord and wrap at 9. The integer division
            // drops a remainder: with 3 parts, 10 microseconds would give ends at 3, 6 and 9.
            p.subPeriods->push_back(
                {(i + j) % 9, p.start + j * (length / subs), p.start + (j + 1) * (length / subs), {}});
        }
        // Closes that gap, so the last sub-period ends with its parent. It needs `subs` to be at
        // least 1, as back() on an empty vector is undefined.
        p.subPeriods->back().end = p.end;
        list.push_back(std::move(p));
    }
    return list;
}

TEST(VimshottariDasaPage, TheFirstBlockBeginsAtBirthAndLeavesTheEndedBhuktisEmpty)
{
    PrintFixture f;
    const LayoutNode page = VimshottariDasaPage {}.build(f.inputs);
    const Moment birth = dasaPrintBirth(f.inputs);
    const VimshottariPeriod& first = f.analysis.vimshottariPeriods->front();
    ASSERT_LT(first.start, birth);
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-balance"), 0), QStringLiteral("Dasa balance at birth: Balance"));
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-header"), 2), QStringLiteral("Vimshottari Dasa"));

    // Head, beginning, ending, the column heads, then nine bhuktis: label and end each.
    const QStringList block = textsOf(*findNode(page, QStringLiteral("dasa-block-0")));
    // The 25 texts are the head at 0, the beginning at 1 and 2, the ending at 3 and 4, the column
    // heads at 5 and 6, then label and end by turns.
    ASSERT_EQ(block.size(), 1 + 2 * 3 + 2 * 9);
    EXPECT_EQ(block[0], test::englishText(vimshottariLordKey(static_cast<int>(first.lord))));
    EXPECT_EQ(block[2], formatDasaDateTime(birth));
    EXPECT_EQ(block[4], formatDasaDateTime(first.end));
    EXPECT_EQ(block[5], QStringLiteral("Bhukti"));
    for (std::size_t i = 0; i < 9; ++i) {
        const VimshottariPeriod& bhukti = first.subPeriods[i];
        // Bhukti i has its end at 8 + 2i, so 8 for the first and 24, the last index, for the
        // ninth. One that ends at the birth moment itself counts as ended and is left empty.
        EXPECT_EQ(block[8 + 2 * static_cast<int>(i)], bhukti.end > birth ? formatDasaDateTime(bhukti.end) : QString());
    }
    EXPECT_TRUE(block[8].isEmpty()) << "the Delhi chart is born after its first bhukti";
    // The later blocks print every date.
    for (int k = 1; k < 9; ++k) {
        const QStringList later = textsOf(*findNode(page, QStringLiteral("dasa-block-%1").arg(k)));
        EXPECT_EQ(later[2], formatDasaDateTime((*f.analysis.vimshottariPeriods)[static_cast<std::size_t>(k)].start));
        // In Qt a null QString equals an empty one, so this finds a blank text of either sort.
        EXPECT_FALSE(later.contains(QString()));
    }
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-footer"), 0), test::englishText("uiCreatedUsingKelvoraVantel"));
}

TEST(VimshottariDasaPage, ShowsANoticeWithoutNinePeriodsAndTitlesItsLevels)
{
    PrintFixture f;
    std::vector<VimshottariPeriod> eight(
        f.analysis.vimshottariPeriods->begin(), f.analysis.vimshottariPeriods->end() - 1);
    // The tree is replaced inside the fixture's analysis, which f.inputs already points at, so the
    // next build sees eight periods.
    f.analysis.vimshottariPeriods = std::make_shared<const VimshottariTree>(eight, kYearDays);
    const LayoutNode notice = VimshottariDasaPage {}.build(f.inputs);
    EXPECT_EQ(
        textAt(notice, QStringLiteral("dasa-notice"), 0), QStringLiteral("Vimshottari Dasa data is not available."));
    EXPECT_FALSE(findNode(notice, QStringLiteral("dasa-print-grid")));

    PrintFixture g;
    const auto bhuktis = periodsAtDepth(g.analysis.vimshottariPeriods->mainPeriods(), 1);
    const std::span<const DasaPrintEntry> seven(bhuktis.data(), 7);
    const LayoutNode range = VimshottariDasaPage {1, seven, bhuktis[0].period->start, false}.build(g.inputs);
    EXPECT_EQ(textAt(range, QStringLiteral("dasa-print-header"), 2), QStringLiteral("Vimshottari Dasa (Bhukti)"));
    EXPECT_FALSE(findNode(range, QStringLiteral("dasa-print-balance")));
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(findNode(range, QStringLiteral("dasa-block-%1").arg(k)) != nullptr, k < 7) << k;
    }
    // Four rows of three cells: the last five stay empty.
    const LayoutNode& grid = *findNode(range, QStringLiteral("dasa-print-grid"));
    // Seven blocks fill two rows and one cell of the third, so the fourth row has no text at all.
    EXPECT_EQ(textsOf(grid.children[0].children[0].children[3]).size(), 0);
    const QStringList head = textsOf(*findNode(range, QStringLiteral("dasa-block-1")));
    EXPECT_EQ(head[0],
        test::englishText(vimshottariLordKey(static_cast<int>(bhuktis[1].path[0]))) + " "
            + test::englishText(vimshottariLordKey(static_cast<int>(bhuktis[1].path[1]))));
    // The column head names the level below the page's own: Bhukti on the page of dasas, Anthra on
    // the page of bhuktis.
    EXPECT_EQ(head[5], QStringLiteral("Anthra"));
}

TEST(MuddhaDasaPage, CountsTheBalanceInWholeDaysAndChecksTheAnnualReturn)
{
    ChartAnalysis changed = *test::delhiAnalysis();
    const Moment annual = changed.annualDetails->localMoment;
    // `details` is shared with `changed` and with the fixture's copy of it, so writing localMoment
    // later moves the annual return that the checks read. Being a fresh copy, it keeps the
    // original analysis unchanged.
    auto details = std::make_shared<ChartDayDetails>(*changed.annualDetails);
    changed.annualDetails = details;
    const Microseconds balance = Microseconds(10 * kMicrosecondsPerDay) + std::chrono::hours(23);
    // The first 40-day period starts 29 days and 1 hour before the return and ends 10 days and 23
    // hours after it. The page must say 10 days: the balance is cut to whole days, not rounded.
    changed.muddhaPeriods = std::make_shared<const std::vector<DasaPeriod>>(
        periodsOf(annual + balance - Microseconds(kMicrosecondsPerDay * 40), 40));
    PrintFixture f(changed);
    checkMuddhaDasa(f.inputs);
    const LayoutNode page = MuddhaDasaPage {}.build(f.inputs);
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-balance"), 0),
        QStringLiteral("Dasa balance at annual return: Ketu 10 days"));
    const QString year = QString::number(static_cast<int>(localDateTime(annual, 0).date.year()));
    EXPECT_EQ(
        textAt(page, QStringLiteral("dasa-print-header"), 2), test::englishText("muddhaDasa") + " (" + year + ")");

    // The return at the first period's start is inside; at its end it is not.
    details->localMoment = f.analysis.muddhaPeriods->front().start;
    // The start counts as inside here, whereas isCurrentPeriod leaves out both ends.
    EXPECT_EQ(stateErrorOf([&] { checkMuddhaDasa(f.inputs); }), "no error");
    details->localMoment = f.analysis.muddhaPeriods->front().end;
    EXPECT_EQ(stateErrorOf([&] { checkMuddhaDasa(f.inputs); }),
        "The annual return does not match the Muddha Dasa calculation.");
    EXPECT_EQ(stateErrorOf([&] {
        (void)VimshottariDasaPage {0, std::nullopt, std::nullopt, true}.build(f.inputs);
    }),
        "The annual return and Muddha Dasa periods are unavailable or inconsistent.");
    // The return still stands 10 days and 23 hours after `annual`, inside the new first period, so
    // the eight sub-periods in place of nine are what causes the refusal.
    f.analysis.muddhaPeriods = std::make_shared<const std::vector<DasaPeriod>>(periodsOf(annual, 40, 9, 8));
    EXPECT_EQ(
        stateErrorOf([&] { checkMuddhaDasa(f.inputs); }), "Annual return and Muddha Dasa calculation are unavailable.");
    EXPECT_EQ(stateErrorOf([&] {
        (void)VimshottariDasaPage {0, std::nullopt, std::nullopt, true}.build(f.inputs);
    }),
        "Muddha Dasa calculation is unavailable.");
}

TEST(AshtottariDasaPage, BalanceTextsAndChecks)
{
    const Moment birth = momentOfUtc(2000, 1, 1);
    const auto balance = [&](double days) {
        // The period runs from one day before the birth to `days` after it; just the part after
        // the birth may count as balance.
        std::vector<DasaPeriod> periods {{4, birth - Microseconds(kMicrosecondsPerDay),
            birth + Microseconds(static_cast<std::int64_t>(days * kMicrosecondsPerDay)), {}}};
        return ashtottariBalanceText(periods, birth, kYearDays, test::englishText);
    };
    // 730.5 days make 2 years exactly, and the parts that are zero are left out.
    EXPECT_EQ(balance(2 * kYearDays), QStringLiteral("Jupiter 2 years"));
    // With no whole day left the text still needs a unit, so it says 0 days.
    EXPECT_EQ(balance(0.5), QStringLiteral("Jupiter 0 days"));
    // These are 461.0625 days: less 365.25 leaves 95.8125, less three months of 30.4375 leaves
    // 4.5, cut to 4 days.
    EXPECT_EQ(balance(kYearDays + kYearDays / 12 * 3 + 4.5), QStringLiteral("Jupiter 1 years 3 months 4 days"));
    EXPECT_EQ(balance(kYearDays / 12), QStringLiteral("Jupiter 1 months"));

    PrintFixture f;
    const LayoutNode page = AshtottariOrAnnualDasaPage {false}.build(f.inputs);
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-header"), 2), QStringLiteral("Ashtottari Dasa (Bhukti)"));
    EXPECT_TRUE(
        textAt(page, QStringLiteral("dasa-print-balance"), 0).startsWith(QStringLiteral("Dasa balance at birth: ")));
    EXPECT_TRUE(findNode(page, QStringLiteral("dasa-block-7")));
    // The record moves to another birth while the analysis keeps the periods of the old one; that
    // disagreement is what the check must find.
    f.record.time = QStringLiteral("00:00:00");
    f.record.date = QStringLiteral("01/01/1900");
    EXPECT_EQ(stateErrorOf([&] { checkAshtottariOrAnnualDasa(f.inputs, false); }),
        "Ashtottari Dasa does not match the current birth time.");

    // The annual dasa starts at the annual return itself; a second later does not match.
    PrintFixture annual;
    EXPECT_EQ(stateErrorOf([&] { (void)AshtottariOrAnnualDasaPage {true}.build(annual.inputs); }), "no error");
    auto list = *annual.analysis.patyayiniPeriods;
    list.front().start += std::chrono::seconds(1);
    annual.analysis.patyayiniPeriods = std::make_shared<const std::vector<DasaPeriod>>(list);
    EXPECT_EQ(stateErrorOf([&] { checkAshtottariOrAnnualDasa(annual.inputs, true); }),
        "Annual Dasa does not match the selected annual return.");
    annual.analysis.patyayiniPeriods.reset();
    EXPECT_EQ(stateErrorOf([&] { checkAshtottariOrAnnualDasa(annual.inputs, true); }),
        "The requested Dasa calculation is unavailable.");
}

TEST(JaiminiAndYoginiDasaPages, YearsRoundHalfUpAndTheBalanceStaysOnEveryCycle)
{
    ChartAnalysis changed = *test::delhiAnalysis();
    auto chara = *changed.jaiminiCharaPeriods;
    const Moment start = chara.front().start;
    // 8.5 years come to a whole number of microseconds, so the cast cannot push the length below
    // the half: 8.5 prints as 9 and 8.49 as 8.
    chara[0].end = start + Microseconds(static_cast<std::int64_t>(8.5 * kYearDays * kMicrosecondsPerDay));
    chara[1].start = chara[0].end;
    chara[1].end = chara[1].start + Microseconds(static_cast<std::int64_t>(8.49 * kYearDays * kMicrosecondsPerDay));
    changed.jaiminiCharaPeriods = std::make_shared<const std::vector<DasaPeriod>>(chara);
    PrintFixture f(changed);
    const LayoutNode page = JaiminiDasaPage {0, false}.build(f.inputs);
    const auto head = [&](int k) { return textAt(page, QStringLiteral("dasa-block-%1").arg(k), 0); };
    EXPECT_EQ(head(0), test::englishText(signNameKey(static_cast<int>(chara[0].lord))) + " (9 years)");
    EXPECT_EQ(head(1), test::englishText(signNameKey(static_cast<int>(chara[1].lord))) + " (8 years)");
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-header"), 2), QStringLiteral("Jaimini Chara Dasa (First Cycle)"));
    // Cycles are numbered 0 to 2, so 3 is the first number refused.
    EXPECT_EQ(stateErrorOf([&] {
        (void)JaiminiDasaPage {3, false}.build(f.inputs);
    }),
        "Jaimini Dasa calculation is unavailable.");
    const LayoutNode sthira = JaiminiDasaPage {0, true}.build(f.inputs);
    // Expected years repeat over the signs as 7, 8, 9: sign 0 gives 7, sign 1 gives 8, sign 2
    // gives 9 and sign 3 gives 7 again.
    const int sign = static_cast<int>(f.analysis.jaiminiSthiraPeriods->front().lord);
    EXPECT_TRUE(
        textAt(sthira, QStringLiteral("dasa-block-0"), 0).endsWith(QStringLiteral("(%1 years)").arg(7 + sign % 3)));

    QStringList balances;
    for (int cycle = 0; cycle < 3; ++cycle) {
        balances << textAt(YoginiDasaPage {cycle}.build(f.inputs), QStringLiteral("dasa-print-balance"), 0);
    }
    EXPECT_EQ(balances[0], balances[1]);
    EXPECT_EQ(balances[1], balances[2]);
    EXPECT_TRUE(balances[0].startsWith(QStringLiteral("Dasa balance at birth: ")));
    EXPECT_EQ(
        stateErrorOf([&] { (void)YoginiDasaPage {-1}.build(f.inputs); }), "Yogini Dasa calculation is unavailable.");
}

TEST(DasaPrintPages, EachFixedReportGivesItsPage)
{
    PrintFixture f;
    const QStringList reports {"vimshottariDasa", "annualDasa", "ashtottariDasa", "yoginiDasa1", "yoginiDasa2",
        "yoginiDasa3", "jaiminiCharaDasa1", "jaiminiCharaDasa2", "jaiminiCharaDasa3", "jaiminiSthiraDasa"};
    for (const QString& report : reports) {
        SCOPED_TRACE(report.toStdString());
        EXPECT_TRUE(isFixedDasaReport(report));
        const std::optional<LayoutNode> page = dasaPrintPageFor(report, f.inputs);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width, kDasaPageWidth);
        EXPECT_EQ(page->height, kDasaPageHeight);
        EXPECT_TRUE(findNode(*page, QStringLiteral("dasa-block-0")));
    }
    // A name that is not a fixed dasa report yields no page rather than an error. The name match
    // is case-sensitive: a capital V is enough to miss.
    EXPECT_FALSE(dasaPrintPageFor(QStringLiteral("Standard A4"), f.inputs));
    EXPECT_FALSE(isFixedDasaReport(QStringLiteral("VimshottariDasa")));
    // An empty footer leaves the credit alone; the header's middle cell shows the header text.
    f.inputs.printHeader = QStringLiteral("Astro House");
    const LayoutNode page = *dasaPrintPageFor(QStringLiteral("yoginiDasa1"), f.inputs);
    EXPECT_EQ(textsOf(*findNode(page, QStringLiteral("dasa-print-footer"))).size(), 1);
    EXPECT_EQ(textAt(page, QStringLiteral("dasa-print-header"), 1), QStringLiteral("Astro House"));
}

TEST(DasaPrintPages, PrintCellsOnlyShrinkTheirText)
{
    const LayoutNode cell = printTextCell(QStringLiteral("Ketu"), true, DocumentFont {}, 19, TextAlign::right);
    const LayoutNode* fit = nullptr;
    forEachNode(cell, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::autoFit) {
            fit = &n;
        }
    });
    ASSERT_TRUE(fit && fit->fitSettings);
    // The maximum equals the requested size of 19 and the minimum lies below it, so a long text
    // can shrink and a short one is never enlarged.
    EXPECT_EQ(fit->fitSettings->maximumFontSize, 19.0);
    EXPECT_LT(fit->fitSettings->minimumFontSize, 19.0);
    EXPECT_EQ(cell.alignment->x, 1.0);
    EXPECT_EQ(fit->children.front().text.style->fontWeight, 700);
    EXPECT_EQ(fit->children.front().text.style->color, 0xFF000000u);
}

} // namespace
} // namespace kelvora
