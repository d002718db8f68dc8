/*
 * Opens the language editor over a shown window, types into its rows and compares the Save button,
 * the notices, the service's texts and the catalog on disk. SetUp writes the catalogs into a
 * temporary folder before the service loads them, and hands the service write steps that a test
 * can make fail. A typical test narrows the list to one key, types a text and clicks Save.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/json.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "settings/english_text_table.h"
#include "settings/translation_service.h"
#include "settings/view/translated_label.h"
#include "settings_ui/view/quick_panels.h"
#include "startup/view/language_editor_dialog.h"

using namespace kelvora;

namespace {

// Fails every write of a catalog, as a full disk would.
class FailingWrites : public FileWriteSteps {
public:
    // SetUp turns this off before the service gets the steps; the failed-save test turns it on
    // around one click. While it is off, the base class does the real write.
    bool fail = true;
    QString writeAndFlush(const QString& path, const QByteArray& bytes) override
    {
        // The returned text is the reason for the failure, and the dialog's notice is expected to
        // contain it.
        return fail ? QStringLiteral("No space left on device") : FileWriteSteps::writeAndFlush(path, bytes);
    }
};

// A catalog folder with English and a small Tamil catalog, Tamil current.
class LanguageEditor : public ::testing::Test {
protected:
    QTemporaryDir support;
    QTemporaryDir assets;
    // Declared before `service`, so it is destroyed after the service that is given its address.
    FailingWrites steps;
    TranslationService service;
    QWidget window;

    void SetUp() override
    {
        steps.fail = false;
        // The English catalog holds no texts, so an English text such as "Tithi" has to come from
        // the built-in table.
        writeCatalog(QStringLiteral("en"), QStringLiteral("English"), Json::object());
        Json ta = Json::object();
        ta["tithi"] = "திதி";
        ta["currentChart"] = "உடனடி ஜாதகம்";
        ta["save"] = "சேமி";
        // This key is missing from the built-in English table, which makes the key list one longer
        // than that table.
        ta["onlyInTamil"] = "தமிழ் மட்டும்";
        writeCatalog(QStringLiteral("ta"), QStringLiteral("தமிழ்"), ta);
        service.setApplicationSupportFolder(support.path());
        service.setAssetFolder(assets.path());
        service.setFileWriteSteps(&steps);
        // The folders and the write steps are set before the load, and a language can be selected
        // once its catalog is loaded.
        service.loadLanguages();
        service.selectLanguage(QStringLiteral("ta"));
        // 1000 by 900 less 48 is 952 by 852, above the dialog's limit on both sides, so it opens
        // at 900 by 800 unless a test resizes the window.
        window.resize(1000, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void writeCatalog(const QString& code, const QString& name, const Json& translations)
    {
        // mkpath also succeeds when the folder exists, so the second catalog needs no special
        // case.
        QDir().mkpath(support.filePath(QStringLiteral("languages")));
        Json map = Json::object();
        map["code"] = code;
        map["name"] = name;
        map["translations"] = translations;
        QFile file(support.filePath(QStringLiteral("languages/") + code + QStringLiteral(".json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jsonPrettyBytes(map));
    }

    QString storedText(const QString& key)
    {
        // Reads the file and not the service, so a test sees what a save really put on disk.
        QFile file(support.filePath(QStringLiteral("languages/ta.json")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return languageFromJson(parseJson(file.readAll().toStdString())).translations.value(key);
    }

    LanguageEditorDialog* open()
    {
        // The dialog is modal, yet this call returns while it is open, so the test can go on to
        // drive it.
        LanguageEditorDialog* dialog = showLanguageEditor(&window, service);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::processEvents();
        return dialog;
    }

    // Shows only `key` and types `text` into its field, key by key.
    QLineEdit* typeInto(LanguageEditorDialog& dialog, const QString& key, const QString& text)
    {
        dialog.setQuery(key);
        // The search matches parts of texts, so other rows may be left as well; the row is looked
        // up by its key. indexOf gives -1 for a key that is not listed.
        const int row = int(dialog.model()->keys().indexOf(key));
        EXPECT_GE(row, 0);
        const QModelIndex index = dialog.model()->index(row);
        dialog.list()->setCurrentIndex(index); // opens the row's field
        auto* field = dialog.list()->findChild<QLineEdit*>(QStringLiteral("languageEditorField"));
        EXPECT_NE(field, nullptr);
        if (field) {
            // With the old text selected, the first character typed replaces it; otherwise the new
            // text would be added to the old.
            field->selectAll();
            type(field, text);
        }
        return field;
    }

    // Key presses carrying the characters, as an input method of the script sends them.
    static void type(QWidget* field, const QString& text)
    {
        for (const QChar c : text) {
            // The key code is 0 and the text alone carries the character. One event goes out per
            // UTF-16 unit, which is a whole code point for Tamil letters.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
};

} // namespace

TEST(LanguageEditorSize, IsTheWindowLess48WhereItIsSmallerThan900By800)
{
    struct Case {
        QSize window;
        QSize dialog;
    };
    // Each side is the smaller of the window's side less 48 and the limit. For 949 by 700 the
    // width is 901, cut to 900, and the height is 652. For 900 by 848 the width is 852 and the
    // height is exactly 800.
    const Case cases[] = {
        {{900, 848}, {852, 800}},
        {{1000, 900}, {900, 800}},
        {{948, 849}, {900, 800}},
        {{949, 700}, {900, 652}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        EXPECT_EQ(languageEditorSize(c.window), c.dialog);
    }
}

TEST_F(LanguageEditor, ListsTheTableTheFallbackAndTheCurrentLanguageOnceEachInOrder)
{
    const QStringList keys = languageEditorKeys(service);
    EXPECT_TRUE(keys.contains(QStringLiteral("onlyInTamil")));
    EXPECT_FALSE(keys.contains(QStringLiteral("inNoCatalogNorTable")));
    // The other Tamil keys are in the table already, so "onlyInTamil" alone adds to the count.
    EXPECT_EQ(keys.size(), builtInEnglishTable().size() + 1);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The set drops duplicates, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

TEST_F(LanguageEditor, SearchMatchesTheKeyItsTextOrItsEnglishText)
{
    struct Case {
        const char* key;
        const char* query;
        bool matches;
    };
    const Case cases[] = {
        {"tithi", "tithi", true}, // the Tamil text has no "tithi"
        {"currentChart", "quick", true}, // only the English "Quick Chart" holds it
        {"currentChart", "உடனடி", true}, // the current language's text
        {"currentChart", "chart", true}, // the key, lower-cased
        {"onlyInTamil", "மட்டும்", true},
        {"currentChart", "tithi", false},
        {"currentChart", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.query);
        // The query is lower-cased before the call, as "currentChart" is expected to match
        // "chart".
        EXPECT_EQ(
            matchesEditorSearch(service, QString::fromUtf8(c.key), QString::fromUtf8(c.query).toLower()), c.matches);
    }
}

TEST_F(LanguageEditor, OpensOverTheWindowWithItsTitleAndMakesOnlyTheRowsThatShow)
{
    // This height less 48 is exactly 800, while the width of 852 stays below its limit, so both
    // rules show in one size.
    window.resize(900, 848);
    LanguageEditorDialog* dialog = open();
    EXPECT_EQ(dialog->size(), QSize(852, 800));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    EXPECT_EQ(dialog->title()->text(), translate(QStringLiteral("uiEditLanguage")) + QStringLiteral(" · தமிழ்"));
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("சேமி"));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->closeButton()->isEnabled());
    EXPECT_EQ(dialog->model()->rowCount(), languageEditorKeys(service).size());
    // Thousands of keys, a screenful of fields.
    EXPECT_GT(dialog->state().controllers.size(), 0);
    EXPECT_LT(dialog->state().controllers.size(), 100);

    dialog->searchField()->clear();
    // The capital Q checks that the search field ignores case; "Quick" occurs in the English text
    // of "currentChart" but not in its Tamil text.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("Quick"));
    EXPECT_TRUE(dialog->model()->keys().contains(QStringLiteral("currentChart")));
    EXPECT_FALSE(dialog->model()->keys().contains(QStringLiteral("tithi")));
    dialog->close();
}

TEST_F(LanguageEditor, TypingBackTheTextFirstShownDisablesSaveAgain)
{
    LanguageEditorDialog* dialog = open();
    QLineEdit* field = typeInto(*dialog, QStringLiteral("currentChart"), QStringLiteral("விரைவு"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(collectTranslationEdits(dialog->state()).value(QStringLiteral("currentChart")), QStringLiteral("விரைவு"));
    // An edit is a difference from the text first shown, not a mark that the field was touched, so
    // typing the old text back must leave nothing to save.
    field->selectAll();
    type(field, QStringLiteral("உடனடி ஜாதகம்"));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(collectTranslationEdits(dialog->state()).isEmpty());
    dialog->close();
}

TEST_F(LanguageEditor, AFailedSaveShowsTheNoticeKeepsSaveAndTheOldTexts)
{
    LanguageEditorDialog* dialog = open();
    ASSERT_TRUE(typeInto(*dialog, QStringLiteral("currentChart"), QStringLiteral("விரைவு")));
    // Writes fail from here on, after the editor has opened and the text is typed, so the click on
    // Save is what meets the failure.
    steps.fail = true;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    const QString notice = dialog->notices()->text();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Could not save the language: "))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("No space left on device"))) << notice.toStdString();
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->closeButton()->isEnabled());
    // Neither the service nor the file may take the new text when the write fails, or the running
    // program and the next start would show different texts.
    EXPECT_EQ(service.translate(QStringLiteral("currentChart")), QStringLiteral("உடனடி ஜாதகம்"));
    EXPECT_EQ(storedText(QStringLiteral("currentChart")), QStringLiteral("உடனடி ஜாதகம்"));

    // The retry goes through once the disk has room.
    steps.fail = false;
    // The typed text is still in its field, so the second click saves it without more typing.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedText(QStringLiteral("currentChart")), QStringLiteral("விரைவு"));
    dialog->close();
}

TEST_F(LanguageEditor, ASavedTextShowsAtOnceElsewhereAndSaveIsDisabled)
{
    // The label belongs to the window and not to the dialog; it stands for text elsewhere in the
    // program that must follow the save.
    auto* label = new TranslatedLabel(QStringLiteral("currentChart"), {}, service, &window);
    EXPECT_EQ(label->text(), QStringLiteral("உடனடி ஜாதகம்"));
    LanguageEditorDialog* dialog = open();
    ASSERT_TRUE(typeInto(*dialog, QStringLiteral("currentChart"), QStringLiteral("விரைவு ஜாதகம்")));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->notices()->text().isEmpty());
    EXPECT_EQ(label->text(), QStringLiteral("விரைவு ஜாதகம்"));
    EXPECT_EQ(storedText(QStringLiteral("currentChart")), QStringLiteral("விரைவு ஜாதகம்"));
    EXPECT_TRUE(dialog->isVisible()); // stays open after a save
    dialog->close();
}

TEST_F(LanguageEditor, ARowFirstShownAfterAnotherLanguageIsChosenShowsThatLanguage)
{
    LanguageEditorDialog* dialog = open();
    // The case needs a row that has not been shown yet. A row with a controller already has a text
    // from the earlier language.
    ASSERT_FALSE(dialog->state().controllers.contains(QStringLiteral("tithi")));
    service.selectLanguage(QStringLiteral("en"));
    dialog->setQuery(QStringLiteral("tithi"));
    const int row = int(dialog->model()->keys().indexOf(QStringLiteral("tithi")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(dialog->model()->index(row).data(Qt::EditRole).toString(), QStringLiteral("Tithi"));
    EXPECT_EQ(dialog->title()->text(), QStringLiteral("Edit Language · English"));
    dialog->close();
}

TEST_F(LanguageEditor, TheLanguagePanelOpensTheRegisteredEditor)
{
    ScreenRegistry registry;
    installLanguageEditor(registry, service);
    ASSERT_TRUE(registry.contains(QString::fromLatin1(kLanguageEditorKey)));
    // The editor opens by its key with `window` as the parent, which is why findChild on the
    // window can find it.
    ASSERT_TRUE(registry.open(QString::fromLatin1(kLanguageEditorKey), &window));
    QApplication::processEvents();
    auto* dialog = window.findChild<LanguageEditorDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(900, 800));
    dialog->close();
}
