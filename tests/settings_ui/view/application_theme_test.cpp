/*
 * Checks the way from a chosen theme to the colours on screen. An AppearanceScheduler keeps the
 * preferences and picks the current theme, and an ApplicationTheme follows it and sets the
 * application's palette, style sheet and colour sets, from which the reader functions take their
 * colours. A theme can be chosen in two places: the menu bar control changes the scheduler at
 * once, while the settings page edits a form's copy that reaches the scheduler only through
 * adoptAppPreferences.
 */
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "common/view_refresh.h"
#include "drawing/font_service.h"
#include "objects/view/theme_colors.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_form.h"
#include "settings_ui/settings_maps.h"
#include "settings_ui/view/appearance_page.h"
#include "settings_ui/view/application_theme.h"
#include "settings_ui/view/theme_menu_control.h"

using namespace kelvora;

namespace {

// Reads the theme file from the program's resources without the scheduler, so the expected colours
// do not come from the objects under test.
ColorTheme shipped(const QString& id)
{
    return readThemeFile(QStringLiteral(":/assets/themes/%1.json").arg(id));
}

// The theme must define the name, since the result of the lookup is dereferenced directly.
// fromRgba keeps the alpha part, which the QColor constructor for a QRgb would drop.
QColor shippedColor(const QString& id, const char* name)
{
    return QColor::fromRgba(*shipped(id).color(QLatin1String(name)));
}

// The theme is taken by value, so the caller's copy stays whole and can be used for the next case.
ColorTheme without(ColorTheme theme, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::erase_if(theme.colors, [name](const ThemeColor& c) { return c.name == QLatin1String(name); });
    }
    return theme;
}

QColor windowColour()
{
    return QApplication::palette().color(QPalette::Window);
}

// The role that tells the families of one brightness apart (their backgrounds may agree).
QColor highlightColour()
{
    return QApplication::palette().color(QPalette::Highlight);
}

// A scheduler over its own store and the application theme over it, undone after each test.
class ThemeTest : public ::testing::Test {
protected:
    // The order of these members matters: the scheduler uses the store and the theme uses the
    // scheduler, and members are destroyed from the last to the first.
    MemoryPreferences store;
    std::unique_ptr<AppearanceScheduler> scheduler = std::make_unique<AppearanceScheduler>(store);
    std::unique_ptr<ApplicationTheme> theme;

    // Not part of SetUp, because some tests need only the scheduler. With the default of 0 ms a
    // switch is finished when the call returns, so a test can read the colours on the next line.
    void start(int transitionMs = 0)
    {
        theme = std::make_unique<ApplicationTheme>(*scheduler, fontService(), translationService());
        theme->setTransitionMs(transitionMs);
    }
    void TearDown() override
    {
        // The theme goes before the scheduler it follows. The plain theme is installed only after
        // both are gone, so neither can replace it, and the next test starts without colours from
        // this one.
        theme.reset();
        scheduler.reset();
        installToolkitTheme(plainToolkitTheme());
        globalSettings() = AppSettings {};
    }
};

} // namespace

TEST_F(ThemeTest, BeforeAThemeIsSelectedThePlainLightThemeShowsAndReadersFallBack)
{
    start();
    EXPECT_FALSE(attachedThemeColorSets());
    EXPECT_EQ(windowColour(), plainToolkitTheme().palette.color(QPalette::Window));
    // Lightness runs from 0 to 255, so this asks for a clearly light window without fixing the
    // colour.
    EXPECT_GT(windowColour().lightness(), 200);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    QWidget widget;
    // With no colour sets attached, each reader takes a role from the palette of the widget it is
    // given.
    EXPECT_EQ(themeForeground(&widget), widget.palette().color(QPalette::WindowText));
    EXPECT_EQ(themeSurface(&widget), widget.palette().color(QPalette::Window));
    EXPECT_EQ(themeDivider(&widget), widget.palette().color(QPalette::Mid));

    ThemeMenuControl control(*scheduler);
    EXPECT_EQ(control.themeButton()->text(), QStringLiteral("Theme ▾"));
    // The scheduler has loaded nothing yet, so there are no themes to list and the button shows
    // its plain caption.
    EXPECT_TRUE(themeMenuEntries(scheduler->themes()).empty());
}

