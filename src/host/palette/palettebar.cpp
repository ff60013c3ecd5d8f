#include "host/palette/palettebar.h"

#include "host/palette/palette.h"

#include "platform/classes/object.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/panel.h"
#include "platform/controls/speedbutton.h"
#include "platform/rtl/sysutils.h"

#include <cctype>

namespace host {

namespace {

constexpr int kButtonSize = 28;

// A component name of the main window: letters and digits of the text.
std::string NamePart(const std::string& text) {
    std::string name;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

} // namespace

std::string TPaletteBar::BaseName(const std::string& className) {
    return className.size() > 1 && (className[0] == 'T' || className[0] == 't')
               ? className.substr(1)
               : className;
}

std::string TPaletteBar::IconLetters(const std::string& className) {
    const std::string name = BaseName(className);
    std::string capitals;
    for (const char c : name)
        if (c >= 'A' && c <= 'Z')
            capitals += c;
    if (capitals.size() >= 2)
        return capitals.substr(0, 2);
    return name.substr(0, std::min<std::size_t>(2, name.size()));
}

TPaletteBar::TPaletteBar(TComponentPalette& palette, TWinControl& parent)
    : FPalette(palette), FParent(parent) {
    FPointerPanel = new TPanel(&parent);
    FPointerPanel->SetName("ComponentPalettePointer");
    FPointerPanel->SetCaption("");
    FPointerPanel->SetBevelOuter(bvNone);
    FPointerPanel->SetParent(&parent);
    FPointerPanel->SetWidth(kButtonSize + 8);
    FPointerPanel->SetAlign(alLeft);
    FPointer = new TSpeedButton(&parent);
    FPointer->SetName("pbPointer");
    FPointer->SetCaption("\xE2\x86\x96"); // the arrow of the selection tool
    FPointer->SetHint("Select");
    FPointer->SetShowHint(true);
    FPointer->SetGroupIndex(1);
    FPointer->SetParent(FPointerPanel);
    FPointer->SetBounds(4, 22, kButtonSize, kButtonSize);
    FPointer->OnClick = [this](TObject*) { Choose({}, false); };
    FPages = new TPageControl(&parent);
    FPages->SetName("ComponentPalette");
    FPages->SetParent(&parent);
    FPages->SetAlign(alClient);
    // The keys stay the main window's, where the IDE's shortcuts are.
    FPages->SetTabStop(false);
    Rebuild();
}

void TPaletteBar::Rebuild() {
    const std::string shown = FPages->ActivePage() ? FPages->ActivePage()->Caption() : "";
    for (const TButton& b : FButtons)
        delete b.Button;
    FButtons.clear();
    while (FPages->PageCount() > 0)
        delete FPages->Pages(FPages->PageCount() - 1);
    const auto& pages = FPalette.Pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        auto* sheet = new TTabSheet(&FParent);
        sheet->SetName("pal" + NamePart(pages[p].Name));
        sheet->SetCaption(pages[p].Name);
        sheet->SetPageControl(FPages);
        int x = 2;
        for (const TMetaClass* cls : pages[p].Classes) {
            const std::string className = cls->ClassName();
            auto* button = new TSpeedButton(&FParent);
            button->SetName("pb" + className);
            button->SetCaption(IconLetters(className));
            button->Font()->SetStyle(FontStyleBit(fsBold));
            button->SetHint(BaseName(className));
            button->SetShowHint(true);
            button->SetGroupIndex(1);
            button->SetParent(sheet);
            button->SetBounds(x, 1, kButtonSize, kButtonSize);
            x += kButtonSize;
            // Shift held as the button goes down keeps the class for several creations.
            auto shift = std::make_shared<bool>(false);
            button->OnMouseDown = [shift](TObject*, TMouseButton, TShiftState state, int, int) {
                *shift = (state & ssShift) != 0;
            };
            button->OnClick = [this, className, shift](TObject*) {
                Choose(className, *shift);
                *shift = false;
            };
            FButtons.push_back({className, static_cast<int>(p), button});
        }
        if (SameText(pages[p].Name, shown))
            FPages->SetActivePage(sheet);
    }
    if (!FChosen.empty() && !ButtonOf(FChosen))
        FChosen.clear();
    ShowChosen();
}

bool TPaletteBar::Choose(const std::string& className, bool keep) {
    if (!className.empty() && !ButtonOf(className))
        return false;
    FChosen = className.empty() ? std::string() : ButtonOf(className)->Name().substr(2);
    FKeep = !FChosen.empty() && keep;
    ShowChosen();
    return true;
}

void TPaletteBar::Used() {
    if (!FKeep)
        Choose({}, false);
}

void TPaletteBar::ShowChosen() {
    TSpeedButton* chosen = FChosen.empty() ? FPointer : ButtonOf(FChosen);
    FPointer->SetDown(FPointer == chosen);
    for (const TButton& b : FButtons)
        b.Button->SetDown(b.Button == chosen);
}

TSpeedButton* TPaletteBar::ButtonOf(const std::string& className) const {
    for (const TButton& b : FButtons)
        if (SameText(b.ClassName, className))
            return b.Button;
    return nullptr;
}

int TPaletteBar::PageIndexOf(const std::string& className) const {
    for (const TButton& b : FButtons)
        if (SameText(b.ClassName, className))
            return b.Page;
    return -1;
}

} // namespace host
