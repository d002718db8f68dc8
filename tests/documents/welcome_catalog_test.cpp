/*
 * Follows the welcome catalogue from JSON text to the entry shown on a given day. Sealed bytes are
 * opened with a 32-byte key, the plain text is parsed into entries, and the date picks one of them
 * by index. The early tests take these steps one at a time. The last one runs them together in a
 * WelcomeCatalog whose clock, byte source and key are supplied by the test, so it decides when a
 * read finishes and what day it is.
 */
#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "documents/session_container.h"
#include "documents/welcome_catalog.h"

namespace kelvora {
namespace {

Json entry(const QString& text, const QString& author)
{
    return Json {{"text", text.toStdString()}, {"author", author.toStdString()}};
}

// Numbers the entries so that a test can tell from a text which position was picked: index 2 reads
// "Saying 2". Starting from Json::array() keeps a count of 0 an empty array instead of null, so
// that case reaches the count check and not the shape check.
Json catalogOf(int count)
{
    Json entries = Json::array();
    for (int i = 0; i < count; ++i) {
        entries.push_back(entry(QStringLiteral("Saying %1").arg(i), QStringLiteral("Author %1").arg(i)));
    }
    return Json {{"version", 1}, {"entries", entries}};
}

// Turns the outcome of a parse into a string the table can compare: the error's message, or an
// empty string when the catalogue was accepted. Exceptions that are not a KelvoraError pass
// through and fail the test.
QString failureOf(const Json& catalog)
{
    try {
        parseWelcomeCatalog(QByteArray::fromStdString(catalog.dump()));
    } catch (const KelvoraError& error) {
        return error.message();
    }
    return {};
}

TEST(WelcomeCatalog, ParseChecksTheShapeCountAndEntries)
{
    EXPECT_EQ(parseWelcomeCatalog(QByteArray::fromStdString(catalogOf(64).dump())).size(), 64U);
    EXPECT_EQ(parseWelcomeCatalog(QByteArray::fromStdString(catalogOf(1).dump())).size(), 1U);

    // Wraps one value in an otherwise valid catalogue with a count of 1, so a failure can come
    // from that entry alone.
    const auto with = [](Json entryValue) {
        return Json {{"version", 1}, {"entries", Json::array({std::move(entryValue)})}};
    };
    struct Case {
        const char* what;
        Json catalog;
        const char* message;
    };
    // Limits are tested on both sides: 240 units of text pass and 241 fail, 80 units of author
    // pass and 81 fail. An empty message marks a row that must parse.
    const Case cases[] = {
        {"65 entries", catalogOf(65), "Invalid catalog count."},
        {"no entries", catalogOf(0), "Invalid catalog count."},
        {"version 2", Json {{"version", 2}, {"entries", catalogOf(1)["entries"]}}, "Invalid catalog."},
        {"entries as an object", Json {{"version", 1}, {"entries", Json::object()}}, "Invalid catalog."},
        {"no version", Json {{"entries", catalogOf(1)["entries"]}}, "Invalid catalog."},
        {"version as text", Json {{"version", "1"}, {"entries", catalogOf(1)["entries"]}}, "Invalid catalog."},
        {"an array", Json::array(), "Invalid catalog."},
        {"author a number", with(Json {{"text", "x"}, {"author", 7}}), "Invalid catalog entry."},
        {"entry a text", with(Json("x")), "Invalid catalog entry."},
        {"no author", with(Json {{"text", "x"}}), "Invalid catalog entry."},
        {"blank text", with(entry(QStringLiteral("  \t "), QStringLiteral("a"))), "Invalid catalog entry length."},
        {"blank author", with(entry(QStringLiteral("x"), QString())), "Invalid catalog entry length."},
        {"text of 241", with(entry(QString(241, QLatin1Char('t')), QStringLiteral("a"))),
            "Invalid catalog entry length."},
        {"author of 81", with(entry(QStringLiteral("x"), QString(81, QLatin1Char('a')))),
            "Invalid catalog entry length."},
        {"text of 240", with(entry(QString(240, QLatin1Char('t')), QStringLiteral("a"))), ""},
        {"author of 80", with(entry(QStringLiteral("x"), QString(80, QLatin1Char('a')))), ""},
        // Code units, not characters: 120 signs outside the basic plane are 240 units.
        {"240 units in 120 signs",
            with(entry(QString::fromUcs4(std::u32string(120, U'\U0001F31E').c_str(), 120), QStringLiteral("a"))), ""},
        {"242 units in 121 signs",
            with(entry(QString::fromUcs4(std::u32string(121, U'\U0001F31E').c_str(), 121), QStringLiteral("a"))),
            "Invalid catalog entry length."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.catalog), QString::fromLatin1(c.message));
    }
    // Blanks around a text are kept as written.
    const auto kept = parseWelcomeCatalog(
        QByteArray::fromStdString(with(entry(QStringLiteral("  x "), QStringLiteral(" a"))).dump()));
    // Blanks matter when deciding whether a text is empty, but the stored value is not trimmed.
    EXPECT_EQ(kept[0], (QuoteEntry {QStringLiteral("  x "), QStringLiteral(" a")}));
    EXPECT_THROW(parseWelcomeCatalog(QByteArrayLiteral("{not json")), TypeError);
}

TEST(WelcomeCatalog, TheShippedCatalogOpensUnderTheDefaultKey)
{
    QFile file(QStringLiteral(":/assets") + QString::fromLatin1(kWelcomeCatalogAsset));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sealed = file.readAll();
    // The container's leading marker is checked first, so a wrong or unsealed asset stops here and
    // not as a confusing key error below.
    ASSERT_TRUE(sealed.startsWith("KVSESSN1"));
    const auto entries = parseWelcomeCatalog(openSessionContainer(sealed, welcomeCatalogKey(nullptr)));
    EXPECT_EQ(entries.size(), 64U);
    // Under another key it does not open.
    EXPECT_THROW(openSessionContainer(sealed, QByteArray(32, 'k')), ArgumentError);
}

TEST(WelcomeCatalog, TheKeyComesFromItsSettingWhenThatHoldsAKey)
{
    MemoryPreferences preferences;
    const QByteArray fallback = welcomeCatalogKey(nullptr);
    ASSERT_EQ(fallback.size(), 32);
    // A store without the setting gives the same key as no store at all.
    EXPECT_EQ(welcomeCatalogKey(&preferences), fallback);
    // Twelve base64 characters without padding hold nine bytes, not 32, so the setting is passed
    // over and the default key stays in use.
    preferences.setValue(QString::fromLatin1(kWelcomeCatalogKeyPreference), QStringLiteral("dG9vIHNob3J0"));
    EXPECT_EQ(welcomeCatalogKey(&preferences), fallback);
    const QByteArray other(32, 'q');
    // Exactly 32 decoded bytes are taken as the key.
    preferences.setValue(QString::fromLatin1(kWelcomeCatalogKeyPreference), QString::fromLatin1(other.toBase64()));
    EXPECT_EQ(welcomeCatalogKey(&preferences), other);
}

TEST(WelcomeCatalog, EachDayGivesOneEntryAndTheNextDayTheNext)
{
    const QDate day(2025, 1, 14);
    const int today = quoteIndexForDate(day, 64);
    EXPECT_GE(today, 0);
    EXPECT_LT(today, 64);
    EXPECT_EQ(quoteIndexForDate(day, 64), today);
    // The remainder covers the wrap at the end of the list: after index 63 comes 0.
    EXPECT_EQ(quoteIndexForDate(day.addDays(1), 64), (today + 1) % 64);
    EXPECT_EQ(quoteIndexForDate(day.addDays(64), 64), today);
    EXPECT_EQ(quoteIndexForDate(QDate(1, 1, 1), 3), quoteIndexForDate(QDate(1, 1, 1), 3));
    // C++ % keeps the sign of its left operand, so a day count below zero would give a negative
    // index unless corrected. Early dates must still land inside the list.
    EXPECT_GE(quoteIndexForDate(QDate(-4000, 1, 1), 7), 0);
}

// A catalog whose read answers when the test says so.
struct HeldSource {
    // Counts how often the catalogue asked for bytes, which shows whether requests shared a read.
    int reads = 0;
    // Holds the completion callback of the latest read; another read replaces it. Calling it is
    // how a test ends the load.
    std::function<void(std::optional<QByteArray>)> pending;
    // The returned function captures this, so the HeldSource must outlive the catalogue that uses
    // it.
    WelcomeCatalog::Source source()
    {
        return [this](std::function<void(std::optional<QByteArray>)> done) {
            ++reads;
            pending = std::move(done);
        };
    }
};

TEST(WelcomeCatalog, RequestsShareOnePendingLoadAndAFailedLoadIsTriedAgain)
{
    const QByteArray key(32, 'z');
    const QByteArray sealed = sealSessionContainer(QByteArray::fromStdString(catalogOf(3).dump()), key);
    HeldSource held;
    QDateTime now(QDate(2025, 1, 14), QTime(10, 0));
    // The clock reads now by reference, so assigning to now later moves the catalogue to another
    // day.
    WelcomeCatalog catalog([&] { return now; }, held.source(), [key] { return key; });

    std::vector<std::optional<QuoteEntry>> answers;
    catalog.quoteOfTheDay(nullptr, [&](std::optional<QuoteEntry> q) { answers.push_back(q); });
    catalog.quoteOfTheDay(nullptr, [&](std::optional<QuoteEntry> q) { answers.push_back(q); });
    EXPECT_EQ(held.reads, 1);
    EXPECT_TRUE(catalog.loading());
    // Bytes that cannot be opened end the load, and both waiting requests are answered with no
    // entry.
    held.pending(QByteArrayLiteral("not a container"));
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(catalog.loading());

    // The failure is not kept: the next request reads again, and a context gone by then hears nothing.
    auto context = std::make_unique<QObject>();
    catalog.quoteOfTheDay(context.get(), [&](std::optional<QuoteEntry> q) { answers.push_back(q); });
    catalog.quoteOfTheDay(nullptr, [&](std::optional<QuoteEntry> q) { answers.push_back(q); });
    EXPECT_EQ(held.reads, 2);
    // Destroyed while the read is still pending. Of the two requests waiting, just the one without
    // a context answers, so the count goes from 2 to 3 and not to 4.
    context.reset();
    held.pending(sealed);
    ASSERT_EQ(answers.size(), 3U);
    ASSERT_TRUE(answers[2]);
    const int index = quoteIndexForDate(now.date(), 3);
    EXPECT_EQ(answers[2]->text, QStringLiteral("Saying %1").arg(index));

    // Loaded once, later days answer at once from the same entries.
    now = now.addDays(1);
    // No pending callback is run after this call, so the fourth answer must have arrived during
    // the call itself.
    catalog.quoteOfTheDay(nullptr, [&](std::optional<QuoteEntry> q) { answers.push_back(q); });
    EXPECT_EQ(held.reads, 2);
    ASSERT_EQ(answers.size(), 4U);
    // One day on moves one index forward, wrapping at three entries: index 2 is followed by 0.
    EXPECT_EQ(answers[3]->text, QStringLiteral("Saying %1").arg((index + 1) % 3));
}

} // namespace
} // namespace kelvora
