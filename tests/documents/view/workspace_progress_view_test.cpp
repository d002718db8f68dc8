/*
 * Drives one progress view through a table of done, total and calculating values and compares its
 * title, status line and bar after each call. The same view is reused for the whole table, so a
 * row also shows that nothing from the row before it sticks. The column's width and centring are
 * measured last.
 */
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "documents/view/workspace_progress_view.h"

using namespace kelvora;

TEST(WorkspaceProgressViewTest, ShowsTheRestoreStepAndABarOnlyOnceTheTotalIsKnown)
{
    struct Case {
        int done;
        int total;
        bool calculating;
        QString status;
        bool bar;
        int filled; // of 1000
    };
    const Case cases[] = {
        {0, 0, false, QStringLiteral("Loading saved tabs…"), false, 0},
        {1, 4, false, QStringLiteral("Restoring tabs: 1 of 4"), true, 250},
        {4, 4, false, QStringLiteral("Restoring tabs: 4 of 4"), true, 1000},
        {5, 4, false, QStringLiteral("Restoring tabs: 5 of 4"), true, 1000}, // clamped
        {-1, 4, false, QStringLiteral("Restoring tabs: -1 of 4"), true, 0},
        {2, 3, true, QStringLiteral("Calculating the chart…"), true, 667},
        {0, 0, true, QStringLiteral("Calculating the chart…"), false, 0},
    };
    WorkspaceProgressView view;
    view.resize(900, 600);
    // isVisible() is false for a child of a hidden window, so the view must be shown before the
    // bar can be checked.
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        view.showProgress(c.done, c.total, c.calculating);
        EXPECT_EQ(view.title()->text(), QStringLiteral("Preparing workspace"));
        EXPECT_EQ(view.status()->text(), c.status);
        EXPECT_EQ(view.bar()->isVisible(), c.bar);
        // Counted from the minimum in thousandths: 2 of 3 is 666.7 and rounds to 667.
        EXPECT_EQ(view.bar()->value() - view.bar()->minimum(), c.filled);
    }
    // The column is 320 wide and centred in whatever width the body has.
    const QWidget* column = view.findChild<QWidget*>(QStringLiteral("workspaceProgressColumn"));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->width(), 320);
    EXPECT_NEAR(column->geometry().center().x(), view.rect().center().x(), 1);
}
