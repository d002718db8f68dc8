#include <set>

#include <QAbstractButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "documents/view/document_page_view.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "drawing/layout_engine.h"
#include "objects/varshaphala/varshaphala_tables.h"
#include "objects/view/page_viewport_widget.h"
#include "program_fixture.h"
#include "runner_fixture.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "settings_ui/view/quick_panels.h"
#include "shell/view/main_window.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The text sizes of the cells of every vedic table on the shown page.
void tableTextSizes(const LayoutNode& node, bool inTable, std::set<double>& sizes)
{
    const bool table = inTable || node.key == QStringLiteral("vedic-table");
    if (table && node.kind == LayoutKind::paragraph && node.text.style && node.text.style->fontSize) {
        sizes.insert(*node.text.style->fontSize);
    }
    for (const LayoutNode& child : node.children) {
        tableTextSizes(child, table, sizes);
    }
}

std::set<double> pageTableTextSizes(MainScreen& screen)
{
    std::set<double> sizes;
    const LaidOutNode* laid = screen.pageArea()->page()->viewport()->surface()->laidOut();
    if (laid && laid->node) {
        tableTextSizes(*laid->node, false, sizes);
    }
    return sizes;
}

// Chooses a language in the menu bar's language panel, as a click does.
bool chooseLanguage(MainScreen& screen, const QString& code)
{
    auto* tool = screen.findChild<QAbstractButton*>(QStringLiteral("tool_changeLanguage"));
    if (!tool) {
        ADD_FAILURE() << "no language button";
        return false;
    }
    QTest::mouseClick(tool, Qt::LeftButton);
    LanguagePanel* panel = nullptr;
    if (!waitFor([&] { return (panel = screen.window()->findChild<LanguagePanel*>()) && panel->isVisible(); })) {
        ADD_FAILURE() << "the language panel did not open";
        return false;
    }
    QAbstractButton* choice = panel->choice(code);
    if (!choice) {
        ADD_FAILURE() << "no choice " << code.toStdString();
        return false;
    }
    QTest::mouseClick(choice, Qt::LeftButton);
    return waitFor([&] { return globalSettings().language == code; });
}

} // namespace

// The table text size is 15 for Tamil and 16 otherwise, and follows a change of language made in
// the running program: the tables of the shown page are built again at the new size.
TEST(ProgramLanguage, TheTableTextSizeFollowsALanguageChosenInTheMenuBar)
{
    const FreshHome home;
    const QString path = chartInHome(home);
    const auto restore = qScopeGuard([] {
        selectLanguage(translationService(), QStringLiteral("en"));
        globalSettings().language = QStringLiteral("en");
        applyLanguageTableTextSize(QStringLiteral("en"));
    });
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, path));
        ASSERT_EQ(tableConstantValue(), 16.0);
        ASSERT_TRUE(waitFor([&] { return pageTableTextSizes(screen).count(16.0) == 1; })) << "no table at 16";

        ASSERT_TRUE(chooseLanguage(screen, QStringLiteral("ta")));
        EXPECT_EQ(tableConstantValue(), 15.0);
        EXPECT_TRUE(waitFor([&] {
            const std::set<double> sizes = pageTableTextSizes(screen);
            return sizes.count(15.0) == 1 && sizes.count(16.0) == 0;
        }));

        ASSERT_TRUE(chooseLanguage(screen, QStringLiteral("en")));
        EXPECT_EQ(tableConstantValue(), 16.0);
        EXPECT_TRUE(waitFor([&] {
            const std::set<double> sizes = pageTableTextSizes(screen);
            return sizes.count(16.0) == 1 && sizes.count(15.0) == 0;
        }));
    });
}

// In Malayalam the menu titles are the longest of the shipped languages: each takes the width its
// whole text needs, so "സഹായം" is not cut to "സഹാ".
TEST(ProgramLanguage, EveryMenuTitleIsWholeInMalayalam)
{
    const FreshHome home;
    const auto restore = qScopeGuard([] {
        selectLanguage(translationService(), QStringLiteral("en"));
        globalSettings().language = QStringLiteral("en");
        applyLanguageTableTextSize(QStringLiteral("en"));
    });
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(chooseLanguage(screen, QStringLiteral("ml")));
        MenuBar& bar = *screen.menuBar();
        ASSERT_TRUE(waitFor([&] {
            const auto buttons = bar.menuButtons();
            return !buttons.isEmpty()
                && buttons.front()->text().remove(QLatin1Char('&')) == translate(QStringLiteral("file"));
        }));
        QTest::qWait(50); // the strip lays out its new titles
        for (QToolButton* button : bar.menuButtons()) {
            const QString title = button->text().remove(QLatin1Char('&'));
            SCOPED_TRACE(title.toStdString());
            EXPECT_TRUE(button->isVisible());
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(title));
        }
    });
}
