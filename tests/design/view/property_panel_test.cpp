/*
 * Drives real PropertyPanel and ChoiceList widgets against a loaded document controller and checks
 * what ends up stored. PanelFixture puts the given objects into a layout asset, loads it and
 * builds a panel for a chosen selection. Tests then click, type or call panel methods and read the
 * result back through the controller, so a value the panel merely displays does not count as
 * stored. Edits stay in the controller when another selection is opened, so later steps of a test
 * can build on earlier ones.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "design/design_test_support.h"
#include "design/view/property_panel.h"
#include "settings/translation_service.h"

namespace kelvora {
namespace {

using test::layoutsWith;

using test::FakeChart;
using test::LayoutFolder;

DesignObject make(const char* id, const char* type, Json properties = Json::object(), double y = 100)
{
    DesignObject object(QString::fromLatin1(id), QString::fromLatin1(type), 100, y, 300, 100);
    object.properties = std::move(properties);
    return object;
}

// A panel over the given objects of a loaded controller's current page, in an open design edit,
// inside a window that stands for the overlay.
struct PanelFixture {
    LayoutFolder folder;
    FakeChart chart;
    std::unique_ptr<DesignDocumentController> controller;
    QWidget window;
    // Declared after controller and window, so it is destroyed before both. The other way round,
    // window would delete its child and this pointer would delete it a second time.
    std::unique_ptr<PropertyPanel> panel;
    FakeFileChooser chooser;
    QList<QString> commands;
    int changes = 0;

    explicit PanelFixture(const QList<DesignObject>& objects, bool fixedReport = false)
    {
        // The objects stand in the screen layout, or in the fixed report (ids are unique across both).
        folder.assets[LayoutFiles::mainAssetName]
            = layoutsWith(QStringLiteral("m"), fixedReport ? QList<DesignObject>() : objects);
        // layoutsWith gives a list of layouts; its first is taken out and put in the list that
        // printDocumentText wraps.
        Json list = Json::array({parseJson(
            layoutsWith(QStringLiteral("q"), fixedReport ? objects : QList<DesignObject>(), fixedReport))[0]});
        folder.assets[LayoutFiles::printAssetName] = test::printDocumentText(1, jsonPrettyBytes(list));
        controller = std::make_unique<DesignDocumentController>(
            std::make_shared<LayoutFiles>(folder.dir.path(), folder.reader()), nullptr, DesignTranslator {});
        controller->setActiveChart(&chart);
        controller->load();
        if (fixedReport) {
            controller->setDesignMode(DesignMode::print);
        }
        controller->ensureEditHistory();
        window.resize(1200, 900);
        window.show();
    }

    // Builds a panel for the objects with these ids and drops the former one, so pointers to its
    // fields or buttons dangle afterwards. ids must not be empty, as its first entry becomes the
    // primary object; ids not found on the page are left out.
    PropertyPanel& open(const QStringList& ids, QRect geometry = {100, 200, 900, 108})
    {
        QList<DesignObject> selection;
        // The selection holds the stored objects as they are now, in page order rather than in the
        // order of ids.
        for (const DesignObject& object : controller->designObjectSource()) {
            if (ids.contains(object.id)) {
                selection.append(object);
            }
        }
        PropertyPanelInputs inputs;
        inputs.identity = ids.join(QLatin1Char('|')) + QStringLiteral("-0");
        inputs.primaryId = ids.first();
        inputs.selection = selection;
        inputs.theme = defaultDesignTheme({});
        inputs.fileChooser = &chooser;
        inputs.onChanged = [this] { ++changes; };
        inputs.onCommand = [this](const DesignCommand& command) {
            std::visit([this](auto c) { commands.append(memberName(c)); }, command);
        };
        panel = std::make_unique<PropertyPanel>(*controller, std::move(inputs), &window);
        panel->setGeometry(geometry);
        panel->show();
        return *panel;
    }

    // Reads from the controller, not from the panel. Null stands for a property that is not set
    // and also for an id that is not on the page.
    Json stored(const QString& id, const char* key) const
    {
        for (const DesignObject& object : controller->designObjectSource()) {
            if (object.id == id) {
                return propertyOrDefault(object, QString::fromLatin1(key), Json());
            }
        }
        return Json();
    }
    QWidget* field(const char* key) const
    {
        return panel->findChild<QWidget*>(QStringLiteral("propertyField-") + QString::fromLatin1(key));
    }
    QStringList fieldKeys() const
    {
        QStringList keys;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            // isVisibleTo asks whether the field would show if the panel did, so the check leaves
            // out hidden fields without depending on the window being on screen.
            if (w->objectName().startsWith(QLatin1String("propertyField-")) && w->isVisibleTo(panel.get())) {
                // Drops the 14 characters of the propertyField- prefix.
                keys.append(w->objectName().mid(14));
            }
        }
        return keys;
    }
    // Neither lookup is checked, so key must belong to an offered field with a choice button.
    QString choiceText(const char* key) const
    {
        return field(key)->findChild<QToolButton*>(QStringLiteral("choiceButton"))->text();
    }
};

TEST(PropertyPanel, OfferedControlsFollowTheSelectionsKinds)
{
    PanelFixture f({make("v", "VedicObjectWidget"), make("k", "KPObjectWidget"), make("t", "TextWidget"),
        make("i", "ImageWidget"), make("n", "NatalStringWidget")});
    f.open({"v", "k"});
    EXPECT_EQ(f.fieldKeys(), (QStringList {"chartingStyle", "showTitle"}));
    f.open({"t", "i"});
    EXPECT_EQ(f.fieldKeys(), QStringList {"chartingStyle"});
    f.open({"k"});
    EXPECT_EQ(f.fieldKeys(), (QStringList {"objectType", "sourceType", "chartingStyle", "showTitle"}));
    EXPECT_EQ(f.field("objectType")->width(), 230);
    EXPECT_EQ(f.field("sourceType")->width(), 170);
    f.open({"n"});
    EXPECT_EQ(f.choiceText("objectType"), translate(QStringLiteral("personName")));
    EXPECT_EQ(f.panel->findChild<QLabel*>(QStringLiteral("propertyPanelTitle"))->text(),
        translate(QStringLiteral("uiNatalStrings")));
}

TEST(PropertyPanel, MixedFontSizesAndTypedNumbers)
{
    PanelFixture f({make("a", "TextWidget", {{"fontSize", 12.0}}), make("b", "TextWidget", {{"fontSize", 14.0}})});
    f.open({"a", "b"}, {20, 200, 1116, 108});
    auto* size = f.field("fontSize")->findChild<QLineEdit*>();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text(), QString());
    EXPECT_EQ(size->placeholderText(), translate(QStringLiteral("uiMixed")));
    EXPECT_EQ(f.panel->findChild<QLabel*>(QStringLiteral("propertyPanelTitle"))->text(),
        translateWithArgs(QStringLiteral("ui0Objects"), {2}));

    // Each key press writes to both objects at once: first 1.0, then 18.0.
    QTest::keyClicks(size, QStringLiteral("18"));
    EXPECT_EQ(f.stored("a", "fontSize"), Json(18.0));
    EXPECT_EQ(f.stored("b", "fontSize"), Json(18.0));
    // Json compares 18 and 18.0 as equal, so the number type needs its own check.
    EXPECT_TRUE(f.stored("b", "fontSize").is_number_float());
    EXPECT_EQ(size->text(), QStringLiteral("18")) << "the field keeps what is typed";
    // Every write is one recorded change: undo goes back to the size after the first key.
    f.controller->undoDesignEdit();
    EXPECT_EQ(f.stored("a", "fontSize"), Json(1.0));

    struct Case {
        const char* text;
        Json stored;
    };
    // The cases build on one another. Typing 1e3 stores 1, skips the unreadable 1e and stores
    // 1000; the refused texts after it leave that 1000 in place, as does clearing the field.
    const Case cases[] = {{"1e3", Json(1000.0)}, {"abc", Json(1000.0)}, {"0", Json(1000.0)}, {"-1", Json(1000.0)}};
    f.open({"a", "b"}, {20, 200, 1116, 108});
    size = f.field("fontSize")->findChild<QLineEdit*>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size->clear();
        QTest::keyClicks(size, QString::fromLatin1(c.text));
        EXPECT_EQ(f.stored("a", "fontSize"), c.stored);
    }
}

TEST(PropertyPanel, ResetRemovesTheOfferedAppearanceKeysOnly)
{
    PanelFixture f({make("v", "VedicObjectWidget", {{"showTitle", false}, {"objectType", 3}, {"chartingStyle", 1}}),
        make("t", "TextWidget",
            {{"text", "Hello"}, {"fontFamily", "Noto Sans"}, {"fontSize", 20.0}, {"containerAlignment", "topLeft"},
                {"color", 4294901760}, {"backgroundColor", 4278190335}})});
    f.open({"v"});
    f.panel->findChild<QToolButton*>(QStringLiteral("panelReset"))->click();
    EXPECT_TRUE(f.stored("v", "showTitle").is_null());
    // chartingStyle is offered too, but reset leaves it alone, like objectType, because neither is
    // among the appearance keys.
    EXPECT_EQ(f.stored("v", "objectType"), Json(3));
    EXPECT_EQ(f.stored("v", "chartingStyle"), Json(1));
    EXPECT_EQ(f.panel->resetGeneration(), 1);
    EXPECT_EQ(f.changes, 1);

    f.open({"t"}, {20, 200, 1116, 108});
    f.panel->resetAppearance();
    for (const char* key : {"fontFamily", "fontSize", "containerAlignment", "color", "backgroundColor"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(f.stored("t", key).is_null());
    }
    EXPECT_EQ(f.stored("t", "text"), Json("Hello"));
}

TEST(PropertyPanel, NothingIsWrittenOnAFixedReport)
{
    PanelFixture f({make("v", "VedicObjectWidget")}, true);
    // Stops the test if the fixture did not reach the fixed report; on an editable layout the
    // calls below would write.
    ASSERT_FALSE(f.controller->isCurrentLayoutEditable());
    f.open({"v"});
    // The methods are called directly, so the refusal is shown to lie below the buttons and not in
    // their being disabled.
    f.panel->toggleShowTitle();
    f.panel->setSelectionProperty(QStringLiteral("objectType"), Json(5));
    f.panel->resetAppearance();
    EXPECT_TRUE(f.stored("v", "showTitle").is_null());
    EXPECT_TRUE(f.stored("v", "objectType").is_null());
    EXPECT_FALSE(f.controller->hasUnsavedChanges());
}

TEST(PropertyPanel, TitleToggleFontColourAndHeaderCommands)
{
    PanelFixture f({make("v", "VedicObjectWidget"), make("w", "VedicObjectWidget", {{"showTitle", true}}),
        make("t", "TextWidget")});
    f.open({"v"});
    auto* toggle = f.field("showTitle")->findChild<QToolButton*>();
    // v stores no showTitle, and the absent key counts as on, so the first click stores false.
    EXPECT_EQ(toggle->text(), translate(QStringLiteral("uiTitleOn")));
    toggle->click();
    EXPECT_EQ(f.stored("v", "showTitle"), Json(false));
    EXPECT_EQ(toggle->text(), translate(QStringLiteral("uiTitleOff")));
    // One object: no alignment buttons; copy's tooltip carries its shortcut.
    EXPECT_EQ(f.panel->findChild<QToolButton*>(QStringLiteral("panelCommand-uiAlignLeft")), nullptr);
    auto* copy = f.panel->findChild<QToolButton*>(QStringLiteral("panelCommand-uiCopy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->toolTip().endsWith(QStringLiteral(" (") + translate(QStringLiteral("uiCtrlCmdC")) + ")"));
    copy->click();
    EXPECT_EQ(f.commands, QStringList {"copy"});

    // v holds false from the click above and w holds true, hence the mixed label.
    f.open({"v", "w"});
    EXPECT_EQ(f.field("showTitle")->findChild<QToolButton*>()->text(), translate(QStringLiteral("uiTitleMixed")));
    auto* spread = f.panel->findChild<QToolButton*>(QStringLiteral("panelCommand-uiSpaceEvenlyHorizontally"));
    ASSERT_NE(spread, nullptr);
    // Even spacing stays disabled for two objects, while aligning is already possible.
    EXPECT_FALSE(spread->isEnabled());
    EXPECT_TRUE(f.panel->findChild<QToolButton*>(QStringLiteral("panelCommand-uiAlignLeft"))->isEnabled());

    f.open({"t"}, {20, 200, 1116, 108});
    f.panel->chooseFontFamily(QStringLiteral("Noto Sans"));
    EXPECT_EQ(f.stored("t", "fontFamily"), Json("Noto Sans"));
    // Choosing the theme's own text colour stores it explicitly.
    PropertyPanel::ColorChooser saved = PropertyPanel::colorChooser();
    QColor offered;
    PropertyPanel::colorChooser() = [&](const QColor& initial, QWidget*) -> std::optional<QColor> {
        offered = initial;
        return initial;
    };
    f.field("color")->findChild<QToolButton*>()->click();
    // An empty result is a cancelled dialog, and nothing is stored for it.
    PropertyPanel::colorChooser() = [](const QColor&, QWidget*) { return std::optional<QColor>(); };
    f.field("backgroundColor")->findChild<QToolButton*>()->click();
    PropertyPanel::colorChooser() = saved;
    EXPECT_EQ(offered.rgba(), defaultDesignTheme({}).textColor);
    EXPECT_EQ(f.stored("t", "color"), Json(std::int64_t(defaultDesignTheme({}).textColor)));
    EXPECT_TRUE(f.stored("t", "backgroundColor").is_null());
}

TEST(PropertyPanel, ImageSourcesAndTheFileChooser)
{
    PanelFixture f({make("s", "ImageWidget", {{"sourceMode", "asset"}, {"source", "assets/images/sample2.png"}}),
        make("u", "ImageWidget", {{"sourceMode", "asset"}, {"source", "https://example.org/a.png"}}),
        make("m", "ImageWidget")});
    f.open({"s"});
    f.panel->openChoiceList(QStringLiteral("source"));
    ASSERT_NE(f.panel->choiceList(), nullptr);
    EXPECT_EQ(f.panel->choiceList()->matches().size(), 3);
    f.open({"u"});
    f.panel->openChoiceList(QStringLiteral("source"));
    // u's own address is added to the three samples; s already uses one of them.
    EXPECT_EQ(f.panel->choiceList()->matches().size(), 4);

    f.open({"m"});
    QTemporaryFile picture;
    // The file has to be opened before its name is known, and it exists only while picture lives.
    ASSERT_TRUE(picture.open());
    // The answers serve the three calls in turn: a cancelled choice, a path that does not exist
    // and a real file. The first two leave the source unset and resetGeneration at 0.
    f.chooser.answers = {std::nullopt, QStringLiteral("/nonexistent/picture.png"), picture.fileName()};
    f.panel->chooseImageFile();
    f.panel->chooseImageFile();
    EXPECT_TRUE(f.stored("m", "source").is_null());
    EXPECT_EQ(f.panel->resetGeneration(), 0);
    f.panel->chooseImageFile();
    EXPECT_EQ(f.stored("m", "sourceMode"), Json("file"));
    EXPECT_EQ(f.stored("m", "source"), Json(picture.fileName().toStdString()));
    EXPECT_EQ(f.panel->resetGeneration(), 1);
}

TEST(ChoiceList, HeightSideSearchAndKeys)
{
    PanelFixture f({make("v", "VedicObjectWidget")});
    f.open({"v"}, {100, 100, 580, 108});
    f.panel->openChoiceList(QStringLiteral("objectType"));
    ChoiceList* list = f.panel->choiceList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->opensBelow());
    // The long list is held to 360. It fits in the 900 - 208 = 692 below the panel and starts 4
    // under the panel's edge, at 212.
    EXPECT_EQ(list->height(), 360) << "127 members";
    EXPECT_EQ(list->y(), 100 + 108 + 4);
    EXPECT_EQ(list->width(), 320);

    QTest::keyClicks(list->searchField(), QStringLiteral(" NAV "));
    ASSERT_FALSE(list->matches().isEmpty());
    EXPECT_TRUE(std::any_of(list->matches().begin(), list->matches().end(),
        [](const PropertyChoice& c) { return c.label == QLatin1String("Navamsha"); }));
    // setText replaces the query, where keyClicks would add to the earlier one.
    list->searchField()->setText(QStringLiteral("no such member"));
    QTest::keyClick(list->searchField(), Qt::Key_Return);
    EXPECT_EQ(f.panel->choiceList(), list) << "Enter without a match leaves the list open";
    EXPECT_TRUE(f.stored("v", "objectType").is_null());
    list->searchField()->setText(QStringLiteral("birth chart"));
    // Enter takes a match, stores its value and closes the list; the pointer is fetched again
    // after the next open.
    QTest::keyClick(list->searchField(), Qt::Key_Return);
    EXPECT_EQ(f.panel->choiceList(), nullptr);
    EXPECT_EQ(f.stored("v", "objectType"), Json(27)) << "birthChart";

    // Three choices want 208; near the window's bottom the list opens above the panel.
    f.open({"v"}, {100, 700, 580, 108});
    f.panel->openChoiceList(QStringLiteral("chartingStyle"));
    list = f.panel->choiceList();
    // The panel ends at 808, leaving 92 of the window's 900, less than 208, so the list ends 4
    // above the panel's top and starts at 488.
    EXPECT_FALSE(list->opensBelow());
    EXPECT_EQ(list->height(), 208);
    EXPECT_EQ(list->y(), 700 - 208 - 4);
    QTest::keyClick(list->searchField(), Qt::Key_Escape);
    EXPECT_EQ(f.panel->choiceList(), nullptr);
}

} // namespace
} // namespace kelvora
