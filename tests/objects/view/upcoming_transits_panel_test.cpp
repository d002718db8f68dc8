/*
 * Drives the transit panel through its buttons, table rows and start dialog, with callbacks in
 * place of the clock, the transit computation and the page search. The fixture records the
 * computation's arguments and counts page searches, so a test can tell a cached step from a
 * searched one. Results arrive through the event loop, so tests call settle() before they read
 * tables or failure text. Page steps lead 10 hours either way from a fixed moment, which makes the
 * expected starts exact.
 */
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "kp/transit_report.h"
#include "objects/kp/view/upcoming_transits_panel.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

const Moment kNow = momentOfUtc(2025, 1, 1, 6, 30, 0);

// The callbacks capture this, so the fixture has to outlive the panels built on it; each test
// declares it first.
struct PanelFixture {
    std::vector<std::pair<int, Moment>> computed;
    int pages = 0;
    UpcomingTransitsSources sources()
    {
        UpcomingTransitsSources s;
        s.now = [] { return kNow; };
        s.compute = [this](int point, Moment start) {
            computed.emplace_back(point, start);
            std::vector<KpSubTransit> subs;
            for (int i = 0; i < 10; ++i) {
                // Sub i falls i hours after the start. Its first child shares that instant and the
                // second comes 10 minutes later. The lord pair wraps, so i = 8 gives 8 and 0.
                KpSubTransit sub {start + i * 1h, 2, i % 9, (i + 1) % 9, std::nullopt, {}};
                sub.children.push_back({sub.instant, 2, i % 9, (i + 1) % 9, 4, {}});
                sub.children.push_back({sub.instant + 10min, 2, i % 9, (i + 1) % 9, 14, {}});
                subs.push_back(sub);
            }
            return subs;
        };
        // Ten hours is the span of ten hourly subs: a page whose last sub is at +9h is followed by
        // one starting at +10h.
        s.page = [this](int, Moment start, int direction) {
            ++pages;
            return start + direction * 10h;
        };
        return s;
    }
};

KpLordCellStyle colouredStyle()
{
    // The index fills the blue byte: body 1 gives 0xFF000010, while 14 is clamped to 13 and gives
    // 13 * 16 = 0xD0.
    KpLordCellStyle style;
    // Each body its own colour; indexes outside the palette take the ascendant's (13).
    style.context.bodyColor
        = [](int body) -> std::optional<quint32> { return 0xFF000000u | quint32(std::clamp(body, 0, 13) * 16); };
    return style;
}

// Repeated so that work queued while one round is handled can run in the next.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

TEST(UpcomingTransitsPanel, NextThenPreviousReturnsToTheFirstStartWithoutASearch)
{
    PanelFixture fixture;
    UpcomingTransitsPanel panel(1, colouredStyle(), fixture.sources());
    EXPECT_TRUE(panel.pending());
    settle();
    ASSERT_TRUE(panel.entries());
    EXPECT_EQ(panel.entries()->size(), 10u);
    EXPECT_EQ(panel.listTable()->rowCount(), 10);
    EXPECT_EQ(panel.subTable()->rowCount(), 2);
    // Row 3 is the sub at 09:30 UTC. The first row of the sub table is its child at the same
    // instant, so the time texts agree.
    panel.selectRow(3);
    EXPECT_EQ(panel.subTable()->item(0, 0)->text(), panel.listTable()->item(3, 0)->text());

    panel.nextButton()->click();
    settle();
    EXPECT_EQ(panel.start(), kNow + 10h);
    EXPECT_EQ(panel.selectedRow(), 0);
    panel.previousButton()->click();
    settle();
    EXPECT_EQ(panel.start(), kNow);
    EXPECT_EQ(panel.stepIndex(), 0);
    EXPECT_EQ(panel.selectedRow(), 0);
    EXPECT_EQ(fixture.pages, 1) << "the first start comes from the cache";
    // No page before the first start has been visited, so this step has to search. It leads to
    // 20:30 UTC on the previous day.
    panel.previousButton()->click();
    settle();
    EXPECT_EQ(panel.start(), kNow - 10h);
    EXPECT_EQ(fixture.pages, 2);

    // Another body starts again from now with no visited pages.
    panel.setPoint(4);
    settle();
    EXPECT_EQ(panel.stepIndex(), 0);
    EXPECT_EQ(panel.startByStep().size(), 1u);
    EXPECT_EQ(fixture.computed.back(), std::make_pair(4, kNow));
    // The count is read without settle(), because the page search runs inside the click.
    panel.nextButton()->click();
    EXPECT_EQ(fixture.pages, 3);
}

