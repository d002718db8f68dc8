/*
 * Reads the three number tables from their JSON assets, checks them and keeps them for the
 * process. Each asset first goes through a fast reader for flat maps of numbers; if that gives
 * nothing, the whole text is read again through the JSON tree, which either accepts it or throws
 * an error that names the entry. Both ways build their records with the same templates, so they
 * apply the same keys and offsets. `loadKpHoraryTables` must have run before the lookups at the
 * end can find anything.
 */
#include "astro/kp_horary_tables.h"

#include <array>
#include <atomic>
#include <charconv>
#include <string_view>

#include <QDir>
#include <QFile>

#include "common/errors.h"

namespace kelvora {

namespace {

// Grouped so that a load can fill a separate set and replace the kept one in a single step.
struct Tables {
    std::vector<KpSubEntry> subs;
    std::vector<KpSubSubEntry> subSubs;
    std::vector<KpSubSubSubEntry> subSubSubs;
};

// Bumped after each load that kept new tables.
std::atomic<quint64> g_tablesGeneration {1};

// Written once by the start-up step before any reader exists.
Tables& tables()
{
    // Lives until the process ends, so references to its vectors stay valid; a later load replaces
    // their contents, which ends iterators and references to single entries.
    static Tables kept;
    return kept;
}

int integerKey(const Json& element, const char* key)
{
    return static_cast<int>(requireInteger(element, key));
}

void requireMap(const Json& element)
{
    // Checked before any key is read, so a number or a list in place of an entry gets this message
    // and not one about a missing key.
    if (!element.is_object()) {
        throw TypeError(QStringLiteral("KP table entry is not a map"));
    }
}

// The keys of an entry read through the JSON tree.
struct JsonFields {
    // Only a reference: the wrapper is made for one call and must not outlive the element.
    const Json& element;
    int integer(const char* key) const { return integerKey(element, key); }
    double number(const char* key) const { return requireNumber(element, key); }
};

// The keys of one flat entry: a map of numbers, each key once.
class FlatFields {
public:
    // Thrown where the entry is not of the plain form; the reading then goes through the tree.
    struct NotFlat { };

    // Both strings are views into the asset's text, which must outlive this object. False means
    // the entry is not flat enough: a repeated key or a ninth one sends the whole table to the
    // JSON tree.
    bool add(std::string_view key, std::string_view token)
    {
        if (m_count == m_fields.size()) {
            return false;
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_fields[i].key == key) {
                return false;
            }
        }
        m_fields[m_count++] = {key, token};
        return true;
    }
    int integer(const char* key) const
    {
        const std::string_view token = find(key);
        long long value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // A fraction or an exponent is no integer to the tree either; a value beyond 64 bits is
        // left to its reading.
        if (error != std::errc() || end != token.data() + token.size()) {
            // The number must use up its whole token: for "12.0" the conversion stops at the
            // point, so the entry is handed to the tree although its value is whole.
            throw NotFlat();
        }
        return static_cast<int>(value);
    }
    double number(const char* key) const
    {
        const std::string_view token = find(key);
        double value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // A number outside the range of a double, such as 1e999, also ends here.
        if (error != std::errc() || end != token.data() + token.size()) {
            throw NotFlat();
        }
        return value;
    }

private:
    std::string_view find(const char* key) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_fields[i].key == key) {
                return m_fields[i].token;
            }
        }
        // A missing key is not reported from here; the tree reader meets it again and gives the
        // message.
        throw NotFlat();
    }

    struct Field {
        std::string_view key;
        std::string_view token;
    };
    // The widest record reads seven keys, so eight places leave room for one unused key. The fixed
    // array spares an allocation per entry.
    std::array<Field, 8> m_fields {};
    std::size_t m_count = 0;
};

KpSubEntry subEntryOf(const auto& fields)
{
    // `fields` is either a `JsonFields` or a `FlatFields`. Braces evaluate from left to right, so
    // with several bad keys the first in this order is the one reported. A stored 13.3333 becomes
    // 13.33335.
    return {fields.integer("n"), fields.number("d") + 0.00005, fields.integer("sg"), fields.integer("st"),
        fields.integer("s")};
}

KpSubSubEntry subSubEntryOf(const auto& fields)
{
    // The offset is a tenth of the one for subs: a stored 13.33333 becomes 13.333335.
    return {fields.integer("n"), fields.number("d") + 0.000005, fields.integer("sg"), fields.integer("st"),
        fields.integer("s"), fields.integer("ss")};
}

