/*
 * Checks font choosing from the inside out: the filter as a plain function, then the dialog with
 * its search field and list, then the field that opens the dialog and reports the pick. The last
 * test compares a grab of the dialog with a stored image. Where the field opens the chooser,
 * whenChooserShown() has to be called before the click, because the pick is expected to be
 * reported by the time the click returns.
 */
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "dialogs/view/font_chooser_dialog.h"
#include "dialogs/view/font_family_field.h"
#include "drawing/font_service.h"
#include "support/view/golden_image.h"

using namespace kelvora;

namespace {

// Runs `act` on the chooser once it is shown modally.
void whenChooserShown(std::function<void(FontChooserDialog&)> act)
{
    // The zero timer fires once an event loop runs, here while the chooser is open. `act` is moved
    // into the lambda because this function returns before it is called.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<FontChooserDialog*>(QApplication::activeModalWidget());
        // Leaves the lambda when no chooser is the active modal widget, before the pointer is
        // dereferenced.
        ASSERT_TRUE(dialog);
        act(*dialog);
    });
}

} // namespace

TEST(FontChooserFamilies, FilterIgnoresCaseAndPutsTheCurrentFamilyFirstOnlyWhenItMatches)
{
    const QStringList all = {QStringLiteral("Lato"), QStringLiteral("Noto Sans"), QStringLiteral("Roboto"),
        QStringLiteral("Roboto Mono"), QStringLiteral("Ubuntu")};
    struct Case {
        const char* search;
        const char* current;
        QStringList expected;
    };
    // An empty search matches every family, so Roboto moves to the front and the others keep their
    // order. For "ROBO" the current Lato does not match and is left out. "mono" finds "Roboto
    // Mono", so the match may lie anywhere in the name.
    const Case cases[] = {
        {"", "Roboto", {"Roboto", "Lato", "Noto Sans", "Roboto Mono", "Ubuntu"}},
        {"ROBO", "Lato", {"Roboto", "Roboto Mono"}},
        {"robo", "Lato", {"Roboto", "Roboto Mono"}},
        {"mono", "Roboto Mono", {"Roboto Mono"}},
        {"no", "Roboto", {"Noto Sans", "Roboto Mono"}}, // "Roboto" does not contain "no"
        {"zzz", "Roboto", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(fontChooserFamilies(all, QString::fromLatin1(c.search), QString::fromLatin1(c.current)), c.expected);
    }
}

TEST(FontChooserDialog, ListsTheCatalogueWithTheCurrentFirstAndEnterTakesTheFirst)
{
    QWidget window;
    window.resize(900, 600);
    FontChooserDialog dialog(QStringLiteral("Roboto"), &window);
    dialog.show();
    const QStringList& catalogue = fontService().sortedFamilies();
    ASSERT_GT(catalogue.size(), 100);
    // Equal sizes show that the current family is moved to the front, not listed a second time.
    EXPECT_EQ(dialog.shownFamilies().size(), catalogue.size());
    EXPECT_EQ(dialog.shownFamilies().constFirst(), QStringLiteral("Roboto"));
    const QWidget* content = dialog.findChild<QWidget*>(QStringLiteral("fontChooserContent"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->size(), QSize(500, 360)); // 60 % of 600

    QTest::keyClicks(dialog.searchField(), QStringLiteral("ROBO"));
    const QStringList upper = dialog.shownFamilies();
    dialog.searchField()->clear();
    QTest::keyClicks(dialog.searchField(), QStringLiteral("robo"));
    EXPECT_EQ(dialog.shownFamilies(), upper);
    EXPECT_EQ(upper.constFirst(), QStringLiteral("Roboto"));
    EXPECT_FALSE(dialog.emptyText()->isVisible());

    // Return in the search field takes the first row, with no selection made in the list.
    QTest::keyClick(dialog.searchField(), Qt::Key_Return);
    EXPECT_EQ(dialog.picked(), QStringLiteral("Roboto"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FontChooserDialog, ASearchMatchingNothingSaysSoAndEnterKeepsItOpen)
{
    QWidget window;
    window.resize(900, 1200);
    FontChooserDialog dialog(QStringLiteral("Lato"), &window);
    dialog.show();
    // 60 % of 1200 would be 720, so the height is capped at 480.
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("fontChooserContent"))->height(), 480);
    QTest::keyClicks(dialog.searchField(), QStringLiteral("qqqxqq"));
    EXPECT_TRUE(dialog.shownFamilies().isEmpty());
    EXPECT_TRUE(dialog.emptyText()->isVisible());
    EXPECT_EQ(dialog.emptyText()->text(), QStringLiteral("No available fonts"));
    EXPECT_FALSE(dialog.list()->isVisible());
    // There is no first row to take, so Return must neither close the dialog nor set a pick.
    QTest::keyClick(dialog.searchField(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.picked());
}

TEST(FontFamilyField, OpensTheChooserAndReportsThePickEvenWhenUnchanged)
{
    QStringList reported;
    // The callback appends to `reported`, which is declared first so that it outlives the field.
    FontFamilyField field(QString(), QStringLiteral("Lato"), [&](const QString& family) { reported << family; });
    field.show();
    EXPECT_EQ(field.label(), QStringLiteral("Google font"));
    whenChooserShown([](FontChooserDialog& dialog) {
        EXPECT_EQ(dialog.shownFamilies().constFirst(), QStringLiteral("Lato"));
        // Picks the family already set; it must still be reported.
        dialog.pick(QStringLiteral("Lato"));
    });
    QTest::mouseClick(&field, Qt::LeftButton);
    EXPECT_EQ(reported, QStringList {QStringLiteral("Lato")});

    whenChooserShown([](FontChooserDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(&field, Qt::LeftButton);
    EXPECT_EQ(reported.size(), 1); // closed without a pick
}

// Debian's Noto families are on the machine, so each row is drawn in its own face.
TEST(FontChooserDialog, LooksAsReviewedWithTheCurrentFamilyFirstAndChecked)
{
    QWidget window;
    window.resize(900, 700);
    FontChooserDialog dialog(QStringLiteral("Noto Sans"), &window);
    dialog.show();
    QTest::keyClicks(dialog.searchField(), QStringLiteral("noto sans"));
    // Lets pending layout and list updates run before the dialog is grabbed.
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.shownFamilies().constFirst(), QStringLiteral("Noto Sans"));
    // A fixed pixel format keeps the comparison independent of the platform's own pixmap format.
    const QImage image = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/font_chooser_noto_sans.png"), 300);
}
