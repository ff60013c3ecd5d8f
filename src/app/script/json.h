#pragma once
// Writing one line of JSON: what `state` and `log` print for programs that read them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped, the
// rest kept as it is.
std::string JsonQuote(std::string_view text);

// Builds a value in one pass; commas come by themselves. Keys go inside objects, before each
// value.
class TJsonWriter {
public:
    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    TJsonWriter& Key(std::string_view name);
    TJsonWriter& Value(std::string_view text);
    TJsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    TJsonWriter& Value(const std::string& text) { return Value(std::string_view(text)); }
    TJsonWriter& Value(std::int64_t number);
    TJsonWriter& Value(int number) { return Value(static_cast<std::int64_t>(number)); }
    TJsonWriter& Value(bool flag);
    TJsonWriter& Null();

    // Shorthands for a key and its value.
    template <class T> TJsonWriter& Field(std::string_view name, const T& value) {
        return Key(name).Value(value);
    }
    TJsonWriter& Field(std::string_view name, const std::vector<std::string>& texts);
    TJsonWriter& Field(std::string_view name, const std::vector<int>& numbers);

    const std::string& Text() const { return FText; }

private:
    void BeforeValue();

    std::string FText;
    // Per open object or array: whether it has an element yet.
    std::vector<bool> FHasElement;
    bool FAfterKey = false;
};

} // namespace app
