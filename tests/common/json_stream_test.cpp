#include <cstdio>
#include <functional>
#include <string>

#include <QString>

#include <gtest/gtest.h>

#include "common/json_stream.h"

using namespace kelvora;

namespace {

// What the writer puts in a file, read back.
std::string streamed(const std::function<void(JsonStreamWriter&)>& write)
{
    std::FILE* file = std::tmpfile();
    {
        JsonStreamWriter writer(file);
        write(writer);
        EXPECT_TRUE(writer.flush());
    }
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
    }
    std::fclose(file);
    return text;
}

// Writes a document entry by entry down to `depth` levels, as the dump writes its days.
template <typename Writer> void streamValue(Writer& writer, const Json& value, int depth, std::string_view key = {})
{
    if (depth == 0 || !value.is_structured()) {
        writer.value(value, key);
        return;
    }
    if (value.is_array()) {
        writer.beginArray(key);
        for (const Json& entry : value) {
            streamValue(writer, entry, depth - 1);
        }
    } else {
        writer.beginObject(key);
        for (auto it = value.begin(); it != value.end(); ++it) {
            streamValue(writer, it.value(), depth - 1, it.key());
        }
    }
    writer.end();
}

Json day(int k)
{
    return Json {{"date", "2024-03-" + std::to_string(15 + k)}, {"sunrise", nullptr},
        {"values", Json::array({1.5, -0.0, 1e-7, 123456789.125})}, {"empty list", Json::array()},
        {"empty map", Json::object()}, {"text \"quoted\"\n", "\xe0\xa4\x89\xe0\xa4\x9c\xe0\xa5\x8d\xe0\xa4\x9c"},
        {"nested", {{"a", {{"b", Json::array({true, false})}}}}}};
}

} // namespace

TEST(JsonStreamWriter, GivesTheBytesOfTheWholeDocumentAtEveryDepthAndTheTreeWriterItsTree)
{
    Json days = Json::array();
    for (int k = 0; k < 3; ++k) {
        days.push_back(day(k));
    }
    // A text that is not UTF-8 is written with the replacement character, as `jsonPretty` does.
    const Json documents[] = {days, day(0), Json::array(), Json::object(), Json(42), Json("bad \xff byte"),
        Json::array({Json::array(), Json::object(), Json::array({Json::object()})})};
    for (const Json& document : documents) {
        for (int depth = 0; depth <= 4; ++depth) {
            SCOPED_TRACE(
                document.dump(-1, ' ', false, Json::error_handler_t::replace) + " at depth " + std::to_string(depth));
            EXPECT_EQ(streamed([&](JsonStreamWriter& w) { streamValue(w, document, depth); }), jsonPretty(document));
            JsonTreeWriter tree;
            streamValue(tree, document, depth);
            EXPECT_EQ(tree.take(), document);
        }
    }
}

// The leaves the writer prints itself, beside those it hands to the library: both writers are
// given the same calls and the text must be that of the tree.
template <typename Writer> void writeLeaves(Writer& w)
{
    w.beginObject();
    w.value(true, "yes");
    w.value(false, "no");
    w.value(0, "zero");
    w.value(-9223372036854775807LL - 1, "lowest");
    w.value(18446744073709551615ULL, "highest");
    w.value(nullptr, "none");
    w.value("plain", "literal");
    w.value(std::string("tab\there \"quoted\" back\\slash \x01 \x7f"), "escaped");
    w.value(std::string_view("bad \xff byte"), "not UTF-8");
    w.value(QStringLiteral("\u0909\u091C\u094D\u091C\u0948\u0928"), "Devanagari");
    w.value(0.1, "double");
    w.value(std::string(), "key \"with\" quotes");
    w.beginArray("list");
    w.value("first");
    w.value(7u);
    w.end();
    w.end();
}

TEST(JsonStreamWriter, WritesTextsNumbersAndNullAsTheLibraryDoes)
{
    JsonTreeWriter tree;
    writeLeaves(tree);
    EXPECT_EQ(streamed([](JsonStreamWriter& w) { writeLeaves(w); }), jsonPretty(tree.take()));
}

TEST(JsonStreamWriter, RepeatsACapturedValueWithItsBytes)
{
    // Captured inside a long document, so that the buffer would be handed to the file meanwhile.
    Json big = Json::array();
    for (int k = 0; k < 2000; ++k) {
        big.push_back(day(k % 10));
    }
    Json document = Json::array();
    for (int k = 0; k < 3; ++k) {
        document.push_back(Json {{"k", k}, {"big", big}});
    }
    const std::string text = streamed([&](JsonStreamWriter& w) {
        std::string kept;
        w.beginArray();
        for (int k = 0; k < 3; ++k) {
            w.beginObject();
            w.value(k, "k");
            if (kept.empty()) {
                EXPECT_EQ(w.depth(), 2u);
                w.capture("big", kept, [&] { streamValue(w, big, 1); });
            } else {
                w.repeat("big", kept);
            }
            w.end();
        }
        w.end();
    });
    EXPECT_EQ(text, jsonPretty(document));
}

TEST(JsonStreamWriter, LongDocumentsPassThroughTheBufferWhole)
{
    Json days = Json::array();
    for (int k = 0; k < 2000; ++k) {
        days.push_back(day(k % 10));
    }
    const std::string text = streamed([&](JsonStreamWriter& w) { streamValue(w, days, 1); });
    ASSERT_GT(text.size(), std::size_t {1} << 18);
    EXPECT_EQ(text, jsonPretty(days));
}

TEST(JsonStreamWriter, ReportsAFileThatRefusesTheText)
{
    // /dev/full refuses every write, whoever runs the test.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    {
        JsonStreamWriter writer(full);
        writer.beginArray();
        for (int k = 0; k < 2000; ++k) {
            writer.value(day(k % 10));
        }
        writer.end();
        EXPECT_FALSE(writer.flush());
    }
    std::fclose(full);
}

// The writer looks at a text eight bytes at a time: a byte to escape is found wherever it stands,
// in the words or in the bytes after them.
TEST(JsonStreamWriter, FindsEveryByteToEscapeAtEveryPlace)
{
    const std::string plain = "Sunrise at Ujjain ~"; // 19 bytes: two words and three after them
    const char escaped[] = {'\0', '\x1f', '"', '\\', '\x7f', '\x80', '\xff'};
    for (std::size_t at = 0; at < plain.size(); ++at) {
        for (const char c : escaped) {
            std::string text = plain;
            text[at] = c;
            SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(c)) + " at " + std::to_string(at));
            EXPECT_EQ(streamed([&](JsonStreamWriter& w) { w.value(text); }), jsonPretty(Json(text)));
        }
    }
    EXPECT_EQ(streamed([&](JsonStreamWriter& w) { w.value(plain); }), jsonPretty(Json(plain)));
}
