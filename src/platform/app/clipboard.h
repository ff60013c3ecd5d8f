#pragma once
// The system clipboard, holding text: one for the process, as the system has one for the
// session.

#include <string>

class TClipboard {
public:
    const std::string& AsText() const { return FText; }
    void SetAsText(std::string Value) { FText = std::move(Value); }
    bool HasText() const { return !FText.empty(); }
    void Clear() { FText.clear(); }

private:
    std::string FText;
};

TClipboard* Clipboard();
