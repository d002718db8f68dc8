/*
 * Tests the action bar above a chart page and the choice of the document font, both in the running
 * program. The first test edits a chart, prints it and saves it, and follows the save button
 * through its enabled state and icon colour. The second picks a font and reads the families from
 * the laid-out page, then checks the printed PDF and the fallback for Tamil. Dialogs opened on the
 * way are handled by functions registered with whenShown, which has to happen before the click
 * that opens them.
 */
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/view/notice_area.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "dialogs/view/font_chooser_dialog.h"
#include "drawing/font_service.h"
#include "objects/view/chart_action_bar.h"
#include "objects/view/theme_colors.h"
#include "printing/view/print_preview_pager.h"
#include "printing/view/print_preview_panel.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The colour of the opaque pixels of a button's icon: the colour it is tinted in.
QColor iconColour(const QToolButton& button)
{
    const QImage image = button.icon().pixmap(button.iconSize()).toImage();
    // Keeps the first pixel with the highest alpha. With alphas of 0, 120, 255 and 255 it is the
    // third, so the half-transparent edges of the drawing do not count. An icon with no visible
    // pixel gives an invalid colour.
    int alpha = 0;
    QColor found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > alpha) {
                alpha = pixel.alpha();
                found = pixel;
            }
        }
    }
    return found;
}

ChartActionBar* actionBarOf(MainScreen& screen)
{
    ChartActionBar* bar = screen.pageArea()->actionBar();
    // Records a failure but still returns the null pointer; the caller decides whether to stop.
    EXPECT_TRUE(bar);
    return bar;
}

// The families of the texts of the page's string objects: (family, first fallback).
QSet<QPair<QString, QString>> stringFonts(const LayoutNode& node)
{
    QSet<QPair<QString, QString>> fonts;
    // A family or fallback that is not set is entered as an empty string. The result is a set
    // gathered from the whole tree, so a page drawn in one font gives a single pair, however many
    // texts it has.
    if (node.key == QLatin1String("string-text") && node.text.style) {
        const TextStyle& style = *node.text.style;
        const auto& fallback = style.fontFamilyFallback;
        fonts.insert(
            {style.fontFamily.value_or(QString()), fallback && !fallback->isEmpty() ? fallback->front() : QString()});
    }
    for (const LayoutNode& child : node.children) {
        fonts.unite(stringFonts(child));
    }
    return fonts;
}

QSet<QPair<QString, QString>> pageStringFonts(MainScreen& screen)
{
    const LaidOutNode* laid = pageSurface(screen)->laidOut();
    // A page that has not been laid out yet gives an empty set, which lets a waiting caller simply
    // ask again.
    return laid && laid->node ? stringFonts(*laid->node) : QSet<QPair<QString, QString>> {};
}

} // namespace

TEST(ProgramChartActions, TheBarAboveThePageSavesInTheAccentColourAfterAnEditAndPrints)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ChartActionBar* bar = actionBarOf(screen);
        ASSERT_TRUE(bar && bar->isVisible());
        QWidget* page = screen.pageArea()->page();
        // Both points are mapped to the window, as the two widgets have coordinates of their own:
        // the bar's lower edge may touch the page's top but not lie below it.
        EXPECT_LE(bar->mapTo(&window, QPoint(0, bar->height())).y(), page->mapTo(&window, QPoint(0, 0)).y());
        QToolButton* save = bar->button(QStringLiteral("save"));
        ASSERT_TRUE(save);
        EXPECT_FALSE(save->isEnabled());
        const QColor accent = themeAccent(bar);
        // The icon checks mean something only if the theme's normal and accent colours differ, so
        // the test stops here if they are equal.
        ASSERT_NE(themeForeground(bar).rgb(), accent.rgb());
        EXPECT_NE(iconColour(*save).rgb(), accent.rgb());

        // Modify, as the menu's entry: the chart entry edits the open chart.
        QTest::mouseClick(bar->button(QStringLiteral("modify")), Qt::LeftButton);
        ChartEntryDialog* entry = nullptr;
        ASSERT_TRUE(waitFor([&] { return (entry = visibleTopLevel<ChartEntryDialog>()) != nullptr; }));
        entry->nameField()->selectAll();
        QTest::keyClicks(entry->nameField(), QStringLiteral("Delhi, corrected"));
        QTest::mouseClick(entry->castButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([] { return visibleTopLevel<ChartEntryDialog>() == nullptr; }));
        // The bar is asked for again on each poll, so the check does not depend on the one fetched
        // before the edit.
        ASSERT_TRUE(waitFor([&] {
            bar = screen.pageArea()->actionBar();
            return bar && bar->button(QStringLiteral("save"))->isEnabled();
        }));
        EXPECT_EQ(iconColour(*bar->button(QStringLiteral("save"))).rgb(), accent.rgb());

        // Its print opens the chart's print dialog, as File > Print does.
        bool printed = false;
        whenShown<PrintPreviewPanel>(window, [&](PrintPreviewPanel&) { printed = true; });
        QTest::mouseClick(bar->button(QStringLiteral("print")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return printed; }));

        // Save writes the file and the button is at rest again.
        QTest::mouseClick(bar->button(QStringLiteral("save")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            bar = screen.pageArea()->actionBar();
            return bar && !bar->button(QStringLiteral("save"))->isEnabled();
        }));
        // The disabled button alone would not show that the edit was stored, so the file is read
        // back.
        EXPECT_TRUE(readFile(chart).contains("Delhi, corrected"));
    });
}

