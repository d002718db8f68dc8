#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include "astro/kp_lord_chain.h"
#include "common/view/help_button.h"
#include "common/view/screen_registry.h"
#include "objects/kp/view/kp_popups.h"
#include "objects/kp/view/ruling_planets_view.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"
#include "vedic/chart_kind.h"

namespace kelvora {
namespace {

VedicRenderContext englishContext()
{
    VedicRenderContext context;
    context.translate = test::englishText;
    context.themeBaseColor = 0xFF1B1E23;
    context.bodyColor = [](int body) -> std::optional<quint32> { return test::testPalette()->colorAt(body); };
    return context;
}

// An empty callback selects the shared Delhi analysis. A callback that returns null is not empty
// and is kept, which is how a missing chart is tested.
KpPopupSources delhiSources(std::function<std::shared_ptr<const ChartAnalysis>()> analysis = {})
{
    KpPopupSources sources;
    sources.analysis = analysis ? std::move(analysis) : [] { return test::delhiAnalysis(); };
    sources.context = [] { return englishContext(); };
    // Without a delay the waiting surface still comes first, but gives way as soon as the event
    // loop runs.
    sources.delay = std::chrono::milliseconds(0);
    return sources;
}

// The dialog of a tapped kind once its waiting surface has given way.
std::unique_ptr<DeferredDialogBody> openedPopup(BodyKind kind, const KpPopupSources& sources)
{
    std::unique_ptr<DeferredDialogBody> dialog(openKpPopup(nullptr, kind, sources));
    EXPECT_NE(dialog, nullptr);
    // The expectation above does not end the function, so a null dialog has to be returned here
    // before it is used.
    if (!dialog) {
        return dialog;
    }
    // The unique pointer owns the dialog; if closing deleted it as well, it would be destroyed
    // twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(dialog->waiting());
    const QWidget* waiting = dialog->findChild<QWidget*>(QStringLiteral("deferredDialogWaiting"));
    EXPECT_TRUE(waiting && waiting->size() == QSize(200, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->waiting(); }, 2000));
    return dialog;
}

QString labelText(const QWidget* widget, const char* name)
{
    const auto* label = widget->findChild<QLabel*>(QLatin1String(name));
    // The marker makes a missing label differ from one with empty text, and the comparison then
    // fails with a readable value instead of a crash.
    return label ? label->text() : QStringLiteral("<none>");
}

TEST(KpPopupOpener, CuspKindsOpenTheCuspPopupAndBodyKindsTheBodyPopupAfterTheWaitingSurface)
{
    const auto cusp = openedPopup(BodyKind::cusp1, delhiSources());
    auto* cuspPopup = qobject_cast<KpCuspPopup*>(cusp->content());
    ASSERT_NE(cuspPopup, nullptr);
    // Houses count from zero: the first cusp is house 0 and the tenth is house 9.
    EXPECT_EQ(cuspPopup->house(), 0);
    const auto tenth = openedPopup(BodyKind::cusp10, delhiSources());
    EXPECT_EQ(qobject_cast<KpCuspPopup*>(tenth->content())->house(), 9);
    const auto moon = openedPopup(BodyKind::moon, delhiSources());
    auto* bodyPopup = qobject_cast<KpBodyPopup*>(moon->content());
    ASSERT_NE(bodyPopup, nullptr);
    EXPECT_EQ(bodyPopup->body(), 1);
    // An unknown kind and a missing analysis both give no dialog at all, not a dialog with an
    // error.
    EXPECT_EQ(openKpPopup(nullptr, BodyKind::unknown, delhiSources()), nullptr);
    EXPECT_EQ(openKpPopup(nullptr, BodyKind::sun, delhiSources([] { return nullptr; })), nullptr);
}

TEST(KpPopupOpener, OpenKeysOfAPageReachThePopups)
{
    QWidget parent;
    PageTaps taps;
    addKpPopupTaps(taps, &parent, delhiSources());
    // The key passes through the page's tap table, where "open:cusp4" becomes the kind whose popup
    // shows house index 3. The dialog is found as a child of the given parent.
    EXPECT_TRUE(taps.dispatch(QStringLiteral("open:cusp4")));
    auto* dialog = parent.findChild<DeferredDialogBody*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->waiting(); }, 2000));
    EXPECT_EQ(qobject_cast<KpCuspPopup*>(dialog->content())->house(), 3);
}

