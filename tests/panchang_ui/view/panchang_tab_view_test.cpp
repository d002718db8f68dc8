/*
 * Builds the personal, calendars, daily and intervals tabs from a made-up day and checks the
 * resulting widget trees: texts, icons, order and geometry. The helpers find widgets by object
 * name and tell them apart by dynamic properties such as index, status and rowKey, so a renamed
 * object or property in the view breaks the lookups here. The tab tests share the day from
 * balamDay, whose spans are offsets from one fixed sunrise. Tests that read positions first resize
 * and show the tab and run the event loop, because the layout has not settled before that.
 */
#include <set>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "panchang/panchang_format.h"
#include "panchang/panchang_rows.h"
#include "panchang/panchang_tab_texts.h"
#include "panchang_ui/view/icon_text.h"
#include "panchang_ui/view/panchang_tab_view.h"
#include "settings/translation_service.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// 01:00 on 25 March 2024, a fixed instant, so no expectation depends on the day the tests run.
const Moment kSunrise = Moment(sys_days(year {2024} / 3 / 25)) + hours(1);

// Offsets count from sunrise and may be negative: span(hours(-2), hours(8), 0) starts two hours
// before sunrise and ends eight hours after it. The index is zero-based, so 0 is Aries or Ashwini
// depending on the list the span goes into.
PanchangTransition span(hours from, hours to, int index)
{
    PanchangTransition transition;
    transition.start = kSunrise + from;
    transition.end = kSunrise + to;
    transition.index = index;
    return transition;
}

// A sunrise day whose Moon leaves Pisces exactly at sunrise, stands in Aries, then Taurus past the
// next sunrise; and which begins in Ashwini and ends in Bharani.
DailyPanchang balamDay()
{
    DailyPanchang day;
    day.moment = kSunrise;
    day.sunriseDay = true;
    day.sunrise = kSunrise;
    day.nextSunrise = kSunrise + hours(24);
    // The spans reach from 30 hours before sunrise to 40 after, wider than the 24-hour day on both
    // sides, so that a consumer has to drop or cut them itself.
    day.astronomy.push_back({QStringLiteral("moonSign"),
        {span(hours(-30), hours(0), 11), span(hours(0), hours(10), 0), span(hours(10), hours(40), 1)}});
    day.transitions.push_back(
        {QStringLiteral("nakshatra"), {span(hours(-2), hours(8), 0), span(hours(8), hours(30), 1)}});
    return day;
}

// The two balam cards share an object name and differ in their chandrabalam property. A card
// without the property would count as the Tarabalam one, because an invalid QVariant reads as
// false. Returns null when no card matches, so callers that go straight on to the card's children
// assert first.
QWidget* balamCard(QWidget* tab, bool chandrabalam)
{
    for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("panchangBalamCard"))) {
        if (card->property("chandrabalam").toBool() == chandrabalam) {
            return card;
        }
    }
    return nullptr;
}

// The chip indexes of each status block of a card, in the card's order.
std::vector<std::pair<QString, std::vector<int>>> statusBlocks(QWidget* card)
{
    // A vector of pairs and not a map: a card repeats the same statuses for each span of the day,
    // and both the repetition and the order are under test.
    std::vector<std::pair<QString, std::vector<int>>> blocks;
    for (QWidget* chips : card->findChildren<QWidget*>(QStringLiteral("panchangBalamChips"))) {
        std::vector<int> indexes;
        for (QWidget* chip : chips->findChildren<QWidget*>(QStringLiteral("panchangBalamChip"))) {
            indexes.push_back(chip->property("index").toInt());
        }
        blocks.emplace_back(chips->property("status").toString(), indexes);
    }
    return blocks;
}

