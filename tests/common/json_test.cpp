#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/json.h"

using namespace kelvora;

TEST(Json, KeepsInsertionOrderAndWritesTwoSpacesWithFinalNewline)
{
    Json map;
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
    EXPECT_THROW(parseJson(std::string("{\"a\": ")), TypeError);
    const Json map = parseJson(std::string(R"({"n": 1, "x": 1.5, "s": "t"})"));
    EXPECT_EQ(requireInteger(map, "n"), 1);
    EXPECT_THROW(requireInteger(map, "x"), TypeError);
    EXPECT_THROW(requireString(map, "n"), TypeError);
    EXPECT_THROW(requireKey(map, "missing"), TypeError);
    EXPECT_EQ(requireString(map, "s"), QStringLiteral("t"));
}
