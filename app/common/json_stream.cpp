#include "common/json_stream.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kelvora {

namespace {

constexpr std::size_t kIndentStep = 2;

// Whether a byte of `word` is a control character, DEL, a quote, a backslash or not ASCII. Each
// test flags a byte only where one is: a borrow starts at the lowest such byte.
bool hasByteToEscape(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const auto hasZeroByte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighBits) != 0; };
    return (word & kHighBits) != 0 || ((word - kOnes * 0x20) & ~word & kHighBits) != 0
        || hasZeroByte(word ^ (kOnes * 0x7f)) || hasZeroByte(word ^ (kOnes * '"'))
        || hasZeroByte(word ^ (kOnes * '\\'));
}

// Large enough that a day of the panchang reaches the file in one write.
constexpr std::size_t kSpillSize = std::size_t {1} << 16;

} // namespace

// The library's own serializer, which `Json::dump` runs, started at each entry's depth: the bytes
// of an entry are those it has inside the whole document.
struct JsonStreamWriter::Serializer {
    explicit Serializer(std::string& buffer)
        : serializer(nlohmann::detail::output_adapter<char, std::string>(buffer), ' ', Json::error_handler_t::replace)
    {
    }
    void dump(const Json& value, std::size_t depth)
    {
        serializer.dump(value, true, false, kIndentStep, static_cast<unsigned int>(depth * kIndentStep));
    }
    nlohmann::detail::serializer<Json> serializer;
};

JsonStreamWriter::JsonStreamWriter(std::FILE* out)
    : m_out(out)
    , m_serializer(std::make_unique<Serializer>(m_buffer))
{
    m_buffer.reserve(kSpillSize * 2);
}

JsonStreamWriter::~JsonStreamWriter()
{
    flush();
}

void JsonStreamWriter::beginArray(std::string_view key)
{
    open('[', key);
}

void JsonStreamWriter::beginObject(std::string_view key)
{
    open('{', key);
}

void JsonStreamWriter::writeJson(const Json& value)
{
    m_serializer->dump(value, m_levels.size());
}

void JsonStreamWriter::finishValue()
{
    if (m_levels.empty()) {
        m_buffer += '\n';
    }
    spill();
}

void JsonStreamWriter::writeText(std::string_view text)
{
    // Printable ASCII without quote or backslash stands as it is; anything else (escapes, UTF-8,
    // bytes that are not UTF-8) is the library's to write. Eight bytes are looked at a time: the
    // dump of many days writes some twenty million bytes of keys and texts.
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (hasByteToEscape(word)) {
            m_serializer->dump(Json(std::string(text)), 0);
            return;
        }
    }
    for (const char c : text.substr(i)) {
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            m_serializer->dump(Json(std::string(text)), 0);
            return;
        }
    }
    m_buffer += '"';
    m_buffer.append(text);
    m_buffer += '"';
}

void JsonStreamWriter::writeSigned(long long value)
{
    char digits[24];
    m_buffer.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonStreamWriter::writeUnsigned(unsigned long long value)
{
    char digits[24];
    m_buffer.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonStreamWriter::end()
{
    const Level level = m_levels.back();
    m_levels.pop_back();
    if (!level.empty) {
        m_buffer += '\n';
        writeIndent(m_levels.size());
    }
    m_buffer += level.closing;
    if (m_levels.empty()) {
        m_buffer += '\n';
    }
    spill();
}

bool JsonStreamWriter::flush()
{
    if (!m_buffer.empty()) {
        m_failed |= std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size();
        m_buffer.clear();
    }
    m_failed |= std::fflush(m_out) != 0;
    return !m_failed;
}

void JsonStreamWriter::repeat(std::string_view key, std::string_view kept)
{
    startEntry(key);
    m_buffer.append(kept);
    finishValue();
}

void JsonStreamWriter::startEntry(std::string_view key)
{
    if (m_entryStarted) {
        m_entryStarted = false;
        return;
    }
    if (m_levels.empty()) {
        return;
    }
    Level& level = m_levels.back();
    m_buffer += level.empty ? "\n" : ",\n";
    level.empty = false;
    writeIndent(m_levels.size());
    if (level.closing == '}') {
        writeText(key);
        m_buffer += ": ";
    }
}

void JsonStreamWriter::open(char bracket, std::string_view key)
{
    startEntry(key);
    m_buffer += bracket;
    m_levels.push_back({bracket == '[' ? ']' : '}'});
}

void JsonStreamWriter::writeIndent(std::size_t depth)
{
    m_buffer.append(depth * kIndentStep, ' ');
}

void JsonStreamWriter::spill()
{
    if (m_holding == 0 && m_buffer.size() >= kSpillSize) {
        m_failed |= std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size();
        m_buffer.clear();
    }
}

void JsonTreeWriter::beginArray(std::string_view key)
{
    m_open.push_back(&place(Json::array(), key));
}

void JsonTreeWriter::beginObject(std::string_view key)
{
    m_open.push_back(&place(Json::object(), key));
}

void JsonTreeWriter::value(Json value, std::string_view key)
{
    place(std::move(value), key);
}

void JsonTreeWriter::end()
{
    m_open.pop_back();
}

Json& JsonTreeWriter::place(Json value, std::string_view key)
{
    if (m_open.empty()) {
        m_document = std::move(value);
        return m_document;
    }
    Json& parent = *m_open.back();
    if (parent.is_array()) {
        parent.push_back(std::move(value));
        return parent.back();
    }
    Json& member = parent[std::string(key)];
    member = std::move(value);
    return member;
}

} // namespace kelvora
