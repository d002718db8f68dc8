/*
 * Tests that the buttons of the save prompt map to the right SaveChoice and that notices reach the
 * window's notice area. A message box blocks its caller, so clickWhenShown() has to schedule the
 * answer before the prompt is called. The prompts get their window through a callback, which may
 * return null.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/view/notice_area.h"
#include "documents/view/qt_document_prompts.h"

using namespace kelvora;

namespace {

// Clicks the button with this text of the next message box once it is shown.
void clickWhenShown(const QString& text, QString* seen = nullptr)
{
    // A zero timer fires only when an event loop runs, here the one that the box starts for
    // itself. The string behind seen is written at that time, so it must outlive the prompt call.
    QTimer::singleShot(0, [text, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seen) {
            *seen = box->windowTitle() + QLatin1Char('|') + box->text();
        }
        if (text.isEmpty()) {
            box->reject(); // closed without a choice
            return;
        }
        // Texts are compared exactly, so a changed button label fails the test.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        FAIL() << "no button " << text.toStdString();
    });
}

} // namespace

TEST(QtDocumentPrompts, TheSavePromptAnswersByItsButtonsAndClosingCancels)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QtDocumentPrompts prompts([&window] { return &window; });
    QString seen;
    clickWhenShown(QStringLiteral("Save"), &seen);
    EXPECT_EQ(prompts.askSaveChanges(
                  QStringLiteral("Save changes?"), QStringLiteral("Do you want to save changes to \"Ram\"?")),
        SaveChoice::save);
    EXPECT_EQ(seen, QStringLiteral("Save changes?|Do you want to save changes to \"Ram\"?"));
    clickWhenShown(QStringLiteral("Don't Save"));
    EXPECT_EQ(prompts.askSaveChanges(QStringLiteral("t"), QStringLiteral("x")), SaveChoice::discard);
    clickWhenShown(QStringLiteral("Cancel"));
    EXPECT_EQ(prompts.askSaveChanges(QStringLiteral("t"), QStringLiteral("x")), SaveChoice::cancel);
    // An empty text rejects the box without a button, which must count as cancel and never as
    // discard.
    clickWhenShown(QString());
    EXPECT_EQ(prompts.askSaveChanges(QStringLiteral("t"), QStringLiteral("x")), SaveChoice::cancel);

    clickWhenShown(QStringLiteral("OK"), &seen);
    prompts.showMessage(QStringLiteral("Could not save chart"), QStringLiteral("The chart is still open."),
        QStringLiteral("getting-started"));
    EXPECT_EQ(seen, QStringLiteral("Could not save chart|The chart is still open."));
}

TEST(QtDocumentPrompts, NoticesGoToTheNoticeAreaOfTheWindowAndAreDroppedWithoutOne)
{
    QWidget window;
    window.resize(800, 600);
    auto* content = new QWidget(&window);
    content->resize(window.size());
    window.show();
    QtDocumentPrompts prompts([&window] { return &window; });
    // Before the window has its notice host nothing shows and nothing is left behind.
    prompts.showNotice(QStringLiteral("dropped"), std::chrono::milliseconds(200));
    EXPECT_TRUE(window.findChildren<QLabel*>().isEmpty());

    auto* notices = new NoticeArea(content);
    prompts.showNotice(QStringLiteral("Chart saved"), std::chrono::milliseconds(200));
    EXPECT_EQ(notices->text(), QStringLiteral("Chart saved"));
    // The notice belongs in the lower half, below y 300 of 600.
    EXPECT_GT(notices->geometry().top(), window.height() / 2);
    // Shown for 200 ms; the text must be empty again within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices->text().isEmpty(); }, 2000));

    // With no window at all the notice is dropped without an exception.
    QtDocumentPrompts windowless([] { return nullptr; });
    EXPECT_NO_THROW(windowless.showNotice(QStringLiteral("dropped"), std::chrono::milliseconds(10)));
}
