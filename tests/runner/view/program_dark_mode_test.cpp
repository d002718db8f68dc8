#include <algorithm>
#include <map>

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/moment.h"
#include "design/design_document_controller.h"
#include "documents/view/document_page_view.h"
#include "documents/view/document_tab_strip.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "drawing/layout_engine.h"
#include "drawing/theme_palettes.h"
#include "drawing/view/contrast_shade.h"
#include "objects/view/page_viewport_widget.h"
#include "program_fixture.h"
#include "settings/appearance_scheduler.h"
#include "settings/color_theme.h"
#include "settings_ui/view/application_theme.h"
#include "startup/view/root_app_state.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

constexpr double kReadable = 4.5; // WCAG AA for normal text

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text as drawn in `area` of the window image: its background is the commonest
// colour there, its ink the pixels that stand off it; the ninth of them in ten by contrast, so
// that the soft edges of the glyphs and a stray pixel do not decide.
double drawnContrast(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xFF000000];
        }
    }
    if (counts.empty()) {
        return 0;
    }
    const QColor background
        = QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
              return a.second < b.second;
          })->first);
    std::vector<double> ink;
    for (const auto& [rgb, count] : counts) {
        const double ratio = contrastRatio(QColor::fromRgb(rgb), background);
        if (ratio > 1.1) {
            ink.insert(ink.end(), count, ratio);
        }
    }
    if (ink.empty()) {
        return 1;
    }
    std::sort(ink.begin(), ink.end(), std::greater<>());
    return ink[ink.size() / 10];
}

struct Reading {
    QString what;
    double ratio;
};

QRect inWindow(const QWidget* widget, const QRect& rect)
{
    return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
}

// Every text of the menu bar, the document tabs and the page tabs as the window shows it.
std::vector<Reading> chromeReadings(MainScreen& screen, const QImage& image)
{
    std::vector<Reading> readings;
    for (QLabel* label : screen.menuBar()->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            readings.push_back({QStringLiteral("title bar label ") + label->text(),
                drawnContrast(image, inWindow(label, label->contentsRect()))});
        }
    }
    for (QToolButton* button : screen.menuBar()->findChildren<QToolButton*>()) {
        const bool showsText = button->icon().isNull() || button->toolButtonStyle() != Qt::ToolButtonIconOnly;
        if (button->isVisible() && !button->text().isEmpty() && showsText) {
            readings.push_back({QStringLiteral("title bar button ") + button->text(),
                drawnContrast(image, inWindow(button, button->rect()))});
        }
    }
    auto* row = screen.tabStripPlace()->findChild<DocumentTabRow*>();
    for (int i = 0; row && i < row->tabs().size(); ++i) {
        readings.push_back({QStringLiteral("document tab %1").arg(i),
            drawnContrast(image, inWindow(row, row->tabRect(i).toAlignedRect()))});
    }
    for (QPushButton* tab : screen.pageArea()->bar()->findChildren<QPushButton*>(QStringLiteral("pageTab"))) {
        readings.push_back({QStringLiteral("page tab ") + tab->text(),
            drawnContrast(image, inWindow(tab, tab->rect().adjusted(3, 3, -3, -3)))});
    }
    return readings;
}

// The colour each paragraph of the page is drawn in against the fill it lies on (the canvas where
// no box under it is filled).
void collectPageTexts(const LaidOutNode& laid, QColor fill, std::vector<Reading>& readings)
{
    if (!laid.node) {
        return;
    }
    if (laid.node->fill && qAlpha(*laid.node->fill) == 255) {
        fill = QColor::fromRgba(*laid.node->fill);
    }
    if (laid.node->kind == LayoutKind::paragraph) {
        for (const StyledRun& run : flattenSpan(laid.text)) {
            if (!run.text.trimmed().isEmpty()) {
                readings.push_back({QStringLiteral("page text ") + run.text,
                    contrastRatio(QColor::fromRgba(run.style.color.value_or(0xFF000000)), fill)});
            }
        }
    }
    for (const LaidOutNode& child : laid.children) {
        collectPageTexts(child, fill, readings);
    }
}

std::vector<Reading> pageReadings(MainScreen& screen)
{
    std::vector<Reading> readings;
    const LaidOutNode* laid = screen.pageArea()->page()->viewport()->surface()->laidOut();
    const ThemeColorSets* sets = attachedThemeColorSets();
    if (laid && sets) {
        collectPageTexts(*laid, QColor::fromRgba(sets->documentObjects.canvasBackground), readings);
    }
    return readings;
}

