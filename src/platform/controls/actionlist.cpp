#include "platform/controls/actionlist.h"

#include "platform/classes/published.h"
#include "platform/controls/imagelist.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TCustomActionList)
ZV_IMPLEMENT_CLASS(TActionList, [](auto& b) {
    using T = TActionList;
    b.template Object<TCustomImageList>("Images", &T::Images, &T::SetImages);
})

TCustomActionList::~TCustomActionList() {
    // Its actions outlive it when another owner holds them; they belong to no list then.
    for (TCustomAction* action : std::vector(FActions))
        action->FActionList = nullptr;
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (ChangeReference(FImages, Value))
        ShownChanged();
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

TActionLink::~TActionLink() {
    SetAction(nullptr);
}

void TActionLink::SetAction(TCustomAction* Value) {
    if (FAction == Value)
        return;
    if (FAction)
        std::erase(FAction->FLinks, this);
    FAction = Value;
    if (!Value)
        return;
    Value->FLinks.push_back(this);
    FApply(*Value, Value->HasState(csLoading));
}

ZV_IMPLEMENT_CLASS(TCustomAction)
ZV_IMPLEMENT_CLASS(TAction, [](auto& b) {
    using T = TAction;
    b.Str("Caption", &T::Caption, &T::SetCaption);
    b.Str("Category", &T::Category, &T::SetCategory);
    b.Bool("Checked", &T::Checked, &T::SetChecked, false);
    b.Bool("Enabled", &T::Enabled, &T::SetEnabled, true);
    b.Str("Hint", &T::Hint, &T::SetHint);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("ShortCut", &T::ShortCut, &T::SetShortCut, 0);
    b.Bool("Visible", &T::Visible, &T::SetVisible, true);
    b.template Event<TNotifyEvent>("OnExecute", "TNotifyEvent", &T::OnExecute);
    b.template Event<TNotifyEvent>("OnUpdate", "TNotifyEvent", &T::OnUpdate);
})

TCustomAction::~TCustomAction() {
    SetActionList(nullptr);
    for (TActionLink* link : FLinks)
        link->FAction = nullptr;
}

void TCustomAction::SetActionList(TCustomActionList* Value) {
    if (FActionList == Value)
        return;
    if (FActionList)
        std::erase(FActionList->FActions, this);
    FActionList = Value;
    if (Value)
        Value->FActions.push_back(this);
    ShownChanged();
}

void TCustomAction::Changed(bool changed) {
    if (!changed)
        return;
    // A client may drop its link while it is told.
    for (TActionLink* link : std::vector(FLinks))
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->FApply(*this, false);
}

void TCustomAction::SetCaption(const std::string& Value) {
    Changed(ChangeShown(FCaption, Value));
}

void TCustomAction::SetChecked(bool Value) {
    Changed(ChangeShown(FChecked, Value));
}

void TCustomAction::SetEnabled(bool Value) {
    Changed(ChangeShown(FEnabled, Value));
}

void TCustomAction::SetHint(const std::string& Value) {
    Changed(ChangeShown(FHint, Value));
}

void TCustomAction::SetImageIndex(int Value) {
    Changed(ChangeShown(FImageIndex, Value));
}

void TCustomAction::SetVisible(bool Value) {
    Changed(ChangeShown(FVisible, Value));
}
