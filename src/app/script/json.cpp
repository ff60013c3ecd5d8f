/*
 * Builds a JSON value as an nlohmann tree and prints it on one line with the program's own
 * escapes. What is written goes through Place, which finds the slot: under the pending key, at the
 * end of the innermost open container, or the root. Open also keeps that slot on a stack until the
 * matching End call pops it. Calls must balance, with a key before each value in an object.
 */
#include "app/script/json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

// nlohmann's compact text, with this program's escapes where they differ from its own: \b and
// \f as \u0008 and \u000c, and DEL escaped too, as the commands have always printed them.
std::string Dumped(const nlohmann::ordered_json& value) {
    // An indent of -1 keeps the text on one line, false leaves non-ASCII characters as they are,
    // and replace stops dump from throwing on invalid UTF-8.
    const std::string text =
        value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\x7f') {
            out += "\\u007f";
        } else if (c == '\\' && i + 1 < text.size()) {
            // Every backslash in the text opens an escape, so the pair is one.
            const char next = text[++i];
            // The text C:\bin arrives as C:\\bin: the two backslashes are copied as a pair, so the
            // b after them is not taken for a backspace.
            if (next == 'b')
                out += "\\u0008";
            else if (next == 'f')
                out += "\\u000c";
            else
                (out += c) += next;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string JsonQuote(std::string_view text) {
    return Dumped(nlohmann::ordered_json(std::string(text)));
}

TJsonWriter::TJsonWriter() : FRoot(std::make_unique<TJson>()) {}

TJsonWriter::~TJsonWriter() = default;

nlohmann::ordered_json& TJsonWriter::Place() {
    FStarted = true;
    if (FOpen.empty())
        return *FRoot;
    TJson& container = *FOpen.back();
    if (FAfterKey) {
        FAfterKey = false;
        return container[FKey];
    }
    // A null holds the place until Put or Open assigns over it.
    container.push_back(nullptr);
    return container.back();
}

TJsonWriter& TJsonWriter::Put(TJson value) {
    Place() = std::move(value);
    return *this;
}

TJsonWriter& TJsonWriter::Open(TJson container) {
    TJson& placed = Place();
    placed = std::move(container);
    FOpen.push_back(&placed);
    return *this;
}

TJsonWriter& TJsonWriter::BeginObject() {
    return Open(TJson::object());
}

TJsonWriter& TJsonWriter::EndObject() {
    // Needs an open container. The value already sits in the tree, so just the pointer is dropped.
    FOpen.pop_back();
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
    return Open(TJson::array());
}

TJsonWriter& TJsonWriter::EndArray() {
    FOpen.pop_back();
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view name) {
    // Kept as a copy; the entry itself is made when the value comes.
    FKey = name;
    FAfterKey = true;
    return *this;
}

TJsonWriter& TJsonWriter::Value(std::string_view text) {
    return Put(std::string(text));
}

TJsonWriter& TJsonWriter::Value(std::int64_t number) {
    return Put(number);
}

TJsonWriter& TJsonWriter::Value(bool flag) {
    return Put(flag);
}

TJsonWriter& TJsonWriter::Null() {
    return Put(nullptr);
}

TJsonWriter& TJsonWriter::Field(std::string_view name, const std::vector<std::string>& texts) {
    return Key(name).Put(texts);
}

TJsonWriter& TJsonWriter::Field(std::string_view name, const std::vector<int>& numbers) {
    return Key(name).Put(numbers);
}

const std::string& TJsonWriter::Text() const {
    // Nothing written gives an empty string, not "null". The next call overwrites the text a
    // caller still refers to.
    FText = FStarted ? Dumped(*FRoot) : std::string();
    return FText;
}

} // namespace app