// The block number runs through the whole card and does not restart at each span. It is needed
// because the same birth index has a chip under each span. The block must exist, but an index
// absent from it gives an empty string, so comparing the text also checks that the chip stands in
// the expected block.
QString chipText(QWidget* card, int block, int index)
{
    const auto chipsList = card->findChildren<QWidget*>(QStringLiteral("panchangBalamChips"));
    for (QWidget* chip : chipsList.at(block)->findChildren<QWidget*>(QStringLiteral("panchangBalamChip"))) {
        if (chip->property("index").toInt() == index) {
            return chip->findChild<QLabel*>(QStringLiteral("panchangBalamChipText"))->text();
        }
    }
    return {};
}

TEST(PanchangPersonalTab, ChandrabalamListsEachSignOfTheDayByStatusWithItsAshtamaSign)
{
    const DailyPanchang day = balamDay();
    PanchangPersonalTab tab(day);
    QWidget* card = balamCard(&tab, true);
    ASSERT_NE(card, nullptr);
    // The Pisces span ending exactly at sunrise is dropped; Taurus is cut at the next sunrise.
    const auto spans = card->findChildren<QLabel*>(QStringLiteral("panchangBalamSpan"));
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(spans.size(), 2);
    // The expected texts come from the view's own formatter, so this test is about which spans are
    // shown and where they end, not about how a time is written.
    const PanchangView view(day);
    EXPECT_EQ(spans[0]->text(), view.formatUptoEnd(span(hours(0), hours(10), 0)));
    // The source span runs to hour 40; the expected one ends at 24, the next sunrise.
    EXPECT_EQ(spans[1]->text(), view.formatUptoEnd(span(hours(10), hours(24), 1)));
    const auto blocks = statusBlocks(card);
    ASSERT_EQ(blocks.size(), 6u);
    using Block = std::pair<QString, std::vector<int>>;
    // Counting from the birth sign to the Moon's sign, both included, gives (moon - birth + 12) %
    // 12 + 1. With the Moon in Aries (0), Gemini (2) gives 11 and is favourable, Virgo (5) gives 8
    // and is unfavourable, Leo (4) gives 9 and needs a pooja. The Block alias also keeps the comma
    // of the pair's template arguments out of the macro call.
    EXPECT_EQ(blocks[0], Block(QStringLiteral("favorable"), {0, 2, 3, 6, 7, 10}));
    EXPECT_EQ(blocks[1], Block(QStringLiteral("unfavorable"), {1, 5, 9}));
    EXPECT_EQ(blocks[2], Block(QStringLiteral("pujaNeeded"), {4, 8, 11}));
    // Moon in Aries: the day is ashtama for Virgo; in Taurus, for Libra.
    QStringList ashtama;
    for (QWidget* line : card->findChildren<QWidget*>(QStringLiteral("iconText"))) {
        ashtama << line->property("text").toString();
    }
    // Two lines for each of the two spans, the sign first and its padas second, so entry 2 opens
    // the Taurus span. The ashtama sign is the one from which the Moon stands eighth: (0 - 7 + 12)
    // % 12 = 5 for Aries and (1 - 7 + 12) % 12 = 6 for Taurus.
    ASSERT_EQ(ashtama.size(), 4);
    EXPECT_EQ(ashtama[0], translate("ashtamaChandra") + QStringLiteral(" · ") + signOrNakshatraName(true, 5));
    EXPECT_EQ(ashtama[1], ashtamaChandraPadas(0));
    EXPECT_EQ(ashtama[2], translate("ashtamaChandra") + QStringLiteral(" · ") + signOrNakshatraName(true, 6));
    EXPECT_EQ(chipText(card, 0, 0), signOrNakshatraName(true, 0));
}

