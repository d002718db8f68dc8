/*
 * Drives the settings dialog as a shell, from opening at a category through editing, saving and
 * closing, with the stores and prompts replaced by test doubles. The fixture hands the dialog a
 * bundle of service pointers and a page registry; a category with no registered page falls back to
 * a text label. Edits go into the dialog's form, Save writes them to the preferences store, and
 * the global settings record follows only when the event loop next runs. Tests therefore call
 * processEvents() between the click and a check of the global record.
 */
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/preparing_view.h"
#include "common/view/screen_registry.h"
#include "settings/appearance_scheduler.h"
#include "settings/settings_store.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_fixture.h"
#include "settings_ui/view/settings_dialog.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using kelvora::test::RecordingPrompts;
using kelvora::test::ScriptedPreferences;
using kelvora::test::storedSettings;

namespace {

// Dialogs are locals of the test bodies, so they are destroyed before these members, which they
// reach through the pointers in services.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalSettings() = newSettings();
        services.preferences = &store;
        services.prompts = &prompts;
    }
    void TearDown() override
    {
        // A save may still have its apply step queued. It has to run before the reset below, or it
        // would overwrite the fresh record and leak into the next test.
        QCoreApplication::processEvents();
        globalSettings() = newSettings();
    }

    // Services and pages have to be set up before this call, as the tests with their own store or
    // page do. The dialog has no parent, so the returned pointer is its sole owner.
    std::unique_ptr<SettingsDialog> open(const QString& category = QStringLiteral("calculation"))
    {
        auto dialog = std::make_unique<SettingsDialog>(services, category, pages);
        dialog->show();
        return dialog;
    }

    // EXPECT_TRUE does not end the function, so a missing child is reported by name and null is
    // still returned. Callers dereference the result directly, which makes this message the first
    // clue after an object name changes.
    template <typename T> static T* child(const SettingsDialog& dialog, const QString& name)
    {
        T* found = dialog.findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    static QPushButton* saveButton(const SettingsDialog& d)
    {
        return child<QPushButton>(d, QStringLiteral("settings-save"));
    }
    static QString pageText(const SettingsDialog& d)
    {
        // A page that is not a label gives an empty string, so a comparison with the fallback text
        // fails instead of crashing.
        const auto* label = qobject_cast<QLabel*>(d.page());
        return label ? label->text() : QString();
    }

    ScriptedPreferences store;
    RecordingPrompts prompts;
    SettingsServices services;
    SettingsPageRegistry pages;
};

} // namespace

TEST_F(SettingsDialogTest, OpensAtTheRequestedCategoryWithItsPageOrTheMissingPageText)
{
    {
        const auto dialog = open();
        EXPECT_EQ(dialog->size(), QSize(600, 800));
        EXPECT_TRUE(child<QToolButton>(*dialog, QStringLiteral("settings-category-calculation"))->isChecked());
        EXPECT_FALSE(child<QWidget>(*dialog, QStringLiteral("settingsChips"))->isVisible());
        EXPECT_EQ(pageText(*dialog), QStringLiteral("No settings available for Calculation")); // the key's text
        QStringList rail;
        // Buttons are looked up by key, so this checks the order of settingsCategories() and the
        // text of each button, not where the buttons sit on screen.
        for (const QString& key : settingsCategories()) {
            rail << child<QToolButton>(*dialog, QStringLiteral("settings-category-") + key)->text();
        }
        EXPECT_EQ(rail,
            (QStringList {QStringLiteral("Calculation"), QStringLiteral("Vedic System"), QStringLiteral("Jamakol"),
                QStringLiteral("Ayanamsa"), QStringLiteral("Cuspal Links"), QStringLiteral("Printing"),
                QStringLiteral("App Settings")}));
    }
    {
        // This key names a sub-category. The dialog has to select the parent on the rail and the
        // matching chip, and show the chip row that stayed hidden for "calculation".
        const auto dialog = open(QStringLiteral("syncTitle"));
        EXPECT_TRUE(child<QToolButton>(*dialog, QStringLiteral("settings-category-appSettings"))->isChecked());
        EXPECT_TRUE(child<QWidget>(*dialog, QStringLiteral("settingsChips"))->isVisible());
        EXPECT_TRUE(child<QPushButton>(*dialog, QStringLiteral("settings-chip-syncTitle"))->isChecked());
        // "&&" shows a plain "&" rather than marking a shortcut.
        EXPECT_EQ(child<QPushButton>(*dialog, QStringLiteral("settings-chip-appearance"))->text(),
            QStringLiteral("Appearance && updates"));
        EXPECT_EQ(
            pageText(*dialog), QStringLiteral("No settings available for ") + translate(QStringLiteral("syncTitle")));
        QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("settings-chip-dateTime")), Qt::LeftButton);
        EXPECT_EQ(dialog->form().subCategory(), QStringLiteral("dateTime"));
        EXPECT_EQ(pageText(*dialog), QStringLiteral("No settings available for dateTime"));
    }
}

