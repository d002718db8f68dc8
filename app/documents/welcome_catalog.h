#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include "common/json.h"

namespace kelvora {

class Preferences;

// One quotation of the welcome catalog, kept as written (blanks around it included).
struct QuoteEntry {
    QString text;
    QString author;
    bool operator==(const QuoteEntry&) const = default;
};

inline constexpr int kWelcomeCatalogMaxEntries = 64;
inline constexpr int kQuoteTextMaxLength = 240; // UTF-16 code units
inline constexpr int kQuoteAuthorMaxLength = 80;

// Checks the catalog's JSON ({"version": 1, "entries": [{"text", "author"}, …]}) and gives its
// entries in file order. Fails with TypeError "Invalid catalog.", "Invalid catalog count.",
// "Invalid catalog entry." or "Invalid catalog entry length."; text that is no JSON fails with
// the parser's TypeError.
std::vector<QuoteEntry> parseWelcomeCatalog(const QByteArray& text);
std::vector<QuoteEntry> parseWelcomeCatalog(const Json& catalog);

// The preferences key that holds the catalog's key (32 bytes, base64); a missing or malformed
// value gives the key the shipped catalog is sealed with.
inline constexpr char kWelcomeCatalogKeyPreference[] = "welcomeCatalogKey";
QByteArray welcomeCatalogKey(const Preferences* preferences);

// The shipped catalog, sealed in the session container form.
inline constexpr char kWelcomeCatalogAsset[] = "/welcome/quotes.kvwc";

// The day's entry: a fixed function of the local date, each day one entry, the next day the next.
int quoteIndexForDate(QDate date, int count);

// The holder of the catalog: loads it once, shares one pending load between all who ask, and
// gives the entry of the present local day by its clock. A failed load is forgotten, so that the
// next request tries again.
class WelcomeCatalog {
public:
    using Clock = std::function<QDateTime()>;
    // Reads the sealed catalog and answers with its bytes, or none when it cannot be read; may
    // answer later.
    using Source = std::function<void(std::function<void(std::optional<QByteArray>)> done)>;
    using Answer = std::function<void(std::optional<QuoteEntry>)>;

    WelcomeCatalog(Clock clock, Source source, std::function<QByteArray()> key);

    // The program's catalog over the assets under `assetRoot`, the local clock and the key of
    // `preferences` (none: the default key); made on the first call, later arguments are ignored.
    static WelcomeCatalog& instance(
        const QString& assetRoot = QStringLiteral(":/assets"), const Preferences* preferences = nullptr);

    // Answers with the quote of the present day, or none when the catalog could not be loaded.
    // The answer is dropped when `context` is gone by then.
    void quoteOfTheDay(QObject* context, Answer answer);
    // Starts the load ahead of the first request.
    void preload();

    const std::optional<std::vector<QuoteEntry>>& entries() const { return m_entries; }
    bool loading() const { return m_pending; }
    const Clock& clock() const { return m_clock; }

private:
    void load();
    void finish(const std::optional<QByteArray>& sealed);
    std::optional<QuoteEntry> today() const;

    Clock m_clock;
    Source m_source;
    std::function<QByteArray()> m_key;
    std::optional<std::vector<QuoteEntry>> m_entries;
    bool m_pending = false;
    struct Waiter {
        QPointer<QObject> context;
        bool guarded = false; // answered only while `context` lives
        Answer answer;
    };
    std::vector<Waiter> m_waiting;
};

} // namespace kelvora