TEST(KpPopupOpener, AFailingLoaderShowsTheErrorInPlaceOfThePopup)
{
    // Works on a copy, because the shared analysis is used by the other tests.
    auto broken = std::make_shared<ChartAnalysis>(*test::delhiAnalysis());
    // An empty cusp list lets the dialog open, since there is an analysis, and makes the loader
    // fail afterwards while it reads the cusps.
    broken->natalCusps = std::make_shared<const std::vector<HouseCusp>>();
    const KpPopupSources sources = delhiSources([broken] { return broken; });
    const auto cusp = openedPopup(BodyKind::cusp1, sources);
    EXPECT_EQ(cusp->content(), nullptr);
    ASSERT_NE(cusp->errorLabel(), nullptr);
    EXPECT_TRUE(cusp->errorLabel()->text().startsWith(QStringLiteral("Error loading cusp data: ")))
        << cusp->errorLabel()->text().toStdString();
    // The text must be longer than its prefix, so that the reason of the failure is shown too.
    EXPECT_GT(cusp->errorLabel()->text().size(), QStringLiteral("Error loading cusp data: ").size());
    const auto body = openedPopup(BodyKind::mars, sources);
    EXPECT_TRUE(body->errorLabel()->text().startsWith(QStringLiteral("Error loading planet data: ")));
}

TEST(KpCuspPopupWidget, TitleRowShowsTheHeadingNumeralAndNatalSubLord)
{
    const auto dialog = openedPopup(BodyKind::cusp1, delhiSources());
    const QWidget* popup = dialog->content();
    EXPECT_EQ(labelText(popup, "kpCuspHeading"), QStringLiteral("Cusp Analysis:"));
    EXPECT_EQ(labelText(popup, "kpCuspNumeral"), QStringLiteral("I"));
    // The expected sub lord is taken from the same natal cusp the popup reads, so the check
    // follows the fixture and needs no fixed name.
    const int sub = cuspSubLord(test::delhiAnalysis()->natalCusps->at(0));
    EXPECT_TRUE(
        labelText(popup, "kpCuspSubLord").startsWith(QStringLiteral("- ") + bodyLabel(sub) + QStringLiteral(" (")));
    EXPECT_EQ(popup->findChild<HelpButton*>()->topic(), QStringLiteral("kp"));
    EXPECT_EQ(popup->size(), QSize(800, 690));
    EXPECT_TRUE(popup->findChild<QWidget*>(QStringLiteral("kpUpcomingTransitsArea")));
}

TEST(KpBodyPopupWidget, OuterBodiesGetTheShortBoxWithTheSummaryAndDetailedInfo)
{
    // These four get a box 200 high without lordships and upcoming transits, whereas Mars below
    // gets the full 690 with lordships.
    for (const BodyKind kind : {BodyKind::uranus, BodyKind::neptune, BodyKind::pluto, BodyKind::fortuna}) {
        const auto dialog = openedPopup(kind, delhiSources());
        auto* popup = qobject_cast<KpBodyPopup*>(dialog->content());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->height(), 200);
        EXPECT_TRUE(popup->detailedInfoButton());
        EXPECT_FALSE(findNode(popup->tree(), QStringLiteral("kpLordships")));
        EXPECT_FALSE(popup->findChild<QWidget*>(QStringLiteral("kpUpcomingTransitsArea")));
    }
    const auto mars = openedPopup(BodyKind::mars, delhiSources());
    auto* popup = qobject_cast<KpBodyPopup*>(mars->content());
    EXPECT_EQ(popup->height(), 690);
    EXPECT_EQ(labelText(popup, "kpBodyHeading"), QStringLiteral("Planet Analysis:"));
    EXPECT_TRUE(labelText(popup, "kpBodyTitle").startsWith(QStringLiteral("Mars (")));
    EXPECT_EQ(popup->detailedInfoButton()->text(), QStringLiteral("Detailed Info"));
    EXPECT_TRUE(findNode(popup->tree(), QStringLiteral("kpLordships")));
}

TEST(KpPopupImages, LargeCuspPopupOfHouseOneAndBodyPopupOfTheMoonMatchTheirReviewedImages)
{
    test::useChartTestFonts();
    // The upcoming transits panel starts at the present moment.
    fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    // The fixed moment applies beyond this test, so the guard releases it on every way out,
    // including a failed assertion.
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    const auto cusp = openedPopup(BodyKind::cusp1, delhiSources());
    test::expectMatchesReviewedImage(cusp->content()->grab().toImage().convertToFormat(QImage::Format_ARGB32),
        QStringLiteral("golden/kp_cusp_popup_house1.png"), 400);
    const auto moon = openedPopup(BodyKind::moon, delhiSources());
    test::expectMatchesReviewedImage(moon->content()->grab().toImage().convertToFormat(QImage::Format_ARGB32),
        QStringLiteral("golden/kp_body_popup_moon.png"), 400);
}