TEST_F(ThemeTest, TheSelectedThemeGivesThePaletteTheSetsAndTheReadersColours)
{
    start();
    scheduler->loadApplicationPreferences();
    // A family's plain id is its dark theme and the light one adds "_light", so the default family
    // in light mode is "default_light".
    ASSERT_EQ(scheduler->themes().current()->id, QStringLiteral("default_light"));
    const ColorTheme light = shipped(QStringLiteral("default_light"));
    ASSERT_TRUE(attachedThemeColorSets());
    EXPECT_EQ(*attachedThemeColorSets(), themeColorSetsOf(light));
    EXPECT_EQ(theme->theme().brightness, AppearanceMode::light);
    EXPECT_EQ(windowColour(), shippedColor(QStringLiteral("default_light"), "background"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), shippedColor(QStringLiteral("default_light"), "panel"));
    // The style sheet's wrapper passes the Fusion style's own palette through.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(QApplication::style()->standardPalette(), fusion->standardPalette());
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QMenu")));
    // No widget is needed once colour sets are attached, since the colours then come from the
    // theme.
    EXPECT_EQ(themeForeground(nullptr), shippedColor(QStringLiteral("default_light"), "documentObjectForeground"));
    EXPECT_EQ(themeDivider(nullptr), shippedColor(QStringLiteral("default_light"), "documentObjectBorder"));
    EXPECT_EQ(themeAccent(nullptr), shippedColor(QStringLiteral("default_light"), "accent"));

    scheduler->setDarkMode(true);
    EXPECT_EQ(theme->theme().brightness, AppearanceMode::dark);
    EXPECT_EQ(windowColour(), shippedColor(QStringLiteral("default"), "background"));
    EXPECT_EQ(attachedThemeColorSets()->planets, themeColorSetsOf(shipped(QStringLiteral("default"))).planets);
}

// A widget that colours itself from the theme (the page's canvas) sets its palette anew after each
// switch: under the theme's style sheet its children take it too, both ways.
TEST_F(ThemeTest, APaletteSetOnAWidgetReachesItsChildrenAfterEachSwitch)
{
    start();
    scheduler->loadApplicationPreferences();
    QWidget parent;
    auto* child = new QWidget(&parent);
    parent.show();
    // Goes to dark, to light and back to dark, so a theme that was applied before is covered as
    // well.
    for (const bool dark : {true, false, true}) {
        scheduler->setDarkMode(dark);
        const QColor canvas = shippedColor(
            dark ? QStringLiteral("default") : QStringLiteral("default_light"), "documentObjectCanvasBackground");
        // Starts from the parent's current palette and changes one role, so the others must still
        // follow the application; the text colour of the child is checked for this below.
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, canvas);
        parent.setPalette(palette);
        EXPECT_EQ(child->palette().color(QPalette::Window), canvas) << (dark ? "dark" : "light");
        EXPECT_EQ(child->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    }
}

TEST_F(ThemeTest, AThemeLackingAColourCannotBeBuiltAndTheFirstMissingOneIsNamed)
{
    const ColorTheme ocean = shipped(QStringLiteral("ocean"));
    const auto failure = [](const ColorTheme& t) {
        try {
            buildToolkitTheme(t);
        } catch (const KelvoraError& error) {
            return error.message();
        }
        // A theme that builds after all gives this text, so the comparison fails with a readable
        // message.
        return QStringLiteral("no error");
    };
    EXPECT_EQ(failure(without(ocean, {"planetKetu"})),
        QStringLiteral("Theme \"%1\" does not define color \"planetKetu\".").arg(ocean.name));
    // Two colours are missing and the one named is the first that the build looks up. That is
    // neither the order of this list, which has "success" first, nor the alphabet, as the next
    // case names "panel" and not "error".
    EXPECT_EQ(failure(without(ocean, {"success", "menuText"})),
        QStringLiteral("Theme \"%1\" does not define color \"menuText\".").arg(ocean.name));
    EXPECT_EQ(failure(without(ocean, {"error", "panel"})),
        QStringLiteral("Theme \"%1\" does not define color \"panel\".").arg(ocean.name));
}

