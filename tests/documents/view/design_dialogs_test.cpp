/*
 * Checks the modal dialogs behind QtDesignPrompts by acting on them as a user would. Each prompt
 * call blocks until its dialog closes, so a test first queues its action with whenDialogOpens()
 * and then calls the prompt. The queued action runs in the dialog's own event loop, finds the
 * widgets by object name and ends the dialog, after which the prompt's return value is compared.
 */
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/view/help_button.h"
#include "documents/view/design_dialogs.h"

using namespace kelvora;

namespace {

// Runs `act` on the modal dialog once it is open.
void whenDialogOpens(const std::function<void(QDialog&)>& act)
{
    // A zero timer fires once an event loop runs, here the one the dialog starts. The function is
    // copied into the timer because the caller's temporary is gone by then; what it captures by
    // reference stays valid, since the test is still blocked in the prompt.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda, so it guards the dereference below and does not
        // end the test.
        ASSERT_TRUE(dialog);
        act(*dialog);
    });
}

QPushButton* button(QDialog& dialog, const char* key)
{
    return dialog.findChild<QPushButton*>(QLatin1String(key));
}

QString titleOf(const QDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("dialogTitle"))->text();
}

} // namespace

TEST(LayoutNameDialog, ANameOfSpacesKeepsTheDialogOpenAndTheNameIsTrimmed)
{
    QtDesignPrompts prompts([] { return nullptr; });
    // Proves that the action ran through to its final click, and not only that the prompt returned
    // a name.
    bool checked = false;
    whenDialogOpens([&](QDialog& dialog) {
        EXPECT_EQ(titleOf(dialog), QStringLiteral("New Layout"));
        EXPECT_EQ(dialog.findChild<HelpButton*>()->topic(), QStringLiteral("getting-started"));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("layoutName"));
        EXPECT_TRUE(field->text().isEmpty());
        QPushButton* create = button(dialog, "create");
        EXPECT_EQ(create->text(), QStringLiteral("Create"));
        QTest::mouseClick(create, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << "empty";
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::mouseClick(create, Qt::LeftButton);
        // Return in the field is a second way to confirm and has to be refused for a blank name
        // too.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "spaces only";
        // The three spaces typed earlier are still in the field, so the text is now "   Mine  "
        // and both ends need trimming.
        QTest::keyClicks(field, QStringLiteral("Mine  "));
        checked = true;
        QTest::mouseClick(create, Qt::LeftButton);
    });
    EXPECT_EQ(prompts.askNewLayoutName(), QStringLiteral("Mine"));
    EXPECT_TRUE(checked);

    // Cancelling gives no value at all, which callers can tell apart from a name.
    whenDialogOpens([](QDialog& dialog) { QTest::mouseClick(button(dialog, "cancel"), Qt::LeftButton); });
    EXPECT_EQ(prompts.askNewLayoutName(), std::nullopt);
}

TEST(LayoutNameDialog, RenameOpensWithTheCurrentName)
{
    QtDesignPrompts prompts([] { return nullptr; });
    whenDialogOpens([](QDialog& dialog) {
        EXPECT_EQ(titleOf(dialog), QStringLiteral("Rename Layout"));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("layoutName"));
        EXPECT_EQ(field->text(), QStringLiteral("Standard"));
        // Clearing the current name to spaces must not fall back to the old name or close the
        // dialog.
        field->setText(QStringLiteral("  "));
        QTest::mouseClick(button(dialog, "rename"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        field->setText(QStringLiteral(" Standard two "));
        QTest::mouseClick(button(dialog, "rename"), Qt::LeftButton);
    });
    EXPECT_EQ(prompts.askRenamedLayoutName(QStringLiteral("Standard")), QStringLiteral("Standard two"));
}

TEST(DesignPromptDialogs, ButtonsGiveTheirAnswersAndClosingIsCancel)
{
    QtDesignPrompts prompts([] { return nullptr; });
    struct Case {
        const char* button; // none: closed without a choice
        SaveChoice choice;
    };
    for (const Case& c : {Case {"save", SaveChoice::save}, Case {"uiDiscard", SaveChoice::discard},
             Case {"cancel", SaveChoice::cancel}, Case {nullptr, SaveChoice::cancel}}) {
        SCOPED_TRACE(c.button ? c.button : "closed");
        whenDialogOpens([&c](QDialog& dialog) {
            EXPECT_EQ(titleOf(dialog), QStringLiteral("Save design changes?"));
            EXPECT_EQ(dialog.findChild<HelpButton*>()->topic(), QStringLiteral("design"));
            EXPECT_TRUE(button(dialog, "save")->isDefault());
            if (c.button) {
                QTest::mouseClick(button(dialog, c.button), Qt::LeftButton);
            } else {
                // Closing a QDialog by Escape or its window button also ends in reject(), so this
                // stands for leaving without a choice.
                dialog.reject();
            }
        });
        EXPECT_EQ(prompts.askSaveDesignChanges(), c.choice);
    }

    whenDialogOpens([](QDialog& dialog) {
        EXPECT_EQ(titleOf(dialog), QStringLiteral("Delete Layout"));
        QStringList texts;
        // The question is looked for among the texts of all labels, so the test does not depend on
        // that label's object name.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Are you sure you want to delete this layout?")));
        QTest::mouseClick(button(dialog, "delete"), Qt::LeftButton);
    });
    EXPECT_TRUE(prompts.confirmDeleteLayout());
    whenDialogOpens([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(prompts.confirmDeleteLayout());

    whenDialogOpens([](QDialog& dialog) {
        EXPECT_EQ(titleOf(dialog), QStringLiteral("Could not save design"));
        EXPECT_EQ(dialog.findChild<HelpButton*>()->topic(), QStringLiteral("design"));
        QTest::mouseClick(button(dialog, "uiOK"), Qt::LeftButton);
    });
    // There is no result to compare; that the call returns shows the button closed the dialog.
    prompts.showDesignSaveFailed();
}
