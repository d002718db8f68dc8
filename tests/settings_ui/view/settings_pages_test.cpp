/*
 * Runs the real settings pages inside the settings dialog and checks what a new record shows, how
 * each kind of control edits the form, and what Save stores. Controls are found by object name,
 * mostly the setting's key, and a switch has a companion label named key plus "-state". Edits
 * change the form's working settings first; the store and then the global record change on save,
 * whose apply step needs the event loop to run. The reorderable list used by the cuspal page is
 * also tested alone, without a dialog.
 */
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/natal_periods.h"
#include "settings_ui/settings_fixture.h"
#include "settings_ui/view/settings_dialog.h"
#include "settings_ui/view/settings_pages.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"
#include "tools_ui/view/cuspal_order_list.h"
#include "tools_ui/view/date_time_text_field.h"

using namespace kelvora;
using kelvora::test::RecordingPrompts;
using kelvora::test::ScriptedPreferences;
using kelvora::test::storedSettings;

namespace {

// Unlike a bare registry, this one is filled with the application's pages, so dialog.page() is a
// concrete page whose rows can be counted and driven.
class SettingsPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalSettings() = newSettings();
        services.preferences = &store;
        services.prompts = &prompts;
        // Comes after the pointers are set, because registration is given services too.
        addSettingsPages(pages, services);
    }
    void TearDown() override
    {
        // Runs an apply step that may still be queued before the record is reset, so that no
        // setting carries over into the next test.
        QCoreApplication::processEvents();
        globalSettings() = newSettings();
    }

    std::unique_ptr<SettingsDialog> open(const QString& category)
    {
        auto dialog = std::make_unique<SettingsDialog>(services, category, pages);
        dialog->show();
        return dialog;
    }
    // Reports a missing widget by name and still returns null. The helpers below that test for
    // null turn it into an empty result; direct uses rely on the widget being there.
    template <typename T> static T* find(const SettingsDialog& dialog, const QString& name)
    {
        T* found = dialog.findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    static QString stateText(const SettingsDialog& dialog, const QString& key)
    {
        const auto* label = find<QLabel>(dialog, key + QStringLiteral("-state"));
        return label ? label->text() : QString();
    }
    static QString shown(const SettingsDialog& dialog, const QString& key)
    {
        const auto* box = find<QComboBox>(dialog, key);
        return box ? box->currentText() : QString();
    }
    static QStringList items(const SettingsDialog& dialog, const QString& key)
    {
        QStringList list;
        if (const auto* box = find<QComboBox>(dialog, key)) {
            for (int i = 0; i < box->count(); ++i) {
                list << box->itemText(i);
            }
        }
        return list;
    }
    // Selects by visible text, matched exactly. Setting the index that is already current emits no
    // change signal, so choosing the shown text edits nothing.
    static void choose(const SettingsDialog& dialog, const QString& key, const QString& text)
    {
        auto* box = find<QComboBox>(dialog, key);
        ASSERT_TRUE(box);
        const int index = box->findText(text);
        // findText() gives -1 for an unknown text, and setting that index would clear the box. The
        // assertion leaves only this helper, so the calling test carries on.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    static int entryCount(const SettingsDialog& dialog)
    {
        const auto* page = qobject_cast<SettingsPageWidget*>(dialog.page());
        // -1 keeps a page of the wrong type apart from a page that has no rows.
        return page ? static_cast<int>(page->entries().size()) : -1;
    }
    static bool saveEnabled(const SettingsDialog& dialog)
    {
        return find<QPushButton>(dialog, QStringLiteral("settings-save"))->isEnabled();
    }
    static void save(const SettingsDialog& dialog)
    {
        QTest::mouseClick(find<QPushButton>(dialog, QStringLiteral("settings-save")), Qt::LeftButton);
        QCoreApplication::processEvents(); // the apply step
    }
    // Replaces a field's text and commits it with Return, as a user would. Typing goes over the
    // selection, so an empty text would type nothing and leave the old value in place.
    static void submit(const SettingsDialog& dialog, const QString& key, const QString& text)
    {
        auto* field = find<QLineEdit>(dialog, key);
        ASSERT_TRUE(field);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    ScriptedPreferences store;
    RecordingPrompts prompts;
    SettingsServices services;
    SettingsPageRegistry pages;
};

} // namespace

TEST_F(SettingsPagesTest, CalculationPageOfANewRecordAndItsYearLength)
{
    auto dialog = open(QStringLiteral("calculation"));
    ASSERT_TRUE(qobject_cast<CalculationSettingsPage*>(dialog->page()));
    EXPECT_EQ(entryCount(*dialog), 15);
    EXPECT_FALSE(find<QCheckBox>(*dialog, QStringLiteral("rahuKetu"))->isChecked());
    // The two states of a switch have their own words: here off reads "Mean" and on reads "True",
    // while the switches below read "No".
    EXPECT_EQ(stateText(*dialog, QStringLiteral("rahuKetu")), QStringLiteral("Mean"));
    EXPECT_EQ(items(*dialog, QStringLiteral("daysInDasa")), yearLengthLabels());
    EXPECT_EQ(shown(*dialog, QStringLiteral("daysInDasa")), QStringLiteral("365.25"));
    EXPECT_EQ(shown(*dialog, QStringLiteral("kpHouseSystem")), QStringLiteral("Placidus System"));
    EXPECT_EQ(shown(*dialog, QStringLiteral("vedicHouseSystem")), QStringLiteral("Sripati/Porphyry System"));
    EXPECT_EQ(items(*dialog, QStringLiteral("vedicHouseSystem")).size(), 9);
    EXPECT_EQ(items(*dialog, QStringLiteral("vedicHouseSystem")).last(), QStringLiteral("Meridian Houses"));
    for (const QString& key : {QStringLiteral("calcOnDiskCenter"), QStringLiteral("allowForRefraction")}) {
        EXPECT_FALSE(find<QCheckBox>(*dialog, key)->isChecked());
        EXPECT_EQ(stateText(*dialog, key), QStringLiteral("No"));
    }
    EXPECT_EQ(shown(*dialog, QStringLiteral("dasaPoortham")), QStringLiteral("12 points"));
    EXPECT_EQ(shown(*dialog, QStringLiteral("lagnaInTransit")), QStringLiteral("Lagna at Time of Event"));

    find<QCheckBox>(*dialog, QStringLiteral("rahuKetu"))->setChecked(true);
    EXPECT_EQ(stateText(*dialog, QStringLiteral("rahuKetu")), QStringLiteral("True"));
    EXPECT_EQ(dialog->form().workingSettings().rahuKetu, NodeType::trueNode);
    // Unticking brings the form back to the saved record, so Save must go off again even though
    // the box was used twice.
    find<QCheckBox>(*dialog, QStringLiteral("rahuKetu"))->setChecked(false);
    EXPECT_FALSE(saveEnabled(*dialog));

    // The same system for KP and Vedic is allowed, and the lists are independent.
    choose(*dialog, QStringLiteral("vedicHouseSystem"), QStringLiteral("Placidus System"));
    EXPECT_EQ(dialog->form().workingSettings().houseSystemVedic, HouseSystem::placidus);
    EXPECT_EQ(dialog->form().workingSettings().houseSystemKP, HouseSystem::placidus);
    // Put back so that the year length is the only difference when Save is checked below.
    choose(*dialog, QStringLiteral("vedicHouseSystem"), QStringLiteral("Sripati/Porphyry System"));

    choose(*dialog, QStringLiteral("daysInDasa"), QStringLiteral("360"));
    EXPECT_EQ(dialog->form().workingSettings().daysInDasa, DasaYearLength::days360);
    EXPECT_EQ(globalSettings().daysInDasa, DasaYearLength::days365); // only the copy so far
    EXPECT_TRUE(saveEnabled(*dialog));
    save(*dialog);
    ASSERT_TRUE(storedSettings(store));
    EXPECT_EQ(storedSettings(store)->daysInDasa, DasaYearLength::days360);
    EXPECT_EQ(globalSettings().daysInDasa, DasaYearLength::days360);
    // Venus from the Moon at 20°: 20 years of 360 days.
    const Moment birth = momentOfUtc(1990, 1, 1, 12, 30, 45);
    // The settings passed are the global ones, so this also shows that the saved choice reaches
    // the calculation once it is applied.
    const auto periods = natalPeriodsOf(birth, 20.0, globalSettings());
    // At 20° the Moon is halfway through the Venus-ruled span from 13°20' to 26°40', yet the first
    // period is measured from its full start, before birth. That gives 20 * 360 = 7200 days, where
    // the default year of 365.25 days would give 7305.
    EXPECT_EQ(periods[0].end - periods[0].start, std::chrono::days(7200));
}

TEST_F(SettingsPagesTest, VedicPageOfANewRecordAndItsSwitches)
{
    auto dialog = open(QStringLiteral("vedic"));
    ASSERT_TRUE(qobject_cast<StrengthSettingsPage*>(dialog->page()));
    EXPECT_EQ(entryCount(*dialog), 9);
    // These seven drop-down rows and the two switches checked after the loop make up the nine
    // entries.
    const std::pair<const char*, const char*> expected[] = {
        {"houseInDigBala2by10", "Bhava centre (Madhya)"},
        {"mercuryInDrigbala", "Malefic if with Malefic"},
        {"mercuryInPakshabala", "Malefic if with Malefic"},
        {"jupiterMercuryInDrikbala", "Full Weight"},
        {"virgoInRashiPinda", "5 points"},
        {"karakas", "7 Karakas (No Rahu)"},
        {"ashtakvarga", "Parashara"},
    };
    for (const auto& [key, text] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(shown(*dialog, QString::fromLatin1(key)), QString::fromUtf8(text));
    }
    EXPECT_EQ(items(*dialog, QStringLiteral("karakas")).size(), 3);
    EXPECT_FALSE(find<QCheckBox>(*dialog, QStringLiteral("expForPadas"))->isChecked());
    EXPECT_EQ(stateText(*dialog, QStringLiteral("expForPadas")), QStringLiteral("No"));
    EXPECT_FALSE(find<QCheckBox>(*dialog, QStringLiteral("varshaphalSolarReturnType"))->isChecked());
    EXPECT_EQ(stateText(*dialog, QStringLiteral("varshaphalSolarReturnType")), QStringLiteral("True"));
    // Off reads "True" (the true return): the box names what ticking it means, not the row.
    EXPECT_EQ(find<QCheckBox>(*dialog, QStringLiteral("varshaphalSolarReturnType"))->text(),
        QStringLiteral("Use the mean solar return"));
    // The accessible name carries the row's title, because the state label beside the box says
    // only "Yes" or "No".
    EXPECT_EQ(find<QCheckBox>(*dialog, QStringLiteral("expForPadas"))->accessibleName(),
        QStringLiteral("Exception for 1,4,7 Padas"));

    find<QCheckBox>(*dialog, QStringLiteral("varshaphalSolarReturnType"))->setChecked(true);
    EXPECT_EQ(stateText(*dialog, QStringLiteral("varshaphalSolarReturnType")), QStringLiteral("Mean"));
    EXPECT_TRUE(dialog->form().workingSettings().useMeanSolarReturn);
    EXPECT_TRUE(saveEnabled(*dialog));
    find<QCheckBox>(*dialog, QStringLiteral("varshaphalSolarReturnType"))->setChecked(false);
    EXPECT_FALSE(saveEnabled(*dialog));

    find<QCheckBox>(*dialog, QStringLiteral("expForPadas"))->setChecked(true);
    // The form holds an enum for this row rather than a bool, so the switch has to translate its
    // state.
    EXPECT_EQ(dialog->form().workingSettings().expForPadas, ExpForPadas::trueVal);
    EXPECT_EQ(stateText(*dialog, QStringLiteral("expForPadas")), QStringLiteral("Yes"));

    // Two Mercury rows offer similar choices. Changing one must leave the other alone, both in the
    // record and in the box on screen.
    choose(*dialog, QStringLiteral("mercuryInPakshabala"), QStringLiteral("Always Benefic"));
    const AppSettings& working = dialog->form().workingSettings();
    EXPECT_EQ(working.mercInPakshabala, MercuryNature::alwaysBenefic);
    EXPECT_EQ(working.mercInDrigbala, MercuryNature::maleficIfWithMalefic);
    EXPECT_EQ(shown(*dialog, QStringLiteral("mercuryInDrigbala")), QStringLiteral("Malefic if with Malefic"));
    // The solar return switch works through useMeanSolarReturn; this similarly named field must
    // still hold its value after the switch was ticked and cleared.
    EXPECT_EQ(working.varshaPhala, NodeType::trueNode);
}

TEST_F(SettingsPagesTest, JamakolPageShowsOneUdayamHelpAndKeepsTheArudamMethod)
{
    // Set before the dialog opens, so that its working copy starts with this value. The last check
    // shows that a save started by other edits carries it through.
    globalSettings().jamakolArudamMethod = JamakolArudamMethod::number108;
    auto dialog = open(QStringLiteral("jamakol"));
    ASSERT_TRUE(qobject_cast<JamakolSettingsPage*>(dialog->page()));
    EXPECT_EQ(entryCount(*dialog), 7);
    EXPECT_EQ(shown(*dialog, QStringLiteral("jamakolRingMethod")), translate(QStringLiteral("fixedSixClock")));
    EXPECT_EQ(shown(*dialog, QStringLiteral("jamakolUdayamMethod")), translate(QStringLiteral("equalSolarHalf")));
    EXPECT_EQ(shown(*dialog, QStringLiteral("jamakolMaandiMethod")), translate(QStringLiteral("sunOffset")));
    EXPECT_TRUE(find<QCheckBox>(*dialog, QStringLiteral("jamakolFunctionalSigns"))->isChecked());

    // Asks the dialog for its page on each call, so no page pointer is kept across a choice that
    // changes the rows.
    const auto page = [&dialog] { return qobject_cast<SettingsPageWidget*>(dialog->page()); };
    // This method adds one help row, at index 3, taking the page from seven entries to eight.
    choose(*dialog, QStringLiteral("jamakolUdayamMethod"), translate(QStringLiteral("roundedVakyaMonth")));
    ASSERT_EQ(entryCount(*dialog), 8);
    EXPECT_EQ(page()->entries().at(3)->objectName(), QStringLiteral("vakyaScope"));
    EXPECT_EQ(qobject_cast<QLabel*>(page()->entries().at(3))->text(), translate(QStringLiteral("vakyaScope")));
    // Going from one method with help to another swaps the help row, so the count stays at eight
    // instead of growing to nine.
    choose(*dialog, QStringLiteral("jamakolUdayamMethod"), translate(QStringLiteral("roundedTamilMonth")));
    ASSERT_EQ(entryCount(*dialog), 8);
    EXPECT_EQ(page()->entries().at(3)->objectName(), QStringLiteral("roundedTamilMonthHelp"));
    // Searches directly because find() would report the missing label as a failure. No events are
    // processed after the choice, so the old help must leave the widget tree at once.
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("vakyaScope")));

    find<QCheckBox>(*dialog, QStringLiteral("jamakolFunctionalSigns"))->setChecked(false);
    save(*dialog);
    const auto stored = storedSettings(store);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->jamakolUdayamMethod, JamakolUdayamMethod::roundedTamilMonth);
    EXPECT_FALSE(stored->jamakolFunctionalSigns);
    EXPECT_EQ(stored->jamakolArudamMethod, JamakolArudamMethod::number108);
}

