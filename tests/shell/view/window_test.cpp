/*
 * Starts the application's window through applicationMain with a root state that finishes at once.
 * The call returns with the window still hidden; the event loop then runs the set-up, which shows
 * it maximised and builds the root app whose content is checked last.
 */
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "common/view/qt_platform.h"
#include "shell/file_open_channel.h"
#include "shell/view/application_entry.h"
#include "shell/view/main_window.h"
#include "shell/view/root_app.h"

using namespace kelvora;

namespace {

// A root state that is done at once: the entry's window, not the start-up, is under test here.
class ReadyRootState : public RootState {
public:
    void start() override
    {
        // Stays null until start() has run, so finding the content in the window also proves that
        // the state was started. The parent deletes it.
        m_content = new QWidget(this);
        m_content->setObjectName(QStringLiteral("workspace"));
        FileOpenState::instance().startupFinished = true;
    }
    QWidget* content() const override { return m_content; }

private:
    QWidget* m_content = nullptr;
};

} // namespace

TEST(ApplicationEntry, OpensAMaximisedWindowWhoseRestoredSizeIs1200By720)
{
    MainWindow window;
    WidgetWindowFrame frame(&window);
    applicationMain(window, frame, [] { return new ReadyRootState; });
    EXPECT_FALSE(window.isVisible()); // hidden until the set-up runs
    // Polls while it runs the event loop, which the pending set-up needs.
    QTRY_VERIFY(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvora Vantel"));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    // normalGeometry() is the place the window returns to when it is no longer maximised, so it
    // can be checked before restoring.
    EXPECT_EQ(window.normalGeometry().size(), QSize(1200, 720));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.normalGeometry().center(), available.center());

    window.showNormal();
    // A window system may apply the new size later, so it is awaited.
    QTRY_COMPARE(window.size(), QSize(1200, 720));

    ASSERT_NE(window.rootApp(), nullptr);
    ASSERT_NE(window.rootApp()->content(), nullptr);
    EXPECT_EQ(window.rootApp()->content()->objectName(), QStringLiteral("workspace"));
    EXPECT_TRUE(FileOpenState::instance().startupFinished);
}
