/*
 * Drives the running program through its KP page, chart toolbar and Vimshottari tool, and compares
 * what the widgets show with values taken from the current analysis or the dasa navigation. The
 * three tests start with a fresh home and a chart in it, then hand a lambda to runProgram, and the
 * checks happen inside that lambda once the chart page is open. Expected texts go mostly through
 * the same translate function as the program, so they follow its language instead of fixed
 * wording. Clicks are followed by a bounded wait or a popup lookup, because panels and dialogs may
 * appear later than the click. The KP and Vimshottari tests also pin the present before the
 * program starts.
 */
#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "analysis/current_chart_analysis.h"
#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "common/view/help_button.h"
#include "common/view/tool_panel_host.h"
#include "documents/view/chart_toolbar.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/dasa/view/vimshottari_dasa_view.h"
#include "objects/kp/kp_popup_tables.h"
#include "objects/kp/view/kp_popups.h"
#include "program_initial_state_screens.h"
#include "settings/translation_service.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Shared by the tests that pin the clock. The detailed info check compares a page start with this
// same value, so the pinned moment and the expected one cannot drift apart.
const Moment kPresent = momentOfUtc(2027, 1, 27, 9, 0);

// Where a chart kind's row of a KP lord table reads its longitude: movement reads the natal one.
struct KindLongitudes {
    // Degrees along the zodiac. The sign lookup divides by 30 and truncates, so a value is
    // expected from 0 up to but not including 360.
    double natal;
    double transit;
    double progression;
};

// The lord table of a point in the order its rows show: each row's label, sign and nakshatra.
void expectLordRows(const std::vector<QStringList>& rows, const KindLongitudes& point, int signColumn,
    int nakshatraColumn, const QString& natalLabelKey)
{
    const KeyTranslator translator = [](const QString& key) { return translate(key); };
    // One entry per data row, in display order. A null label key stands for the natal row, whose
    // label the caller supplies, and movement repeats the natal longitude under its own label.
    const struct {
        const char* labelKey;
        double longitude;
    } expected[] = {{nullptr, point.natal}, {"transit", point.transit}, {"movement", point.natal},
        {"progression", point.progression}};
    // A failed ASSERT returns from this helper alone, and the calling test carries on. The check
    // has to come first because the loop indexes rows 1 to 4 without further tests.
    ASSERT_EQ(rows.size(), 5u) << "a header and the four kinds";
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const QStringList& cells = rows[static_cast<size_t>(r + 1)];
        // Guards both column reads below, since the callers pass a sign column to the left of the
        // nakshatra column (2 and 6, or 1 and 5).
        ASSERT_GT(cells.size(), nakshatraColumn);
        const QString label = translate(expected[r].labelKey ? QLatin1String(expected[r].labelKey) : natalLabelKey);
        EXPECT_EQ(cells[0], label);
        // Truncation gives a zero-based sign: 95.0 / 30 is 3.17, so index 3, the fourth sign. A
        // longitude of exactly 30.0 already belongs to index 1.
        const int sign = static_cast<int>(expected[r].longitude / 30.0);
        EXPECT_EQ(cells[signColumn], translate(signAbbreviation(sign)));
        EXPECT_EQ(cells[nakshatraColumn], nakshatraPadaText(expected[r].longitude, translator).trimmed());
    }
}

} // namespace

