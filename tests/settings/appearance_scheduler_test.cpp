/*
 * Checks how the program picks a colour theme from the user's stored preferences and the time of
 * day, and that the theme files can be used. The fixture drives a scheduler with an in-memory
 * store and a clock that tests move by hand, so timer intervals are compared and no test waits for
 * a timer. Usually a test stores a record, loads it, then changes the clock or the record and
 * looks at the selected theme. The remaining tests cover the record's reading rules, the light
 * window, colour parsing, and the text contrast of the shipped themes.
 */
#include <cmath>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/application_lifecycle.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "settings/appearance_scheduler.h"
#include "settings/color_theme.h"

using namespace kelvora;

namespace {

// A fixed date in local time. The expected intervals further down count plain 24-hour days, so the
// date must not fall on a clock change.
QDateTime at(int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 3, 10), QTime(hour, minute, second, ms));
}

// A scheduler over the compiled theme assets, with a clock the test sets.
struct Appearance : ::testing::Test {
    // Declared first and so destroyed last, after the scheduler whose timers depend on it. It
    // stays empty when another application object already exists.
    std::unique_ptr<QCoreApplication> app;
    MemoryPreferences store;
    // The scheduler's clock reads this member at each call, so assigning to it moves the time
    // without any further step.
    QDateTime now = at(12, 0);
    std::unique_ptr<AppearanceScheduler> scheduler;

