// The field list window's drag: the list box's left-button messages are taken over, the window
// captures the mouse, and a release over a designed form adds the selected fields there, inside
// the deepest windowed control under the pointer.

#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/classas.h"

#include "addin/ide/exnotif.h"

#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/controls/screen.h"
#include "platform/controls/wincontrol.h"
#include "platform/db/datasource.h"
#include "platform/windows/capture.h"
#include "platform/windows/cursors.h"
#include "platform/windows/windowtree.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

void TfrFieldList::lsFieldListWndProc(TMessage& Message) {
    if (Message.Msg == kBoundMarksMsg) {
        FBoundMarksPosted = false;
        // An add marks what it made when it ends: the message its changes posted finds the
        // marks made already, unless something changed since.
        if (FBoundMarksStale)
            UpdateBoundMarks();
        return;
    }
    if (Message.Msg == WM_LBUTTONDOWN) {
        MouseDownMsg = Message;
        StartDrag();
        return;
    }
    if (Message.Msg == WM_LBUTTONUP && !DragMoved) {
        TMessage press = MouseDownMsg;
        OldListWndProc(press);
    }
    OldListWndProc(Message);
}

void TfrFieldList::StartDrag() {
    MoveSkip = 3;
    DragMoved = false;
    DraggingSource = false;
    if (lsFieldList->SelCount() <= 0)
        return;
    CaptureDrag();
}

void TfrFieldList::CmbDatasetWndProc(TMessage& Message) {
    auto* source =
        Message.Msg == WM_LBUTTONDOWN ? ClassAs<TDataSource>(GetCurrentDataSource()) : nullptr;
    if (!source || !source->DataSet()) {
        OldSourceWndProc(Message);
        return;
    }
    MouseDownMsg = Message;
    MoveSkip = 3;
    DragMoved = false;
    DraggingSource = true;
    CaptureDrag();
}

void TfrFieldList::CaptureDrag() {
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        FormMouseMove(Sender, Shift, X, Y);
    };
    OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        FormMouseUp(Sender, Button, Shift, X, Y);
    };
    SetCapture(Handle());
}

void TfrFieldList::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    if (MoveSkip != 0) {
        --MoveSkip;
        return;
    }
    DragMoved = true;
    TPoint s = ClientToScreen(TPoint{X, Y});
    if (InSelRect(s)) {
        const TCursor wanted =
            !DraggingSource && lsFieldList->SelCount() >= 2 ? crMultiDrag : crDrag;
        if (Screen->Cursor() != wanted)
            Screen->SetCursor(wanted);
    } else if (Screen->Cursor() != crNoDrop) {
        Screen->SetCursor(crNoDrop);
    }
}

void TfrFieldList::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft)
        return;
    // This handler is among those cleared: nothing below touches the event it was called
    // through.
    OnMouseMove = nullptr;
    OnMouseUp = nullptr;
    Screen->SetCursor(crDefault);
    ReleaseCapture();
    const bool source = std::exchange(DraggingSource, false);

    if (!DragMoved) {
        // A click on the box or the list, as if it had never been held back.
        std::function<void(TMessage&)>& proc = source ? OldSourceWndProc : OldListWndProc;
        TMessage click = MouseDownMsg;
        proc(click);
        click = MouseDownMsg;
        click.Msg = WM_LBUTTONUP;
        proc(click);
        return;
    }
    TPoint s = ClientToScreen(TPoint{X, Y});
    if (!InSelRect(s))
        return;
    if (TFormNotifier* drop = DropNotifier) {
        if (TIComponentInterface* root = drop->GetComponentInterface())
            root->ShowAndSelect();
        SetSelNotifier(drop);
        if (FSelNotifier)
            if (TIComponentInterface* root = FSelNotifier->GetComponentInterface())
                SelectControl(root, s);
    }
    if (source)
        AddGridAndNavigator(s);
    else
        AddClick(nullptr, s);
}

