#include "host/designer/datamodulewindow.h"

#include "host/designer/designer.h"
#include "host/designer/icondrag.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/published.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/designerhook.h"
#include "platform/controls/screen.h"
#include "platform/controls/shiftstate.h"
#include "platform/controls/shortcut.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/capture.h"
#include "platform/windows/keystate.h"

#include <algorithm>
#include <string>
#include <utility>

namespace host {

ZV_IMPLEMENT_CLASS(TDataModuleWindow)

// The mouse and keys over the window: icons as on a designed form, the empty area selects the
// module itself, and the IDE's shortcuts work here too.
class TDataModuleInput : public TDesignerHook {
public:
    TDataModuleInput(TDataModuleWindow& window, TFormDesigner& designer)
        : FWindow(window), FDesigner(designer), FIcons(designer) {}

    bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
        (void)Sender;
        const TShiftState shift = KeyboardShiftState();
        const std::uint32_t msg = Message.Msg;
        if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCRBUTTONUP)
            return false; // the frame and caption stay the window's
        if (IsMouseMessage(msg)) {
            const TPoint screen = FWindow.ClientToScreen(PointFromLParam(Message.LParam));
            switch (msg) {
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
                // A click makes the module the IDE's active designer, even when its window
                // was active already (it opens so when nothing else is open).
                if (!FWindow.Active() || FDesigner.Module().Ide().ActiveDesigner() != &FDesigner)
                    FDesigner.Activate();
                SetCapture(FWindow.Handle());
                FPressed = true;
                // With a class chosen on the palette, the left button's click makes one there.
                FCreating = msg == WM_LBUTTONDOWN ? FDesigner.Module().Ide().PaletteChoice() : "";
                if (!FCreating.empty())
                    break;
                if (!FIcons.MouseDown(screen, shift) && !(shift & ssShift))
                    FDesigner.Select(&FDesigner.Root());
                break;
            case WM_LBUTTONDBLCLK:
                // The press before it selected the icon: its component's editor runs.
                if (TComponent* icon = FDesigner.IconAt(screen))
                    FDesigner.Module().Ide().EditComponent(&FDesigner, icon);
                break;
            case WM_MOUSEMOVE:
                if (FPressed)
                    FIcons.MouseMove(screen);
                break;
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
                if (FPressed) {
                    FPressed = false;
                    ReleaseCapture();
                    if (!FCreating.empty())
                        Create(std::exchange(FCreating, {}), screen);
                    else
                        FIcons.MouseUp(screen, shift);
                }
                if (msg == WM_RBUTTONUP)
                    FDesigner.Module().Ide().DesignerContextMenu(&FDesigner, &FWindow, screen);
                break;
            default:
                break;
            }
            return true;
        }
        if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
            KeyDown(static_cast<int>(Message.WParam), shift);
        Message.Result = 1;
        return true;
    }

private:
    void Create(const std::string& className, TPoint screen) {
        const TPoint at = FWindow.ScreenToClient(screen);
        TComponent* made = FDesigner.CreateComponent(className, nullptr, at.X, at.Y, -1, -1);
        if (!made)
            throw EComponentError("A " + className + " cannot be placed on " +
                                  FDesigner.Root().Name() + ": a data module holds no controls");
        FDesigner.Select(made);
        FDesigner.Module().Ide().PaletteUsed();
    }

    void KeyDown(int key, TShiftState shift) {
        const bool plain = !(shift & (ssCtrl | ssShift | ssAlt));
        if (key == VK_DELETE && plain) {
            FDesigner.DeleteComponents(FDesigner.Selection());
            return;
        }
        if (key == VK_ESCAPE && plain) {
            FDesigner.Select(&FDesigner.Root());
            return;
        }
        if ((shift & ssCtrl) && !(shift & (ssShift | ssAlt))) {
            const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
            const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
            if (dx || dy) {
                FIcons.Nudge(dx, dy);
                return;
            }
        }
        // Everything else is the IDE's: its menus' shortcuts work here.
        FDesigner.Module().Ide().RunShortCut(ShortCut(key, shift));
    }

    TDataModuleWindow& FWindow;
    TFormDesigner& FDesigner;
    TIconDrag FIcons;
    bool FPressed = false;
    std::string FCreating; // the palette's class while a press makes one
};

TDataModuleWindow::TDataModuleWindow(TComponent* AOwner, TFormDesigner& designer,
                                     TDataModule& module)
    : TForm(AOwner), FDesigner(designer), FModule(module),
      FInput(std::make_unique<TDataModuleInput>(*this, designer)) {
    SetCaption(module.Name());
    SetColor(clWindow);
    // Where the file puts the module, else where a new window of the IDE goes.
    SetBounds(8, 0, 240, 180);
    // Big enough to show what the module holds, however small its stored size.
    int width = std::max(120, module.DesignSize().X);
    int height = std::max(80, module.DesignSize().Y);
    for (const auto& icon : designer.Icons(width)) {
        width = std::max(width, icon.Icon.Right + 8);
        height = std::max(height, std::max(icon.Icon.Bottom, icon.Caption.Bottom) + 8);
    }
    SetClientWidth(width);
    SetClientHeight(height);
    Place();
    // Its input goes to the designer, never to a window procedure of its own.
    SetDesigning(true, false);
    SetDesigner(FInput.get());
}

void TDataModuleWindow::Place() {
    if (FModule.DesignPlaced())
        SetBounds(FModule.DesignLeft(), FModule.DesignTop(), Width(), Height());
    else
        SetBounds(8, std::max(110, ScreenInstance()->Height() - Height() - 8), Width(), Height());
}

void TDataModuleWindow::KeepOnScreen() {
    // The place the file gives stays, as a designed form's does; the IDE's own follows the
    // screen when the screen cuts it off.
    const TScreen* screen = ScreenInstance();
    if (!FModule.DesignPlaced() &&
        (Left() + Width() > screen->Width() || Top() + Height() > screen->Height()))
        Place();
}

TDataModuleWindow::~TDataModuleWindow() {
    SetDesigner(nullptr);
}

void TDataModuleWindow::NameChanged() {
    SetCaption(FModule.Name());
}

} // namespace host
