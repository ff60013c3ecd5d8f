#include "app/script/json.h"

namespace app {

std::string JsonQuote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0x0f];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void TJsonWriter::BeforeValue() {
    if (FAfterKey) {
        FAfterKey = false;
        return;
    }
    if (!FHasElement.empty()) {
        if (FHasElement.back())
            FText += ',';
        FHasElement.back() = true;
    }
}

TJsonWriter& TJsonWriter::BeginObject() {
    BeforeValue();
    FText += '{';
    FHasElement.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::EndObject() {
    FText += '}';
    FHasElement.pop_back();
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
    BeforeValue();
    FText += '[';
    FHasElement.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::EndArray() {
    FText += ']';
    FHasElement.pop_back();
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view name) {
    BeforeValue();
    FText += JsonQuote(name);
    FText += ':';
    FAfterKey = true;
    return *this;
}

TJsonWriter& TJsonWriter::Value(std::string_view text) {
    BeforeValue();
    FText += JsonQuote(text);
    return *this;
}

TJsonWriter& TJsonWriter::Value(std::int64_t number) {
    BeforeValue();
    FText += std::to_string(number);
    return *this;
}

TJsonWriter& TJsonWriter::Value(bool flag) {
    BeforeValue();
    FText += flag ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Null() {
    BeforeValue();
    FText += "null";
    return *this;
}

TJsonWriter& TJsonWriter::Field(std::string_view name, const std::vector<std::string>& texts) {
    Key(name).BeginArray();
    for (const std::string& t : texts)
        Value(t);
    return EndArray();
}

TJsonWriter& TJsonWriter::Field(std::string_view name, const std::vector<int>& numbers) {
    Key(name).BeginArray();
    for (const int n : numbers)
        Value(n);
    return EndArray();
}

} // namespace app
