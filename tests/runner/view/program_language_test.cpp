#include <set>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/moment.h"
#include "common/view/screen_registry.h"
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
#include "settings_ui/view/settings_dialog.h"
#include "shell/view/main_window.h"
#include "support/view/golden_image.h"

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

// The words of Latin letters in the texts a widget tree shows, but the names that stay as they
// are in every language: the program's, the fonts', a few abbreviations and the letters of date
// and time patterns.
QStringList englishWordsShown(const QWidget& root)
{
    static const QStringList kept {QStringLiteral("Kelvora"), QStringLiteral("Vantel"), QStringLiteral("KP"),
        QStringLiteral("Noto"), QStringLiteral("Sans"), QStringLiteral("Roboto"), QStringLiteral("Serif"),
        QStringLiteral("PDF"), QStringLiteral("UTC"), QStringLiteral("Google"), QStringLiteral("Drive"),
        QStringLiteral("IAU"), QStringLiteral("DD"), QStringLiteral("MM"), QStringLiteral("YYYY"), QStringLiteral("HH"),
        QStringLiteral("mm"), QStringLiteral("ss")};
    QStringList texts;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root)) {
            continue;
        }
        texts << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            texts << field->placeholderText();
        }
    }
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList english;
    for (const QString& text : texts) {
        // Rich text: only what it shows.
        QString shown = text;
        shown.remove(QRegularExpression(QStringLiteral("<[^>]*>|&[a-z]+;")));
        for (const QRegularExpressionMatch& match : word.globalMatch(shown)) {
            if (!kept.contains(match.captured()) && !english.contains(match.captured())) {
                english << match.captured() + QStringLiteral(" (in \"") + text + QStringLiteral("\")");
            }
        }
    }
    return english;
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
            // No underline splits a syllable, which would break its shaping.
            EXPECT_FALSE(button->text().contains(QLatin1Char('&')));
        }
    });
}

// In Hindi and in Tamil the settings dialog shows no English word on any of its pages; its first
// page is kept as a reviewed image of each.
TEST(ProgramLanguage, TheSettingsDialogShowsNoEnglishWordInHindiOrTamil)
{
    const FreshHome home;
    const auto restore = qScopeGuard([] {
        selectLanguage(translationService(), QStringLiteral("en"));
        globalSettings().language = QStringLiteral("en");
        applyLanguageTableTextSize(QStringLiteral("en"));
    });
    runProgram([&](MainWindow& window, MainScreen& screen) {
        for (const char* code : {"hi", "ta"}) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(chooseLanguage(screen, QLatin1String(code)));
            ASSERT_TRUE(screenRegistry().open(QStringLiteral("settings"), &window, QString()));
            QPointer<SettingsDialog> dialog;
            ASSERT_TRUE(waitFor([&] { return (dialog = visibleTopLevel<SettingsDialog>()) != nullptr; }, 5000));
            expectMatchesReviewedImage(settledImage(*dialog),
                QStringLiteral("golden/settings_dialog_%1.png")
                    .arg(
                        QLatin1String(code) == QLatin1String("hi") ? QStringLiteral("hindi") : QStringLiteral("tamil")),
                300);
            QStringList english;
            const auto collect = [&](const QString& where) {
                for (const QString& found : englishWordsShown(*dialog)) {
                    english << where + QStringLiteral(": ") + found;
                }
            };
            const QList<QToolButton*> categories
                = dialog->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^settings-category-")));
            ASSERT_FALSE(categories.isEmpty());
            for (QToolButton* category : categories) {
                // Each line of a rail label fits its button: no word is cut without an ellipsis.
                for (const QString& line : category->text().split(QLatin1Char('\n'))) {
                    EXPECT_LE(category->fontMetrics().horizontalAdvance(line), category->width()) << line.toStdString();
                }
            }
            for (QToolButton* category : categories) {
                QTest::mouseClick(category, Qt::LeftButton);
                QCoreApplication::processEvents();
                collect(category->objectName());
                const QList<QPushButton*> chips
                    = dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^settings-chip-")));
                for (QPushButton* chip : chips) {
                    if (chip->isVisible()) {
                        QTest::mouseClick(chip, Qt::LeftButton);
                        QCoreApplication::processEvents();
                        collect(chip->objectName());
                    }
                }
            }
            EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
            dialog->reject();
            ASSERT_TRUE(waitFor([&] { return dialog.isNull(); }, 5000));
        }
    });
}

// The Delhi chart's page in the real program, in Hindi and then in Tamil: the page tabs, the
// layout's name in the status bar and the menu titles are words of the language, and the page is
// kept as a reviewed image of each.
TEST(ProgramLanguage, TheBirthChartPageShowsNoEnglishWordInHindiOrTamil)
{
    const FreshHome home;
    const QString path = chartInHome(home);
    const auto restore = qScopeGuard([] {
        selectLanguage(translationService(), QStringLiteral("en"));
        globalSettings().language = QStringLiteral("en");
        applyLanguageTableTextSize(QStringLiteral("en"));
    });
    fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    const auto present = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, path));
        // The start-up screen's cross-fade is over.
        ASSERT_TRUE(waitFor([&] { return !window.findChild<StartupScreen*>(); }, 5000));
        for (const char* code : {"hi", "ta"}) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(chooseLanguage(screen, QLatin1String(code)));
            ASSERT_TRUE(waitFor([&] {
                const auto tabs = screen.findChildren<QPushButton*>(QStringLiteral("pageTab"));
                return !tabs.isEmpty() && tabs.front()->text() == translate(QStringLiteral("birthChart"));
            }));
            const QImage image = settledImage(window);
            const QStringList english = englishWordsShown(window);
            EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
            expectMatchesReviewedImage(image,
                QStringLiteral("golden/program_birth_chart_page_%1.png")
                    .arg(
                        QLatin1String(code) == QLatin1String("hi") ? QStringLiteral("hindi") : QStringLiteral("tamil")),
                300);
        }
    });
}