TEST(PanchangPersonalTab, TarabalamNamesEachStarsTaraAndNeverNeedsAPooja)
{
    const DailyPanchang day = balamDay();
    PanchangPersonalTab tab(day);
    QWidget* card = balamCard(&tab, false);
    ASSERT_NE(card, nullptr);
    // The day touches two nakshatra spans: Ashwini until hour 8, then Bharani, which lasts beyond
    // the next sunrise.
    EXPECT_EQ(card->findChildren<QLabel*>(QStringLiteral("panchangBalamSpan")).size(), 2);
    for (const auto& [status, indexes] : statusBlocks(card)) {
        EXPECT_NE(status, QStringLiteral("pujaNeeded"));
    }
    // Moon in Ashwini: block 0 is the favourable stars, block 1 the unfavourable ones.
    struct Case {
        int block;
        int birth;
        const char* tara;
    };
    // The tara repeats in cycles of nine: (moon - birth + 27) % 27 % 9, with 0 for Janma. For the
    // Moon in Ashwini (0), birth star 26 gives 1, Sampat; birth star 1 gives 26 % 9 = 8, Parama
    // Mitra; birth stars 9 and 18 give 18 % 9 and 9 % 9, both 0 and so Janma again.
    for (const Case c : {Case {1, 0, "Janma"}, Case {0, 26, "Sampat"}, Case {0, 1, "Parama Mitra"},
             Case {1, 9, "Janma"}, Case {1, 18, "Janma"}}) {
        SCOPED_TRACE(c.birth);
        EXPECT_EQ(chipText(card, c.block, c.birth),
            signOrNakshatraName(false, c.birth) + QStringLiteral(" · ") + translate(c.tara));
    }
    // The personal tab holds no ashtama line for the stars.
    EXPECT_TRUE(card->findChildren<QWidget*>(QStringLiteral("iconText")).isEmpty());
}

TEST(PanchangPersonalTab, TheTwoCardsStandSideBySideFrom700)
{
    const DailyPanchang day = balamDay();
    struct Case {
        int width;
        bool sideBySide;
    };
    // 699 and 700 sit on both sides of the switch. A new tab is built for each width, so no case
    // inherits the arrangement of the one before.
    for (const Case c : {Case {699, false}, Case {700, true}, Case {1200, true}, Case {699, false}}) {
        SCOPED_TRACE(c.width);
        PanchangPersonalTab tab(day);
        tab.resize(c.width, 2000);
        tab.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(tab.sideBySide(), c.sideBySide);
        QWidget* chandra = balamCard(&tab, true);
        QWidget* tara = balamCard(&tab, false);
        // y() is relative to the parent widget, so this comparison holds its meaning only while
        // both cards have the same parent.
        EXPECT_EQ(chandra->y() == tara->y(), c.sideBySide);
        if (c.sideBySide) {
            EXPECT_EQ(chandra->width(), tara->width());
            // The gap is measured from the right edge of the Chandrabalam card to the left edge of
            // the other, which also fixes their order; the stacked case below does the same from
            // bottom to top.
            EXPECT_EQ(tara->x() - chandra->x() - chandra->width(), 12);
        } else {
            EXPECT_EQ(tara->y() - chandra->y() - chandra->height(), 12);
        }
    }
    EXPECT_EQ(balamChipWidth(316), 100);
}

// The amanta row opens the first section and kaliyugaYear the last, with or without the roles
// between them, so the layout test can use these two cards as the outer columns.
std::vector<PanchangRowTab::Section> calendarSections(bool withRoles)
{
    std::vector<PanchangRowTab::Section> sections;
    sections.push_back({QStringLiteral("sectionLunarMonth"), QStringLiteral("Lunar"),
        {{QStringLiteral("amanta"), QStringLiteral("Amanta"), QStringLiteral("Phalguna")}}});
    if (withRoles) {
        PanchangRows roles;
        // The roles all get the same value text, so any difference in where the values start can
        // come only from the labels.
        for (const QString& key : annualRoleKeys()) {
            roles.push_back({key, translate(key), QStringLiteral("Sun · Sunday")});
        }
        sections.push_back({QStringLiteral("sectionMantriMandala"), QStringLiteral("Roles"), roles});
    }
    sections.push_back({QStringLiteral("sectionOtherCalendars"), QStringLiteral("Other"),
        {{QStringLiteral("kaliyugaYear"), QStringLiteral("Kaliyuga"), QStringLiteral("5125")}}});
    return sections;
}