// Each KP popup of the chart's KP page reads the point's entry in the natal, transit and progression
// lists of the current analysis, and the sub-lord rows of a cusp fill the natal, transit, movement
// and progression columns from the sub lord of that kind's cusp (movement: the natal cusp) down to
// the longest of them. The body popup's detailed info starts its first page at the present.
TEST(ProgramInitialKpViews, TheKpPopupsReadTheirPointInEveryChartKind)
{
    const FreshHome home;
    const FixedPresent present(kPresent);
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("KP")));
        QTest::qWait(700); // the cross-fade
        const std::shared_ptr<const ChartAnalysis> analysis = CurrentChartAnalysis::instance().analysis();
        ASSERT_TRUE(analysis);
        const auto& natal = analysis->pointsOf(ChartLayer::natal);
        const auto& transit = analysis->pointsOf(ChartLayer::transit);
        const auto& progression = analysis->pointsOf(ChartLayer::progression);

        // The body number serves twice: it is what the popup must report and the index of the
        // point in the three lists, so Ketu is read from position 8.
        const struct {
            const char* key;
            int body;
        } bodies[] = {{"open:sun", 0}, {"open:moon", 1}, {"open:ketu", 8}};
        for (const auto& c : bodies) {
            SCOPED_TRACE(c.key);
            ASSERT_TRUE(clickKey(screen, QLatin1String(c.key), QStringLiteral("[#a0024]")));
            QPointer<DeferredDialogBody> dialog;
            KpBodyPopup* popup = openedPopup<KpBodyPopup>(dialog);
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->body(), c.body);
            const auto at = static_cast<size_t>(c.body);
            expectLordRows(tableTexts(findNode(popup->tree(), QStringLiteral("kpPositionSummary"))),
                {natal.at(at).longitude, transit.at(at).longitude, progression.at(at).longitude}, 2, 6,
                QStringLiteral("natal"));

            // The nested dialog is checked for the first body alone, as its calculation may take
            // up to 30 seconds.
            if (c.body == 0) {
                QTest::mouseClick(popup->detailedInfoButton(), Qt::LeftButton);
                QPointer<DeferredDialogBody> infoDialog;
                DetailedInfoDialog* info = openedPopup<DetailedInfoDialog>(infoDialog);
                ASSERT_TRUE(info);
                EXPECT_EQ(info->levelBox()->currentText(), QStringLiteral("6"));
                EXPECT_EQ(info->pager().levelCount(), 6);
                // The pages are filled by a calculation that outlasts the opening of the dialog.
                // Reading them before it ends could find none, so the checks on count, start and
                // veil come after this wait.
                ASSERT_TRUE(waitFor([&] { return !info->pager().calculating(); }, 30000));
                EXPECT_EQ(info->computations(), 1);
                ASSERT_EQ(info->pager().pages().size(), 1u);
                EXPECT_EQ(info->pager().pages().front().start, kPresent) << "the program's present";
                EXPECT_EQ(info->pager().currentIndex(), 0);
                EXPECT_FALSE(info->veil()->isVisible());
                EXPECT_FALSE(info->previousButton()->isEnabled());
                // The info dialog was opened from the body popup, so it is closed first. The popup
                // beneath then gets its own Escape below.
                EXPECT_TRUE(closesOnEscape(infoDialog));
            }
            EXPECT_TRUE(closesOnEscape(dialog));
        }

        const auto& natalCusps = analysis->cuspsOf(ChartLayer::natal);
        const auto& transitCusps = analysis->cuspsOf(ChartLayer::transit);
        const auto& progressionCusps = analysis->cuspsOf(ChartLayer::progression);
        const QRegularExpression leadingNumber(QStringLiteral("^\\d+"));
        // Houses count from 0 here while the click keys count from 1: h = 6 clicks "open:cusp7"
        // and the popup must report house 6.
        for (const int h : {0, 6, 11}) {
            SCOPED_TRACE(h);
            ASSERT_TRUE(clickKey(screen, QStringLiteral("open:cusp%1").arg(h + 1)));
            QPointer<DeferredDialogBody> dialog;
            KpCuspPopup* popup = openedPopup<KpCuspPopup>(dialog);
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->house(), h);
            const auto at = static_cast<size_t>(h);
            expectLordRows(tableTexts(findNode(popup->tree(), QStringLiteral("kpCuspDetails"))),
                {natalCusps.at(at).kpCusp, transitCusps.at(at).kpCusp, progressionCusps.at(at).kpCusp}, 1, 5,
                QStringLiteral("natal"));

            // Column by column: the houses the kind's cusp sub lord signifies, ascending.
            const HouseCusp* cusps[]
                = {&natalCusps.at(at), &transitCusps.at(at), &natalCusps.at(at), &progressionCusps.at(at)};
            std::vector<std::vector<int>> columns;
            size_t longest = 0;
            // The same k picks the cusp and the popup kind, so the cusp array must keep the order
            // of kKpPopupKinds. For movement the sub lord comes from the natal cusp but its houses
            // from the movement rows.
            for (size_t k = 0; k < 4; ++k) {
                const auto rows = significatorRowsForKind(*analysis, kKpPopupKinds[k]);
                // The sub lord is the index into the significator rows. The houses are copied
                // because they are sorted next and the rows are const.
                std::vector<int> houses = rows.at(static_cast<size_t>(cuspSubLord(*cusps[k]))).houses;
                std::sort(houses.begin(), houses.end());
                longest = std::max(longest, houses.size());
                columns.push_back(houses);
            }
            const std::vector<QStringList> shown
                = tableTexts(findNode(popup->tree(), QStringLiteral("kpSubLordTable")));
            // With columns of 3, 5, 2 and 4 houses the table needs 5 data rows, so 6 with the
            // header. Stopping here on a mismatch keeps the row indexing below in range.
            ASSERT_EQ(shown.size(), longest + 1) << "a header and as many rows as the longest column";
            EXPECT_EQ(shown[0],
                QStringList({translate(QStringLiteral("natal")), translate(QStringLiteral("transit")),
                    translate(QStringLiteral("movement")), translate(QStringLiteral("progression"))}));
            for (size_t i = 0; i < longest; ++i) {
                for (size_t k = 0; k < 4; ++k) {
                    // value() yields an empty string for a column the row does not have, so a
                    // short row reads the same as one with blank cells.
                    const QString cell = shown[i + 1].value(static_cast<qsizetype>(k));
                    const QString number = leadingNumber.match(cell).captured();
                    // Only the digits at the start of a cell count, whatever text follows them. A
                    // column of 3 houses must show no number from i = 3 on; a missing match and
                    // the expected QString() are both empty and compare equal.
                    EXPECT_EQ(number, i < columns[k].size() ? QString::number(columns[k][i]) : QString())
                        << "row " << i << " column " << k << ": " << cell.toStdString();
                }
            }
            EXPECT_TRUE(closesOnEscape(dialog));
        }
    });
}