KpSubSubSubEntry subSubSubEntryOf(const auto& fields)
{
    // The values are dropped; the calls matter because they throw when a key is missing or not an
    // integer. They run before "n" and "d" are read.
    for (const char* key : {"sg", "st", "s", "ss", "sss"}) {
        fields.integer(key);
    }
    return {fields.integer("n"), fields.number("d") + 0.0000005};
}

bool ascends(const auto& entries)
{
    // Looks at the last two entries only, so it must be called after every append to cover the
    // whole list. Equal degrees fail too.
    return entries.size() < 2 || entries.back().degree > entries[entries.size() - 2].degree;
}

// The shipped tables as they are written: a list of flat maps of plain numbers. Going through the
// JSON tree costs more than the rest of a chart's calculation; this reads that form alone and gives
// none for anything else (another form, a wrong entry, a wrong count), which the tree then reads
// with its messages. The numbers are read as the tree reads them, to the same doubles.
template <typename Entry, typename Make>
std::optional<std::vector<Entry>> readFlatTable(std::string_view text, std::size_t count, Make make)
{
    // The one reading position, moved by all the helpers below. A failure returns at once, so it
    // is never set back.
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
            ++at;
        }
    };
    // On a mismatch it passes over white space at most and leaves the character in place, so the
    // caller can try another: the loops ask for ',' and then for the closing bracket.
    const auto take = [&](char c) {
        skipSpace();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    };
    // A JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    const auto digitsAt = [&] {
        const std::size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - first;
    };
    const auto numberToken = [&]() -> std::optional<std::string_view> {
        skipSpace();
        const std::size_t first = at;
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        const std::size_t integerStart = at;
        const std::size_t integerDigits = digitsAt();
        // Refuses "012" but lets "0.5" through, whose integer part is the single digit 0.
        if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) {
            return std::nullopt;
        }
        if (at < text.size() && text[at] == '.') {
            ++at;
            // A point needs a digit after it: "5." is no JSON number. The exponent below follows
            // the same rule.
            if (digitsAt() == 0) {
                return std::nullopt;
            }
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
                ++at;
            }
            if (digitsAt() == 0) {
                return std::nullopt;
            }
        }
        return text.substr(first, at - first);
    };
    std::vector<Entry> entries;
    entries.reserve(count);
    if (!take('[')) {
        return std::nullopt;
    }
    try {
        // The body runs before a comma is looked for, so an empty list and a comma before the
        // closing bracket are both refused and left to the tree.
        do {
            if (!take('{')) {
                return std::nullopt;
            }
            FlatFields fields;
            do {
                if (!take('"')) {
                    return std::nullopt;
                }
                const std::size_t keyStart = at;
                // Stops at a backslash as well: an escaped key would have to be decoded before it
                // could be compared, so it goes to the tree.
                while (at < text.size() && text[at] != '"' && text[at] != '\\') {
                    ++at;
                }
                if (at == text.size() || text[at] != '"') {
                    return std::nullopt;
                }
                const std::string_view key = text.substr(keyStart, at - keyStart);
                ++at;
                if (!take(':')) {
                    return std::nullopt;
                }
                const std::optional<std::string_view> token = numberToken();
                if (!token || !fields.add(key, *token)) {
                    return std::nullopt;
                }
            } while (take(','));
            if (!take('}')) {
                return std::nullopt;
            }
            // Turns the views into numbers while the text is still there; the finished record
            // keeps no link to it. A key that is missing or of the wrong kind throws `NotFlat`
            // here.
            entries.push_back(make(fields));
            if (!ascends(entries)) {
                return std::nullopt;
            }
        } while (take(','));
    } catch (const FlatFields::NotFlat&) {
        return std::nullopt;
    }
    if (!take(']')) {
        return std::nullopt;
    }
    skipSpace();
    // Text after the closing bracket or a wrong count drops the result, so that the tree reader
    // can report it.
    if (at != text.size() || entries.size() != count) {
        return std::nullopt;
    }
    return entries;
}

