#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QString>

#include "common/json.h"

namespace kelvora {

// Writes one JSON document to a file as it goes, in the bytes `jsonPretty` gives for the whole
// document (two-space indentation, a final newline): a list or map is opened, its entries written
// one by one, and closed, so no tree of the whole document is kept. The text passes through a
// buffer of its own and reaches the file in large writes. The keys of a map are written as given:
// the caller gives each once.
class JsonStreamWriter {
public:
    explicit JsonStreamWriter(std::FILE* out);
    ~JsonStreamWriter();
    JsonStreamWriter(const JsonStreamWriter&) = delete;
    JsonStreamWriter& operator=(const JsonStreamWriter&) = delete;

    // Opens a list or a map: the document itself, the next entry of the open list, or the member
    // `key` of the open map.
    void beginArray(std::string_view key = {});
    void beginObject(std::string_view key = {});
    // A whole value in the same places. Texts, integers, booleans and null are written without a
    // tree on the way (a day of the panchang writes thousands of them); other values through one.
    template <typename T> void value(const T& value, std::string_view key = {})
    {
        startEntry(key);
        if constexpr (std::is_same_v<T, bool>) {
            m_buffer += value ? "true" : "false";
        } else if constexpr (std::is_integral_v<T>) {
            writeInteger(value);
        } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
            m_buffer += "null";
        } else if constexpr (std::is_same_v<T, QString>) {
            writeText(value.toStdString());
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            writeText(value);
        } else if constexpr (std::is_same_v<T, Json>) {
            writeJson(value);
        } else {
            writeJson(Json(value));
        }
        finishValue();
    }
    // Closes the innermost open list or map; after the document's last, writes the final newline.
    void end();
    // The value that `write` writes as the next entry (by the calls above, without a key of its
    // own), its bytes kept in `kept`; `repeat` writes kept bytes again as a later entry. The bytes
    // of a value depend on its depth, which `depth` tells.
    template <typename Write> void capture(std::string_view key, std::string& kept, const Write& write)
    {
        startEntry(key);
        const std::size_t start = m_buffer.size();
        m_entryStarted = true;
        ++m_holding;
        write();
        --m_holding;
        kept.assign(m_buffer, start);
        finishValue();
    }
    void repeat(std::string_view key, std::string_view kept);
    std::size_t depth() const { return m_levels.size(); }
    // Hands what is buffered to the file and flushes it; false when the file refused any of it.
    bool flush();

private:
    void startEntry(std::string_view key);
    void open(char bracket, std::string_view key);
    void writeIndent(std::size_t depth);
    void writeText(std::string_view text);
    template <typename I> void writeInteger(I value)
    {
        if constexpr (std::is_signed_v<I>) {
            writeSigned(value);
        } else {
            writeUnsigned(value);
        }
    }
    void writeSigned(long long value);
    void writeUnsigned(unsigned long long value);
    void writeJson(const Json& value);
    void finishValue();
    void spill();

    struct Level {
        char closing;
        bool empty = true;
    };
    struct Serializer;

    std::FILE* m_out;
    std::string m_buffer;
    std::unique_ptr<Serializer> m_serializer; // writes into m_buffer
    std::vector<Level> m_levels;
    bool m_failed = false;
    bool m_entryStarted = false; // the next value's separator and key are written
    int m_holding = 0; // captures under way, which keep the buffer from the file
};

// The same calls building the tree of the document, for a writer of both forms.
class JsonTreeWriter {
public:
    void beginArray(std::string_view key = {});
    void beginObject(std::string_view key = {});
    void value(Json value, std::string_view key = {});
    void end();
    // The document, once every list and map is closed.
    Json take() { return std::move(m_document); }

private:
    Json& place(Json value, std::string_view key);

    Json m_document;
    std::vector<Json*> m_open;
};

} // namespace kelvora
