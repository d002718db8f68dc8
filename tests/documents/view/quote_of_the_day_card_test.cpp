/*
 * Tests the card that shows one quotation per day: its texts, its refresh at midnight and on
 * resuming, its handling of a failed load and its cutting of long texts. FakeCatalog seals the
 * given quotations and feeds them to a real WelcomeCatalog through callbacks for the clock, the
 * read and the key. A test moves fake.now and then either waits for the card's timer or emits
 * resumed() to make the card look again.
 */
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common/application_lifecycle.h"
#include "documents/session_container.h"
#include "documents/view/home_panel.h"
#include "documents/view/main_screen_fixture.h"
#include "documents/view/quote_of_the_day_card.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Writes the quotations as JSON with a version and an entries array, then seals the text. The key
// must be the one the catalog's key callback returns, or the content could not be opened again.
QByteArray sealedCatalog(const std::vector<std::pair<QString, QString>>& quotes, const QByteArray& key)
{
    Json entries = Json::array();
    for (const auto& [text, author] : quotes) {
        entries.push_back(Json {{"text", text.toStdString()}, {"author", author.toStdString()}});
    }
    return sealSessionContainer(QByteArray::fromStdString(Json {{"version", 1}, {"entries", entries}}.dump()), key);
}

// A catalog over given quotations, a clock the test sets and a read that counts.
struct FakeCatalog {
    // Must stay declared before sealed: members are initialised in declaration order, and the
    // constructor seals with this key.
    QByteArray key = QByteArray(32, 'c');
    QDateTime now;
    QByteArray sealed;
    bool readable = true;
    int reads = 0;
    // The callbacks capture this, so a FakeCatalog has to stay at the address where it was built.
    WelcomeCatalog catalog {[this] { return now; },
        [this](const std::function<void(std::optional<QByteArray>)>& done) {
            ++reads;
            // Answers within the call, so a load is complete without running the event loop. An
            // empty optional stands for a failed read.
            done(readable ? std::optional<QByteArray>(sealed) : std::nullopt);
        },
        [this] { return key; }};
    explicit FakeCatalog(const std::vector<std::pair<QString, QString>>& quotes)
        : sealed(sealedCatalog(quotes, key))
    {
    }
};

TEST(QuoteOfTheDayCard, ShowsTheDaysQuoteAndChangesAtLocalMidnight)
{
    FakeCatalog fake({{QStringLiteral("First saying."), QStringLiteral("One")},
        {QStringLiteral("Second saying."), QStringLiteral("Two")}});
    // 300 ms before midnight.
    fake.now = QDateTime(QDate(2025, 1, 14), QTime(23, 59, 59, 700));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* card = new QuoteOfTheDayCard(fake.catalog, &host);
    column->addWidget(card);
    host.resize(600, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(card->quote());
    // A copy, because the card's own quote is replaced at midnight and the old text is still
    // needed for comparison.
    const QuoteEntry today = *card->quote();
    EXPECT_EQ(card->textLabel()->text(), QChar(0x201C) + today.text + QChar(0x201D));
    EXPECT_EQ(card->authorLabel()->text(), QStringLiteral("— ") + today.author);
    EXPECT_TRUE(card->midnightTimer().isActive());
    EXPECT_LE(card->midnightTimer().interval(), 300);

    // The delay is computed from the fake clock but runs in real time, so the clock has to be past
    // midnight before the timer fires. From 00:00:00.001 the next midnight is 86,399,999 ms away,
    // which the check on the new interval allows for.
    fake.now = QDateTime(QDate(2025, 1, 15), QTime(0, 0, 0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->quote() && card->quote()->text != today.text; }, 2000));
    EXPECT_EQ(fake.reads, 1); // the catalog stays loaded
    // The next refresh is a day away.
    EXPECT_GT(card->midnightTimer().interval(), 86'000'000);

    // Back in the foreground it refreshes at once; a hidden card schedules nothing.
    fake.now = QDateTime(QDate(2025, 1, 16), QTime(9, 0));
    Q_EMIT applicationLifecycle().resumed();
    // With two quotations the days alternate, so the 16th shows the quotation of the 14th again.
    EXPECT_EQ(card->quote()->text, today.text);
    host.hide();
    fake.now = QDateTime(QDate(2025, 1, 17), QTime(9, 0));
    Q_EMIT applicationLifecycle().resumed();
    // An unchanged text on the 17th shows that the hidden card ignored the signal, as the
    // alternation would have brought the other quotation.
    EXPECT_EQ(card->quote()->text, today.text);
}

