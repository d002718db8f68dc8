#pragma once

#include <algorithm>
#include <functional>
#include <optional>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/moment.h"
#include "common/view/screen_registry.h"
#include "drawing/layout_node.h"
#include "drawing/text_style.h"
#include "program_fixture.h"
#include "settings_ui/view/astronomy_tools_panel.h"

namespace kelvora::test {

// The program's clock held at one instant for the life of a test.
struct FixedPresent {
    explicit FixedPresent(Moment instant) { fixPresentInstant(instant); }
    ~FixedPresent() { fixPresentInstant(std::nullopt); }
    FixedPresent(const FixedPresent&) = delete;
    FixedPresent& operator=(const FixedPresent&) = delete;
};

// The instant at which the computer's clock reads `local` (its zone's offset on that day).
inline Moment momentOfComputerClock(const LocalDateTime& local)
{
    const Moment guess = momentOfLocal(local, 0);
    return momentOfLocal(local, toQDateTime(guess).toLocalTime().offsetFromUtc() / 60);
}

// The shown screen of a type: a window of its own, or one placed inside `window`.
template <typename Screen> Screen* shownScreen(QWidget& window)
{
    if (auto* top = visibleTopLevel<Screen>()) {
        return top;
    }
    for (Screen* child : window.findChildren<Screen*>()) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Opens `key` through the program's registry as a menu entry or card does, hands the screen to
// `drive` once it shows (from within its own modal loop when it runs one) and closes it after.
template <typename Screen>
void openRegistered(QWidget& window, const QString& key, const std::function<void(Screen&)>& drive)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Screen* screen = shownScreen<Screen>(window);
        if (!screen) {
            return;
        }
        poll.stop();
        ran = true;
        const QPointer<Screen> alive(screen);
        drive(*screen);
        if (alive && alive->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(alive.data())) {
                dialog->reject();
            } else {
                alive->close();
            }
        }
    });
    poll.start();
    ASSERT_TRUE(screenRegistry().open(key, &window)) << key.toStdString();
    EXPECT_TRUE(waitFor([&] { return ran; }, 10000)) << key.toStdString() << " did not show";
}

// The texts of a layout tree's paragraphs, in tree order, joined without a separator.
inline QString nodeText(const LayoutNode& node)
{
    QString text = node.kind == LayoutKind::paragraph ? plainText(node.text) : QString();
    for (const LayoutNode& child : node.children) {
        text += nodeText(child);
    }
    return text;
}

// The cell texts of a table node, row by row; empty for a node that is not a table.
inline std::vector<QStringList> tableTexts(const LayoutNode* table)
{
    std::vector<QStringList> rows;
    if (!table || table->kind != LayoutKind::table) {
        return rows;
    }
    for (const LayoutNode& row : table->children) {
        QStringList cells;
        for (const LayoutNode& cell : row.children) {
            cells << nodeText(cell).trimmed();
        }
        rows.push_back(cells);
    }
    return rows;
}

// Opens the time bar as its toolbar button does, once the bar offers it for the open chart.
inline AstronomyToolsPanel* openTimeBar(MainWindow& window, MainScreen& screen)
{
    QToolButton* timebar = nullptr;
    if (!waitFor([&] {
            timebar = screen.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_timebar"));
            return timebar && timebar->isVisible();
        })) {
        ADD_FAILURE() << "no time bar button";
        return nullptr;
    }
    QTest::mouseClick(timebar, Qt::LeftButton);
    AstronomyToolsPanel* panel = nullptr;
    waitFor([&] { return (panel = window.findChild<AstronomyToolsPanel*>()) != nullptr; }, 5000);
    return panel;
}

} // namespace kelvora::test