TEST(UpcomingTransitsPanel, LordsInTheirBodyColoursAndFailuresInPlace)
{
    PanelFixture fixture;
    UpcomingTransitsPanel panel(1, colouredStyle(), fixture.sources());
    settle();
    // Row 1 is the child whose fourth lord is 14; its other lords are 2, 0 and 1, as it belongs to
    // the first sub.
    const auto* lords = qobject_cast<QLabel*>(panel.subTable()->cellWidget(1, 1));
    ASSERT_TRUE(lords);
    // Body 14 has no colour of its own: drawn in the ascendant's.
    EXPECT_TRUE(lords->text().contains(QColor::fromRgba(0xFF0000D0).name(QColor::HexArgb)))
        << lords->text().toStdString();
    EXPECT_EQ(lords->text().count(QStringLiteral("</span>/<span")), 3) << "four lords, the separators plain";

    UpcomingTransitsSources failing = fixture.sources();
    // The return type is spelled out, since a body that just throws would deduce void.
    failing.compute = [](int, Moment) -> std::vector<KpSubTransit> {
        throw StateError(QStringLiteral("No transit found within 274 years"));
    };
    failing.page
        = [](int, Moment, int) -> Moment { throw StateError(QStringLiteral("Start is outside transit region")); };
    UpcomingTransitsPanel broken(2, colouredStyle(), failing);
    settle();
    EXPECT_EQ(broken.failure(), QStringLiteral("No transit found within 274 years"));
    broken.nextButton()->click();
    EXPECT_EQ(broken.start(), kNow) << "a failed step keeps the start";
    EXPECT_FALSE(broken.busy());
}

TEST(UpcomingTransitsPanel, TheStartDialogCompletesTheTimeAndRefusesAnInvalidOne)
{
    PanelFixture fixture;
    UpcomingTransitsPanel panel(1, colouredStyle(), fixture.sources());
    settle();
    // editStart() returns while the dialog is still open, so the test can type into its fields,
    // found by object name.
    QDialog* dialog = panel.editStart();
    auto* date = dialog->findChild<DateTimeTextField*>(QStringLiteral("upcomingTransitDate"));
    auto* time = dialog->findChild<DateTimeTextField*>(QStringLiteral("upcomingTransitTime"));
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("save"));
    ASSERT_TRUE(date && time && save);
    EXPECT_EQ(date->text(), dateFieldText(systemLocalDateTime(kNow).date, false));

    time->setText(QStringLiteral("25:61"));
    save->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(panel.start(), kNow);

    date->setText(QStringLiteral("02/03/2025"));
    time->setText(QStringLiteral("9:5"));
    save->click();
    EXPECT_FALSE(dialog->isVisible());
    // The date text is read day first, so 02/03 is 2 March. The expected moment goes through the
    // system's zone as well, so the test assumes no particular zone.
    const LocalDateTime chosen {std::chrono::year(2025) / 3 / 2, 9, 5, 0, 0};
    EXPECT_EQ(panel.start(), momentOfSystemLocal(chosen));
    EXPECT_EQ(systemLocalDateTime(panel.start()).minute, 5);
    EXPECT_EQ(panel.stepIndex(), 0);
    // The hidden dialog still exists here, and its field shows the completed form of 9:5.
    EXPECT_EQ(time->text(), QStringLiteral("09:05:00"));
}

} // namespace
} // namespace kelvora