template <typename Entry, typename Make>
std::vector<Entry> loadTable(
    const QString& assetRoot, const char* asset, std::size_t count, Make make, Entry (*read)(const Json&))
{
    QFile file(QDir(assetRoot).filePath(QLatin1String(asset)));
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Cannot read %1").arg(QLatin1String(asset)));
    }
    const QByteArray text = file.readAll();
    // Nothing is thrown for content at this stage: an empty result only means that the slower
    // reading below decides.
    if (std::optional<std::vector<Entry>> flat = readFlatTable<Entry>(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())), count, make)) {
        return std::move(*flat);
    }
    const Json list = parseJson(text);
    if (!list.is_array()) {
        throw TypeError(QStringLiteral("%1 is not a list").arg(QLatin1String(asset)));
    }
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (const Json& element : list) {
        try {
            entries.push_back(read(element));
        } catch (const TypeError& e) {
            // The failed entry was not appended, hence the 1: with two entries kept, the third is
            // at fault. In the degree check below it is already in the list, so the size alone is
            // its number.
            throw TypeError(
                QStringLiteral("%1 entry %2: %3").arg(QLatin1String(asset)).arg(entries.size() + 1).arg(e.message()));
        }
        if (!ascends(entries)) {
            throw TypeError(
                QStringLiteral("%1 entry %2: degrees do not ascend").arg(QLatin1String(asset)).arg(entries.size()));
        }
    }
    // Checked after the loop, so a bad entry is reported in preference to a wrong count.
    if (entries.size() != count) {
        throw TypeError(QStringLiteral("%1 holds %2 entries instead of %3")
                            .arg(QLatin1String(asset))
                            .arg(entries.size())
                            .arg(count));
    }
    return entries;
}

} // namespace

// Reads one element without regard to its neighbours; order and count are checked by `loadTable`.
KpSubEntry loadKpSubTable(const Json& element)
{
    requireMap(element);
    return subEntryOf(JsonFields {element});
}

KpSubSubEntry loadKpSubSubTable(const Json& element)
{
    requireMap(element);
    return subSubEntryOf(JsonFields {element});
}

KpSubSubSubEntry loadKpSubSubSubTable(const Json& element)
{
    requireMap(element);
    return subSubSubEntryOf(JsonFields {element});
}

std::vector<KpSubEntry> loadStars249(const QString& assetRoot)
{
    // The lambda serves the fast reader and the function pointer the tree reader; both end in
    // `subEntryOf`.
    return loadTable(
        assetRoot, "assets/249.json", 249, [](const FlatFields& f) { return subEntryOf(f); }, &loadKpSubTable);
}

std::vector<KpSubSubEntry> loadStars2193(const QString& assetRoot)
{
    return loadTable(
        assetRoot, "assets/2193.json", 2193, [](const FlatFields& f) { return subSubEntryOf(f); }, &loadKpSubSubTable);
}

std::vector<KpSubSubSubEntry> loadStars19689(const QString& assetRoot)
{
    return loadTable(
        assetRoot, "assets/19689.json", 19689, [](const FlatFields& f) { return subSubSubEntryOf(f); },
        &loadKpSubSubSubTable);
}

void loadKpHoraryTables(const QString& assetRoot, KpHoraryTableSet tableSet)
{
    // Filled apart from the kept tables: if any of the loads throws, neither those nor the counter
    // have changed.
    Tables loaded;
    loaded.subs = loadStars249(assetRoot);
    loaded.subSubs = loadStars2193(assetRoot);
    if (tableSet == KpHoraryTableSet::all) {
        loaded.subSubSubs = loadStars19689(assetRoot);
    }
    tables() = std::move(loaded);
    // Comes after the assignment and with release order, so a thread that sees the new count
    // through the acquire load below also sees the tables stored before it.
    g_tablesGeneration.fetch_add(1, std::memory_order_release);
}

quint64 kpHoraryTablesGeneration()
{
    // Starts at 1, and the first successful load makes it 2. Keep the count next to anything
    // derived from the tables and rebuild when the two differ.
    return g_tablesGeneration.load(std::memory_order_acquire);
}

const std::vector<KpSubEntry>& kpSubTable()
{
    return tables().subs;
}

const std::vector<KpSubSubEntry>& kpSubSubTable()
{
    return tables().subSubs;
}

const std::vector<KpSubSubSubEntry>& kpSubSubSubTable()
{
    // Also empty after a load with `without19689`, in which case `kpSubSubSubEntryOfNumber` finds
    // nothing for any number.
    return tables().subSubSubs;
}

std::optional<KpSubEntry> kpSubEntryOfNumber(int number)
{
    // Returns a copy, so the entry stays usable after another load. A number outside the table,
    // such as 0 or 250 where entries run from 1 to 249, gives none and no error.
    return tableEntryByNumber(kpSubTable(), number);
}

std::optional<KpSubSubEntry> kpSubSubEntryOfNumber(int number)
{
    return tableEntryByNumber(kpSubSubTable(), number);
}

std::optional<KpSubSubSubEntry> kpSubSubSubEntryOfNumber(int number)
{
    // The search goes through the entries from the front, so high numbers cost the most in this
    // longest table; keep the result rather than asking again in a loop.
    return tableEntryByNumber(kpSubSubSubTable(), number);
}

} // namespace kelvora