TEST_F(SettingsDialogTest, RegisteredPageIsShownAndItsValidationStopsSave)
{
    // Both lambdas hold this by reference, so changing it later alters the page's answer at the
    // next Save without building the page again.
    bool valid = false;
    pages.add(QStringLiteral("printing"), [&valid](SettingsForm& form, QWidget* parent) {
        auto* page = new QLabel(QStringLiteral("printing page"), parent);
        page->setObjectName(QStringLiteral("printingPage"));
        // Building the page already edits the form, which is why Save is enabled further down
        // without any typing.
        form.setFieldText(SettingsField::printHeader, QStringLiteral("from the page"));
        return SettingsPage {page, [&valid] { return valid; }};
    });
    const auto dialog = open();
    QTest::mouseClick(child<QToolButton>(*dialog, QStringLiteral("settings-category-printing")), Qt::LeftButton);
    EXPECT_EQ(dialog->page()->objectName(), QStringLiteral("printingPage"));
    EXPECT_TRUE(saveButton(*dialog)->isEnabled());
    // Validation is asked for at the click and does not disable the button. A refusal writes
    // nothing and leaves the dialog open for another try.
    QTest::mouseClick(saveButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(dialog->isVisible());
    valid = true;
    QTest::mouseClick(saveButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(store.writes, 1);
}

TEST_F(SettingsDialogTest, SaveFollowsTheEditsAndAppliesAfterTheDialogClosed)
{
    const auto dialog = open();
    EXPECT_FALSE(saveButton(*dialog)->isEnabled());
    dialog->form().setFieldText(SettingsField::startYear, QStringLiteral("2000"));
    EXPECT_TRUE(saveButton(*dialog)->isEnabled());
    // 291 is the start year of a new record. Typing it back makes the form equal to its starting
    // state, so Save goes off: it follows the difference, not whether a field was touched.
    dialog->form().setFieldText(SettingsField::startYear, QStringLiteral("291"));
    EXPECT_FALSE(saveButton(*dialog)->isEnabled());
    dialog->form().setFieldText(SettingsField::printHeader, QStringLiteral("Kelvora"));
    QTest::mouseClick(saveButton(*dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedSettings(store)->printHeader, QStringLiteral("Kelvora"));
    EXPECT_EQ(globalSettings().printHeader, QString()); // not before the dialog has gone
    // The store already has the new header at this point; the global record gets it from a queued
    // step, so this call must stay between the two checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(globalSettings().printHeader, QStringLiteral("Kelvora"));
}

TEST_F(SettingsDialogTest, FailedStoreKeepsTheDialogOpenAndClosingDiscards)
{
    const auto dialog = open();
    dialog->form().setFieldText(SettingsField::startMonth, QStringLiteral("5"));
    // The store refuses the write with this text, which must reach the user unchanged after the
    // dialog's own prefix.
    store.failWith = QStringLiteral("the preferences file is read-only");
    QTest::mouseClick(saveButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(
        prompts.notices, QStringList {QStringLiteral("Could not save settings: the preferences file is read-only")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(saveButton(*dialog)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*dialog, QStringLiteral("settings-close"))->isEnabled());
    EXPECT_EQ(dialog->form().fieldText(SettingsField::startMonth), QStringLiteral("5"));

    QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("settings-close")), Qt::LeftButton);
    // Lets any queued step run first, so the checks below would catch an apply that was left
    // behind by the failed save.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(globalSettings(), newSettings());
    EXPECT_FALSE(storedSettings(store));
}

// The preferences file itself refuses the write: a file stands where its folder was, which fails
// for root too.
TEST_F(SettingsDialogTest, AnUnwritablePreferencesFileKeepsTheDialogOpenWithTheMessage)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("config"));
    const QString path = folder + QStringLiteral("/Kelvora.ini");
    SettingsFilePreferences file(path);
    // Writing once creates the folder and a readable file, so the rename below has something to
    // move.
    storeSettings(file, newSettings());
    services.preferences = &file;
    const auto dialog = open();
    dialog->form().setFieldText(SettingsField::startMonth, QStringLiteral("5"));
    // Done after opening, so the dialog starts from a working store and only the write on Save
    // fails. Were the folder still in place, the plain file could not take its name.
    ASSERT_TRUE(QDir().rename(folder, home.filePath(QStringLiteral("aside"))));
    test::writeFile(folder, "in the way");

    QTest::mouseClick(saveButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(prompts.notices,
        QStringList {QStringLiteral("Could not save settings: Could not write preferences file %1")
                         .arg(QDir::toNativeSeparators(path))});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(saveButton(*dialog)->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(globalSettings(), newSettings());
    // With its folder moved away the file may not read at all, or may give an older record. Both
    // are accepted; only month 5 would mean that the refused edit got through.
    const auto stored = storedSettings(file);
    EXPECT_TRUE(!stored || stored->userDefinedStartMonth != 5);
}

TEST_F(SettingsDialogTest, SettingsStoredWhileTheDialogWentAwayBecomeLive)
{
    const auto dialog = open();
    dialog->form().setFieldText(SettingsField::startDay, QStringLiteral("20"));
    // Rejects the dialog from inside the store's write, so it is already closed when
    // saveSettings() carries on. The write has succeeded by then, so the value must still reach
    // the global record.
    store.duringWrite = [&dialog] { dialog->reject(); };
    dialog->saveSettings();
    QCoreApplication::processEvents();
    EXPECT_EQ(storedSettings(store)->userDefinedStartDay, 20);
    EXPECT_EQ(globalSettings().userDefinedStartDay, 20);
}

TEST_F(SettingsDialogTest, AppearanceIsAdoptedOnlyOnSaveWithoutTheOverlay)
{
    MemoryPreferences appearanceStore;
    AppearanceScheduler scheduler(appearanceStore);
    scheduler.loadApplicationPreferences();
    services.appearance = &scheduler;
    // Set on the scheduler and never touched through the dialog. Saving must merge the edited
    // fields into the preferences rather than replace them whole, or this value would be lost.
    scheduler.preferences().skippedVersion = QStringLiteral("3.1.0");
    // The tracker is shared beyond this test, so the host added here and the connection below are
    // both undone at the end.
    preparingViewTracker().addOverlayHost();
    bool overlaySeen = false;
    const auto watch = QObject::connect(&preparingViewTracker(), &PreparingViewTracker::changed,
        [&overlaySeen] { overlaySeen = overlaySeen || preparingViewTracker().overlayShown(); });

    const auto dialog = open(QStringLiteral("appearance"));
    dialog->form().setThemeFamily(QStringLiteral("ocean"));
    dialog->form().pickLightStart(QTime(6, 30));
    EXPECT_EQ(scheduler.preferences().family, QStringLiteral("default"));
    // Light start is counted in minutes after midnight: 420 is 7:00, and the picked 6:30 becomes 6
    // * 60 + 30 = 390 after Save.
    EXPECT_EQ(scheduler.preferences().lightStart, 420);
    QTest::mouseClick(saveButton(*dialog), Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(scheduler.preferences().family, QStringLiteral("ocean"));
    EXPECT_EQ(scheduler.preferences().lightStart, 390);
    EXPECT_EQ(scheduler.preferences().skippedVersion, QStringLiteral("3.1.0"));
    ASSERT_TRUE(scheduler.themes().current());
    EXPECT_EQ(baseThemeId(scheduler.themes().current()->id), QStringLiteral("ocean"));
    const auto stored = appearanceStore.string(QLatin1String(kAppearancePreferenceKey));
    ASSERT_TRUE(stored);
    // Reading the stored text into a fresh object shows that the values were written out, not just
    // changed in the scheduler's memory.
    ApplicationPreferences read;
    readApplicationPreferences(*stored, read);
    EXPECT_EQ(read.family, QStringLiteral("ocean"));
    EXPECT_EQ(read.lightStart, 390);
    EXPECT_FALSE(overlaySeen);
    QObject::disconnect(watch);
    preparingViewTracker().removeOverlayHost();
}

TEST_F(SettingsDialogTest, TheRegisteredOpenerOpensAtItsSectionAndAClickOutsideClosesIt)
{
    ScreenRegistry registry;
    installSettingsDialog(registry, services);
    QWidget window;
    window.resize(800, 600);
    window.show();
    // Pairs of requested section and expected category: no section falls back to "calculation",
    // and a sub-category opens its parent.
    for (const auto& [section, category] :
        {std::pair {"", "calculation"}, std::pair {"jamakol", "jamakol"}, std::pair {"syncTitle", "appSettings"}}) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(registry.open(QStringLiteral("settings"), &window, QLatin1String(section)));
        // QPointer turns null when its object is deleted, which is what the wait at the end of the
        // pass watches for.
        QPointer<SettingsDialog> dialog = window.findChild<SettingsDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->form().category(), QLatin1String(category));
        // The window under it takes no input but a click, which closes the dialog as Close does.
        QPointer<QWidget> barrier = window.findChild<QWidget*>(QStringLiteral("settingsBarrier"));
        ASSERT_TRUE(barrier);
        EXPECT_TRUE(barrier->isVisible());
        EXPECT_EQ(barrier->geometry(), window.rect());
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        // Deletion needs the event loop, which qWaitFor keeps running. Both widgets must be gone
        // before the next pass, or findChild could return the old ones.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() && barrier.isNull(); }, 2000)); // deleted on close
    }
    // Without a window to cover the dialog is modal.
    ASSERT_TRUE(registry.open(QStringLiteral("settings"), nullptr));
    QPointer<SettingsDialog> alone;
    // With no parent window the dialog cannot be found as a child, so it is searched for among the
    // top-level widgets. The visibility test passes over closed ones.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<SettingsDialog*>(top); found && found->isVisible()) {
            alone = found;
        }
    }
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->isModal());
    alone->close();
    EXPECT_TRUE(QTest::qWaitFor([&alone] { return alone.isNull(); }, 2000));
}

TEST_F(SettingsDialogTest, ShellLooksAsReviewed)
{
    test::useChartTestFonts();
    globalSettings() = newSettings(); // a new record, whatever the test fonts set
    // Set before the dialog is built, so that its widgets are laid out with this font.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    const auto dialog = open();
    QCoreApplication::processEvents();
    // A fixed pixel format keeps the comparison independent of the format that the platform's grab
    // returns.
    const QImage image = dialog->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/settings_dialog_shell.png"), 150);
}
