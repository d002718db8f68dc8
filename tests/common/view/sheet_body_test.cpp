#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common/view/sheet_body.h"

using namespace kelvora;

namespace {

// Content that wants a fixed height at any width.
QWidget* contentOf(int height)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(height);
    return content;
}

// A 400 by `height` frame filled by a sheet body.
struct Frame {
    QWidget frame;
    SheetBody* sheet;

    Frame(QWidget* content, bool noScroll, int height, int inset = 0)
        : sheet(new SheetBody(content, noScroll, &frame))
    {
        sheet->setKeyboardInset([inset] { return inset; });
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(sheet);
        frame.resize(400, height);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(SheetBody, ContentTallerThanTheRoomScrollsWithinNinetyFourPercentOfIt)
{
    Frame f(contentOf(1500), false, 700);
    ASSERT_TRUE(f.sheet->scrollArea());
    const QRect at = f.sheet->content()->geometry();
    EXPECT_EQ(at.height(), 658); // 0.94 × 700
    EXPECT_EQ(at.bottom() + 1, 700);
    EXPECT_EQ(at.width(), 400);
    QScrollBar* bar = f.sheet->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Scrolled to its end, the content's last line shows at the frame's bottom edge.
    const QWidget* child = f.sheet->child();
    EXPECT_EQ(child->mapTo(f.sheet->scrollArea()->viewport(), QPoint(0, child->height())).y(),
        f.sheet->scrollArea()->viewport()->height());

    // Content that fits keeps its own height and does not scroll.
    Frame small(contentOf(200), false, 700);
    EXPECT_EQ(small.sheet->content()->height(), 200);
    EXPECT_EQ(small.sheet->scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST(SheetBody, WithoutScrollingTheContentIsOnlyLimited)
{
    QWidget* content = contentOf(1500);
    Frame f(content, true, 700);
    EXPECT_EQ(f.sheet->scrollArea(), nullptr);
    EXPECT_EQ(f.sheet->findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(f.sheet->content(), content);
    EXPECT_EQ(content->parentWidget(), f.sheet);
    EXPECT_EQ(content->height(), 658);
}

TEST(SheetBody, TheContentEndsAboveTheKeyboard)
{
    struct Case {
        int content;
        bool noScroll;
        int height;
    };
    // A 700-high frame with a keyboard 200 high: 500 of room, the content at most 470 of it.
    for (const Case& c : {Case {1500, false, 470}, Case {300, false, 300}, Case {1500, true, 470}}) {
        Frame f(contentOf(c.content), c.noScroll, 700, 200);
        const QRect at = f.sheet->content()->geometry();
        EXPECT_EQ(at.bottom() + 1, 500) << c.content << c.noScroll;
        EXPECT_EQ(at.height(), c.height) << c.content << c.noScroll;
        EXPECT_EQ(f.sheet->sizeHint().height(), f.sheet->child()->sizeHint().height() + 200);
    }
    // A keyboard taller than the frame leaves no room at all.
    Frame covered(contentOf(300), false, 150, 200);
    EXPECT_EQ(covered.sheet->content()->height(), 0);

    // A keyboard that opens later moves the content up.
    int inset = 0;
    Frame later(contentOf(300), false, 700);
    later.sheet->setKeyboardInset([&inset] { return inset; });
    EXPECT_EQ(later.sheet->content()->geometry().bottom() + 1, 700);
    inset = 200;
    later.sheet->setKeyboardInset([&inset] { return inset; });
    EXPECT_EQ(later.sheet->content()->geometry().bottom() + 1, 500);
}

TEST(SheetBody, OnTheDesktopThereIsNoKeyboardInset)
{
    SheetBody sheet(contentOf(100));
    EXPECT_EQ(sheet.keyboardInset(), 0);
}
