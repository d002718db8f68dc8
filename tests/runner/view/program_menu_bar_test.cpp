#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "dialogs/view/city_search_field.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "drawing/view/contrast_shade.h"
#include "program_fixture.h"
#include "settings_ui/view/application_theme.h"
#include "settings_ui/view/quick_panels.h"
#include "settings_ui/view/theme_menu_control.h"
#include "settings_ui/view/varshaphala_year_panel.h"
#include "startup/view/startup_screen.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Keys as the window system delivers them: shortcuts first, then the widget with the focus.
void press(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void type(MainWindow& window, const char* text)
{
    for (const char* c = text; *c; ++c) {
        QTest::keyClick(window.windowHandle(), *c);
    }
}

QString openMenu(MenuBar& bar)
{
    const auto popups = bar.openPopups();
    return popups.size() == 1 ? popups.front()->path() : QStringLiteral("%1 open").arg(popups.size());
}

// The label of the entry the keyboard is on.
QString currentEntry(MenuBar& bar)
{
    const auto popups = bar.openPopups();
    if (popups.isEmpty() || popups.back()->current() < 0) {
        return {};
    }
    return popups.back()->entries()[std::size_t(popups.back()->current())].label;
}

QAccessible::Role roleOf(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

QToolButton* tool(MainScreen& screen, const QString& key)
{
    return screen.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_") + key);
}

} // namespace

TEST(ProgramMenuBar, TheKeyboardOpensTheMenusMovesThroughThemAndRunsAnEntry)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        activate(window);
        MenuBar& bar = *screen.menuBar();
        ASSERT_EQ(bar.mnemonic(0), QLatin1Char('f'));

        press(window, Qt::Key_F, Qt::AltModifier);
        ASSERT_EQ(openMenu(bar), QStringLiteral("file"));
        MenuPopup* file = bar.openPopups().front();
        EXPECT_TRUE(file->hasFocus());
        EXPECT_EQ(currentEntry(bar), QStringLiteral("New Chart   Ctrl+N"));

        // What a screen reader finds: a menu bar of menu items, a popup menu of named entries.
        EXPECT_EQ(roleOf(bar.strip()), QAccessible::MenuBar);
        EXPECT_EQ(roleOf(bar.menuButtons().front()), QAccessible::MenuItem);
        EXPECT_EQ(roleOf(file), QAccessible::PopupMenu);
        QAccessibleInterface* newChart = QAccessible::queryAccessibleInterface(file->row(0));
        ASSERT_TRUE(newChart);
        EXPECT_EQ(newChart->role(), QAccessible::MenuItem);
        EXPECT_EQ(newChart->text(QAccessible::Name), QStringLiteral("New Chart   Ctrl+N"));
        EXPECT_TRUE(newChart->state().focused);
        ASSERT_TRUE(newChart->actionInterface());
        EXPECT_EQ(newChart->actionInterface()->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});

        // Up and Down among the entries, over the divider and round the ends.
        press(window, Qt::Key_Down);
        EXPECT_EQ(currentEntry(bar), QStringLiteral("Open Chart   Ctrl+O"));
        press(window, Qt::Key_Up);
        press(window, Qt::Key_Up);
        EXPECT_EQ(currentEntry(bar), QStringLiteral("Exit"));
        press(window, Qt::Key_Down);

        // Right and Left between the menus of the bar, round the ends.
        press(window, Qt::Key_Right);
        EXPECT_EQ(openMenu(bar), QStringLiteral("numerology"));
        EXPECT_TRUE(bar.openPopups().front()->hasFocus());
        press(window, Qt::Key_Left);
        press(window, Qt::Key_Left);
        EXPECT_EQ(openMenu(bar), bar.menus().back().key);
        press(window, Qt::Key_Right);
        EXPECT_EQ(openMenu(bar), QStringLiteral("file"));

        press(window, Qt::Key_Escape);
        EXPECT_TRUE(bar.openPopups().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.findChildren<MenuPopup*>().isEmpty());

        // Alt with another menu's letter, F10 the first.
        press(window, Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(openMenu(bar), QStringLiteral("help"));
        press(window, Qt::Key_Escape);
        press(window, Qt::Key_F10);
        EXPECT_EQ(openMenu(bar), QStringLiteral("file"));

        // Enter on "New Chart" opens the chart entry.
        press(window, Qt::Key_Return);
        EXPECT_TRUE(bar.openPopups().isEmpty());
        ChartEntryDialog* entry = nullptr;
        ASSERT_TRUE(waitFor([&] { return (entry = visibleTopLevel<ChartEntryDialog>()) != nullptr; }, 5000));
        entry->reject();
        ASSERT_TRUE(waitFor([] { return !visibleTopLevel<ChartEntryDialog>(); }, 5000));
        activate(window);

        // The window's own shortcuts are untouched.
        press(window, Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return (entry = visibleTopLevel<ChartEntryDialog>()) != nullptr; }, 5000));
        entry->reject();
    });
}

