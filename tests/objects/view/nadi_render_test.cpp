/*
 * Drives the Nadi objects through layout and mouse events: a click on a keyed cell of a page opens
 * an analysis dialog, and buttons inside the dialog switch it to another body. Nodes are found by
 * their key in the laid-out tree and clicked at the centre of their rectangle, so a test must look
 * a key up again after a rebuild. The design controller handed to the sources decides whether
 * cells react; one copied for printing leaves them without taps. The last test draws Nadi and
 * cuspal tables from the same sources and compares them with stored images.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/view/help_button.h"
#include "design/design_document_controller.h"
#include "drawing/layout_engine.h"
#include "drawing/page_taps.h"
#include "drawing/view/layout_painter.h"
#include "kp/nadi_coordinates.h"
#include "object_page_fixture.h"
#include "objects/cuspal/view/cuspal_links_object_view.h"
#include "objects/nadi/view/nadi_analysis_dialog.h"
#include "objects/nadi/view/nadi_object_view.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"
#include "support/chart_point_fixture.h"
#include "support/delhi_analysis.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// Positions in the body lists below: in madeUpData, Mo reads 130 and Ju reads 310.
constexpr int Mo = 1, Ju = 4;

// The analysis is handed over as a function, not as a result. The controller is a plain pointer
// that the caller keeps alive; the image test passes null.
KpObjectSources delhiSources(const DesignDocumentController* controller)
{
    KpObjectSources sources;
    sources.page.analysis = test::delhiAnalysis;
    sources.page.palette = test::testPalette();
    sources.page.controller = controller;
    return sources;
}

// Both views get the same page sources, so Nadi and cuspal tables draw from one analysis, palette
// and controller.
ObjectKindRegistry nadiRegistry(const DesignDocumentController* controller)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    installNadiObjectView(registry, delhiSources(controller));
    CuspalLinksObjectSources links;
    links.page = delhiSources(controller).page;
    // Default settings, made anew on each call, keep the tables independent of what a user has
    // stored.
    links.settings = [] { return std::make_shared<const AppSettings>(); };
    installCuspalLinksObjectView(registry, links);
    return registry;
}

// Gives the first match in the surface's own coordinates, ready for a click, or nullopt when no
// node has the key, so callers assert before using it.
std::optional<QPointF> centreOf(const LaidOutNode& laid, const QString& key)
{
    for (const auto& [k, rect] : keyedRects(laid)) {
        if (k == key) {
            return rect.center();
        }
    }
    return std::nullopt;
}

// A page of one Nadi object whose taps open their dialogs over `host`.
struct NadiPage {
    NadiPage(const DesignDocumentController* controller, int objectType, QSize size = {560, 360})
        : registry(nadiRegistry(controller))
    {
        surface.setTree(test::singleObjectLayer(QStringLiteral("NadiWidget"), objectType, size, registry), size);
        surface.resize(size);
        PageTaps taps;
        // The dialogs become children of the host, which is how dialogs() finds them. The host is
        // declared before the surface and so outlives the surface and its taps.
        addNadiTaps(taps, &host, delhiSources(controller));
        surface.setTaps(taps, controller);
        surface.show();
        // A fatal ASSERT returns from its function and cannot be used in a constructor, hence
        // EXPECT here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&surface));
    }
    void click(QPointF at) { QTest::mouseClick(&surface, Qt::LeftButton, {}, at.toPoint()); }
    std::vector<NadiAnalysisDialog*> dialogs() const
    {
        const auto found = host.findChildren<NadiAnalysisDialog*>();
        return {found.begin(), found.end()};
    }
    ObjectKindRegistry registry;
    QWidget host;
    LayoutSurface surface;
};

// The assertion returns from this helper, not from the calling test, so a test goes on after a key
// that was not found and fails again at its next check.
void clickKey(LayoutSurface& surface, const QString& key)
{
    const std::optional<QPointF> at = centreOf(*surface.laidOut(), key);
    ASSERT_TRUE(at) << key.toStdString();
    QTest::mouseClick(&surface, Qt::LeftButton, {}, at->toPoint());
    QApplication::processEvents(); // the dialog rebuilds after the tap
}

TEST(NadiTaps, TheMoonsCellOpensItsAnalysisOnScreenOnly)
{
    test::useChartTestFonts();
    DesignDocumentController screen(nullptr, nullptr, {});
    NadiPage page(&screen, 0);
    const std::optional<QPointF> moon = centreOf(*page.surface.laidOut(), QStringLiteral("nadi:natal:body:1"));
    ASSERT_TRUE(moon);
    // The action found at a point is the cell's own key.
    EXPECT_EQ(page.surface.actionAt(*moon), QStringLiteral("nadi:natal:body:1"));
    page.click(*moon);
    ASSERT_EQ(page.dialogs().size(), 1u);
    NadiAnalysisDialog* dialog = page.dialogs().front();
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Nadi Analysis \u00B7 Moon (Natal)"));
    EXPECT_EQ(
        dialog->helpButton()->toolTip(), QStringLiteral("Help: Nadi astrology: charts, coordinates and analysis"));
    EXPECT_EQ(dialog->surface()->pageSize().width(), 580.0);
    dialog->findChild<QPushButton*>(QStringLiteral("nadiClose"))->click();
    QApplication::processEvents();

    // Printed: no cell carries a tap, and the same place opens nothing.
    const auto print = DesignDocumentController::copyForPrinting(screen);
    // The controller copy is declared first, so it outlives the page that points to it. Both pages
    // lay the same object at 560 by 360, so the point taken from the screen page falls on the same
    // cell here.
    NadiPage printed(print.get(), 0);
    forEachNode(*printed.surface.laidOut()->node,
        [](const LayoutNode& n) { EXPECT_FALSE(n.key.startsWith(QLatin1String("nadi:"))); });
    printed.click(*moon);
    EXPECT_TRUE(printed.dialogs().empty());
}

TEST(NadiTaps, CuspCellsOpenTheCuspAnalysis)
{
    test::useChartTestFonts();
    DesignDocumentController screen(nullptr, nullptr, {});
    NadiPage page(&screen, 5);
    // The cusp index in the key counts from zero: 3 is the cusp that the title calls IV.
    const std::optional<QPointF> degree = centreOf(*page.surface.laidOut(), QStringLiteral("nadi:natal:cusp:3"));
    ASSERT_TRUE(degree);
    page.click(*degree);
    ASSERT_EQ(page.dialogs().size(), 1u);
    EXPECT_EQ(page.dialogs().front()->titleText(), QStringLiteral("Nadi Cusp Analysis \u00B7 IV (Natal)"));
    EXPECT_EQ(page.dialogs().front()->surface()->pageSize().width(), 560.0);
}

// Moon in Leo, Jupiter in Aquarius casting its seventh onto it (see the Nadi rules' tests).
NadiAnalysisData madeUpData()
{
    // Twelve cusps 30 degrees apart that start at 240 and pass through 0 at the fifth. Bodies 1
    // and 4 stand at 130 and 310, exactly 180 apart, which puts them in opposite signs (130 / 30
    // gives sign 4, 310 / 30 gives sign 10).
    const std::vector<double> cusps {240, 270, 300, 330, 0, 30, 60, 90, 120, 150, 180, 210};
    const std::vector<double> bodies {100, 130, 20, 150, 310, 160, 185, 87, 250, 5, 200, 215};
    // One list of twelve zeros serves as both lord arguments, so these lords do not vary between
    // entries.
    const std::vector<int> lords(12, 0);
    return {KPChartSource::natal, computeNadiCoordinates(cusps, bodies, lords, lords), bodies, test::cuspsAt(cusps)};
}

VedicRenderContext screenContext()
{
    VedicRenderContext context;
    // One green for whatever body is asked, so the dialogs need no palette.
    context.bodyColor = [](int) { return std::optional<quint32>(0xFF2E7D32); };
    return context;
}

TEST(NadiDialogs, BodyButtonsRebuildTheDialogInPlace)
{
    test::useChartTestFonts();
    QWidget host;
    NadiAnalysisDialog* dialog = showNadiAnalysis(&host, screenContext(), madeUpData(), Mo);
    clickKey(*dialog->surface(), QStringLiteral("nadi-show:%1").arg(Ju));
    // Still one dialog under the host: the click changed the open dialog instead of adding
    // another, which is also why the pointer taken before the click may be used below.
    EXPECT_EQ(host.findChildren<NadiAnalysisDialog*>().size(), 1);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Nadi Analysis \u00B7 Jupiter (Natal)"));
    EXPECT_EQ(dialog->shownBody(), Ju);
    // Jupiter's own analysis lists the Moon among its outgoing marks.
    EXPECT_TRUE(centreOf(*dialog->surface()->laidOut(), QStringLiteral("nadi-show:%1").arg(Mo)));
}

TEST(NadiDialogs, TheCuspDialogTurnsIntoABodyAnalysisAndStaysOne)
{
    test::useChartTestFonts();
    QWidget host;
    const NadiAnalysisData data = madeUpData();
    NadiAnalysisDialog* dialog = showNadiCuspAnalysis(&host, screenContext(), data, 0);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Nadi Cusp Analysis \u00B7 I (Natal)"));
    // The expected body is computed from the cusp's longitude, so the test follows the made-up
    // data if its cusps change.
    const int star = positionStarLord(data.cusps[0]);
    clickKey(*dialog->surface(), QStringLiteral("nadi-show:%1").arg(star));
    EXPECT_EQ(dialog->shownBody(), star);
    EXPECT_TRUE(dialog->titleText().startsWith(QStringLiteral("Nadi Analysis \u00B7 ")));
    EXPECT_EQ(dialog->surface()->pageSize().width(), 580.0);
    // Nothing in a body analysis leads back to the cusp.
    forEachNode(*dialog->surface()->laidOut()->node,
        [](const LayoutNode& n) { EXPECT_FALSE(n.key.startsWith(QLatin1String("nadi:"))) << n.key.toStdString(); });
    // Rows are indexed by body. Following the shown body's own star lord makes a second jump,
    // which must again end in a body analysis.
    clickKey(*dialog->surface(), QStringLiteral("nadi-show:%1").arg(data.rows[static_cast<size_t>(star)].starLord));
    EXPECT_TRUE(dialog->titleText().startsWith(QStringLiteral("Nadi Analysis \u00B7 ")));
}

TEST(NadiAndCuspalLinksRender, TheDelhiTablesMatchTheirReviewedImages)
{
    test::useChartTestFonts();
    const ObjectKindRegistry registry = nadiRegistry(nullptr);
    struct Case {
        const char* type;
        int objectType;
        QSize size;
        const char* golden;
    };
    const Case cases[] = {
        {"NadiWidget", 0, {620, 380}, "golden/nadi_coordinates_delhi.png"},
        {"NadiWidget", 1, {620, 380}, "golden/nadi_aspects_delhi.png"},
        {"CuspalLinksObjectWidget", 6, {760, 400}, "golden/cuspal_signification_cusp_delhi.png"},
        {"CuspalLinksObjectWidget", 3, {520, 300}, "golden/cuspal_points_delhi.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const LayoutNode page = test::singleObjectLayer(QLatin1String(c.type), c.objectType, c.size, registry);
        ObjectImageProvider images;
        // The environment keeps a pointer to the image provider, so the provider is declared first
        // and lives through the drawing.
        PaintEnvironment environment;
        environment.images = &images;
        // Drawn at scale 1 and converted to one fixed pixel format, so the comparison does not
        // depend on the format the renderer chose.
        const QImage image
            = renderToImage(page, QSizeF(c.size), 1.0, environment).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(c.golden), 200);
    }
}

} // namespace
} // namespace kelvora
