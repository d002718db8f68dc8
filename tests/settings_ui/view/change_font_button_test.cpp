/*
 * Runs ChangeFontButton with scripted pickers and a scripted store, and checks the order of a font
 * change. A picked family is written to the store first, then loaded while the button is disabled,
 * then put into the global settings, and last the view refresh toggle flips once. A failure at
 * either step becomes a notice and leaves the global settings alone. The settings, the overlay
 * tracker, the toggle and the font service are shared by the whole process, so the fixture
 * restores the settings and cuts its connections after each test.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/preparing_view.h"
#include "common/view_refresh.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "settings_ui/settings_fixture.h"
#include "settings_ui/view/change_font_button.h"

using namespace kelvora;
using kelvora::test::RecordingPrompts;
using kelvora::test::ScriptedPreferences;
using kelvora::test::storedSettings;

namespace {

class ChangeFontButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalSettings() = newSettings();
        services.preferences = &store;
        services.prompts = &prompts;
        // Paired with removeOverlayHost() in TearDown; the tracker outlives the test, so the two
        // calls must stay balanced.
        preparingViewTracker().addOverlayHost();
        connect();
    }
    void TearDown() override
    {
        preparingViewTracker().removeOverlayHost();
        QObject::disconnect(m_overlay);
        QObject::disconnect(m_toggle);
        // Without this a family applied by one test would be the current one in the next, and the
        // tests expect to start from Roboto.
        globalSettings() = newSettings();
    }
    void connect()
    {
        // Latches: once the overlay has been seen the flag stays true, so a test can ask after the
        // change whether it was shown in between.
        m_overlay = QObject::connect(&preparingViewTracker(), &PreparingViewTracker::changed,
            [this] { overlayShown = overlayShown || preparingViewTracker().overlayShown(); });
        m_toggle = QObject::connect(&viewRefreshToggle(), &ObservableBase::changed, [this] { ++flips; });
    }
    // Stands in for the font dialog: it answers at once with the given family and ignores the
    // parent and the current family.
    static FontPicker picking(const QString& family)
    {
        return [family](QWidget*, const QString&) { return std::optional<QString>(family); };
    }

    ScriptedPreferences store;
    RecordingPrompts prompts;
    SettingsServices services;
    bool overlayShown = false;
    int flips = 0;

private:
    QMetaObject::Connection m_overlay;
    QMetaObject::Connection m_toggle;
};

} // namespace

TEST_F(ChangeFontButtonTest, PickingTheCurrentFamilyOrNothingStoresNothingAndShowsNoOverlay)
{
    // The second value, an empty optional, is a picker closed without a choice.
    for (const std::optional<QString>& pick :
        {std::optional<QString>(QStringLiteral("Roboto")), std::optional<QString>()}) {
        ChangeFontButton button(services, [pick](QWidget*, const QString& current) {
            EXPECT_EQ(current, QStringLiteral("Roboto"));
            return pick;
        });
        button.changeDocumentFont();
    }
    EXPECT_EQ(store.writes, 0);
    EXPECT_FALSE(overlayShown);
    EXPECT_EQ(flips, 0);
}

TEST_F(ChangeFontButtonTest, AChangeIsStoredFirstThenAppliedWhileTheButtonIsDisabled)
{
    // Optionals tell "loader never ran" from a real answer. A plain bool starting at false would
    // pass the check below even if loadFont had not been called.
    std::optional<bool> enabledDuringLoad;
    std::optional<QString> storedBeforeLoad;
    // The loader is needed before the button exists, so it reaches the button through this
    // pointer, which is set before the change starts.
    ChangeFontButton* seen = nullptr;
    services.loadFont = [&](const QString& family) {
        EXPECT_EQ(family, QStringLiteral("Lato"));
        enabledDuringLoad = seen->isEnabled();
        storedBeforeLoad = storedSettings(store)->documentFontFamily;
        // At load time the store already holds Lato while the pages still use Roboto.
        EXPECT_EQ(globalSettings().documentFontFamily, QStringLiteral("Roboto"));
    };
    ChangeFontButton button(services, picking(QStringLiteral("Lato")));
    seen = &button;
    EXPECT_TRUE(button.isEnabled());
    button.changeDocumentFont();
    EXPECT_EQ(enabledDuringLoad, false);
    EXPECT_EQ(storedBeforeLoad, QStringLiteral("Lato"));
    EXPECT_TRUE(overlayShown);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(globalSettings().documentFontFamily, QStringLiteral("Lato"));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.fontChangeRunning());
    EXPECT_TRUE(prompts.notices.isEmpty());
}

// The local folder holds Debian's Noto Sans Tamil files only.
TEST_F(ChangeFontButtonTest, LocalFontsAreFoundUnderTheirSanitisedNameAndAMissingOneIsReported)
{
    QTemporaryDir folder;
    // An assertion, not an expectation: without this system font file the second half of the test
    // has nothing to find.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansTamil-Regular.ttf"),
        QDir(folder.path()).filePath(QStringLiteral("NotoSansTamil-Regular.ttf"))));
    installQtFontRegistrar(fontService());
    fontService().useLocalFontFolder(folder.path());

    ChangeFontButton missing(services, picking(QStringLiteral("Open Sans")));
    missing.changeDocumentFont();
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(prompts.notices.constFirst(), QStringLiteral("Could not change font: Local font is missing: Open Sans"));
    EXPECT_EQ(globalSettings().documentFontFamily, QStringLiteral("Roboto")); // the pages keep their font
    EXPECT_EQ(storedSettings(store)->documentFontFamily, QStringLiteral("Open Sans")); // stored before applying
    // No refresh either, so a missing font causes no repaint, although its name is already stored.
    EXPECT_EQ(flips, 0);
    EXPECT_TRUE(missing.isEnabled());

    // The name with its colon and spaces leads to NotoSansTamil-Regular.ttf, while the setting
    // keeps the name as it was picked.
    ChangeFontButton found(services, picking(QStringLiteral("Noto Sans: Tamil")));
    found.changeDocumentFont();
    // Still the one notice from the missing font; the second change added none.
    EXPECT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(globalSettings().documentFontFamily, QStringLiteral("Noto Sans: Tamil"));
    EXPECT_EQ(fontService().ensureLocalFamily(QStringLiteral("Noto Sans: Tamil")).state,
        FontService::LocalLoad::State::loaded);
}

TEST_F(ChangeFontButtonTest, AFailedStoreIsReportedAndAppliesNothing)
{
    // Here the failure comes before the load, and the store's own text is passed on after the
    // fixed prefix.
    store.failWith = QStringLiteral("disk full");
    ChangeFontButton button(services, picking(QStringLiteral("Lato")));
    button.changeDocumentFont();
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Could not change font: disk full")});
    EXPECT_EQ(globalSettings().documentFontFamily, QStringLiteral("Roboto"));
    EXPECT_TRUE(button.isEnabled());
}
