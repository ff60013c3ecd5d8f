#include "app/script/json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, QuotesWhatJsonCannotHoldAndKeepsTheRest) {
    struct Case {
        const char* Text;
        const char* Quoted;
    } cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"a\r\nb\tc", "\"a\\r\\nb\\tc\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "\"Gr\xc3\xbc\xc3\x9f"
         "e\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::JsonQuote(c.Text), c.Quoted) << c.Text;
}

TEST(Json, SeparatesElementsAtEveryLevel) {
    app::TJsonWriter json;
    json.BeginObject()
        .Field("name", "lsFieldList")
        .Field("items", std::vector<std::string>{"ID", "NAME"})
        .Field("selected", std::vector<int>{})
        .Key("bounds")
        .BeginObject()
        .Field("left", -3)
        .Field("top", 7)
        .EndObject()
        .Field("focused", false)
        .Key("none")
        .Null()
        .EndObject();
    EXPECT_EQ(json.Text(), "{\"name\":\"lsFieldList\",\"items\":[\"ID\",\"NAME\"],\"selected\":[],"
                           "\"bounds\":{\"left\":-3,\"top\":7},\"focused\":false,\"none\":null}");
}

} // namespace
