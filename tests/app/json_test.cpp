/*
 * Checks JSON text byte for byte. JsonQuote is run over a table of strings, and TJsonWriter is
 * driven through chained calls whose whole result is compared at the end. A comma missing or
 * doubled at any depth therefore fails the test.
 */
#include "app/script/json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, QuotesWhatJsonCannotHoldAndKeepsTheRest) {
    // The last row splits its literals because a hex escape takes in every hex digit after it, and
    // the "e" would be one. In the row before, the lone 0xFF comes out as the three bytes of
    // U+FFFD, the replacement character.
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
        {"\b\f", "\"\\u0008\\u000c\""},
        // A backslash before a letter is the text's own, not an escape to rewrite.
        {"\\b\\f\\u0008", "\"\\\\b\\\\f\\\\u0008\""},
        // A byte that is no UTF-8 would make the line no JSON.
        {"a\xff", "\"a\xef\xbf\xbd\""},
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
    // A comma must follow the nested object's end but not the key before it, and an empty vector
    // still gives [].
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

TEST(Json, KeepsTheOrderOfKeysAndNestsArrays) {
    app::TJsonWriter json;
    // "z" stays ahead of "a": keys keep the order of the calls and are not sorted.
    json.BeginArray()
        .BeginObject()
        .Field("z", 1)
        .Field("a", std::vector<int>{1, 2})
        .EndObject()
        .BeginArray()
        .EndArray()
        .Value("\x7f")
        .EndArray();
    EXPECT_EQ(json.Text(), "[{\"z\":1,\"a\":[1,2]},[],\"\\u007f\"]");
}

} // namespace