namespace {

// Noto Serif beside the fonts the program unpacks: a family of the catalogue the user may choose.
void addNotoSerif()
{
    // Called after FreshHome and before runProgram, so the font file is already in place when the
    // program starts.
    const QString fonts
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/google_fonts");
    ASSERT_TRUE(QDir().mkpath(fonts));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf"),
        fonts + QStringLiteral("/NotoSerif-Regular.ttf")));
}

// Picks `family` in the chooser of the menu bar's font button, as Enter on a search does.
bool chooseDocumentFont(MainWindow& window, MainScreen& screen, const QString& family)
{
    auto* button = screen.findChild<QToolButton*>(QStringLiteral("changeFontButton"));
    if (!button) {
        ADD_FAILURE() << "no font button";
        return false;
    }
    bool shown = false;
    std::optional<QString> picked;
    // Runs while the chooser is open, and stores what it saw for the checks after the click.
    whenShown<FontChooserDialog>(window, [&](FontChooserDialog& chooser) {
        shown = true;
        QTest::keyClicks(chooser.searchField(), family);
        QTest::keyClick(chooser.searchField(), Qt::Key_Return);
        picked = chooser.picked();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The setting itself tells that the choice has been applied. The wait comes before the checks
    // on `shown` and `picked`, which the chooser's function may fill during it.
    const bool done = waitFor([&] { return globalSettings().documentFontFamily == family; }, 10000);
    EXPECT_TRUE(shown);
    EXPECT_EQ(picked, family);
    EXPECT_TRUE(done) << screen.noticeArea()->text().toStdString();
    return done;
}

} // namespace

TEST(ProgramDocumentFont, TheChosenFontDrawsThePageOnScreenAndInPrintAndTamilTakesItsFace)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    addNotoSerif();
    // Both are declared outside the run: the services function sets the pointer for the steps to
    // use, and the PDF is examined after the program has ended. The services keep ownership of the
    // printing object.
    FakePrintingService* printing = nullptr;
    QByteArray pdf;
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            ASSERT_TRUE(openChartPage(screen, chart));
            const QString roboto = localFamilyName(QStringLiteral("Roboto"));
            const QString serif = localFamilyName(QStringLiteral("Noto Serif"));
            ASSERT_FALSE(pageStringFonts(screen).isEmpty());
            EXPECT_EQ(pageStringFonts(screen), (QSet<QPair<QString, QString>> {{roboto, QString()}}));

            ASSERT_TRUE(chooseDocumentFont(window, screen, QStringLiteral("Noto Serif")));
            // Equality with a set of one pair means that no string text is left in the old font,
            // not just that some have changed.
            ASSERT_TRUE(waitFor([&] {
                return pageStringFonts(screen) == QSet<QPair<QString, QString>> {{serif, QString()}};
            })) << "the page kept its font";

            whenShown<PrintPreviewPanel>(window, [&](PrintPreviewPanel& panel) {
                // Printing waits for the preview image, and the result is taken once the panel is
                // no longer busy. If nothing was printed, `pdf` stays empty and the wait after the
                // click fails.
                ASSERT_TRUE(waitFor([&] { return panel.pager() && panel.pager()->imageLoaded(); }));
                panel.findChild<QPushButton*>(QStringLiteral("chart-preview-print"))->click();
                ASSERT_TRUE(waitFor([&] { return !panel.isBusy(); }));
                if (printing && !printing->printed.isEmpty()) {
                    pdf = printing->printed.last();
                }
            });
            QTest::mouseClick(actionBarOf(screen)->button(QStringLiteral("print")), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return !pdf.isEmpty(); }));

            // In Tamil the texts fall back on the Tamil face first.
            ASSERT_TRUE(chooseLanguage(screen, QStringLiteral("ta")));
            const QString tamil = localFamilyName(QStringLiteral("Noto Sans Tamil"));
            // The chosen family stays first and the Tamil face joins it as the first fallback, so
            // the choice of font survives the change of language.
            EXPECT_TRUE(waitFor([&] {
                return pageStringFonts(screen) == QSet<QPair<QString, QString>> {{serif, tamil}};
            }));
            ASSERT_TRUE(chooseLanguage(screen, QStringLiteral("en")));
        },
        [&](PlatformServices& services) { printing = static_cast<FakePrintingService*>(services.printing.get()); });

    ASSERT_TRUE(pdf.startsWith("%PDF"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    writeFile(path, pdf);
    const QString fonts = programOutput(QStringLiteral("pdffonts"), {path});
    // pdffonts lists the fonts a PDF uses. An embedded subset carries a prefix before its name, so
    // the name is looked for anywhere in the output.
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSerif"))) << fonts.toStdString();
}