    void SetUp() override
    {
        // Qt allows one application object per process. The argument variables are static because
        // Qt keeps referring to them for as long as that object lives.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QCoreApplication>(argc, argv); // timers need an event dispatcher
        }
        scheduler = std::make_unique<AppearanceScheduler>(store);
        scheduler->setClock([this] { return now; });
    }
    // Drops the scheduler before the fixture's members are destroyed, as its clock reads one of
    // them.
    void TearDown() override { scheduler.reset(); }

    // Only sets the stored text; the scheduler sees it once loadApplicationPreferences runs.
    void stored(const char* json) { store.setValue(QLatin1String(kAppearancePreferenceKey), QString::fromUtf8(json)); }
    QString currentId() const
    {
        const auto& c = scheduler->themes().current();
        // The placeholder makes a missing theme show up as a readable mismatch instead of reading
        // an empty optional.
        return c ? c->id : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(Appearance, NothingStoredGivesTheDefaultsAndTheLightDefaultTheme)
{
    scheduler->loadApplicationPreferences();
    const ApplicationPreferences& p = scheduler->preferences();
    EXPECT_EQ(p, ApplicationPreferences {});
    EXPECT_EQ(p.mode, AppearanceMode::light);
    EXPECT_EQ(p.family, QStringLiteral("default"));
    EXPECT_EQ(p.restoreTabs, RestoreTabsChoice::ask);
    EXPECT_FALSE(p.autoUpdates);
    // Minutes since midnight: 420 is 07:00 and 1140 is 19:00.
    EXPECT_EQ(p.lightStart, 420);
    EXPECT_EQ(p.lightEnd, 1140);
    EXPECT_EQ(currentId(), QStringLiteral("default_light"));
    EXPECT_EQ(scheduler->themes().brightness(), AppearanceMode::light);
    // Each family contributes one dark and one light theme, so the two lists have equal length.
    EXPECT_EQ(scheduler->themes().darkThemes().size(), 14);
    EXPECT_EQ(scheduler->themes().lightThemes().size(), 14);
    // The minute timer runs even with automatic appearance off; only the switch timer depends on
    // that setting.
    EXPECT_TRUE(scheduler->minuteTimer().isActive());
    EXPECT_EQ(scheduler->minuteTimer().interval(), 60000);
    EXPECT_FALSE(scheduler->switchTimer().isActive()); // no schedule while automatic appearance is off
}

TEST(ApplicationPreferencesRecord, ReadingRules)
{
    // Members that are absent get their defaults, so a record without light times gives 420 and
    // 1140, not the earlier 100 and 200, and clears the skipped version. Times outside the day are
    // clamped: -5 becomes 0 and 2000 becomes 1439, the last minute. Unknown or wrongly cased
    // choices read as defaults.
    struct Case {
        const char* stored;
        int lightStart;
        int lightEnd;
        RestoreTabsChoice restore;
        AppearanceMode mode;
        bool autoUpdates;
        std::optional<QString> skipped;
    };
    const auto ask = RestoreTabsChoice::ask;
    const auto light = AppearanceMode::light;
    // The record before each read holds lightStart 100, lightEnd 200 and skipped version "old".
    const Case cases[] = {
        {R"({"lightStart": -5, "lightEnd": 2000})", 0, 1439, ask, light, false, std::nullopt},
        {R"({"restoreTabs": "sometimes", "mode": "Dark"})", 420, 1140, ask, light, false, std::nullopt},
        {R"({"restoreTabs": "never", "mode": "dark", "autoUpdates": "true"})", 420, 1140, RestoreTabsChoice::never,
            AppearanceMode::dark, false, std::nullopt},
        {R"({"autoUpdates": true, "skippedVersion": "2.1.0"})", 420, 1140, ask, light, true, QStringLiteral("2.1.0")},
        // A member of the wrong type ends the reading: later members keep their old values.
        {R"({"autoUpdates": true, "lightStart": 420.0, "lightEnd": 30, "skippedVersion": null})", 100, 200, ask, light,
            true, QStringLiteral("old")},
        {R"({"lightStart": 10, "lightEnd": 20, "skippedVersion": 3})", 10, 20, ask, light, false,
            QStringLiteral("old")},
        {"not json", 100, 200, ask, light, false, QStringLiteral("old")},
        {"[1, 2]", 100, 200, ask, light, false, QStringLiteral("old")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ApplicationPreferences p;
        p.lightStart = 100;
        p.lightEnd = 200;
        p.skippedVersion = QStringLiteral("old");
        // Fills an existing record member by member, which is why the starting values matter. In
        // the row with 420.0, a real where an integer is needed, autoUpdates has already been
        // taken, while lightEnd 30 is never reached and stays 200. Text that is not a JSON object
        // changes nothing.
        readApplicationPreferences(QString::fromUtf8(c.stored), p);
        EXPECT_EQ(p.lightStart, c.lightStart);
        EXPECT_EQ(p.lightEnd, c.lightEnd);
        EXPECT_EQ(p.restoreTabs, c.restore);
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.autoUpdates, c.autoUpdates);
        EXPECT_EQ(p.skippedVersion, c.skipped);
    }
}

TEST_F(Appearance, SavedRecordHasItsEightMembersInOrderAndReadsBack)
{
    scheduler->loadApplicationPreferences();
    int notified = 0;
    QObject::connect(scheduler.get(), &AppearanceScheduler::changed, [&notified] { ++notified; });
    // This is a reference into the scheduler, so the assignments change its record directly. They
    // are not stored until the call to setDarkMode, which saves the whole record.
    ApplicationPreferences& p = scheduler->preferences();
    p.autoUpdates = true;
    p.family = QStringLiteral("ocean");
    p.restoreTabs = RestoreTabsChoice::always;
    p.lightStart = 300;
    p.skippedVersion = QStringLiteral("1.4.2");
    scheduler->setDarkMode(true);
    EXPECT_GE(notified, 1);
    // The dark variant carries the bare family name; only the light one has a suffix.
    EXPECT_EQ(currentId(), QStringLiteral("ocean"));

    const QString text = store.string(QLatin1String(kAppearancePreferenceKey)).value();
    // Compares the exact text, so member order counts too. Members left at their defaults are
    // written as well, such as lightEnd 1140.
    EXPECT_EQ(text,
        QStringLiteral(R"({"autoUpdates":true,"appearanceAuto":false,"family":"ocean",)"
                       R"("restoreTabs":"always","mode":"dark","lightStart":300,"lightEnd":1140,)"
                       R"("skippedVersion":"1.4.2"})"));
    AppearanceScheduler again(store);
    again.loadApplicationPreferences();
    EXPECT_EQ(again.preferences(), scheduler->preferences());
    // Only the exact version that was skipped is held back; a different one is offered again.
    EXPECT_TRUE(again.shouldOfferUpdate(QStringLiteral("1.5.0")));
    EXPECT_FALSE(again.shouldOfferUpdate(QStringLiteral("1.4.2")));
}

TEST_F(Appearance, AFamilyWithoutAThemeReadsAsDefault)
{
    stored(R"({"family": "chartreuse", "mode": "dark"})");
    scheduler->loadApplicationPreferences();
    // Only the family is replaced. The stored dark mode still applies, so the result is the dark
    // default theme and not the light one.
    EXPECT_EQ(scheduler->preferences().family, QStringLiteral("default"));
    EXPECT_EQ(currentId(), QStringLiteral("default"));
}

TEST_F(Appearance, ThemeIdsOfAFamilyAndTheFamilyInUse)
{
    EXPECT_EQ(themeIdForBrightness(QStringLiteral("ocean"), AppearanceMode::light), QStringLiteral("ocean_light"));
    EXPECT_EQ(themeIdForBrightness(QStringLiteral("ocean"), AppearanceMode::dark), QStringLiteral("ocean"));
    EXPECT_EQ(currentBaseThemeId(scheduler->themes()), QStringLiteral("default")); // nothing selected yet
    scheduler->loadApplicationPreferences();
    scheduler->preferences().family = QStringLiteral("ocean");
    // Saving also selects the theme that fits the record, here the light ocean variant because the
    // mode is still light.
    scheduler->saveApplicationPreferences();
    EXPECT_EQ(scheduler->themes().current()->id, QStringLiteral("ocean_light"));
    EXPECT_EQ(currentBaseThemeId(scheduler->themes()), QStringLiteral("ocean"));
}

// The start minute belongs to the window and the end minute does not. With 1320 to 360, that is
// 22:00 to 06:00, 05:59 is light and 06:00 is dark. With equal ends no minute is light, rather
// than the whole day.
TEST(LightWindow, WrapsPastMidnightAndIsEmptyForEqualEnds)
{
    struct Case {
        int start;
        int end;
        int hour;
        int minute;
        bool light;
    };
    const Case cases[] = {
        {1320, 360, 22, 0, true},
        {1320, 360, 23, 30, true},
        {1320, 360, 0, 0, true},
        {1320, 360, 5, 59, true},
        {1320, 360, 6, 0, false},
        {1320, 360, 12, 0, false},
        {1320, 360, 21, 59, false},
        {420, 1140, 7, 0, true},
        {420, 1140, 18, 59, true},
        {420, 1140, 19, 0, false},
        {420, 1140, 6, 59, false},
        {600, 600, 10, 0, false},
        {600, 600, 9, 59, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute);
        // The 59 seconds show that whole minutes decide: 18:59:59 is still light when the window
        // ends at 19:00.
        EXPECT_EQ(isWithinLightWindow(c.start, c.end, QTime(c.hour, c.minute, 59)), c.light);
    }
}

TEST_F(Appearance, AutomaticAppearanceFollowsTheClockOnTicksAndOnResume)
{
    stored(R"({"appearanceAuto": true, "lightStart": 1320, "lightEnd": 360})");
    now = at(23, 0);
    scheduler->loadApplicationPreferences();
    // 23:00 lies inside the window that runs from 22:00 past midnight, so the light variant is
    // chosen although it is night.
    EXPECT_EQ(currentId(), QStringLiteral("default_light"));
    EXPECT_EQ(scheduler->switchTimer().interval(), 7 * 3600 * 1000); // to 06:00

    now = at(12, 0);
    // No timer fires in this test; the signal alone has to make the scheduler compare the new time
    // with the window, as after a device has slept.
    Q_EMIT applicationLifecycle().resumed();
    EXPECT_EQ(currentId(), QStringLiteral("default"));
    EXPECT_EQ(scheduler->themes().brightness(), AppearanceMode::dark);

    // A disposed scheduler no longer follows the lifecycle.
    scheduler->dispose();
    now = at(22, 30);
    // 22:30 would be light again, so an unchanged dark theme proves that the signal no longer has
    // an effect.
    Q_EMIT applicationLifecycle().resumed();
    EXPECT_EQ(currentId(), QStringLiteral("default"));
    EXPECT_FALSE(scheduler->minuteTimer().isActive());
}

TEST_F(Appearance, SwitchTimerAimsAtTheNextScheduledSwitch)
{
    // From 06:30 the next switch is 07:00, 30 minutes away. At 19:00:00.500 today's end has just
    // passed, so the timer aims at 07:00 tomorrow, 12 hours less 500 ms. With both ends at 10:00
    // and the clock exactly there, the next switch is a full day later, never zero, which would
    // make the timer fire at once.
    struct Case {
        int start;
        int end;
        QDateTime now;
        qint64 expectedMs;
    };
    const Case cases[] = {
        {420, 1140, at(6, 30), 30 * 60 * 1000LL},
        {420, 1140, at(19, 0, 0, 500), 12 * 3600 * 1000LL - 500},
        {1320, 360, at(23, 0), 7 * 3600 * 1000LL},
        {600, 600, at(10, 0), 24 * 3600 * 1000LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        scheduler->preferences().appearanceAuto = true;
        scheduler->preferences().lightStart = c.start;
        scheduler->preferences().lightEnd = c.end;
        now = c.now;
        // Works from the record and the clock alone; no theme has been loaded at this point.
        scheduler->rescheduleAppearanceTimer();
        ASSERT_TRUE(scheduler->switchTimer().isActive());
        EXPECT_EQ(scheduler->switchTimer().interval(), c.expectedMs);
    }
    // Eight o'clock is past 07:00, so the result moves to the next day, here across the end of the
    // year.
    EXPECT_EQ(
        nextOccurrence(420, QDateTime(QDate(2026, 12, 31), QTime(8, 0))), QDateTime(QDate(2027, 1, 1), QTime(7, 0)));

    // Saving selects a theme, so the catalogue is loaded before it.
    scheduler->loadThemeCatalog();
    scheduler->preferences().appearanceAuto = false;
    scheduler->saveApplicationPreferences();
    // Turning automatic appearance off has to stop a timer that is already running, not just avoid
    // starting a new one.
    EXPECT_FALSE(scheduler->switchTimer().isActive());
}

TEST_F(Appearance, ThemeAssetWhoseRootIsNotAnObjectFailsTheLoad)
{
    QTemporaryDir assets;
    QDir().mkpath(assets.filePath(QStringLiteral("themes")));
    // Copies the full set of themes so that the one file damaged below is the only reason for the
    // load to fail.
    for (const char* family : kThemeFamilies) {
        for (const QString& suffix : {QString(), QStringLiteral("_light")}) {
            QFile::copy(QStringLiteral(":/assets/themes/%1%2.json").arg(QLatin1String(family), suffix),
                assets.filePath(QStringLiteral("themes/%1%2.json").arg(QLatin1String(family), suffix)));
        }
    }
    QFile bad(assets.filePath(QStringLiteral("themes/red_light.json")));
    // Files copied out of Qt resources are read-only, so without this the open for writing would
    // fail.
    bad.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("[]");
    // Closing flushes the two bytes to disk before the scheduler reads the file.
    bad.close();
    scheduler->setAssetFolder(assets.path());
    try {
        scheduler->loadApplicationPreferences();
        // Reached only if nothing was thrown; FAIL also leaves the test.
        FAIL() << "loaded";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Theme JSON root must be an object."));
    }
    // One bad file fails the whole load, and no theme is selected from the good ones.
    EXPECT_FALSE(scheduler->themes().current().has_value());
}

TEST(ColorThemeFile, ColoursIdAndName)
{
    // The three colours cover the accepted forms. Six digits get full opacity, so #1A2B3C becomes
    // 0xFF1A2B3C; eight digits start with the alpha byte. The hash sign is optional, surrounding
    // spaces are ignored, and lower-case digits count the same.
    const ColorTheme t
        = parseColorTheme(Json::parse(R"({"colors": {"b": "#1A2B3C", "a": "80FF0000", "c": "  #abcdef "}})"));
    EXPECT_EQ(t.id, QStringLiteral("unknown"));
    EXPECT_EQ(t.name, QStringLiteral("Unnamed Theme"));
    ASSERT_EQ(t.colors.size(), 3u);
    EXPECT_EQ(t.colors[0], (ThemeColor {QStringLiteral("b"), 0xFF1A2B3Cu})); // file order kept
    EXPECT_EQ(t.color(QStringLiteral("a")), 0x80FF0000u);
    EXPECT_EQ(t.color(QStringLiteral("c")), 0xFFABCDEFu);

    // Only one hash sign is removed, and just six or eight digits may follow. The messages quote
    // the value as written in the file, including the leading space in the fifth case, so a user
    // can search for it.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"colors": []})", "Theme JSON must contain a \"colors\" object."},
        {R"({"id": "x"})", "Theme JSON must contain a \"colors\" object."},
        {R"({"colors": {"menu": 5}})", "Theme color \"menu\" must be a hex string."},
        {R"({"colors": {"a": "##ABCDEF"}})", "Invalid color \"##ABCDEF\". Expected #RRGGBB or #AARRGGBB."},
        {R"({"colors": {"a": " #ABC"}})", "Invalid color \" #ABC\". Expected #RRGGBB or #AARRGGBB."},
        {R"({"colors": {"a": "#1234567"}})", "Invalid color \"#1234567\". Expected #RRGGBB or #AARRGGBB."},
    };
    for (const auto& [json, message] : bad) {
        SCOPED_TRACE(json);
        try {
            parseColorTheme(Json::parse(json));
            ADD_FAILURE() << "accepted";
        } catch (const KelvoraError& e) {
            EXPECT_EQ(e.message().toStdString(), message);
        }
    }
    EXPECT_THROW(parseHexColor(QStringLiteral("#12345G")), ArgumentError);
    // Eight characters long, but a general number parser would accept the plus sign; each
    // character has to be a hex digit.
    EXPECT_THROW(parseHexColor(QStringLiteral("+1234567")), ArgumentError);
    // An empty colour object is allowed, so the failure here comes from the name being a number.
    EXPECT_THROW(parseColorTheme(Json::parse(R"({"colors": {}, "name": 4})")), TypeError);
    // Removes the suffix only together with its underscore, so a family called "light" keeps its
    // name.
    EXPECT_EQ(baseThemeId(QStringLiteral("ocean_light")), QStringLiteral("ocean"));
    EXPECT_EQ(baseThemeId(QStringLiteral("light")), QStringLiteral("light"));
    EXPECT_EQ(baseThemeId(QStringLiteral("_light")), QString());
}

namespace {

// Relative luminance as used by the WCAG contrast rule: each sRGB channel is made linear, then
// weighted by how bright the eye sees it. Black gives 0 and white gives 1. The alpha byte plays no
// part.
double luminance(quint32 argb)
{
    const auto channel = [](quint32 v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((argb >> 16) & 0xFF) + 0.7152 * channel((argb >> 8) & 0xFF) + 0.0722 * channel(argb & 0xFF);
}

// The lighter colour always goes on top, so the order of the arguments does not matter. Equal
// colours give 1, and black with white gives 1.05 / 0.05 = 21.
double contrast(quint32 a, quint32 b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(ThemeAssets, EveryFamilyHasBothVariantsWithTheColoursScreensNeedAndReadableText)
{
    const char* names[] = {"background", "panel", "border", "accent", "textPrimary", "textSecondary", "surfaceVariant",
        "selection", "selectionFill", "error", "success", "warning", "titleBarBackground", "titleBarText",
        "logoMainText", "logoSubText", "menuBackground", "menuText", "menuIcon", "menuHover", "menuActive",
        "menuIndicator", "menuBorder", "buttonBackground", "buttonForeground", "pageTabBackground", "pageTabForeground",
        "pageTabActiveBackground", "pageTabActiveForeground", "pageTabHoverBackground", "pageTabIndicator",
        "pageTabBorder", "documentTabBackground", "documentTabForeground", "documentTabActiveBackground",
        "documentTabActiveForeground", "documentTabHoverBackground", "documentTabIndicator", "documentTabBorder",
        "documentObjectCanvasBackground", "documentObjectBackground", "documentObjectForeground",
        "documentObjectTitleBackground", "documentObjectTitleForeground", "documentObjectBorder", "planetSun",
        "planetMoon", "planetMars", "planetMercury", "planetJupiter", "planetVenus", "planetSaturn", "planetRahu",
        "planetKetu", "planetUranus", "planetNeptune", "planetPluto", "planetFortuna", "planetAscendant"};
    ASSERT_EQ(std::size(names), 59u);
    // Text colour first, then the background it is drawn on. Inactive tabs are listed twice,
    // because their text must stay readable while the pointer is over them.
    const std::pair<const char*, const char*> readable[] = {
        {"textPrimary", "background"},
        {"textPrimary", "panel"},
        {"titleBarText", "titleBarBackground"},
        {"menuText", "menuBackground"},
        {"buttonForeground", "buttonBackground"},
        {"pageTabActiveForeground", "pageTabActiveBackground"},
        {"documentTabActiveForeground", "documentTabActiveBackground"},
        {"documentObjectForeground", "documentObjectBackground"},
        {"documentObjectTitleForeground", "documentObjectTitleBackground"},
        {"pageTabForeground", "pageTabBackground"},
        {"pageTabForeground", "pageTabHoverBackground"},
        {"documentTabForeground", "documentTabBackground"},
        {"documentTabForeground", "documentTabHoverBackground"},
        {"planetSun", "documentObjectBackground"},
        {"planetMoon", "documentObjectBackground"},
        {"planetMars", "documentObjectBackground"},
        {"planetMercury", "documentObjectBackground"},
        {"planetJupiter", "documentObjectBackground"},
        {"planetVenus", "documentObjectBackground"},
        {"planetSaturn", "documentObjectBackground"},
        {"planetRahu", "documentObjectBackground"},
        {"planetKetu", "documentObjectBackground"},
        {"planetUranus", "documentObjectBackground"},
        {"planetNeptune", "documentObjectBackground"},
        {"planetPluto", "documentObjectBackground"},
        {"planetFortuna", "documentObjectBackground"},
        {"planetAscendant", "documentObjectBackground"},
    };
    for (const char* family : kThemeFamilies) {
        for (const QString& suffix : {QString(), QStringLiteral("_light")}) {
            const QString id = QLatin1String(family) + suffix;
            SCOPED_TRACE(id.toStdString());
            const ColorTheme theme = readThemeFile(QStringLiteral(":/assets/themes/%1.json").arg(id));
            // The id inside the file has to equal the file name, since themes are picked by an id
            // built from family and brightness.
            EXPECT_EQ(theme.id, id);
            // That name is what the parser fills in when the file has none, so this finds themes
            // without a name.
            EXPECT_NE(theme.name, QStringLiteral("Unnamed Theme"));
            for (const char* name : names) {
                EXPECT_TRUE(theme.color(QLatin1String(name))) << name;
            }
            for (const auto& [text, back] : readable) {
                // A missing colour counts as 0, which is black. If both are missing the ratio is 1
                // and the check fails, instead of reading an empty optional.
                const double ratio = contrast(
                    theme.color(QLatin1String(text)).value_or(0), theme.color(QLatin1String(back)).value_or(0));
                // 4.5 is the WCAG AA minimum for text of normal size.
                EXPECT_GE(ratio, 4.5) << text << " on " << back;
            }
        }
    }
}
