#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // A whole value in the same places.
    void value(const Json& value, std::string_view key = {});
    // Closes the innermost open list or map; after the document's last, writes the final newline.
    void end();
    // Hands what is buffered to the file and flushes it; false when the file refused any of it.
    bool flush();

private:
    void startEntry(std::string_view key);
    void open(char bracket, std::string_view key);
    void writeIndent(std::size_t depth);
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
