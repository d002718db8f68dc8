#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/view/notice_area.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// A window whose content widget hosts the notices, as the main screen does.
struct NoticeWindow {
    QWidget window;
    QWidget* content = new QWidget(&window);
    QWidget* deep = new QWidget(new QWidget(content));
    NoticeArea* notices = new NoticeArea(content);

    NoticeWindow()
    {
        window.resize(1000, 700);
        content->resize(window.size());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST(NoticeArea, ShowsAtTheBottomCentreForItsDurationAndTheLatestReplacesTheOne)
{
    NoticeWindow w;
    EXPECT_FALSE(w.notices->isVisible());
    EXPECT_EQ(w.notices->text(), QString());

    w.notices->showNotice(QStringLiteral("Chart saved"), 300ms);
    ASSERT_TRUE(w.notices->isVisible());
    EXPECT_EQ(w.notices->text(), QStringLiteral("Chart saved"));
    const QRect at = w.notices->geometry();
    EXPECT_EQ(at.width(), NoticeArea::kMaximumWidth);
    EXPECT_EQ(at.center().x(), w.content->rect().center().x());
    EXPECT_EQ(at.bottom() + 1, w.content->height() - NoticeArea::kBottomMargin);
    // Plain text: a file name is never read as markup.
    EXPECT_EQ(w.notices->findChild<QLabel*>()->textFormat(), Qt::PlainText);

    // A newer notice takes the place and the time starts again.
    QTest::qWait(200);
    w.notices->showNotice(QStringLiteral("Saved <b>a.kvra</b>"), 300ms);
    QTest::qWait(200);
    EXPECT_EQ(w.notices->text(), QStringLiteral("Saved <b>a.kvra</b>"));

    // It follows the host, and narrows with a narrow window.
    w.content->resize(400, 500);
    EXPECT_EQ(w.notices->width(), 400 - 2 * NoticeArea::kBottomMargin);
    EXPECT_EQ(w.notices->geometry().bottom() + 1, 500 - NoticeArea::kBottomMargin);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.notices->isVisible(); }, 2000));
    EXPECT_EQ(w.notices->text(), QString());
}

TEST(NoticeArea, IsFoundFromAnyWidgetOfItsWindowOnly)
{
    NoticeWindow w;
    EXPECT_EQ(NoticeArea::of(w.deep), w.notices);
    EXPECT_EQ(NoticeArea::of(&w.window), w.notices);
    QWidget other;
    EXPECT_EQ(NoticeArea::of(&other), nullptr);
    EXPECT_EQ(NoticeArea::of(nullptr), nullptr);
}