// The chart's details (the natal strings of the page) as the window shows them, one reading per
// object: their texts lie on the page's canvas.
std::vector<Reading> detailsReadings(MainScreen& screen, const QImage& image)
{
    std::vector<Reading> readings;
    LayoutSurface* surface = screen.pageArea()->page()->viewport()->surface();
    const auto chart = screen.documents().activeChart().value();
    const auto& page = screen.controller().mainLayouts().at(chart->view.layout).pages.at(chart->view.page);
    const double sx = surface->width() / surface->pageSize().width();
    const double sy = surface->height() / surface->pageSize().height();
    for (const DesignObject& object : page.objects) {
        if (object.type == QLatin1String("NatalStringWidget")) {
            const QRectF box(object.x * sx, object.y * sy, object.width * sx, object.height * sy);
            readings.push_back({QStringLiteral("details ") + object.id,
                drawnContrast(image, inWindow(surface, box.toAlignedRect().adjusted(3, 3, -3, -3)))});
        }
    }
    return readings;
}

// The colour the window shows at `point` of `widget` against the theme colour `name` in force.
void expectThemeColourAt(MainWindow& window, const QImage& image, const QWidget* widget, QPoint point, const char* name)
{
    auto* root = window.findChild<RootAppState*>();
    ASSERT_TRUE(root && root->environment().appearance->themes().current());
    const ColorTheme& theme = *root->environment().appearance->themes().current();
    const QRgb expected = theme.color(QLatin1String(name)).value_or(0);
    const QRgb shown = image.pixel(widget->mapTo(widget->window(), point));
    EXPECT_FALSE(pixelsDiffer(shown, expected, 2))
        << name << " of " << theme.id.toStdString() << ": shown " << QColor::fromRgb(shown).name().toStdString()
        << ", theme " << QColor::fromRgb(expected).name().toStdString();
}

ApplicationTheme& applicationThemeOf(MainWindow& window)
{
    auto* theme = window.findChild<ApplicationTheme*>();
    EXPECT_TRUE(theme);
    return *theme;
}

// Ticks or unticks the dark-mode box beside the sun or moon icon, as a click does, and waits until
// the new theme has blended in and the screen has been built again in it.
bool switchDarkMode(MainWindow& window, MainScreen& screen, bool on)
{
    auto* box = screen.menuBar()->findChild<QCheckBox*>(QStringLiteral("darkModeSwitch"));
    if (!box || box->isChecked() == on) {
        ADD_FAILURE() << "no dark-mode box to " << (on ? "tick" : "untick");
        return false;
    }
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    ApplicationTheme& theme = applicationThemeOf(window);
    const bool switched = waitFor(
        [&] {
            return theme.theme().brightness == (on ? AppearanceMode::dark : AppearanceMode::light) && !theme.blending();
        },
        5000);
    // The blend's last step asks for a rebuild on the next turn of the event loop.
    QTest::qWait(100);
    return switched;
}

void expectReadable(const std::vector<Reading>& readings, const char* state)
{
    EXPECT_FALSE(readings.empty()) << state;
    for (const Reading& reading : readings) {
        EXPECT_GE(reading.ratio, kReadable) << state << ": " << reading.what.toStdString();
    }
}

} // namespace

// The dark-mode box of the menu bar, ticked, unticked and ticked again: after each switch every
// text of the title bar, the tabs and the chart's details reads against its background, and the
// window looks the same each time it is dark.
TEST(ProgramDarkMode, EveryTextReadsAfterEachSwitchBothWays)
{
    const FreshHome home;
    fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        QTest::qWait(800); // the cross-fade
        ASSERT_EQ(applicationThemeOf(window).theme().brightness, AppearanceMode::light);
        const struct {
            bool dark;
            const char* state;
            const char* golden;
        } steps[] = {
            {true, "dark", "golden/program_dark_mode_dark.png"},
            {false, "light again", "golden/program_dark_mode_light.png"},
            {true, "dark again", "golden/program_dark_mode_dark.png"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.state);
            ASSERT_TRUE(switchDarkMode(window, screen, step.dark));
            const QImage image = settledImage(window);
            expectMatchesReviewedImage(image, QLatin1String(step.golden), 150);
            expectReadable(chromeReadings(screen, image), step.state);
            expectReadable(detailsReadings(screen, image), step.state);
            expectReadable(pageReadings(screen), step.state);
            // The bars behind the texts are the theme's own, not a readable leftover of the last one.
            auto* strip = screen.tabStripPlace()->findChild<DocumentTabStrip*>();
            ASSERT_TRUE(strip);
            const QRectF lastTab = strip->row()->tabRect(int(strip->row()->tabs().size()) - 1);
            expectThemeColourAt(
                window, image, strip->row(), QPoint(int(lastTab.right()) + 40, 4), "documentTabBackground");
            LayoutSurface* surface = screen.pageArea()->page()->viewport()->surface();
            expectThemeColourAt(
                window, image, surface, QPoint(surface->width() - 8, 4), "documentObjectCanvasBackground");
        }
    });
}
