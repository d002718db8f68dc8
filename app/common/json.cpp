/*
 * Parses text into ordered JSON, writes it back, and reads typed members from it. Parsing feeds
 * the library's event parser into a builder that keeps a stack of open containers, and the
 * finished tree is left in the root that `parseRange` returns. Failures in parsing and in the
 * typed reads surface as TypeError, so callers need not handle the library's own exceptions there.
 * The typed reads all go through `requireKey` and then check the type before converting.
 */
#include "common/json.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/errors.h"

namespace kelvora {

namespace {

using Members = Json::object_t::Container;

// Gives the vector beneath the ordered map, so members can be appended without a key search.
// `object` must already be an object: for any other type `get_ptr` gives null.
Members& membersOf(Json& object)
{
    return *object.get_ptr<Json::object_t*>();
}

// Below this size a pairwise search costs less than a hash table.
constexpr std::size_t kSmallObject = 16;

// Folds repeated keys as the ordered map's own lookup did: the last value in the first key's place.
void foldRepeatedKeys(Members& members)
{
    const std::size_t n = members.size();
    bool repeated = false;
    if (n <= kSmallObject) {
        for (std::size_t i = 1; i < n && !repeated; ++i) {
            // Compares each key with those before it, at most 120 comparisons for 16 members.
            repeated = std::any_of(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(i),
                [&](const auto& m) { return m.first == members[i].first; });
        }
    } else {
        // The views point at the keys inside `members`, which must not change while the set is in
        // use.
        std::unordered_set<std::string_view> seen;
        seen.reserve(n);
        for (const auto& m : members) {
            if (!seen.insert(m.first).second) {
                repeated = true;
                break;
            }
        }
    }
    if (!repeated) {
        return;
    }
    // For a:1, b:2, a:3 the third entry finds "a" at place 0 and overwrites its value, giving a:3,
    // b:2.
    Members folded;
    folded.reserve(n);
    std::unordered_map<std::string_view, std::size_t> place;
    for (auto& [key, value] : members) {
        const auto [it, first] = place.emplace(key, folded.size());
        if (first) {
            // The key is copied rather than moved, because the views in `place` still refer to the
            // text in `members`.
            folded.emplace_back(key, std::move(value));
        } else {
            folded[it->second].second = std::move(value);
        }
    }
    members.swap(folded);
}

// Builds the value as nlohmann's own DOM parser does, with two differences: a member is appended
// without the ordered map's linear search for its key (which made an object of n keys cost n²),
// repeated keys being folded once when the object closes; and nesting deeper than
// kJsonMaxDepth is refused here, so no later recursive copy or dump can exhaust the stack.
class OrderedJsonBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Keeps references to the root and the message, so both must outlive the builder.
    OrderedJsonBuilder(Json& root, std::size_t maxDepth, const QString& depthMessage)
        : m_root(root)
        , m_maxDepth(maxDepth)
        , m_depthMessage(depthMessage)
    {
    }