TEST(ProgramMenuBar, LettersTypedIntoATextFieldStayThere)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        activate(window);
        MenuBar& bar = *screen.menuBar();
        QToolButton* location = tool(screen, QStringLiteral("defaultLocation"));
        ASSERT_TRUE(location);
        QTest::mouseClick(location, Qt::LeftButton);
        DefaultLocationPanel* panel = nullptr;
        ASSERT_TRUE(waitFor([&] { return (panel = window.findChild<DefaultLocationPanel*>()) != nullptr; }, 5000));
        QLineEdit* field = panel->cityField();
        field->clear();
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());

        type(window, "ft");
        EXPECT_EQ(field->text(), QStringLiteral("ft"));
        EXPECT_TRUE(bar.openPopups().isEmpty());

        // Alt opens a menu from the field as from anywhere, and Escape gives the field its keys back.
        press(window, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(openMenu(bar), QStringLiteral("file"));
        EXPECT_EQ(field->text(), QStringLiteral("ft"));
        press(window, Qt::Key_Escape);
        EXPECT_TRUE(bar.openPopups().isEmpty());
        EXPECT_TRUE(field->hasFocus());
        type(window, "x");
        EXPECT_EQ(field->text(), QStringLiteral("ftx"));
    });
}

TEST(ProgramMenuBar, TheVarshaphalaYearToolOpensItsPanelAndStoresTheYear)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        // A tool whose rule fails has no button: none without a chart, none without the object.
        EXPECT_EQ(tool(screen, QStringLiteral("varshphalYear")), nullptr);
        ASSERT_TRUE(openChartPage(screen, chart));
        const auto record = screen.documents().activeChart().value();
        EXPECT_EQ(tool(screen, QStringLiteral("varshphalYear")), nullptr);
        QToolButton* year = nullptr;

        // The page shown gets the annual chart's object, as designing it does.
        screen.controller().addObject(
            DesignObject(QStringLiteral("annual"), QStringLiteral("VarshaphalaObjectWidget"), 10, 10, 300, 300));
        ASSERT_TRUE(waitFor([&] {
            year = tool(screen, QStringLiteral("varshphalYear"));
            return year && year->isEnabled() && year->isVisible();
        }));
        EXPECT_EQ(year->toolTip(), QStringLiteral("Varshaphal Year"));

        QTest::mouseClick(year, Qt::LeftButton);
        VarshaphalaYearPanel* panel = nullptr;
        ASSERT_TRUE(waitFor([&] { return (panel = window.findChild<VarshaphalaYearPanel*>()) != nullptr; }, 5000));
        EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("toolPanel_varshphalYear"))->isAncestorOf(panel));
        EXPECT_EQ(panel->yearField()->text(), QString::number(record->view.varshphalYear));

        // Not a whole number: nothing changes and the panel stays.
        const int before = record->view.varshphalYear;
        for (const QString& wrong : {QStringLiteral("12a"), QStringLiteral("3.5"), QString()}) {
            SCOPED_TRACE(wrong.toStdString());
            panel->yearField()->setText(wrong);
            QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("varshaphalaYearOk")), Qt::LeftButton);
            EXPECT_EQ(record->view.varshphalYear, before);
            EXPECT_TRUE(panel->isVisible());
        }

        QPointer<VarshaphalaYearPanel> open(panel);
        panel->yearField()->setText(QStringLiteral("35"));
        QTest::keyClick(panel->yearField(), Qt::Key_Return);
        EXPECT_EQ(screen.documents().activeChart().value()->view.varshphalYear, 35);
        EXPECT_TRUE(waitFor([&] { return open.isNull() || !open->isVisible(); }, 5000));
    });
}

