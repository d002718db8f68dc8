#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "documents/view/qt_document_prompts.h"

using namespace kelvora;

namespace {

// Clicks the button with this text of the next message box once it is shown.
void clickWhenShown(const QString& text, QString* seen = nullptr)
{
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
    clickWhenShown(QString());
    EXPECT_EQ(prompts.askSaveChanges(QStringLiteral("t"), QStringLiteral("x")), SaveChoice::cancel);

    clickWhenShown(QStringLiteral("OK"), &seen);
    prompts.showMessage(QStringLiteral("Could not save chart"), QStringLiteral("The chart is still open."),
        QStringLiteral("getting-started"));
    EXPECT_EQ(seen, QStringLiteral("Could not save chart|The chart is still open."));
}

TEST(QtDocumentPrompts, ANoticeShowsAtTheBottomOfTheWindowForItsDuration)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QtDocumentPrompts prompts([&window] { return &window; });
    prompts.showNotice(QStringLiteral("Chart saved"), std::chrono::milliseconds(200));
    auto* notice = window.findChild<QLabel*>(QStringLiteral("documentNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Chart saved"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_GT(notice->geometry().top(), window.height() / 2);
    EXPECT_LE(notice->geometry().bottom(), window.height());
    QTRY_VERIFY(window.findChild<QLabel*>(QStringLiteral("documentNotice")) == nullptr);

    QtDocumentPrompts windowless([] { return nullptr; });
    EXPECT_NO_THROW(windowless.showNotice(QStringLiteral("dropped"), std::chrono::milliseconds(10)));
}
