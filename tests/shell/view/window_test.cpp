#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "common/view/qt_platform.h"
#include "shell/file_open_channel.h"
#include "shell/view/application_entry.h"
#include "shell/view/main_window.h"
#include "shell/view/root_app.h"

using namespace kelvora;

TEST(ApplicationEntry, OpensAMaximisedWindowWhoseRestoredSizeIs1200By720)
{
    MainWindow window;
    WidgetWindowFrame frame(&window);
    applicationMain(window, frame);
    EXPECT_FALSE(window.isVisible()); // hidden until the set-up runs
    QTRY_VERIFY(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvora Vantel"));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.normalGeometry().size(), QSize(1200, 720));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.normalGeometry().center(), available.center());

    window.showNormal();
    QTRY_COMPARE(window.size(), QSize(1200, 720));

    ASSERT_NE(window.rootApp(), nullptr);
    ASSERT_NE(window.rootApp()->content(), nullptr);
    EXPECT_EQ(window.rootApp()->content()->objectName(), QStringLiteral("workspace"));
    EXPECT_TRUE(FileOpenState::instance().startupFinished);
}