TEST_F(SettingsPagesTest, AyanamsaListsAndCustomRows)
{
    auto dialog = open(QStringLiteral("ayanamsa"));
    ASSERT_TRUE(qobject_cast<AyanamsaSettingsPage*>(dialog->page()));
    // The comparison includes the order. "Krishnamurti-IAU2006" stands before "Krishnamurti",
    // which a plain string sort would place the other way round.
    const QStringList sorted = {QStringLiteral("Bhasin"), QStringLiteral("Custom"), QStringLiteral("Fagan/Bradley"),
        QStringLiteral("Krishnamurti-IAU2006"), QStringLiteral("Krishnamurti"), QStringLiteral("Lahiri"),
        QStringLiteral("Raman"), QStringLiteral("Sayana"), QStringLiteral("Yukteshwar")};
    EXPECT_EQ(items(*dialog, QStringLiteral("ayanamsa")), sorted);
    QStringList panchang = sorted;
    // The panchang list has the same order without "Custom", so eight of the nine names remain.
    panchang.removeAll(QStringLiteral("Custom"));
    EXPECT_EQ(items(*dialog, QStringLiteral("panchangAyanamsa")), panchang);
    EXPECT_EQ(shown(*dialog, QStringLiteral("ayanamsa")), QStringLiteral("Krishnamurti"));
    EXPECT_EQ(shown(*dialog, QStringLiteral("panchangAyanamsa")), QStringLiteral("Lahiri"));
    // Just the two lists and the difference field. Choosing "Custom" adds the year, month, day and
    // starting value, which makes seven.
    EXPECT_EQ(entryCount(*dialog), 3);
    EXPECT_EQ(find<QLineEdit>(*dialog, QStringLiteral("ayanDiffOffset"))->text(), QStringLiteral("0.00000000"));
    EXPECT_EQ(find<QLineEdit>(*dialog, QStringLiteral("ayanDiffOffset"))->width(), 100);

    choose(*dialog, QStringLiteral("ayanamsa"), QStringLiteral("Custom"));
    EXPECT_EQ(dialog->form().workingSettings().ayanamsaType, AyanamsaType::custom);
    ASSERT_EQ(entryCount(*dialog), 7);
    const std::pair<const char*, const char*> fields[] = {{"startingYear", "291"}, {"startingMonth", "4"},
        {"startingDay", "14"}, {"startingAyan", "0.00000000"}, {"ayanDiffOffset", "0.00000000"}};
    for (const auto& [key, text] : fields) {
        SCOPED_TRACE(key);
        EXPECT_EQ(find<QLineEdit>(*dialog, QString::fromLatin1(key))->text(), QString::fromLatin1(text));
    }

    // No range test: a thirteenth month is taken.
    submit(*dialog, QStringLiteral("startingMonth"), QStringLiteral("13"));
    EXPECT_EQ(dialog->form().workingSettings().userDefinedStartMonth, 13);
    submit(*dialog, QStringLiteral("startingAyan"), QStringLiteral("23.5"));
    EXPECT_DOUBLE_EQ(dialog->form().workingSettings().userDefinedStartAyan, 23.5);
    EXPECT_TRUE(prompts.notices.isEmpty());

    choose(*dialog, QStringLiteral("ayanamsa"), QStringLiteral("Lahiri"));
    EXPECT_EQ(entryCount(*dialog), 3);
    choose(*dialog, QStringLiteral("ayanamsa"), QStringLiteral("Custom"));
    // These rows disappeared with "Lahiri" and are back with the earlier entries, so the form
    // keeps them while they are out of sight. The text comes back as typed: "23.5", not padded to
    // eight decimals like the initial zero.
    EXPECT_EQ(find<QLineEdit>(*dialog, QStringLiteral("startingMonth"))->text(), QStringLiteral("13"));
    EXPECT_EQ(find<QLineEdit>(*dialog, QStringLiteral("startingAyan"))->text(), QStringLiteral("23.5"));
}

