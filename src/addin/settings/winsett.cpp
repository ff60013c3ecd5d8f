#include "addin/settings/winsett.h"

#include "addin/settings/regkeys.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr std::string_view kDefaultLine = "Default";

struct IntValue {
    std::string_view Name;
    int TWindowSettings::*Member;
};

// In the order of loading; "A" comes last.
constexpr IntValue kIntValues[] = {
    {"CTRL_FH_SPACE", &TWindowSettings::CTRL_FH_SPACE},
    {"CTRL_FW_SPACE", &TWindowSettings::CTRL_FW_SPACE},
    {"CTRL_H_SPACE", &TWindowSettings::CTRL_H_SPACE},
    {"CTRL_W_SPACE", &TWindowSettings::CTRL_W_SPACE},
    {"CTRL_RW_SPACE", &TWindowSettings::CTRL_RW_SPACE},
    {"B", &TWindowSettings::WidthAddend},
};

// Without this check a key that cannot be created would leave the root current, and the writes
// that follow would land there.
void CreateKey(TRegistry& reg, std::string_view key) {
    if (!reg.OpenKey(key, true))
        throw ERegistryException("Failed to create key " + std::string(key));
}

std::string LoadComboText(TRegistry& reg) {
    if (!reg.OpenKey(ZivuzedKey, false)) {
        CreateKey(reg, ZivuzedKey);
        reg.WriteString(ComboTextValue, DefaultComboText);
    }
    std::string text = reg.ReadString(ComboTextValue);
    if (text.empty()) {
        reg.WriteString(ComboTextValue, DefaultComboText);
        text = reg.ReadString(ComboTextValue);
    }
    if (!text.starts_with(kDefaultLine)) {
        text.insert(0, "Default\r\n");
        reg.WriteString(ComboTextValue, text);
    }
    return text;
}

// With the root key open.
void LoadLayout(TRegistry& reg, TWindowSettings& settings) {
    const TWindowSettings builtIn;
    for (const auto& [name, member] : kIntValues) {
        try {
            settings.*member = reg.ReadInteger(name);
        } catch (const Exception&) {
            // Missing or of another type: repaired on purpose, without a message.
            reg.WriteInteger(name, builtIn.*member);
            settings.*member = builtIn.*member;
        }
    }
    try {
        settings.WidthFactor = StrToFloat(reg.ReadString("A"));
    } catch (const Exception&) {
        // Missing, of another type or no number in the user's format: repaired likewise.
        reg.WriteString("A", FloatToStr(builtIn.WidthFactor));
        settings.WidthFactor = builtIn.WidthFactor;
    }
}

} // namespace

void LoadWindowSettings(TWindowSettings& settings) {
    TRegistry reg;
    settings.ComboText = LoadComboText(reg);
    LoadLayout(reg, settings);
    reg.CloseKey();

    if (reg.OpenKey(LabelOptionsKey, false)) {
        settings.LabelClass = reg.ReadString(LabelControlValue);
    } else {
        CreateKey(reg, LabelOptionsKey);
        reg.WriteString(LabelControlValue, DefaultLabelClass);
        settings.LabelClass = DefaultLabelClass;
    }
    reg.CloseKey();
}