// Returns the first card with this key, so it suits keys that occur once in a tab; rows that share
// a key, such as two clock rows, cannot be told apart by it. Null when there is none.
QWidget* rowCardOf(QWidget* tab, const QString& key)
{
    for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("panchangCard"))) {
        if (card->property("rowKey").toString() == key) {
            return card;
        }
    }
    return nullptr;
}

TEST(PanchangCalendarsTab, SectionsStandInEqualColumnsFrom850)
{
    const DailyPanchang day = balamDay();
    struct Case {
        int width;
        bool withRoles;
        bool sideBySide;
    };
    // The switch lies at 850 for two sections as well as for three: the number of columns does not
    // move it.
    for (const Case c : {Case {849, true, false}, Case {850, true, true}, Case {1600, true, true},
             Case {849, false, false}, Case {850, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << (c.withRoles ? " with roles" : " without"));
        PanchangRowTab tab(day, std::nullopt, QStringLiteral("calendarsTab"), calendarSections(c.withRoles));
        tab.resize(c.width, 3000);
        tab.show();
        QCoreApplication::processEvents();
        const auto titles = tab.findChildren<QLabel*>(QStringLiteral("panchangSectionTitle"));
        ASSERT_EQ(titles.size(), c.withRoles ? 3 : 2);
        for (int i = 1; i < titles.size(); ++i) {
            // Titles on one line mean columns; when the sections are stacked, each later title
            // must differ in height from the first.
            EXPECT_EQ(titles[i]->y() == titles[0]->y(), c.sideBySide);
        }
        QWidget* first = rowCardOf(&tab, QStringLiteral("amanta"));
        QWidget* last = rowCardOf(&tab, QStringLiteral("kaliyugaYear"));
        ASSERT_TRUE(first && last);
        if (c.sideBySide) {
            // Equal widths of the outermost cards stand for equal columns. Their tops can be
            // compared because each is the first row of its section.
            EXPECT_EQ(first->width(), last->width());
            EXPECT_EQ(first->y(), last->y());
        } else {
            EXPECT_GT(last->y(), first->y());
        }
    }
}

TEST(PanchangCalendarsTab, RoleValuesStartAtOneHorizontalPosition)
{
    const DailyPanchang day = balamDay();
    PanchangRowTab tab(day, std::nullopt, QStringLiteral("calendarsTab"), calendarSections(true));
    tab.resize(1600, 3000);
    tab.show();
    QCoreApplication::processEvents();
    // Sets collapse equal numbers, so a size of 1 means that all role cards agree. With no roles
    // the size would be 0 and the test would fail too.
    std::set<int> valueStarts;
    std::set<int> labelWidths;
    for (const QString& key : annualRoleKeys()) {
        QWidget* card = rowCardOf(&tab, key);
        ASSERT_NE(card, nullptr) << key.toStdString();
        auto* label = card->findChild<QLabel*>(QStringLiteral("panchangCardLabel"));
        auto* value = card->findChild<QWidget*>(QStringLiteral("panchangCardValue"));
        // The position is taken inside the role's own card, so it does not matter where the cards
        // stand in the column.
        valueStarts.insert(value->x());
        labelWidths.insert(label->width());
    }
    EXPECT_EQ(valueStarts.size(), 1u);
    EXPECT_EQ(labelWidths.size(), 1u);
}

TEST(PanchangCalendarsTab, RoleLabelsTakeTheWidestNameUpTo45PercentOfTheInnerWidthLess44)
{
    struct Case {
        int widest;
        int inner;
        int expected;
    };
    // The label gets the widest name plus 2, capped at 45 percent of (inner - 44). For an inner
    // width of 400 the cap is 0.45 * 356 = 160.2, so 160: a name of 100 gives 102, 158 just
    // reaches the cap and 300 is held at it. At 30 the remainder is negative and the width becomes
    // 0.
    for (const Case c : {Case {100, 400, 102}, Case {158, 400, 160}, Case {300, 400, 160}, Case {50, 30, 0}}) {
        SCOPED_TRACE(testing::Message() << c.widest << " in " << c.inner);
        EXPECT_EQ(panchangRoleLabelWidth(c.widest, c.inner), c.expected);
    }
}

// Whether a card shows its value beside its label (a label-value or time card) or below it.
bool valueBesideLabel(QWidget* card)
{
    auto* label = card->findChild<QLabel*>(QStringLiteral("panchangCardLabel"));
    auto* value = card->findChild<QWidget*>(QStringLiteral("panchangCardValue"));
    // Beside means that the value begins above the label's lower edge and to the right of its left
    // edge, so tops that differ slightly still count. Both children must exist in the card.
    return value->y() < label->y() + label->height() && value->x() > label->x();
}

// Collects the icons that are labels of their own, such as the one leading a card; icons drawn
// within a line of text are gathered by inlineIconsOf.
QStringList iconsOf(QWidget* widget)
{
    QStringList names;
    for (QLabel* icon : widget->findChildren<QLabel*>(QStringLiteral("panchangIcon"))) {
        names << icon->property("iconName").toString();
    }
    return names;
}

QStringList inlineIconsOf(QWidget* widget)
{
    QStringList names;
    for (IconText* text : widget->findChildren<IconText*>()) {
        names << text->iconNames();
    }
    return names;
}

TEST(PanchangRowTab, EachRowGetsTheCardOfItsSectionAndItsNamesTheirIcons)
{
    DailyPanchang day = balamDay();
    // The dark half: the tithi at sunrise is the 18th.
    day.values.push_back({QStringLiteral("tithi"), span(hours(0), hours(5), 17)});
    // The key serves both as the card's identity and as the translation key of its label.
    const auto row = [](const char* key, const QString& value) {
        return PanchangRow {QLatin1String(key), translate(key), value};
    };
    const QString aries = translate("aries");
    std::vector<PanchangRowTab::Section> sections = {
        {QStringLiteral("panchang"), QString(),
            {row("vara", QStringLiteral("Monday")), row("paksha", QStringLiteral("Krishna")),
                row("sunNakshatra", translate("revati")), row("moonSign", QString())}},
        {QStringLiteral("sectionRituAyana"), QString(), {row("drikRitu", translate("vasanta"))}},
        {QStringLiteral("sectionOther"), QString(),
            {row("sunrise", QStringLiteral("06:20 AM")), row("rahuKalam", aries + QStringLiteral(" and more"))}},
    };
    PanchangRowTab tab(day, std::nullopt, QStringLiteral("dailyPanchang"), sections);
    tab.resize(1000, 3000);
    tab.show();
    QCoreApplication::processEvents();

    struct Case {
        const char* key;
        bool beside;
        QString icon;
    };
    // sunrise and rahuKalam come from the same section yet get different cards, so the section
    // alone does not decide. An empty icon name means that the leading icon is not checked for
    // that row.
    for (const Case& c : {Case {"vara", true, QString()}, Case {"paksha", true, QStringLiteral("paksha_krishna")},
             Case {"sunNakshatra", true, QStringLiteral("planet_sun")}, Case {"drikRitu", true, QString()},
             Case {"sunrise", true, QStringLiteral("sunrise")}, Case {"rahuKalam", false, QString()}}) {
        SCOPED_TRACE(c.key);
        QWidget* card = rowCardOf(&tab, QLatin1String(c.key));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(valueBesideLabel(card), c.beside);
        if (!c.icon.isEmpty()) {
            // value(0) gives an empty string for a card without icons, so the case fails with a
            // message instead of reading past the end.
            EXPECT_EQ(iconsOf(card).value(0), c.icon);
        }
    }
    // Names inside values are drawn with their icons; a time is plain.
    EXPECT_EQ(inlineIconsOf(rowCardOf(&tab, QStringLiteral("sunNakshatra"))), QStringList {"nakshatra_26"});
    EXPECT_EQ(inlineIconsOf(rowCardOf(&tab, QStringLiteral("drikRitu"))), QStringList {"ritu_vasanta"});
    EXPECT_EQ(inlineIconsOf(rowCardOf(&tab, QStringLiteral("rahuKalam"))), QStringList {"sign_0"});
    EXPECT_TRUE(inlineIconsOf(rowCardOf(&tab, QStringLiteral("sunrise"))).isEmpty());
    // The Moon's signs through the day, each line with its sign's icon.
    EXPECT_EQ(
        inlineIconsOf(rowCardOf(&tab, QStringLiteral("moonSign"))), (QStringList {"sign_11", "sign_0", "sign_1"}));
}

TEST(IconTextView, WrapsToItsWidthAndBreaksAtLineFeeds)
{
    const auto segmenter = panchangSegmenter();
    const QString aries = translate("aries");
    IconText one(segmenter, aries + QStringLiteral(" Upto 14:05"));
    IconText two(segmenter, aries + QStringLiteral(" Upto 14:05\n") + translate("taurus"));
    EXPECT_EQ(one.iconNames(), QStringList {"sign_0"});
    EXPECT_EQ(two.iconNames(), (QStringList {"sign_0", "sign_1"}));
    // Heights depend on the font, so the checks are a lower bound for one line and comparisons: a
    // line feed adds height at the same width, and a width of 40 forces the single line to wrap.
    EXPECT_GE(one.heightForWidth(400), 18);
    EXPECT_GT(two.heightForWidth(400), one.heightForWidth(400));
    EXPECT_GT(one.heightForWidth(40), one.heightForWidth(400));
}

TEST(PanchangIntervalsTab, SignsTheirIconsPanchakaItsSymbolsAndNotesAsText)
{
    const DailyPanchang day = balamDay();
    const QString rahita = translate("panchakaRahita");
    // The Aries value has two lines, the second a pushkara time. The row with an empty key is the
    // one expected as a plain note. Both panchaka rows use the key clock, so their good or bad
    // mark cannot come from the key.
    std::vector<PanchangRowTab::Section> sections = {
        {QStringLiteral("lagna"), translate("udayaLagna"),
            {{QStringLiteral("sign_0"), translate("aries"),
                 QStringLiteral("06:00 AM – Upto 08:00 AM\n") + translate("pushkaraBhaga")
                     + QStringLiteral(": 07:10 AM")},
                {QString(), translate("pushkaraBhaga"), translate("pushkaraConventionNote")}}},
        {QStringLiteral("panchaka"), rahita,
            {{QStringLiteral("clock"), rahita + QStringLiteral(" · ") + translate("panchakaRahitaMeaning"),
                 QStringLiteral("06:00 AM – Upto 07:00 AM")},
                {QStringLiteral("clock"),
                    translate("agniPanchaka") + QStringLiteral(" · ") + translate("agniPanchakaMeaning"),
                    QStringLiteral("07:00 AM – Upto 08:00 AM")}}},
    };
    PanchangRowTab tab(day, std::nullopt, QStringLiteral("intervalsTab"), sections);
    tab.resize(1000, 3000);
    tab.show();
    QCoreApplication::processEvents();
    auto* sunrise = tab.findChild<QLabel*>(QStringLiteral("panchangSunriseLine"));
    ASSERT_NE(sunrise, nullptr);
    EXPECT_TRUE(sunrise->text().startsWith(translate("sunrise") + QStringLiteral(": ")));
    QWidget* aries = rowCardOf(&tab, QStringLiteral("sign_0"));
    ASSERT_NE(aries, nullptr);
    EXPECT_EQ(iconsOf(aries), QStringList {"sign_0"});
    EXPECT_EQ(aries->findChildren<IconText*>().size(), 2); // one per line
    const auto notes = tab.findChildren<QLabel*>(QStringLiteral("panchangNote"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]->text(), translate("pushkaraConventionNote"));
    // Symbols are read in widget order, which follows the rows: the rahita span is good, the agni
    // one is not.
    std::vector<bool> good;
    for (QLabel* symbol : tab.findChildren<QLabel*>(QStringLiteral("panchangStatusSymbol"))) {
        good.push_back(symbol->property("good").toBool());
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(good, (std::vector<bool> {true, false}));
}

} // namespace
} // namespace kelvora