TEST_F(SettingsPagesTest, AyanamsaFieldsRefuseWhatDoesNotReadWithTheirMessage)
{
    auto dialog = open(QStringLiteral("ayanamsa"));
    choose(*dialog, QStringLiteral("ayanamsa"), QStringLiteral("Custom"));
    struct Case {
        const char* key;
        const char* text;
        const char* message;
    };
    // The cases fail for different reasons: "1.5" is not a whole number, 99999999999 is all digits
    // but above the 32-bit maximum of 2147483647, and 1e308 is a finite double, so it is its size
    // that is refused.
    const Case cases[] = {
        {"startingYear", "1.5", "Invalid year entered"},
        {"startingMonth", "99999999999", "Invalid month entered"},
        {"startingDay", "abc", "Invalid day entered"},
        {"startingAyan", "x", "Invalid starting Ayanamsa entered"},
        {"startingAyan", "400", "Invalid starting Ayanamsa entered"}, // the reader refuses it
        {"ayanDiffOffset", "1e308", "Invalid Ayanamsa Difference entered"},
    };
    // A copy, not a reference: a reference would follow the form's changes and the comparison in
    // the loop would pass whatever happened.
    const AppSettings before = dialog->form().workingSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared on each pass, so the list must hold exactly one notice, the one for this case.
        prompts.notices.clear();
        submit(*dialog, QString::fromLatin1(c.key), QString::fromLatin1(c.text));
        EXPECT_EQ(prompts.notices, QStringList {QString::fromLatin1(c.message)});
        EXPECT_EQ(dialog->form().workingSettings(), before);
        // The refused text stays in the field for the user to correct, although the record keeps
        // its old value.
        EXPECT_EQ(find<QLineEdit>(*dialog, QString::fromLatin1(c.key))->text(), QString::fromLatin1(c.text));
    }
    // Puts right the fields that were refused above, except the day, so that one bad text alone
    // has to stop the save.
    submit(*dialog, QStringLiteral("startingYear"), QStringLiteral("291"));
    submit(*dialog, QStringLiteral("startingMonth"), QStringLiteral("4"));
    submit(*dialog, QStringLiteral("startingAyan"), QStringLiteral("0"));
    submit(*dialog, QStringLiteral("ayanDiffOffset"), QStringLiteral("0"));
    // The day still reads "abc": Save refuses.
    prompts.notices.clear();
    save(*dialog);
    // The notice also shows that the button was enabled, since a disabled one would swallow the
    // click and say nothing.
    EXPECT_EQ(prompts.notices, QStringList {QStringLiteral("Enter valid numeric settings before saving.")});
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST(CuspalOrderList, DropsFollowTheMoveRuleAndAlwaysReport)
{
    // The position is a gap between rows, from 0 above the first to 4 below the last, counted
    // before the row is taken out. When the gap lies below the row, removal shifts it up by one.
    // For {1, 3}, taking 0 out of {1, 0, 2, 3} leaves {1, 2, 3}, and gap 3 becomes index 2, giving
    // {1, 2, 0, 3}.
    struct Case {
        int from;
        int position;
        QList<int> expected;
    };
    const Case cases[] = {
        {0, 4, {0, 2, 3, 1}}, // the first row below the last
        {2, 2, {1, 0, 2, 3}}, // where it was
        {2, 3, {1, 0, 2, 3}}, // just below itself
        {3, 0, {3, 1, 0, 2}},
        {1, 3, {1, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.position);
        // Keeps every report rather than the last one, so the check below proves a single call per
        // drop, including drops that leave the order as it was.
        QList<QList<int>> reported;
        CuspalOrderList list({1, 0, 2, 3}, [&reported](const QList<int>& order) { reported << order; });
        list.dropRow(c.from, c.position);
        EXPECT_EQ(list.order(), c.expected);
        EXPECT_EQ(reported, QList<QList<int>> {c.expected});
        ASSERT_EQ(list.rows().size(), 4);
        // Row names carry the value and not the position: after the first case the top row is
        // "cuspal-row-0", because 0 now leads the order.
        EXPECT_EQ(list.rows().at(0)->objectName(), QStringLiteral("cuspal-row-%1").arg(c.expected.at(0)));
    }
}

TEST(CuspalOrderList, ADropEventLandsBetweenTheRowsUnderIt)
{
    QList<int> reported;
    CuspalOrderList list({1, 0, 2, 3}, [&reported](const QList<int>& order) { reported = order; });
    // positionAt() works from the rows' geometry, so the list needs a size, a show and a run of
    // the event loop before it is asked.
    list.resize(300, 200);
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.findChild<QLabel*>()->text(), QStringLiteral("Sub Lord"));
    // A point below the whole list counts as the last gap, so a drop there still lands at the end.
    EXPECT_EQ(list.positionAt(list.height() + 10), 4);
    EXPECT_EQ(list.positionAt(0), 0);
    // Below the middle of the last row is below the last row.
    const int y = list.rows().at(3)->geometry().bottom();
    EXPECT_EQ(list.positionAt(y), 4);
    // The top edge of a row is above its middle, so the answer is the gap before that row.
    EXPECT_EQ(list.positionAt(list.rows().at(2)->geometry().top()), 2);
    // Joins the two steps of a drop: the point gives gap 4, and moving row 0 there yields the same
    // order as the first case of the test above.
    list.dropRow(0, list.positionAt(y));
    EXPECT_EQ(reported, (QList<int> {0, 2, 3, 1}));
}