TEST(RulingPlanetsPanel, OpensUnderItsTitleWithTheKpHelpButton)
{
    ScreenRegistry registry;
    registerRulingPlanetsPanel(registry);
    ASSERT_TRUE(registry.contains(QStringLiteral("rulingPlanets")));
    QWidget parent;
    EXPECT_TRUE(registry.open(QStringLiteral("rulingPlanets"), &parent));
    auto* dialog = parent.findChild<QDialog*>(QStringLiteral("rulingPlanetsPanel"));
    ASSERT_NE(dialog, nullptr);
    const auto* row = dialog->findChild<TitledHelpRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->helpButton()->topic(), QStringLiteral("kp"));
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("Ruling Planets"));
    EXPECT_TRUE(dialog->findChild<RulingPlanetsView*>());
    // Deleting a child takes it off its parent's list, so the parent does not delete it again.
    delete dialog;
}

// A calculator stand-in: fifteen rows an hour apart from the start, counted; throws while failing.
struct FakePages {
    int calls = 0;
    bool failing = false;
    std::vector<Moment> starts;
    // The callback keeps this object's address, so a FakePages must be declared before the dialog
    // that uses it and outlive it.
    LordChangeSources sources(Moment now)
    {
        LordChangeSources result;
        result.now = [now] { return now; };
        result.compute = [this](int, Moment start, int) {
            // Counted and recorded before the failure is thrown, so failed attempts are visible as
            // well.
            ++calls;
            starts.push_back(start);
            if (failing) {
                throw std::runtime_error("No transit found within 274 years");
            }
            std::vector<LordChangeRow> rows(15);
            for (size_t i = 0; i < rows.size(); ++i) {
                // Row i ends i + 1 hours after the start, so the fifteenth row ends at start + 15
                // hours, which is where the next page has to begin.
                rows[i].end = start + std::chrono::hours(static_cast<int>(i) + 1);
            }
            return rows;
        };
        return result;
    }
};

KpLordCellStyle englishStyle()
{
    KpLordCellStyle style;
    style.context = englishContext();
    return style;
}

KpPopupData delhiPopupData()
{
    return kpPopupDataOf(test::delhiAnalysis(), QStringLiteral("natal"));
}

// Joins the table's paragraphs cell by cell with a bar after each, so a whole header row can be
// compared as one string.
QString tableText(const LayoutNode& node)
{
    QString text;
    forEachNode(node, [&](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            text += plainText(n.text) + QLatin1Char('|');
        }
    });
    return text;
}