TEST_F(ThemeTest, AThemeChangeBlendsOver200MsAndTheOtherSourcesRebuildAtOnce)
{
    // The real duration is used here, since a transition of 0 ms would show no colours in between.
    start(ApplicationTheme::kTransitionMs);
    scheduler->loadApplicationPreferences(); // from the plain theme: no blend
    EXPECT_FALSE(theme->blending());
    int applied = 0;
    QObject::connect(theme.get(), &ApplicationTheme::applied, [&applied] { ++applied; });
    scheduler->setFamily(QStringLiteral("ocean"));
    EXPECT_TRUE(theme->blending());
    const QColor from = shippedColor(QStringLiteral("default_light"), "buttonBackground");
    const QColor to = shippedColor(QStringLiteral("ocean_light"), "buttonBackground");
    bool between = false;
    // Looks at the palette after each step for a colour that is neither the old nor the new one.
    // Comparing only the end would also pass for a sudden switch.
    QObject::connect(theme.get(), &ApplicationTheme::applied,
        [&between, from, to] { between = between || (highlightColour() != from && highlightColour() != to); });
    // Runs the event loop, which the blend needs to go on. The limit is ten times the 200 ms of
    // the blend, to allow for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !theme->blending(); }, 2000));
    EXPECT_GT(applied, 2);
    EXPECT_TRUE(between); // colours between the two were shown
    EXPECT_EQ(highlightColour(), to);
    // If both themes had the same colour here, the check for a colour between them would show
    // nothing about blending.
    EXPECT_NE(from, to);
    EXPECT_EQ(*attachedThemeColorSets(), themeColorSetsOf(shipped(QStringLiteral("ocean_light"))));

    // The view-refresh toggle, the font service and the translation service rebuild without a blend.
    applied = 0;
    flipViewRefreshToggle();
    Q_EMIT fontService().changed();
    Q_EMIT translationService().changed();
    // One application for each of the three sources. A blend would add further steps and still be
    // running at the next line.
    EXPECT_EQ(applied, 3);
    EXPECT_FALSE(theme->blending());
}

TEST_F(ThemeTest, TheDocumentFontIsTheThemesFontAndAnUnknownFamilyIsRoboto)
{
    globalSettings().documentFontFamily = QStringLiteral("No Such Family 123");
    EXPECT_EQ(currentFontFamily(), QStringLiteral("Roboto")); // resolved through the font service
    const ToolkitTheme t = applyDocumentFontToTheme(buildToolkitTheme(shipped(QStringLiteral("ocean"))), fontService());
    ASSERT_FALSE(t.fontFamilies.isEmpty());
    EXPECT_FALSE(t.fontFamilies.contains(QStringLiteral("No Such Family 123")));
    // Looks for the name within the family and ignores case, so a longer name that contains Roboto
    // passes too.
    EXPECT_TRUE(t.fontFamilies.first().contains(QStringLiteral("Roboto"), Qt::CaseInsensitive));
    // An empty family name must end at Roboto in the same way as an unknown one.
    globalSettings().documentFontFamily.clear();
    EXPECT_EQ(currentFontFamily(), QStringLiteral("Roboto"));
}