TEST(QuoteOfTheDayCard, TakesNoRoomUntilAQuoteLoadsAndRetriesAFailedLoad)
{
    FakeCatalog fake({{QStringLiteral("Only saying."), QStringLiteral("Someone")}});
    fake.now = QDateTime(QDate(2025, 1, 14), QTime(10, 0));
    fake.readable = false;
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* card = new QuoteOfTheDayCard(fake.catalog, &host);
    column->addWidget(card);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_FALSE(card->quote());
    EXPECT_EQ(card->sizeHint().height(), 0);
    EXPECT_FALSE(card->textLabel()->isVisible());
    // The timer runs even after a failed load, so the card gets another chance without a resume.
    EXPECT_TRUE(card->midnightTimer().isActive());
    fake.readable = true;
    Q_EMIT applicationLifecycle().resumed();
    ASSERT_TRUE(card->quote());
    // One failed read and one successful read: a failure is not remembered as a loaded catalog.
    EXPECT_EQ(fake.reads, 2);
    EXPECT_TRUE(card->textLabel()->isVisible());
}

TEST(QuoteOfTheDayCard, AQuotationLongerThanSixLinesEndsInAnEllipsis)
{
    QFont font;
    font.setPixelSize(14);
    const QString longText = QString(QStringLiteral("Time ripens all beings and time destroys them. ")).repeated(12);
    const QString cut = elideToLines(longText, font, 300, 6);
    // Six lines are separated by five line breaks.
    EXPECT_EQ(cut.count(QLatin1Char('\n')), 5);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    const QString shortText = QStringLiteral("Know thyself.");
    EXPECT_EQ(elideToLines(shortText, font, 300, 6), shortText);

    FakeCatalog fake({{longText.left(240), QStringLiteral("Mahabharata")}});
    fake.now = QDateTime(QDate(2025, 1, 14), QTime(10, 0));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* card = new QuoteOfTheDayCard(fake.catalog, &host);
    column->addWidget(card);
    host.resize(220, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Lets pending layout events run, so the text is checked as cut for the card's final width.
    QCoreApplication::processEvents();
    EXPECT_LE(card->textLabel()->text().count(QLatin1Char('\n')), 5);
    EXPECT_TRUE(card->textLabel()->text().endsWith(QChar(0x2026)));
}

TEST(QuoteOfTheDayCard, TheMidnightDelayRollsOverMonthsAndYears)
{
    EXPECT_EQ(msecsToNextLocalMidnight(QDateTime(QDate(2025, 1, 31), QTime(23, 0))), 3'600'000);
    EXPECT_EQ(msecsToNextLocalMidnight(QDateTime(QDate(2024, 12, 31), QTime(12, 0))), 43'200'000);
    // Exactly at midnight the delay is a whole day and not zero, which keeps the timer from firing
    // again at once. The 29th follows here, as 2024 is a leap year.
    EXPECT_EQ(msecsToNextLocalMidnight(QDateTime(QDate(2024, 2, 28), QTime(0, 0))), 86'400'000);
}

class HomeQuoteTest : public MainScreenFixture { };

TEST_F(HomeQuoteTest, TheHomeScreenShowsTheQuoteCardAsReviewed)
{
    FakeCatalog fake({{QStringLiteral("As the crests on the heads of peacocks and the gems on the hoods of serpents, "
                                      "so stands the science of the stars at the head of the sciences of the Veda."),
        QStringLiteral("Vedanga Jyotisha")}});
    fake.now = QDateTime(QDate(2025, 1, 14), QTime(10, 0));
    controller->load();
    MainScreenParts parts;
    parts.quotes = &fake.catalog;
    MainScreen& s = showScreen(std::move(parts), 1400);
    QuoteOfTheDayCard* card = s.homeScreen()->quoteCard();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->quote());
    EXPECT_TRUE(card->textLabel()->isVisible());
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("quoteHeading"))->text(), QStringLiteral("Quote of the day"));
    // Gives pending layout and paint work time to finish before the grab.
    QTest::qWait(50);
    const QImage image = s.homeScreen()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    expectMatchesReviewedImage(image, QStringLiteral("golden/home_screen_quote_card.png"), 400);
}

} // namespace