TEST(DetailedInfoDialogWidget, OpensUnderTheVeilAndPagesThroughTheCache)
{
    const Moment now = momentOfUtc(2025, 1, 1, 6, 30, 0);
    FakePages fake;
    DetailedInfoDialog dialog(delhiPopupData(), 1, englishStyle(), fake.sources(now));
    EXPECT_EQ(labelText(&dialog, "detailedInfoHeading"), QStringLiteral("Detailed Info:"));
    EXPECT_TRUE(labelText(&dialog, "detailedInfoBody").startsWith(QStringLiteral("Moon (")));
    // Before the first frame: the heading under the veil, "<<" disabled.
    EXPECT_TRUE(dialog.pager().calculating());
    // The dialog is never shown, so its children would not count as visible in any case; isHidden
    // tells whether the veil itself was hidden.
    EXPECT_FALSE(dialog.veil()->isHidden());
    EXPECT_EQ(dialog.veilLabel()->text(), QStringLiteral("Calculating level 6 Transit..."));
    EXPECT_FALSE(dialog.previousButton()->isEnabled());
    // Just the header so far: six columns for level 6 and the end time.
    EXPECT_EQ(tableText(dialog.lordChangeTree()), QStringLiteral("SGL|STL|SL|SSL|SSSL|S5|Upto|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.pager().calculating(); }, 2000));
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(fake.starts.back(), now);
    EXPECT_TRUE(dialog.veil()->isHidden());

    QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.pager().calculating(); }, 2000));
    EXPECT_EQ(fake.calls, 2);
    // The second page starts where the first one ended, at 06:30 plus 15 hours, that is 21:30.
    EXPECT_EQ(fake.starts.back(), now + std::chrono::hours(15)) << "the last row's end";
    EXPECT_TRUE(dialog.previousButton()->isEnabled());
    QTest::mouseClick(dialog.previousButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.pager().currentIndex(), 0);
    EXPECT_FALSE(dialog.previousButton()->isEnabled());
    QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
    // Gives a wrongly started calculation time to run, so the unchanged count below means
    // something.
    QTest::qWait(20);
    EXPECT_EQ(fake.calls, 2) << "an earlier page only moves through the cache";
    EXPECT_EQ(dialog.pager().currentIndex(), 1);

    // Another level drops the pages and starts again at now.
    dialog.levelBox()->setCurrentIndex(4);
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so it is emitted by hand. Index 4 stands for level 10.
    Q_EMIT dialog.levelBox()->activated(4);
    EXPECT_EQ(dialog.veilLabel()->text(), QStringLiteral("Calculating level 10 Transit..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.pager().calculating(); }, 2000));
    EXPECT_EQ(fake.calls, 3);
    EXPECT_EQ(fake.starts.back(), now);
    EXPECT_EQ(dialog.pager().pages().size(), 1u);
    EXPECT_FALSE(dialog.previousButton()->isEnabled());
    // Level 10 adds four columns to the six of level 6, S6 to S9, so S9 is the last one before the
    // end time.
    EXPECT_TRUE(tableText(dialog.lordChangeTree()).contains(QStringLiteral("S9|Upto|")));
}

TEST(DetailedInfoDialogWidget, AFailingCalculatorShowsTheErrorWithoutTheVeilAndNextLoadsFromNow)
{
    const Moment now = momentOfUtc(2025, 1, 1, 6, 30, 0);
    FakePages fake;
    fake.failing = true;
    DetailedInfoDialog dialog(delhiPopupData(), 2, englishStyle(), fake.sources(now));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.pager().calculating(); }, 2000));
    EXPECT_TRUE(dialog.veil()->isHidden());
    // The error takes the place of the whole table, header included.
    EXPECT_EQ(tableText(dialog.lordChangeTree()), QStringLiteral("Error: No transit found within 274 years|"));
    fake.failing = false;
    QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.pager().calculating(); }, 2000));
    // The failed attempt left no page behind, so there is no last row to continue from and the
    // next button starts at now again.
    EXPECT_EQ(fake.starts.back(), now);
    EXPECT_EQ(dialog.pager().pages().size(), 1u);
}

TEST(DetailedInfoDialogWidget, AResultAfterClosingChangesNothingAndFortunaHasNoLordChanges)
{
    FakePages fake;
    {
        auto* dialog
            = new DetailedInfoDialog(delhiPopupData(), 1, englishStyle(), fake.sources(momentOfUtc(2025, 1, 1)));
        // The start of the calculation is still queued at this point. Deleting the dialog must
        // cancel it, which the wait and the zero count below confirm.
        delete dialog; // closed before the first frame
    }
    QTest::qWait(20);
    EXPECT_EQ(fake.calls, 0);

    // Body 12 is Fortuna, which gets a notice in place of the level box and the table. The
    // calculator is never asked, but the nine-level lords are still shown.
    DetailedInfoDialog fortuna(delhiPopupData(), 12, englishStyle(), fake.sources(momentOfUtc(2025, 1, 1)));
    EXPECT_EQ(labelText(&fortuna, "detailedInfoBody"), QStringLiteral("Fortuna"));
    EXPECT_TRUE(fortuna.findChild<QLabel*>(QStringLiteral("lordChangesUnavailable")));
    EXPECT_EQ(fortuna.levelBox(), nullptr);
    QTest::qWait(20);
    EXPECT_EQ(fake.calls, 0);
    EXPECT_TRUE(findNode(fortuna.tree(), QStringLiteral("kpNineLevelLords")));
}

TEST(KpBodyPopupWidget, DetailedInfoOpensOverThePopupForTheSameBody)
{
    FakePages fake;
    KpPopupSources sources = delhiSources();
    // Replaces the calculator that the detailed info dialog would otherwise use, so opening it
    // does no real search for transits.
    sources.lordChanges = fake.sources(momentOfUtc(2025, 1, 1));
    const auto moon = openedPopup(BodyKind::moon, sources);
    auto* popup = qobject_cast<KpBodyPopup*>(moon->content());
    QTest::mouseClick(popup->detailedInfoButton(), Qt::LeftButton);
    DetailedInfoDialog* info = nullptr;
    // The dialog may appear after the click has returned, so it is looked up repeatedly among the
    // popup's children until found or until two seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            info = moon->findChild<DetailedInfoDialog*>();
            return info != nullptr;
        },
        2000));
    EXPECT_TRUE(labelText(info, "detailedInfoBody").startsWith(QStringLiteral("Moon (")));
    info->window()->close();
}

} // namespace
} // namespace kelvora
