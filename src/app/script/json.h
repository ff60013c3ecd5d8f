#pragma once
// Writing one line of JSON: what `state` and `log` print for programs that read them.

// Only the declarations: the library itself is heavy to compile, and only json.cpp needs it.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters (DEL too)
// escaped, the rest kept as it is; a byte that is not UTF-8 becomes U+FFFD.
std::string JsonQuote(std::string_view text);

// Builds a value in one pass, then prints it on one line with the keys in the order they came.
// Keys go inside objects, before each value; a key given twice in one object keeps its first
// place and takes the last value.
class TJsonWriter {
public:
    TJsonWriter();
    ~TJsonWriter();
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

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

    // The value as written, once every object and array is closed.
    const std::string& Text() const;

private:
    using TJson = nlohmann::ordered_json;
    // Where the next value goes: under the pending key, at the end of the open array, or the
    // whole value.
    TJson& Place();
    TJsonWriter& Put(TJson value);
    TJsonWriter& Open(TJson container);

    std::unique_ptr<TJson> FRoot;
    // The open objects and arrays, outermost first. Only the innermost one grows, so the
    // pointers to the others stay good.
    std::vector<TJson*> FOpen;
    std::string FKey;
    bool FAfterKey = false;
    bool FStarted = false;
    mutable std::string FText;
};

} // namespace app
