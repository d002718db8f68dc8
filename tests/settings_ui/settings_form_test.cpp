/*
 * Checks the way of a setting from the form to the live record. A SettingsForm edits working
 * copies, saveSettings checks the typed numbers, writes the store and returns a SettingsChange,
 * and applySavedSettings then updates globalSettings() and refreshes the views as far as that
 * change needs. The two steps are separate: after a save alone the store is new while the live
 * record is still old. The tests cover the JSON maps first, then the form, then the apply step
 * with a listener that recomputes a chart.
 */
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "common/preparing_view.h"
#include "common/view_refresh.h"
#include "settings/settings_store.h"
#include "settings_fixture.h"
#include "settings_ui/settings_form.h"
#include "support/chart_fixtures.h"

using namespace kelvora;
using kelvora::test::RecordingPrompts;
using kelvora::test::ScriptedPreferences;
using kelvora::test::storedSettings;

namespace {

// Gives the form a scriptable store and a recorder of notices, both owned by the fixture and so
// alive longer than the forms a test opens. The live record is shared by the whole program, so it
// is reset before and after each test.
class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalSettings() = newSettings();
        services.preferences = &store;
        services.prompts = &prompts;
    }
    void TearDown() override { globalSettings() = newSettings(); }

    // The form takes its copy of the live record here, so a test that needs other starting values
    // must set globalSettings() before this call. The appearance settings start from their
    // defaults.
    SettingsForm open(const QString& category = QStringLiteral("calculation"))
    {
        return SettingsForm(globalSettings(), ApplicationPreferences {}, category);
    }

    ScriptedPreferences store;
    RecordingPrompts prompts;
    SettingsServices services;
};

// The keys come in the map's own order, and the tests compare that order as well as the names, so
// moving a key in the writer makes them fail.
std::vector<std::string> keysOf(const Json& map)
{
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

} // namespace

TEST(SettingsMaps, StoredFormIsTheStoreTextAndDeepCopiesReadBackEqual)
{
    AppSettings settings = newSettings();
    settings.rahuKetu = NodeType::trueNode;
    // This has more decimals than the eight a form field shows, so a copy that went through the
    // field text would not compare equal.
    settings.userDefinedStartAyan = 23.123456789012;
    settings.printFooter = QStringLiteral("page foot");
    const Json map = calculationSettingsToJson(settings);
    const std::vector<std::string> keys = keysOf(map);
    // Adding or removing a stored setting changes this count.
    ASSERT_EQ(keys.size(), 48U);
    EXPECT_EQ(keys.front(), "chartType");
    EXPECT_EQ(keys.back(), "printFooter");
    EXPECT_EQ(copySettings(settings), settings);
    // One writer: the store keeps exactly this text.
    MemoryPreferences preferences;
    storeSettings(preferences, settings);
    EXPECT_EQ(preferences.string(QStringLiteral("settings")), QString::fromStdString(jsonCompact(map)));
}

TEST(SettingsMaps, AppearanceMapHasItsOwnSevenKeys)
{
    ApplicationPreferences p;
    p.mode = AppearanceMode::dark;
    // Times of day are minutes after midnight: 390 is 6 * 60 + 30, or 6:30.
    p.lightStart = 390;
    // Set to show that it is left out: the map below has no key for it.
    p.skippedVersion = QStringLiteral("2.0.0");
    const Json map = appPreferencesToJson(p);
    EXPECT_EQ(keysOf(map),
        (std::vector<std::string> {"autoUpdates", "appearanceAuto", "family", "restoreTabs", "manualMode",
            "lightStartMinutes", "lightEndMinutes"}));
    EXPECT_EQ(map.at("manualMode"), "dark");
    EXPECT_EQ(map.at("lightStartMinutes"), 390);
    EXPECT_EQ(viewOnlySettingKeys.size(), 8U);
}

TEST(SettingsMaps, NumericFieldsParseAsTheSnapshotAndSaveRead)
{
    struct Case {
        const char* text;
        std::optional<int> integer;
        std::optional<double> decimal;
    };
    // Spaces around a number are accepted, other characters are not. 99999999999 is above the
    // largest 32-bit int, 2147483647, but is an ordinary double, so only the integer fails. 1e999
    // is beyond the range of a double, and "nan" and "-inf" are refused although many number
    // parsers read them.
    const Case cases[] = {
        {"2024", 2024, 2024.0},
        {" -12 ", -12, -12.0},
        {"14.5", std::nullopt, 14.5},
        {"20x4", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"99999999999", std::nullopt, 99999999999.0},
        {"1e999", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"-inf", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSettingsInteger(QString::fromLatin1(c.text)), c.integer);
        EXPECT_EQ(parseSettingsDecimal(QString::fromLatin1(c.text)), c.decimal);
    }
}

