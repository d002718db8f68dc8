/*
 * Types into the font size fields and picks families in the font chooser, then checks the texts,
 * the error messages and what reaches the form's working settings. A page writes to the form it
 * was given, so the tests read results from both. Valid input changes the working settings at
 * once, while invalid input shows an error and leaves the last valid values in place.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "dialogs/view/font_chooser_dialog.h"
#include "dialogs/view/font_family_field.h"
#include "settings_ui/settings_form.h"
#include "settings_ui/view/typography_page.h"

using namespace kelvora;

namespace {

// The global settings are shared by the whole process, so they are reset before and after each
// test, also after one that failed.
class TypographyPageTest : public ::testing::Test {
protected:
    void SetUp() override { globalSettings() = newSettings(); }
    void TearDown() override { globalSettings() = newSettings(); }

    // Replaces the text through key events, as a user would, so the field's own filtering and
    // change handling run for each key. Backspace clears the selection first, which lets an empty
    // text stand for a field that was emptied.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    SettingsForm form {newSettings(), ApplicationPreferences {}, QStringLiteral("typography")};
};

} // namespace

TEST_F(TypographyPageTest, SizeFieldsStartAsShortestTextsAndDropOtherCharacters)
{
    TypographyPage page(form, nullptr);
    EXPECT_EQ(page.minimumField()->text(), QStringLiteral("10.0"));
    EXPECT_EQ(page.maximumField()->text(), QStringLiteral("20.0"));
    EXPECT_EQ(
        page.findChild<FontFamilyField*>(QStringLiteral("document-font-family"))->family(), QStringLiteral("Roboto"));
    // The letter is dropped as it is typed and the digits around it stay, so 1a2 becomes 12.
    retype(page.minimumField(), QStringLiteral("1a2"));
    EXPECT_EQ(page.minimumField()->text(), QStringLiteral("12"));
    EXPECT_EQ(fontSizeText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(fontSizeText(0.1), QStringLiteral("0.1"));
}

TEST_F(TypographyPageTest, AnInvertedPairShowsOnBothFieldsAndKeepsTheEarlierPair)
{
    TypographyPage page(form, nullptr);
    retype(page.minimumField(), QStringLiteral("12"));
    retype(page.maximumField(), QStringLiteral("10"));
    EXPECT_EQ(page.minimumError(), QStringLiteral("Minimum must not exceed maximum"));
    EXPECT_EQ(page.maximumError(), QStringLiteral("Minimum must not exceed maximum"));
    // The minimum 12 with the maximum 20 was a valid pair on the way.
    EXPECT_EQ(form.workingSettings().minimumFontSize, 12);
    // Typing 10 passes through 1, and both are below the minimum 12, so neither replaces the
    // maximum 20.
    EXPECT_EQ(form.workingSettings().maximumFontSize, 20);
    EXPECT_FALSE(page.validate());

    // Equal values are a valid pair: 12 with 12 clears both errors and is stored.
    retype(page.maximumField(), QStringLiteral("12"));
    EXPECT_TRUE(page.minimumError().isEmpty());
    EXPECT_TRUE(page.maximumError().isEmpty());
    EXPECT_EQ(form.workingSettings().minimumFontSize, 12);
    EXPECT_EQ(form.workingSettings().maximumFontSize, 12);
    EXPECT_TRUE(form.hasChanges());
}

TEST_F(TypographyPageTest, ZeroEmptyAndDoublePointAskForAPositiveSize)
{
    for (const char* text : {"0", "", "..", "0.0"}) {
        SCOPED_TRACE(text);
        TypographyPage page(form, nullptr);
        retype(page.minimumField(), QString::fromLatin1(text));
        EXPECT_EQ(page.minimumError(), QStringLiteral("Enter a positive font size"));
        EXPECT_TRUE(page.maximumError().isEmpty());
        // The form is shared by all rounds of the loop, so the 10 also shows that no earlier round
        // stored anything.
        EXPECT_EQ(form.workingSettings().minimumFontSize, 10);
    }
    EXPECT_EQ(fontSizeFieldError(QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12")), QString());
}

TEST_F(TypographyPageTest, PickingTheShownFamilyLeavesTheFormUnchanged)
{
    TypographyPage page(form, nullptr);
    page.show();
    const auto pickInChooser = [](const QString& family) {
        // The click below does not return until the modal chooser closes, so the choice is queued
        // beforehand and runs in the dialog's own event loop. A failed assertion here leaves just
        // this callback, not the test.
        QTimer::singleShot(0, [family] {
            auto* dialog = qobject_cast<FontChooserDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->pick(family);
        });
    };
    // Roboto is the family already shown, so accepting it must not count as a change.
    pickInChooser(QStringLiteral("Roboto"));
    QTest::mouseClick(page.familyField(), Qt::LeftButton);
    EXPECT_FALSE(form.hasChanges());

    pickInChooser(QStringLiteral("Lato"));
    QTest::mouseClick(page.familyField(), Qt::LeftButton);
    EXPECT_EQ(form.workingSettings().documentFontFamily, QStringLiteral("Lato"));
    EXPECT_EQ(page.familyField()->family(), QStringLiteral("Lato"));
    EXPECT_TRUE(form.hasChanges());
}