TEST_F(ThemeTest, ChoosingAThemeInTheBarAppliesAtOnceAndSurvivesARestart)
{
    start();
    scheduler->loadApplicationPreferences();
    QWidget window;
    ThemeMenuControl* control = placeThemeMenuControl(&window, *scheduler);
    window.show();
    EXPECT_EQ(control->themeButton()->toolTip(), QStringLiteral("Select Theme"));
    // In light mode the button names the light variant: a light theme is not called "… Dark".
    EXPECT_TRUE(control->themeButton()->text().startsWith(translate(shipped(QStringLiteral("default_light")).name)));

    QMenu* menu = control->buildMenu();
    // popup returns at once, while exec would wait for the menu to close and the click below would
    // never be sent.
    menu->popup(QPoint(0, 0));
    // The entries are widgets inside the menu, found by an object name that ends in the family id.
    auto* entry = menu->findChild<QWidget*>(QStringLiteral("themeEntry-ocean"));
    ASSERT_TRUE(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(highlightColour(), shippedColor(QStringLiteral("ocean_light"), "buttonBackground"));
    EXPECT_TRUE(control->themeButton()->text().startsWith(translate(shipped(QStringLiteral("ocean_light")).name)));

    // A second scheduler over the same store plays the restart. It can only know the choice if the
    // click wrote it, as nothing here calls a save.
    AppearanceScheduler restarted(store);
    restarted.loadApplicationPreferences();
    EXPECT_EQ(restarted.preferences().family, QStringLiteral("ocean"));
    EXPECT_EQ(restarted.themes().current()->id, QStringLiteral("ocean_light"));
}

TEST_F(ThemeTest, MenuEntriesTakeTheirThemesMenuColoursOfTheAppliedBrightness)
{
    // No ApplicationTheme is started: the entries are built from the scheduler's themes alone.
    scheduler->loadApplicationPreferences();
    for (const bool dark : {false, true}) {
        scheduler->setDarkMode(dark);
        const auto entries = themeMenuEntries(scheduler->themes());
        ASSERT_EQ(entries.size(), kThemeFamilies.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ThemeMenuEntry& e = entries[i];
            const QString family = QLatin1String(kThemeFamilies[i]);
            SCOPED_TRACE(family.toStdString());
            // For example, "ocean" is compared with the theme "ocean" in dark mode and with
            // "ocean_light" in light mode.
            const QString id = dark ? family : family + QStringLiteral("_light");
            EXPECT_EQ(e.id, family);
            // No family is chosen in this test, so "default" stays the current one in both modes.
            EXPECT_EQ(e.current, family == QLatin1String("default"));
            EXPECT_EQ(e.colors.background, shippedColor(id, "menuBackground"));
            EXPECT_EQ(e.colors.text, shippedColor(id, "menuText"));
            EXPECT_EQ(e.colors.active, shippedColor(id, "menuActive"));
            // The current family is marked by its border, which takes the active colour in place
            // of the usual one.
            EXPECT_EQ(e.colors.border, shippedColor(id, e.current ? "menuActive" : "menuBorder"));
        }
    }
}

TEST_F(ThemeTest, AThemeWithoutItsMenuColourMakesTheMenuFailNamingIt)
{
    QTemporaryDir assets;
    QDir().mkpath(assets.filePath(QStringLiteral("themes")));
    for (const char* family : kThemeFamilies) {
        for (const QString& suffix : {QString(), QStringLiteral("_light")}) {
            const QString name = QLatin1String(family) + suffix + QStringLiteral(".json");
            QFile source(QStringLiteral(":/assets/themes/") + name);
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            QByteArray text = source.readAll();
            if (QLatin1String(family) == QLatin1String("ocean")) {
                // Renaming the key keeps the JSON valid, so the theme still loads and only this
                // colour is missing. Both variants of the family are changed.
                text.replace("\"menuActive\"", "\"notMenuActive\"");
            }
            QFile copy(assets.filePath(QStringLiteral("themes/") + name));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            // The file is closed, and so written out, when copy goes out of scope at the end of
            // the round, before the scheduler reads the folder.
            copy.write(text);
        }
    }
    // The folder must be set before the preferences are loaded, because the themes are read from
    // it then.
    scheduler->setAssetFolder(assets.path());
    scheduler->loadApplicationPreferences();
    ThemeMenuControl control(*scheduler);
    try {
        control.buildMenu();
        FAIL() << "no error";
    } catch (const StateError& error) {
        // The selected theme is complete, but the menu needs the colours of every family, so one
        // incomplete family is enough to stop it. The light variant is named because light mode is
        // on.
        EXPECT_EQ(error.message(),
            QStringLiteral("Theme \"%1\" does not define color \"menuActive\".")
                .arg(shipped(QStringLiteral("ocean_light")).name));
    }
}

TEST_F(ThemeTest, WithAutomaticAppearanceTheSwitchesGiveWayToTheSchedule)
{
    start();
    scheduler->loadApplicationPreferences();
    ThemeMenuControl control(*scheduler);
    QCheckBox* bar = control.darkSwitch();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Switch light/dark mode"));
    EXPECT_FALSE(bar->isChecked());
    // Kept as an image, so that the two icons can be compared by their pixels.
    const QImage sun = control.brightnessIcon()->pixmap().toImage();
    bar->click();
    EXPECT_EQ(scheduler->preferences().mode, AppearanceMode::dark);
    EXPECT_EQ(windowColour(), shippedColor(QStringLiteral("default"), "background"));
    EXPECT_TRUE(bar->isChecked());
    EXPECT_NE(control.brightnessIcon()->pixmap().toImage(), sun); // the moon now

    // Made after the click above, so the form's copy starts in dark mode like the scheduler.
    SettingsForm form(globalSettings(), scheduler->preferences(), QStringLiteral("appearance"));
    SettingsServices services;
    services.appearance = scheduler.get();
    // The last argument takes the place of the time dialog and answers 6:30 at once.
    AppearancePage page(form, services, nullptr, [](QTime, QWidget*) { return std::optional(QTime(6, 30)); });
    EXPECT_TRUE(page.findChild<QCheckBox*>(QStringLiteral("uiDarkMode")));
    // The times mean nothing while the appearance is switched by hand, so their rows are disabled
    // until the automatic mode is on.
    EXPECT_FALSE(page.lightStartRow()->isEnabled());
    EXPECT_FALSE(page.darkStartRow()->isEnabled());

    page.findChild<QCheckBox*>(QStringLiteral("uiAutomaticLightDarkMode"))->click();
    EXPECT_TRUE(form.appearanceCopy().appearanceAuto);
    // The page has removed the switch for dark mode, so it is looked up again here; a pointer kept
    // from before would no longer be valid.
    EXPECT_FALSE(page.findChild<QCheckBox*>(QStringLiteral("uiDarkMode")));
    EXPECT_TRUE(page.lightStartRow()->isEnabled());
    EXPECT_TRUE(page.darkStartRow()->isEnabled());
    page.lightStartRow()->click();
    EXPECT_EQ(form.appearanceCopy().lightStart, 390);
    // 420 is the default start of 7:00, against 390 for 6:30 in the form's copy.
    EXPECT_EQ(scheduler->preferences().lightStart, 420); // the live schedule waits for Save
    EXPECT_TRUE(form.hasChanges());

    // Saved: the bar's switch is disabled and says why.
    adoptAppPreferences(*scheduler, form.appearanceCopy());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Scheduled appearance enabled"));
    EXPECT_EQ(scheduler->preferences().lightStart, 390);
}

TEST_F(ThemeTest, ThePagesThemeChoiceTakesEffectOnlyOnSave)
{
    start();
    scheduler->loadApplicationPreferences();
    SettingsForm form(globalSettings(), scheduler->preferences(), QStringLiteral("appearance"));
    SettingsServices services;
    services.appearance = scheduler.get();
    AppearancePage page(form, services, nullptr);
    auto* choice = page.findChild<QComboBox*>(QStringLiteral("uiTheme"));
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->count(), int(kThemeFamilies.size()));
    // The first entry is the default family, the one in use.
    EXPECT_EQ(choice->currentIndex(), 0);
    // Named as it shows in the brightness of the moment.
    const bool light = scheduler->themes().brightness() == AppearanceMode::light;
    const int ocean = choice->findText(translate(shipped(QLatin1String(light ? "ocean_light" : "ocean")).name));
    ASSERT_EQ(ocean, 6); // family order
    // Setting the index from code sends the same change signal as a choice by the user, so the
    // page's handler runs.
    choice->setCurrentIndex(ocean);
    EXPECT_EQ(form.appearanceCopy().family, QStringLiteral("ocean"));
    // Only the form's copy has changed so far, and the application still shows the colours of the
    // default family.
    EXPECT_EQ(scheduler->preferences().family, QStringLiteral("default"));
    EXPECT_EQ(highlightColour(), shippedColor(QStringLiteral("default_light"), "buttonBackground"));

    auto* restore = page.findChild<QComboBox*>(QStringLiteral("uiRestoreTabsOnLaunch"));
    ASSERT_TRUE(restore);
    EXPECT_EQ(restore->itemText(0), QStringLiteral("Ask first"));
    // The third entry stands for never restoring the tabs.
    restore->setCurrentIndex(2);
    EXPECT_EQ(form.appearanceCopy().restoreTabs, RestoreTabsChoice::never);

    // Does the part of a save that concerns the appearance: the scheduler takes over the copy and
    // the application changes its colours.
    adoptAppPreferences(*scheduler, form.appearanceCopy());
    EXPECT_EQ(highlightColour(), shippedColor(QStringLiteral("ocean_light"), "buttonBackground"));
}