TEST(SettingsMaps, OnlyThePrintFooterChangesTheSnapshotButNotTheCalculationTest)
{
    const AppSettings live = newSettings();
    SettingsFieldTexts fields = settingsFieldTexts(live);
    // The snapshot is a text made from the record and the field texts together, so a typed change
    // shows in it while the record is still the same.
    const QString before = generalSettingsToJson(live, fields, {});
    fields.printFooter = QStringLiteral("Footer");
    EXPECT_NE(generalSettingsToJson(live, fields, {}), before);
    AppSettings working = live;
    working.printFooter = QStringLiteral("Footer");
    const SettingsChange change = classifySettingsChange(live, working);
    EXPECT_FALSE(change.calculationChanged);
    EXPECT_FALSE(change.fontChanged);
    // The footer edit is still in the working copy: one calculation setting beside a view-only one
    // is enough to ask for a recalculation.
    working.rahuKetu = NodeType::trueNode;
    EXPECT_TRUE(classifySettingsChange(live, working).calculationChanged);
}

TEST_F(SettingsFormTest, InitialCategoryPicksTheCategoryOrTheAppSettingsPage)
{
    struct Case {
        const char* requested;
        const char* category;
        const char* subCategory;
    };
    // The name of a page within the application settings opens "appSettings" with that page
    // chosen. "printing" is a category itself, so the page stays at its default, "typography".
    // "colors" is accepted as neither and gives "calculation".
    const Case cases[] = {
        {"syncTitle", "appSettings", "syncTitle"},
        {"typography", "appSettings", "typography"},
        {"printing", "printing", "typography"},
        {"colors", "calculation", "typography"},
        {"appearance", "appSettings", "appearance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const SettingsForm form = open(QString::fromLatin1(c.requested));
        EXPECT_EQ(form.category(), QLatin1String(c.category));
        EXPECT_EQ(form.subCategory(), QLatin1String(c.subCategory));
    }
}

TEST_F(SettingsFormTest, FieldsOpenFromTheWorkingCopy)
{
    globalSettings().userDefinedStartAyan = 23.85;
    globalSettings().userDefinedStartYear = 1900;
    globalSettings().printHeader = QStringLiteral("Head");
    const SettingsForm form = open();
    // Decimal fields open with eight decimals, integer fields with plain digits.
    EXPECT_EQ(form.fieldText(SettingsField::startAyan), QStringLiteral("23.85000000"));
    EXPECT_EQ(form.fieldText(SettingsField::ayanDiffOffset), QStringLiteral("0.00000000"));
    EXPECT_EQ(form.fieldText(SettingsField::startYear), QStringLiteral("1900"));
    EXPECT_EQ(form.fieldText(SettingsField::printHeader), QStringLiteral("Head"));
    EXPECT_FALSE(form.hasChanges());
    EXPECT_FALSE(form.saving());
}

// The flag comes from comparing the form with its state at opening, not from remembering that
// something was edited, so undoing an edit by hand clears it.
TEST_F(SettingsFormTest, TypingTheInitialTextBackClearsTheUnsavedFlag)
{
    SettingsForm form = open();
    const QString year = form.fieldText(SettingsField::startYear);
    form.setFieldText(SettingsField::startYear, QStringLiteral("2024"));
    EXPECT_TRUE(form.hasChanges());
    // This is not a number, yet it still counts as an unsaved change; it is refused only when
    // saving.
    form.setFieldText(SettingsField::startYear, QStringLiteral("20a4"));
    EXPECT_TRUE(form.hasChanges());
    form.setFieldText(SettingsField::startYear, year);
    EXPECT_FALSE(form.hasChanges());

    form.setFieldText(SettingsField::printHeader, QStringLiteral("x"));
    EXPECT_TRUE(form.hasChanges());
    form.setFieldText(SettingsField::printHeader, QString());
    EXPECT_FALSE(form.hasChanges());

    form.setThemeFamily(QStringLiteral("ocean"));
    EXPECT_TRUE(form.hasChanges());
    form.setThemeFamily(std::nullopt); // the drop-down gave no value: nothing changes
    EXPECT_EQ(form.appearanceCopy().family, QStringLiteral("ocean"));
    form.setThemeFamily(QStringLiteral("default"));
    EXPECT_FALSE(form.hasChanges());
}

TEST_F(SettingsFormTest, AppearanceHandlersEditOnlyTheCopy)
{
    SettingsForm form = open();
    form.setAppearanceAuto(true);
    EXPECT_TRUE(form.hasChanges());
    form.setAppearanceAuto(false);
    EXPECT_FALSE(form.hasChanges());

    // The default light period runs from 7:00 to 19:00, which is 420 to 1140 minutes.
    EXPECT_EQ(form.lightStartTime(), QTime(7, 0));
    // The picked time is stored as minutes: 6 * 60 + 30 = 390.
    form.pickLightStart(QTime(6, 30));
    EXPECT_EQ(form.appearanceCopy().lightStart, 390);
    form.pickLightEnd(std::nullopt); // the picker was dismissed
    EXPECT_EQ(form.appearanceCopy().lightEnd, 1140);
    form.setDarkMode(true);
    form.setRestoreTabs(RestoreTabsChoice::never);
    form.setAutoUpdates(true);
    EXPECT_EQ(form.appearanceCopy().mode, AppearanceMode::dark);
    EXPECT_EQ(form.appearanceCopy().restoreTabs, RestoreTabsChoice::never);
    EXPECT_TRUE(form.appearanceCopy().autoUpdates);
    EXPECT_TRUE(form.hasChanges());
}

TEST_F(SettingsFormTest, InvalidNumbersStoreNothing)
{
    struct Case {
        SettingsField field;
        const char* text;
    };
    // The first four texts fail to parse for their field: a letter, a fraction in an integer
    // field, an overflow and a value that is not finite. 400 parses well and is stopped by the
    // range of the record, so both checks must come before the write.
    const Case cases[] = {
        {SettingsField::startYear, "19a0"}, {SettingsField::startDay, "14.5"}, {SettingsField::ayanDiffOffset, "1e999"},
        {SettingsField::startAyan, "nan"},
        {SettingsField::ayanDiffOffset, "400"}, // beyond what the stored record may hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder is shared by all rounds, and the comparison below expects the notice of
        // this round alone.
        prompts.notices.clear();
        SettingsForm form = open();
        form.setFieldText(c.field, QString::fromLatin1(c.text));
        EXPECT_FALSE(form.saveSettings(services));
        EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Enter valid numeric settings before saving.")});
        EXPECT_EQ(store.writes, 0);
        // A refused save must leave the form ready for another try, since saveSettings does
        // nothing while saving() is true.
        EXPECT_FALSE(form.saving());
        EXPECT_TRUE(form.hasChanges());
    }
}

// The field shows fewer digits than the record holds: 23.123456789012 appears as 23.12345679. An
// untouched field must therefore save the original double, while a field that was typed in saves
// what it shows, even when the text ends up the same.
TEST_F(SettingsFormTest, UntouchedStartAyanamsaKeepsEveryBit)
{
    globalSettings().userDefinedStartAyan = 23.123456789012;
    {
        SettingsForm form = open();
        EXPECT_EQ(form.fieldText(SettingsField::startAyan), QStringLiteral("23.12345679"));
        form.setFieldText(SettingsField::printHeader, QStringLiteral("h"));
        const auto change = form.saveSettings(services);
        ASSERT_TRUE(change);
        const double stored = storedSettings(store)->userDefinedStartAyan;
        // The value has been written as JSON text and parsed again, so equal bytes also need the
        // writer to print enough digits to restore the same double.
        EXPECT_EQ(std::memcmp(&stored, &globalSettings().userDefinedStartAyan, sizeof stored), 0);
        EXPECT_FALSE(change->calculationChanged);
    }
    {
        // The first save was not applied, so the live record still holds 23.123456789012 and this
        // form opens with the same field text as before.
        SettingsForm form = open();
        form.setFieldText(SettingsField::startAyan, QStringLiteral("23.1234567"));
        form.setFieldText(SettingsField::startAyan, QStringLiteral("23.12345679")); // retyped
        EXPECT_FALSE(form.hasChanges()); // the same text: nothing to save yet
        form.setFieldText(SettingsField::printHeader, QStringLiteral("h2"));
        const auto change = form.saveSettings(services);
        ASSERT_TRUE(change);
        EXPECT_EQ(storedSettings(store)->userDefinedStartAyan, 23.12345679);
        // The saved 23.12345679 differs from the live value by about 1e-9, and even that counts as
        // a changed calculation.
        EXPECT_TRUE(change->calculationChanged);
    }
}

// The store throws before it counts the write, so the failed try is not in the final count of one.
TEST_F(SettingsFormTest, FailingStoreKeepsTheEditsAndALaterSaveSucceeds)
{
    SettingsForm form = open();
    form.setFieldText(SettingsField::startYear, QStringLiteral("1950"));
    store.failWith = QStringLiteral("disk full");
    EXPECT_FALSE(form.saveSettings(services));
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Could not save settings: disk full")});
    EXPECT_FALSE(form.saving());
    EXPECT_TRUE(form.hasChanges());
    EXPECT_EQ(form.fieldText(SettingsField::startYear), QStringLiteral("1950"));
    // The live record waits for the apply step, so a failed write has nothing to take back there.
    EXPECT_EQ(globalSettings(), newSettings());

    store.failWith.reset();
    const auto change = form.saveSettings(services);
    ASSERT_TRUE(change);
    // Unlike after a failure, the flag stays set once the write has succeeded, and this is what
    // makes the next saveSettings return nothing.
    EXPECT_TRUE(form.saving());
    EXPECT_EQ(storedSettings(store)->userDefinedStartYear, 1950);
    EXPECT_EQ(change->newSettings.userDefinedStartYear, 1950);
    EXPECT_FALSE(form.saveSettings(services)); // a second Save while one runs does nothing
    EXPECT_EQ(store.writes, 1);
}

namespace {

// The apply step against an active chart whose analysis a listener recomputes on every
// announcement, as the main screen's refresh does.
class SettingsApplyTest : public SettingsFormTest {
protected:
    // The base part runs first because it resets the live record and fills the services that this
    // part extends with a chart.
    void SetUp() override
    {
        SettingsFormTest::SetUp();
        services.activeChart = &activeChart;
        QObject::connect(&activeChart, &ObservableBase::changed, &activeChart, [this] {
            // The announcement that there is no chart counts as well, but it computes nothing, so
            // analysis then keeps the previous result.
            ++announcements;
            overlayAtAnnouncement = preparingViewTracker().overlayShown();
            if (const auto chart = activeChart.value()) {
                // A fixed place and moment keep the result independent of the clock of the
                // machine.
                AnalysisEnvironment environment {
                    fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
                // This reads the live record, so the apply step must update globalSettings()
                // before it announces the chart; otherwise the analysis would be computed again
                // from the old settings.
                analysis = computeChartAnalysis(chart, globalSettings(), environment, caches);
            }
        });
        preparingViewTracker().addOverlayHost();
        // Once seen, the overlay stays recorded: a later call with the overlay hidden does not
        // clear the flag.
        preparingViewTracker().setFrameWaiter(
            [this] { overlaySeen = overlaySeen || preparingViewTracker().overlayShown(); });
    }
    // The tracker outlives the test and its frame waiter holds a pointer to this fixture, so the
    // waiter must go before the fixture does. The overlay host added in SetUp is removed once, to
    // keep its count even.
    void TearDown() override
    {
        preparingViewTracker().setFrameWaiter({});
        preparingViewTracker().removeOverlayHost();
        SettingsFormTest::TearDown();
    }

    // Opens a form, edits it and saves, but does not apply: the test passes the result to
    // applySavedSettings itself. If the save gives nothing, the test is marked as failed and an
    // empty change is returned, so that no empty optional is read.
    SettingsChange saved(const std::function<void(SettingsForm&)>& edit)
    {
        SettingsForm form = open();
        edit(form);
        auto change = form.saveSettings(services);
        EXPECT_TRUE(change);
        return change.value_or(SettingsChange {});
    }

    Observable<std::shared_ptr<ChartRecord>> activeChart;
    ChartAnalysisCaches caches;
    // Each recomputation puts a new object here, so a test can keep the old pointer and compare
    // the two results.
    std::shared_ptr<const ChartAnalysis> analysis;
    int announcements = 0;
    bool overlayAtAnnouncement = false;
    bool overlaySeen = false;
};

} // namespace

TEST_F(SettingsApplyTest, ViewOnlyChangeIsStoredWithoutOverlayOrAnnouncement)
{
    activeChart.setValue(std::make_shared<ChartRecord>(test::delhiChart()));
    // Setting the chart has already announced it once; counting starts again for the step under
    // test.
    announcements = 0;
    // The toggle keeps its value between tests, so only a comparison with the value before the
    // change means anything.
    const bool toggle = viewRefreshToggle().value();
    const SettingsChange change
        = saved([](SettingsForm& f) { f.setFieldText(SettingsField::printFooter, QStringLiteral("Foot")); });
    applySavedSettings(change, services);
    EXPECT_EQ(globalSettings().printFooter, QStringLiteral("Foot"));
    EXPECT_EQ(storedSettings(store)->printFooter, QStringLiteral("Foot"));
    EXPECT_FALSE(overlaySeen);
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(viewRefreshToggle().value(), toggle);
}

TEST_F(SettingsApplyTest, FontSizeChangeFlipsTheToggleUnderTheOverlay)
{
    activeChart.setValue(std::make_shared<ChartRecord>(test::delhiChart()));
    announcements = 0;
    const bool toggle = viewRefreshToggle().value();
    const SettingsChange change = saved([](SettingsForm& f) {
        // Writing to the working record directly goes round the field handlers, so the unsaved
        // flag has to be brought up to date by hand.
        f.workingSettings().minimumFontSize = 12;
        f.updateHasChanges();
    });
    EXPECT_TRUE(change.fontChanged);
    EXPECT_FALSE(change.calculationChanged);
    applySavedSettings(change, services);
    EXPECT_TRUE(overlaySeen);
    EXPECT_NE(viewRefreshToggle().value(), toggle);
    // A new font size needs the views drawn again but no new analysis, so the chart is not
    // announced.
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(globalSettings().minimumFontSize, 12);
}

TEST_F(SettingsApplyTest, NodeTypeChangeRecomputesTheActiveChartUnderTheOverlay)
{
    activeChart.setValue(std::make_shared<ChartRecord>(test::delhiChart()));
    // The listener computed this when the chart was set above.
    const auto before = analysis;
    ASSERT_TRUE(before);
    announcements = 0;
    const SettingsChange change = saved([](SettingsForm& f) {
        f.workingSettings().rahuKetu = NodeType::trueNode;
        f.updateHasChanges();
    });
    applySavedSettings(change, services);
    EXPECT_EQ(announcements, 2); // none, then the same chart again
    EXPECT_TRUE(overlayAtAnnouncement);
    ASSERT_TRUE(analysis);
    EXPECT_NE(analysis, before);
    // A new object only proves that the computation ran; the moved longitude proves that it ran
    // with the new node type.
    EXPECT_NE(analysis->natalPoints->at(7).longitude, before->natalPoints->at(7).longitude);
    EXPECT_EQ(globalSettings().rahuKetu, NodeType::trueNode);
}

TEST_F(SettingsApplyTest, HouseSystemChangeWithoutAChartIsStoredAndApplied)
{
    const SettingsChange change = saved([](SettingsForm& f) {
        f.workingSettings().houseSystemVedic = HouseSystem::placidus;
        f.updateHasChanges();
    });
    applySavedSettings(change, services);
    // With no active chart there is nothing to recompute, and the change must still reach both the
    // live record and the store.
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(globalSettings().houseSystemVedic, HouseSystem::placidus);
    EXPECT_EQ(storedSettings(store)->houseSystemVedic, HouseSystem::placidus);
    EXPECT_TRUE(prompts.notices.isEmpty());
}

TEST_F(SettingsApplyTest, FontLoadFailureLeavesTheLiveRecordAndSaysSo)
{
    // Stands in for the font loader and fails during the apply step, after the save has already
    // succeeded.
    services.loadFont
        = [](const QString& family) { throw IoError(QStringLiteral("Local font is missing: ") + family); };
    const SettingsChange change = saved([](SettingsForm& f) {
        f.workingSettings().documentFontFamily = QStringLiteral("Lato");
        f.updateHasChanges();
    });
    applySavedSettings(change, services);
    // The store and the live record now differ: the new family is kept for the next load, while
    // the running program goes on with the font it has.
    EXPECT_EQ(globalSettings().documentFontFamily, QStringLiteral("Roboto"));
    EXPECT_EQ(storedSettings(store)->documentFontFamily, QStringLiteral("Lato"));
    EXPECT_EQ(prompts.notices,
        QStringList {QStringLiteral("Settings saved, but could not update view: Local font is missing: Lato")});
    // The job must end on the failing path too, or the tracker would go on counting it as running.
    EXPECT_EQ(preparingViewTracker().runningJobs(), 0);
}
