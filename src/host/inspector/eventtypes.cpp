#include "host/inspector/eventtypes.h"

#include "platform/rtl/sysutils.h"

#include <cctype>
#include <vector>

namespace host {

namespace {

struct TEventType {
    const char* Name;
    const char* Delphi;
    const char* Lazarus;
};

// clang-format off
constexpr TEventType kEventTypes[] = {
    {"TNotifyEvent", "Sender: TObject", "Sender: TObject"},
    {"TMouseEvent", "Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer",
                    "Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer"},
    {"TMouseMoveEvent", "Sender: TObject; Shift: TShiftState; X, Y: Integer",
                        "Sender: TObject; Shift: TShiftState; X, Y: Integer"},
    {"TKeyEvent", "Sender: TObject; var Key: Word; Shift: TShiftState",
                  "Sender: TObject; var Key: Word; Shift: TShiftState"},
    {"TKeyPressEvent", "Sender: TObject; var Key: Char", "Sender: TObject; var Key: char"},
    {"TCloseEvent", "Sender: TObject; var Action: TCloseAction",
                    "Sender: TObject; var CloseAction: TCloseAction"},
    {"TCloseQueryEvent", "Sender: TObject; var CanClose: Boolean",
                         "Sender: TObject; var CanClose: Boolean"},
    {"TTabChangingEvent", "Sender: TObject; var AllowChange: Boolean",
                          "Sender: TObject; var AllowChange: Boolean"},
};
// clang-format on

const TEventType* Find(std::string_view eventType) {
    for (const TEventType& t : kEventTypes)
        if (SameText(t.Name, eventType))
            return &t;
    return nullptr;
}

std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "Sender: TObject; var Key: Word" as one entry per parameter: its kind and type, so "X, Y:
// Integer" counts twice.
std::vector<std::string> Shape(std::string_view params) {
    std::vector<std::string> shape;
    std::string text = Lower(params);
    size_t from = 0;
    while (from < text.size()) {
        size_t semi = text.find(';', from);
        const std::string group =
            Trim(text.substr(from, semi == std::string::npos ? semi : semi - from));
        from = semi == std::string::npos ? text.size() : semi + 1;
        if (group.empty())
            continue;
        const size_t colon = group.find(':');
        std::string names = colon == std::string::npos ? group : group.substr(0, colon);
        const std::string type = colon == std::string::npos ? "" : Trim(group.substr(colon + 1));
        std::string kind;
        for (const char* k : {"var ", "const ", "out ", "constref "})
            if (names.starts_with(k)) {
                kind = k;
                names = names.substr(kind.size());
            }
        size_t count = 1;
        for (char c : names)
            count += c == ',';
        for (size_t i = 0; i < count; ++i)
            shape.push_back(kind + type);
    }
    return shape;
}

} // namespace

std::string EventParams(std::string_view eventType, bool lazarus) {
    const TEventType* t = Find(eventType);
    return t ? (lazarus ? t->Lazarus : t->Delphi) : std::string();
}

bool ParamsFit(std::string_view eventType, std::string_view params) {
    const TEventType* t = Find(eventType);
    return t && Shape(t->Delphi) == Shape(params);
}

} // namespace host