namespace {

double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of the most pixels of an image: the ground the widget stands on.
QColor groundOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return QColor::fromRgb(most);
}

QImage shownImage(QWidget& window, QWidget* widget)
{
    const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The strongest contrast of any pixel of `widget`, as the window shows it, with the ground it
// stands on: what its text or icon stands out with.
double inkContrast(QWidget& window, QWidget* widget)
{
    const QImage image = shownImage(window, widget);
    const QColor ground = groundOf(image);
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, contrast(QColor::fromRgb(image.pixel(x, y)), ground));
        }
    }
    return best;
}

} // namespace

TEST(ProgramMenuBar, TheBarTakesTheColoursOfTheThemeAfterEachDarkModeSwitch)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        // The screen builds its bar again when the theme or the documents change: look it up each time.
        const auto bar = [&]() -> MenuBar& { return *screen.menuBar(); };
        // The theme control stands in the bar and is built again with it.
        const auto control = [&] { return bar().findChild<ThemeMenuControl*>(); };
        auto* theme = window.findChild<ApplicationTheme*>();
        ASSERT_TRUE(control() && theme);
        activate(window);
        const bool startedDark = control()->darkSwitch()->isChecked();
        for (const bool dark : {!startedDark, startedDark, !startedDark}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            // The switch beside the sun or moon, as the user ticks it.
            QTest::mouseClick(control()->darkSwitch(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return control()->darkSwitch()->isChecked() == dark && !theme->blending(); }));
            ASSERT_EQ(relativeLuminance(QApplication::palette().color(QPalette::Window)) < 0.2, dark);
            // The screen draws itself again in the new colours once the theme is in; the bar's
            // buttons may be built again meanwhile, so wait for all of them.
            const auto toolsStandOut = [&] {
                for (QToolButton* button : bar().toolButtons()) {
                    if (button->objectName() != QLatin1String("tool_chartingType") && button->isEnabled()
                        && inkContrast(window, button) < 3.0) {
                        return false;
                    }
                }
                return true;
            };
            EXPECT_TRUE(waitFor(
                [&] {
                    return inkContrast(window, bar().title()) >= 4.5
                        && inkContrast(window, bar().menuButtons().front()) >= 4.5 && toolsStandOut();
                },
                5000));

            const QColor ground = groundOf(shownImage(window, &bar()));
            EXPECT_EQ(relativeLuminance(ground) < 0.2, dark) << ground.name().toStdString();
            EXPECT_GE(inkContrast(window, bar().title()), 4.5);
            EXPECT_GE(inkContrast(window, control()->themeButton()), 3.0);
            EXPECT_GE(inkContrast(window, control()->brightnessIcon()), 3.0);
            EXPECT_GE(inkContrast(window, bar().menuButtons().front()), 4.5);
            EXPECT_GE(inkContrast(window, bar().settingsButton()), 3.0);
            EXPECT_GE(inkContrast(window, bar().notificationsPlace()), 3.0);
            EXPECT_GE(inkContrast(window, bar().maximizeButton()), 3.0);
            for (QToolButton* button : bar().toolButtons()) {
                SCOPED_TRACE(button->objectName().toStdString());
                if (button->objectName() != QLatin1String("tool_chartingType") && button->isEnabled()) {
                    EXPECT_GE(inkContrast(window, button), 3.0);
                }
            }

            // The drop-down too.
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
            // The drop-down opened as a click opens it (the keys have their own test).
            // A bar built again late after the switch closes a menu opened meanwhile: open it again then.
            QPointer<MenuPopup> file;
            ASSERT_TRUE(waitFor(
                [&] {
                    if (!file && bar().openPopups().empty()) {
                        QTest::mouseClick(bar().menuButtons().front(), Qt::LeftButton);
                        return false;
                    }
                    if (!file) {
                        file = bar().openPopups().front();
                    }
                    return file && qobject_cast<QGraphicsDropShadowEffect*>(file->graphicsEffect()) != nullptr;
                },
                10000));
            ASSERT_EQ(openMenu(bar()), QStringLiteral("file"));
            EXPECT_EQ(relativeLuminance(groundOf(shownImage(window, file))) < 0.2, dark);
            ASSERT_TRUE(file);
            EXPECT_GE(inkContrast(window, file->row(0)), 4.5);
            bar().closeAll();
        }
    });
}