    bool null() { return place(nullptr); }
    bool boolean(bool value) { return place(value); }
    bool number_integer(number_integer_t value) { return place(value); }
    bool number_unsigned(number_unsigned_t value) { return place(value); }
    // The number's source text is dropped, so 1.10 is kept as a double and written back as 1.1.
    bool number_float(number_float_t value, const string_t&) { return place(value); }
    bool string(string_t& value) { return place(std::move(value)); }
    bool binary(binary_t& value) { return place(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool key(string_t& key)
    {
        Members& members = membersOf(*m_open.back());
        members.emplace_back(std::move(key), nullptr);
        // The null just appended is a placeholder for the value that comes next. The pointer is
        // used before another key can be added, so growth of the vector cannot leave it dangling.
        m_member = &members.back().second;
        return true;
    }
    bool end_object()
    {
        // Folding has to wait until the object closes: it moves members, which would break
        // pointers to a container still open inside it.
        foldRepeatedKeys(membersOf(*m_open.back()));
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }

    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& error)
    {
        // Throwing here ends the parse at once, so no half-built tree is returned.
        throw TypeError(QString::fromUtf8(error.what()));
    }

private:
    bool place(Json value)
    {
        slotFor(std::move(value));
        return true;
    }

    // Stores a value where the parser now stands and returns its address: the root when nothing is
    // open, the end of an open list, or the member named by the last key.
    Json* slotFor(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            auto& items = *parent.get_ptr<Json::array_t*>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool open(Json::value_t type)
    {
        // Checked before the new container is added: with a limit of 2, "[[1]]" passes and
        // "[[[1]]]" fails at the third bracket.
        if (m_open.size() >= m_maxDepth) {
            throw TypeError(m_depthMessage);
        }
        m_open.push_back(slotFor(Json(type)));
        return true;
    }

    Json& m_root;
    std::size_t m_maxDepth;
    const QString& m_depthMessage;
    // The open objects and arrays, outermost first. A pointer stays valid: nothing is added to a
    // container while one of its members is still open.
    std::vector<Json*> m_open;
    // Set by `key` and meaningful only until that member's value is stored.
    Json* m_member = nullptr;
};

template <typename Iterator>
Json parseRange(Iterator first, Iterator last, std::size_t maxDepth = kJsonMaxDepth,
    const QString& depthMessage = QStringLiteral("JSON nesting exceeds limit."))
{
    Json root;
    // A caller can lower the limit but not raise it: 1000 still becomes kJsonMaxDepth.
    OrderedJsonBuilder builder(root, std::min(maxDepth, kJsonMaxDepth), depthMessage);
    try {
        // The returned flag can be ignored because the builder's callbacks either return true or
        // throw.
        Json::sax_parse(first, last, &builder);
    } catch (const Json::exception& e) {
        throw TypeError(QString::fromUtf8(e.what()));
    }
    return root;
}

} // namespace

std::string jsonCompact(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonPretty(const Json& value)
{
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

QByteArray jsonPrettyBytes(const Json& value)
{
    return QByteArray::fromStdString(jsonPretty(value));
}

Json parseJson(const std::string& text)
{
    return parseRange(text.begin(), text.end());
}

Json parseJson(const QByteArray& text)
{
    return parseRange(text.begin(), text.end());
}

Json parseJson(const QByteArray& text, std::size_t maxDepth, const QString& depthMessage)
{
    return parseRange(text.begin(), text.end(), maxDepth, depthMessage);
}

void appendNewMember(Json& object, std::string key, Json value)
{
    // A key already present would give the object two members of that name, with lookups finding
    // the first. Appending may also move the existing members, so references to them do not
    // survive the call.
    membersOf(object).emplace_back(std::move(key), std::move(value));
}

const Json& requireKey(const Json& map, const char* key)
{
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    const auto it = map.find(key);
    if (it == map.end()) {
        throw TypeError(QStringLiteral("Missing key: %1").arg(QLatin1String(key)));
    }
    // The reference points into `map` and lasts only while that value lives unchanged, so do not
    // keep it from a temporary.
    return *it;
}

QString requireString(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    if (!v.is_string()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return toQString(v);
}

bool requireBool(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    if (!v.is_boolean()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return v.get<bool>();
}

double requireNumber(const Json& map, const char* key)
{
    const Json& v = requireKey(map, key);
    // Integers pass too, so 3 reads as 3.0; those beyond 2^53 may be rounded.
    if (!v.is_number()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return v.get<double>();
}

long long requireInteger(const Json& map, const char* key)
{
    // The parser stores non-negative whole numbers as unsigned, so an ordinary 5 takes the range
    // check as well. 5.0 is a floating-point value and is refused.
    const Json& v = requireKey(map, key);
    // An unsigned value above the signed range would wrap (2^64 - 1 reading as -1).
    if (!v.is_number_integer()
        || (v.is_number_unsigned()
            && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return v.get<long long>();
}

} // namespace kelvora