// The chart toolbar of the menu bar holds its eight tools in their order and shows, in a wide
// window, one button for each tool it offers, its label as the tooltip; each tool's panel opens in
// a popup under its button, shown (nothing hides it), the next one replacing it.
TEST(ProgramInitialKpViews, TheChartToolbarStartsWithEveryToolAndNothingHidden)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        ChartToolbar* toolbar = nullptr;
        ASSERT_TRUE(waitFor(
            [&] {
                toolbar = main.menuBar()->toolbar();
                return toolbar && toolbar->isVisible() && !toolbar->buttons().isEmpty();
            },
            5000));
        EXPECT_EQ(toolbar->hiddenCount(), 0);
        EXPECT_FALSE(toolbar->narrow());
        EXPECT_FALSE(toolbar->popupShown());
        // The year and rotation tools wait for a varshaphala or rotated chart object, which the
        // chart's first page has none of: they get no button.
        const struct {
            const char* key;
            const char* label; // none: a label that follows the chart or the settings
            bool shown;
        } tools[] = {{"varshphalYear", nullptr, false}, {"rotateOn", nullptr, false},
            {"rulingPlanets", "Ruling Planets", true}, {"vimsottariDasa", "Vimshottari Dasa", true},
            {"timebar", "Timebar", true}, {"defaultLocation", nullptr, true}, {"chartingType", "Charting Type", true},
            {"changeLanguage", "Change Language", true}};
        const auto& entries = toolbar->entries();
        ASSERT_EQ(entries.size(), std::size(tools)) << "one entry for each tool";
        const QList<QToolButton*> buttons = toolbar->buttons();
        // Passes when there is no overflow button as well as when there is a hidden one.
        EXPECT_EQ(toolbar->moreButton() && toolbar->moreButton()->isVisible(), false);
        // Counts shown tools apart from i, because hidden tools have an entry but no button: entry
        // 2, rulingPlanets, goes with button 0 and entry 7 with button 5.
        qsizetype button = 0;
        for (size_t i = 0; i < std::size(tools); ++i) {
            SCOPED_TRACE(tools[i].key);
            EXPECT_EQ(entries[i].key, QLatin1String(tools[i].key));
            EXPECT_EQ(entries[i].visible, tools[i].shown);
            if (tools[i].label) {
                EXPECT_EQ(entries[i].label, QLatin1String(tools[i].label));
            }
            if (!tools[i].shown) {
                continue;
            }
            ASSERT_LT(button, buttons.size());
            EXPECT_EQ(buttons[button]->objectName(), QStringLiteral("tool_") + entries[i].key);
            EXPECT_EQ(buttons[button]->toolTip(), entries[i].label);
            ++button;
        }
        EXPECT_EQ(button, buttons.size()) << "a button for every shown tool and no other";

        // A tool that opens a window of its own leaves no popup: that window is closed again.
        QTimer closer;
        // A modal dialog may run its own event loop inside the click, and mouseClick would then
        // not return until it closes. Timer events still arrive in that loop, so the dialog can be
        // rejected from here.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        closer.start(50);
        int popups = 0;
        for (const auto& tool : tools) {
            if (!tool.shown) {
                continue;
            }
            SCOPED_TRACE(tool.key);
            QToolButton* button
                = main.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_") + QLatin1String(tool.key));
            ASSERT_TRUE(button);
            QTest::mouseClick(button, Qt::LeftButton);
            auto* card = window.findChild<ToolPanelHost*>(QStringLiteral("toolPanel_") + QLatin1String(tool.key));
            if (!waitFor(
                    [&] {
                        // Looked up again at every poll, since the card may be created only after
                        // the click. Visibility and content are both required, so an empty or
                        // hidden host does not count as open.
                        return (card = window.findChild<ToolPanelHost*>(
                                    QStringLiteral("toolPanel_") + QLatin1String(tool.key)))
                            && card->isVisible() && card->content();
                    },
                    2000)) {
                // Skipping does not fail at this point. The popup count after the loop does,
                // because it expects all six shown tools.
                continue;
            }
            ++popups;
            EXPECT_TRUE(toolbar->popupShown());
            EXPECT_EQ(toolbar->openPanel(), card);
            EXPECT_EQ(toolbar->hiddenCount(), 0);
            // Both positions are mapped to the window so they can be compared. QRect::bottom() is
            // the last row inside the rectangle: a button at y 40 with height 30 has bottom 69, so
            // the card starts at 70 plus the gap.
            const QRect under(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_EQ(card->mapTo(&window, QPoint(0, 0)).y(), under.bottom() + 1 + ChartToolbar::kPopupGap);
        }
        EXPECT_EQ(popups, 6) << "every shown tool opens its panel";
        toolbar->closePopup();
        EXPECT_FALSE(toolbar->popupShown());
        EXPECT_EQ(toolbar->hiddenCount(), 0);
    });
}