TEST_F(SettingsPagesTest, CuspalOrderIsSavedOnlyBySaveAndMovingBackClearsTheMark)
{
    {
        auto dialog = open(QStringLiteral("cuspalLinks"));
        auto* list = find<CuspalOrderList>(*dialog, QStringLiteral("cuspalOrderList"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->order(), (QList<int> {1, 0, 2, 3}));
        EXPECT_EQ(stateText(*dialog, QStringLiteral("elimination8-12")), QStringLiteral("No"));
        list->dropRow(0, 4);
        // Looked up again after the drop instead of trusting the earlier pointer across a change
        // to the page.
        list = find<CuspalOrderList>(*dialog, QStringLiteral("cuspalOrderList"));
        EXPECT_EQ(list->order(), (QList<int> {0, 2, 3, 1}));
        EXPECT_TRUE(saveEnabled(*dialog));
        // Moves the last row of {0, 2, 3, 1} to the front, which restores {1, 0, 2, 3}. Save
        // compares the order with the starting one, so it goes off.
        list->dropRow(3, 0);
        EXPECT_FALSE(saveEnabled(*dialog));
        // Leaves an unsaved change behind, so that closing the dialog has something to discard.
        find<CuspalOrderList>(*dialog, QStringLiteral("cuspalOrderList"))->dropRow(0, 4);
        QTest::mouseClick(find<QPushButton>(*dialog, QStringLiteral("settings-close")), Qt::LeftButton);
    }
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(globalSettings().cuspalOrder1, 1);
    // Opened after the first dialog is gone, so it starts again from the unchanged order, and
    // dropping row 0 at the end gives the order expected below.
    auto dialog = open(QStringLiteral("cuspalLinks"));
    find<CuspalOrderList>(*dialog, QStringLiteral("cuspalOrderList"))->dropRow(0, 4);
    find<QCheckBox>(*dialog, QStringLiteral("elimination8-12"))->setChecked(true);
    EXPECT_EQ(stateText(*dialog, QStringLiteral("elimination8-12")), QStringLiteral("Yes"));
    save(*dialog);
    const auto stored = storedSettings(store);
    ASSERT_TRUE(stored);
    // The record keeps the order in four separate fields, one per position, so they are gathered
    // into a list to check them together.
    EXPECT_EQ((QList<int> {stored->cuspalOrder1, stored->cuspalOrder2, stored->cuspalOrder3, stored->cuspalOrder4}),
        (QList<int> {0, 2, 3, 1}));
    EXPECT_TRUE(stored->cuspalElimination);
}

TEST_F(SettingsPagesTest, DateOrderAndPrintingFields)
{
    {
        auto dialog = open(QStringLiteral("printing"));
        auto* header = find<QLineEdit>(*dialog, QStringLiteral("header"));
        // No Return is pressed here: the form must follow the typing itself, or the next two
        // checks would fail.
        QTest::keyClicks(header, QStringLiteral("Kelvora"));
        EXPECT_EQ(dialog->form().fieldText(SettingsField::printHeader), QStringLiteral("Kelvora"));
        EXPECT_TRUE(saveEnabled(*dialog));
        QTest::keyClicks(find<QLineEdit>(*dialog, QStringLiteral("footer")), QStringLiteral("page"));
        save(*dialog);
        ASSERT_TRUE(storedSettings(store));
        EXPECT_EQ(storedSettings(store)->printHeader, QStringLiteral("Kelvora"));
        EXPECT_EQ(storedSettings(store)->printFooter, QStringLiteral("page"));
    }
    auto dialog = open(QStringLiteral("dateTime"));
    ASSERT_TRUE(qobject_cast<DateTimeSettingsPage*>(dialog->page()));
    EXPECT_TRUE(find<QRadioButton>(*dialog, QStringLiteral("uiDDMMYYYY"))->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*dialog, QStringLiteral("uiShowDateAndTimePickerIcons"))->isChecked());
    // The two buttons act as one choice. Going to month first and back restores the record and
    // turns Save off; the third click makes the change that is saved.
    find<QRadioButton>(*dialog, QStringLiteral("uiMMDDYYYY"))->click();
    EXPECT_TRUE(dialog->form().workingSettings().monthFirstDate);
    EXPECT_TRUE(saveEnabled(*dialog));
    find<QRadioButton>(*dialog, QStringLiteral("uiDDMMYYYY"))->click();
    EXPECT_FALSE(saveEnabled(*dialog));
    find<QRadioButton>(*dialog, QStringLiteral("uiMMDDYYYY"))->click();
    EXPECT_TRUE(find<QRadioButton>(*dialog, QStringLiteral("uiMMDDYYYY"))->isChecked());
    find<QCheckBox>(*dialog, QStringLiteral("uiShowDateAndTimePickerIcons"))->setChecked(true);
    save(*dialog);
    // The save helper has already run the apply step, so the global record can be read straight
    // away.
    EXPECT_TRUE(globalSettings().monthFirstDate);
    EXPECT_TRUE(globalSettings().showDateTimePickers);
    const DateTimeTextField field(true);
    EXPECT_EQ(field.placeholderText(), QStringLiteral("MM/DD/YYYY"));
}

TEST_F(SettingsPagesTest, PagesLookAsReviewed)
{
    // Fonts and record are fixed before the first dialog is built, because text widths and
    // displayed values both end up in the image.
    test::useChartTestFonts();
    globalSettings() = newSettings(); // a new record, whatever the test fonts set
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    const QStringList keys = {QStringLiteral("calculation"), QStringLiteral("vedic"), QStringLiteral("jamakol"),
        QStringLiteral("ayanamsa"), QStringLiteral("cuspalLinks"), QStringLiteral("printing"),
        QStringLiteral("dateTime")};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        // A new dialog for each key, destroyed at the end of the pass, so no page is drawn with
        // leftovers from the one before.
        const auto dialog = open(key);
        // Lets pending layout and paint work finish, so the grab shows the settled page.
        QCoreApplication::processEvents();
        const QImage image = dialog->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The key also picks the reference image: "vedic" is compared with
        // golden/settings_page_vedic.png, so a renamed category needs its image renamed too.
        test::expectMatchesReviewedImage(image, QStringLiteral("golden/settings_page_%1.png").arg(key), 150);
    }
}
