/*
 * Opens and checks a sealed list of quotations and picks one by the calendar day. A request is
 * answered at once when the entries are held; otherwise it joins the waiting list and starts a
 * load if none is running. The source hands its bytes to finish, which opens them with the key,
 * parses them and answers those who still wait. The state has no lock, so requests and the
 * source's answer must not run at the same time on different threads.
 */
#include "documents/welcome_catalog.h"

#include <utility>

#include <QFile>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "documents/session_container.h"

namespace kelvora {

namespace {

// The key the shipped catalog is sealed with; a setting may name another for a re-sealed catalog.
constexpr char kDefaultCatalogKey[] = "b7JNNbgpKas6tvxp/hXKJpQb7TSH3D/pxS5qt11iGSY=";

[[noreturn]] void fail(const char* message)
{
    throw TypeError(QString::fromLatin1(message));
}

} // namespace

std::vector<QuoteEntry> parseWelcomeCatalog(const QByteArray& text)
{
    return parseWelcomeCatalog(parseJson(text));
}

std::vector<QuoteEntry> parseWelcomeCatalog(const Json& catalog)
{
    if (!catalog.is_object()) {
        fail("Invalid catalog.");
    }
    const auto version = catalog.find("version");
    const auto entries = catalog.find("entries");
    // The end tests come before the iterators are read, so a missing member fails here instead of
    // being dereferenced.
    if (version == catalog.end() || !version->is_number() || *version != 1 || entries == catalog.end()
        || !entries->is_array()) {
        fail("Invalid catalog.");
    }
    // An accepted catalog has 1 to 64 entries, so a day's index always exists.
    if (entries->empty() || entries->size() > std::size_t(kWelcomeCatalogMaxEntries)) {
        fail("Invalid catalog count.");
    }
    std::vector<QuoteEntry> result;
    result.reserve(entries->size());
    for (const Json& entry : *entries) {
        if (!entry.is_object()) {
            fail("Invalid catalog entry.");
        }
        const auto text = entry.find("text");
        const auto author = entry.find("author");
        if (text == entry.end() || author == entry.end() || !text->is_string() || !author->is_string()) {
            fail("Invalid catalog entry.");
        }
        QuoteEntry quote {toQString(*text), toQString(*author)};
        // Trimming serves only the blank test; the length counts surrounding blanks, so 240 units
        // pass and 241 fail. One bad entry rejects the whole catalog.
        if (quote.text.trimmed().isEmpty() || quote.author.trimmed().isEmpty()
            || quote.text.size() > kQuoteTextMaxLength || quote.author.size() > kQuoteAuthorMaxLength) {
            fail("Invalid catalog entry length.");
        }
        result.push_back(std::move(quote));
    }
    return result;
}

QByteArray welcomeCatalogKey(const Preferences* preferences)
{
    if (preferences) {
        if (const auto stored = preferences->string(QString::fromLatin1(kWelcomeCatalogKeyPreference))) {
            // Base64 decoding skips characters it doesn't know, so the decoded size decides
            // whether the value is used.
            QByteArray key = QByteArray::fromBase64(stored->toLatin1());
            if (key.size() == kSessionKeySize) {
                return key;
            }
        }
    }
    return QByteArray::fromBase64(QByteArray(kDefaultCatalogKey));
}

int quoteIndexForDate(QDate date, int count)
{
    if (count <= 0) {
        return -1;
    }
    const qint64 day = date.toJulianDay();
    // The second step lifts a negative remainder into range: with 7 entries, day 10 gives 3, day
    // 11 gives 4 and day -1 gives 6.
    return int(((day % count) + count) % count);
}

WelcomeCatalog::WelcomeCatalog(Clock clock, Source source, std::function<QByteArray()> key)
    : m_clock(std::move(clock))
    , m_source(std::move(source))
    , m_key(std::move(key))
{
}

WelcomeCatalog& WelcomeCatalog::instance(const QString& assetRoot, const Preferences* preferences)
{
    // This source reads the file before it returns, so a load here ends within the call.
    // `preferences` is kept as a pointer and read at each load, so it must outlive the catalog's
    // loads.
    static WelcomeCatalog catalog([] { return QDateTime::currentDateTime(); },
        [path = assetRoot + QString::fromLatin1(kWelcomeCatalogAsset)](
            const std::function<void(std::optional<QByteArray>)>& done) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                done(std::nullopt);
                return;
            }
            done(file.readAll());
        },
        [preferences] { return welcomeCatalogKey(preferences); });
    return catalog;
}

void WelcomeCatalog::quoteOfTheDay(QObject* context, Answer answer)
{
    if (m_entries) {
        answer(today());
        return;
    }
    // Queued before loading, because the source may answer inside load(). The flag tells a context
    // that has died from one that was never given, as both read as null.
    m_waiting.push_back({context, context != nullptr, std::move(answer)});
    if (!m_pending) {
        load();
    }
}

void WelcomeCatalog::preload()
{
    if (!m_entries && !m_pending) {
        load();
    }
}

void WelcomeCatalog::load()
{
    // Set before the source runs; a source that answers at once clears it in finish, and setting
    // it afterwards would leave it stuck.
    m_pending = true;
    m_source([this](const std::optional<QByteArray>& sealed) { finish(sealed); });
}

void WelcomeCatalog::finish(const std::optional<QByteArray>& sealed)
{
    if (sealed) {
        try {
            QByteArray key = m_key();
            const Json catalog = [&] {
                try {
                    return openSessionContainer(*sealed, key);
                } catch (...) {
                    // The key is wiped on failure as well as on success.
                    wipeBytes(key);
                    throw;
                }
            }();
            wipeBytes(key);
            // Assigned only after the whole catalog has passed, so a failure leaves no partial
            // list.
            m_entries = parseWelcomeCatalog(catalog);
        } catch (const KelvoraError&) {
            // No quote then; the next request loads again.
        } catch (const Json::exception&) {
        }
    }
    m_pending = false;
    const std::optional<QuoteEntry> quote = m_entries ? today() : std::nullopt;
    // The list is emptied and the pending flag cleared before any answer runs, so an answer may
    // ask again without disturbing this loop.
    auto waiting = std::exchange(m_waiting, {});
    for (Waiter& waiter : waiting) {
        if (!waiter.guarded || waiter.context) {
            waiter.answer(quote);
        }
    }
}

std::optional<QuoteEntry> WelcomeCatalog::today() const
{
    if (!m_entries || m_entries->empty()) {
        return std::nullopt;
    }
    return (*m_entries)[std::size_t(quoteIndexForDate(m_clock().date(), int(m_entries->size())))];
}

} // namespace kelvora