// The Vimshottari tool opens on the dasas of the active chart under its title, at the level the
// chart's tables stand; a tap on a period steps every table of the chart into it.
TEST(ProgramInitialKpViews, TheVimshottariToolShowsTheActiveChartsDasas)
{
    const FreshHome home;
    const FixedPresent present(kPresent);
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        QToolButton* button = nullptr;
        ASSERT_TRUE(waitFor(
            [&] {
                return (button = main.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_vimsottariDasa")))
                    && button->isVisible();
            },
            5000));
        QTest::mouseClick(button, Qt::LeftButton);
        VimshottariDasaView* view = nullptr;
        ASSERT_TRUE(waitFor([&] { return (view = window.findChild<VimshottariDasaView*>()) && view->isVisible(); }));
        EXPECT_EQ(view->size(), QSize(550, 250));
        // The help button is searched from the view's parent, so it may sit beside the view in the
        // panel and not inside it.
        auto* help = view->parentWidget()->findChild<HelpButton*>();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->topic(), QStringLiteral("varshaphala"));
        EXPECT_TRUE(nodeText(view->tree()).startsWith(translate(QStringLiteral("vimsottariDasa"))));

        const auto navigation = dasaNavigationOf(main.documents().activeChart().value());
        // The starting level is pinned so that reaching level 1 later can be put down to the tap.
        ASSERT_EQ(navigation->level(), 0);
        ASSERT_EQ(navigation->currentList().size(), 9u);
        // Taken by value before the tap, so the later comparison does not depend on which list the
        // navigation holds by then. Index 2 is the third of the nine periods.
        const auto lord = navigation->currentList()[2].lord;
        LayoutSurface* surface = view->surface();
        std::vector<QRectF> rows;
        // A row may own several rectangles under one key. They are gathered and the first is
        // enough to aim the tap, once it is known that there is one.
        for (const auto& [key, rect] : keyedRects(*surface->laidOut())) {
            if (key == dasaRowActionKey(2)) {
                rows.push_back(rect);
            }
        }
        ASSERT_FALSE(rows.empty());
        QTest::mouseClick(surface, Qt::LeftButton, {}, widgetPoint(surface, rows.front().center()));
        ASSERT_TRUE(waitFor([&] { return navigation->level() == 1; }, 5000));
        EXPECT_EQ(navigation->lordPath().front(), lord);
        // Waited for separately from the level: the navigation can have stepped before the view
        // has laid out its back action.
        EXPECT_TRUE(waitFor([&] { return !keyedRectsOf(surface, dasaBackActionKey()).empty(); }, 5000))
            << "the view follows the step";
    });
}