bool TfrFieldList::InSelRect(TPoint& P) {
    if (!TlNotif)
        return false;
    DropNotifier = nullptr;
    // No window counts at a point of this window's client area.
    if (InClientRect(this, P))
        return false;
    // From the topmost window down, the first form holding the point whose module is tracked
    // (the first such notifier in list order). The notifiers are only asked about a form that
    // holds the point, so that a move costs one pass over the windows, not one pass over the
    // notifiers per window.
    for (HWND w = GetTopWindow(HWND_DESKTOP); w; w = GetWindow(w, GW_HWNDNEXT)) {
        // The window's rectangle holds its client area: a cheap test first. A hidden form is
        // not where the user sees the pointer, whatever lies at that point of the screen.
        if (TRect bounds; !IsWindowVisible(w) || !GetWindowRect(w, bounds) || !PtInRect(bounds, P))
            continue;
        auto* form = ClassAs<TForm>(FindControl(w));
        if (!form || !InClientRect(form, P))
            continue;
        for (TFormNotifier* n : TlNotif->Notifiers) {
            if (!n)
                continue;
            if (TIComponentInterface* root = n->GetComponentInterface();
                root && root->GetComponentObject() == form) {
                DropNotifier = n;
                return true;
            }
        }
    }
    return false;
}

bool TfrFieldList::SelectControl(TIComponentInterface* Intf, TPoint& P) {
    IntfPtr<TIComponentInterface> found =
        FindDropControl(FSelNotifier ? FSelNotifier->GetFormInterface() : nullptr, Intf, P);
    if (!found)
        return false;
    found->Select();
    return true;
}

IntfPtr<TIComponentInterface> TfrFieldList::FindDropControl(TIFormInterface* Form,
                                                            TIComponentInterface* Intf, TPoint& P) {
    auto* ctl = ClassAs<TWinControl>(Intf->GetComponentObject());
    if (!ctl || !InClientRect(ctl, P))
        return nullptr;
    const int count = Intf->GetChildCount();
    if (count > 0) {
        // The windowed children by handle, fetched once; then the child windows from the
        // topmost down.
        std::vector<IntfPtr<TIComponentInterface>> children;
        children.reserve(static_cast<size_t>(count));
        std::unordered_map<HWND, size_t> byWindow;
        for (int i = 0; i < count; ++i) {
            IntfPtr<TIComponentInterface> child = Intf->GetChildComponent(i);
            auto* win = child ? ClassAs<TWinControl>(child->GetComponentObject()) : nullptr;
            if (!win)
                continue;
            byWindow.try_emplace(win->Handle(), children.size());
            children.push_back(std::move(child));
        }
        for (HWND w = GetTopWindow(ctl->Handle()); w; w = GetWindow(w, GW_HWNDNEXT))
            if (auto it = byWindow.find(w); it != byWindow.end()) {
                TIComponentInterface* child = children[it->second].Get();
                // A control the designer cannot select (a frame's own panel) is part of the
                // control that holds it: that one is selected, and takes the drop.
                if (Form && !Form->GetComponentFromHandle(child->GetComponentObject())) {
                    if (InClientRect(ClassAs<TWinControl>(child->GetComponentObject()), P))
                        break;
                    continue;
                }
                if (IntfPtr<TIComponentInterface> deeper = FindDropControl(Form, child, P))
                    return deeper;
            }
    }
    return IntfPtr<TIComponentInterface>::Share(Intf);
}

bool TfrFieldList::DropDataSetFields(TDataSet& DataSet, const std::vector<std::string>& FieldNames,
                                     TPoint P) {
    TPoint s = P;
    if (FieldNames.empty() || !InSelRect(s))
        return false;
    TFormNotifier* module = nullptr;
    if (TlNotif)
        for (TFormNotifier* n : TlNotif->Notifiers)
            if (n && n->GetComponent() && n->GetComponent() == DataSet.Owner()) {
                module = n;
                break;
            }
    if (!module)
        return false;
    // The lists show what a user would have chosen to drag these fields from this window.
    SetModuleText(module->FormName());
    SetDsNotifier(module);
    TDataSource* source = FindDataSource(&DataSet);
    if (!source)
        return false;
    // A hidden window leaves its rebuild pending: the lists are filled here all the same.
    RetriveDataSources(module->GetComponent());
    CmbDataset->SetText(source->Name());
    RetriveFields();
    for (int i = 0; i < lsFieldList->Items()->Count(); ++i) {
        const std::string& item = lsFieldList->Items()->Strings(i);
        lsFieldList->SetSelected(i, std::any_of(FieldNames.begin(), FieldNames.end(),
                                                [&](const std::string& n) { return n == item; }));
    }
    if (lsFieldList->SelCount() <= 0)
        return false;
    // Then as the release of a drag from this list.
    if (TIComponentInterface* root = DropNotifier->GetComponentInterface())
        root->ShowAndSelect();
    SetSelNotifier(DropNotifier);
    if (FSelNotifier)
        if (TIComponentInterface* root = FSelNotifier->GetComponentInterface())
            SelectControl(root, s);
    AddClick(nullptr, s);
    return true;
}
