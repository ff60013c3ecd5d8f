#pragma once
// Actions: TActionList holds TActions, each a command with its caption, hint, enabled and
// checked state and image; a control or menu item whose Action names one takes those from it,
// as the library's action links do, and follows the action's changes.

#include "platform/classes/component.h"
#include "platform/classes/events.h"

#include <functional>
#include <string>
#include <vector>

class TCustomAction;
class TCustomImageList;

class TCustomActionList : public TComponent {
    ZV_CLASS(TCustomActionList, TComponent)

    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int Index) const { return FActions.at(static_cast<size_t>(Index)); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomAction;
    std::vector<TCustomAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    ZV_CLASS(TActionList, TCustomActionList)
    using TCustomActionList::TCustomActionList;
};

// What a control or menu item keeps of the action it names; it hears of the action's changes
// and of its going.
class TActionLink {
public:
    // apply(action, checkDefaults) copies what the client takes from the action; with
    // checkDefaults, only into what the client still has at its default, as while loading.
    using TApply = std::function<void(const TCustomAction&, bool CheckDefaults)>;
    explicit TActionLink(TApply apply) : FApply(std::move(apply)) {}
    ~TActionLink();
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;
    TCustomAction* Action() const { return FAction; }
    void SetAction(TCustomAction* Value);

private:
    friend class TCustomAction;
    TApply FApply;
    TCustomAction* FAction = nullptr;
};

class TCustomAction : public TComponent {
    ZV_CLASS(TCustomAction, TComponent)

    explicit TCustomAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomAction() override;
    // None while it belongs to no list.
    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { ChangeShown(FCategory, Value); }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int Value) { ChangeShown(FShortCut, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

private:
    friend class TActionLink;
    friend class TCustomActionList;
    // Tells every linked client, when the change was real.
    void Changed(bool changed);

    TCustomActionList* FActionList = nullptr;
    std::vector<TActionLink*> FLinks;
    std::string FCaption;
    std::string FCategory;
    std::string FHint;
    int FImageIndex = -1;
    int FShortCut = 0;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
};

class TAction : public TCustomAction {
    ZV_CLASS(TAction, TCustomAction)
    using TCustomAction::TCustomAction;
};
