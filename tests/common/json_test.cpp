/*
 * Checks how JSON text is read into a tree and written back, and how typed values are taken out of
 * that tree. Objects keep the order in which their keys first came, in both directions. Whatever
 * goes wrong, from broken syntax to a value of the wrong type, must reach the caller as a
 * TypeError. Generated texts push nesting and object size far beyond ordinary documents.
 */
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/json.h"
#include "support/hostile_json.h"

using namespace kelvora;

TEST(Json, KeepsInsertionOrderAndWritesTwoSpacesWithFinalNewline)
{
    Json map;
    // The keys are deliberately out of alphabetical order, so a sorting map would fail; 10.0 must
    // keep its fraction to be read back as a double.
    map["zeta"] = 1;
    map["alpha"] = QStringLiteral("Tamiḻ");
    map["list"] = Json::array({10.0, true, nullptr});
    map["empty"] = Json::object();
    EXPECT_EQ(jsonPretty(map),
        "{\n"
        "  \"zeta\": 1,\n"
        "  \"alpha\": \"Tamiḻ\",\n"
        "  \"list\": [\n"
        "    10.0,\n"
        "    true,\n"
        "    null\n"
        "  ],\n"
        "  \"empty\": {}\n"
        "}\n");
    EXPECT_EQ(jsonCompact(map), R"({"zeta":1,"alpha":"Tamiḻ","list":[10.0,true,null],"empty":{}})");

    const Json back = parseJson(jsonPretty(map));
    EXPECT_EQ(back.begin().key(), "zeta");
    EXPECT_EQ(back["alpha"].get<QString>(), QStringLiteral("Tamiḻ"));
}

TEST(Json, ReadErrorsAreTypeErrors)
{
    struct Case {
        QByteArray text;
        const char* message; // a part of it
    };
    // Nesting is limited for lists and objects alike, and also below a key that no caller asks
    // for, since the whole text is parsed first.
    const Case cases[] = {
        {"{\"a\": ", "parse_error"},
        {"", "parse_error"},
        {"{} []", "parse_error"},
        {"[1e400]", "number overflow"},
        {"{\"a\": \"\xff\"}", "UTF-8"},
        {"{\"a\": 1, \"never read\": " + test::nestedLists(100000) + "}", "JSON nesting exceeds limit."},
        {test::nestedLists(257), "JSON nesting exceeds limit."},
        {QByteArray("{\"k\":").repeated(300) + "0" + QByteArray(300, '}'), "JSON nesting exceeds limit."},
    };
    for (const Case& c : cases) {
        // Some of these texts are very long, so the trace shows the first 40 bytes.
        SCOPED_TRACE(c.text.left(40).toStdString());
        try {
            parseJson(c.text);
            // Reached when parseJson returns instead of throwing.
            ADD_FAILURE() << "parsed";
        } catch (const TypeError& e) {
            EXPECT_NE(e.message().indexOf(QLatin1String(c.message)), -1) << e.message().toStdString();
        }
    }
    // The deepest nesting still accepted: 256 passes here and 257 is refused above.
    EXPECT_EQ(parseJson(test::nestedLists(256)).size(), 1u);

    const Json map = parseJson(std::string(R"({"n": 1, "x": 1.5, "s": "t"})"));
    EXPECT_EQ(requireInteger(map, "n"), 1);
    // 1.5 is refused rather than cut to 1.
    EXPECT_THROW(requireInteger(map, "x"), TypeError);
    EXPECT_THROW(requireString(map, "n"), TypeError);
    EXPECT_THROW(requireKey(map, "missing"), TypeError);
    EXPECT_EQ(requireString(map, "s"), QStringLiteral("t"));
}

TEST(Json, RepeatedKeysKeepTheFirstPlaceAndTheLastValue)
{
    EXPECT_EQ(jsonCompact(parseJson(std::string(R"({"a": 1, "b": 2, "a": {"x": 3}, "c": [{"b": 1, "b": 2}]})"))),
        R"({"a":{"x":3},"b":2,"c":[{"b":2}]})");

    // Past the size where a hash table finds the repeats.
    QByteArray text = test::objectWithKeys(40);
    // The closing brace is cut off so that repeats of k3 and k0 can follow k39. The size must stay
    // 40, with both keys in their old places and holding the new values.
    text.chop(1);
    text += R"(,"k3":"last","k0":null})";
    const Json map = parseJson(text);
    ASSERT_EQ(map.size(), 40u);
    EXPECT_EQ(map.begin().key(), "k0");
    EXPECT_TRUE(map["k0"].is_null());
    EXPECT_EQ(std::next(map.begin(), 3).key(), "k3");
    EXPECT_EQ(map["k3"], "last");
    EXPECT_EQ((--map.end()).key(), "k39");
}

TEST(Json, LargeObjectsKeepTheirOrder)
{
    // Parsing once searched each new key among those before it; the speed is in bench_json_parse.
    const Json map = parseJson(test::objectWithKeys(100000));
    ASSERT_EQ(map.size(), 100000u);
    EXPECT_EQ(map.begin().key(), "k0");
    EXPECT_EQ((--map.end()).key(), "k99999");
    EXPECT_EQ(map.find("k77777").value(), 77777);

    Json built = Json::object();
    appendNewMember(built, "z", 1);
    appendNewMember(built, "a", Json::array());
    EXPECT_EQ(jsonCompact(built), R"({"z":1,"a":[]})");
}

TEST(Json, IntegersOutsideTheSignedRangeAreRefused)
{
    const Json map = parseJson(std::string(R"({"max": 9223372036854775807, "min": -9223372036854775808,
        "over": 9223372036854775808, "wraps": 18446744073709551615})"));
    EXPECT_EQ(requireInteger(map, "max"), std::numeric_limits<long long>::max());
    EXPECT_EQ(requireInteger(map, "min"), std::numeric_limits<long long>::min());
    // Both parse as unsigned numbers and are refused when taken out. A plain conversion to long
    // long would turn 18446744073709551615 into -1 and 9223372036854775808 into the lowest value.
    for (const char* key : {"over", "wraps"}) {
        SCOPED_TRACE(key);
        try {
            requireInteger(map, key);
            ADD_FAILURE() << "read";
        } catch (const TypeError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid type for ") + QLatin1String(key));
        }
    }
}
