#include "platform/controls/picture.h"
#include "platform/classes/changegeneration.h"

#include "platform/classes/published.h"
#include "platform/rtl/sysutils.h"

ZV_IMPLEMENT_CLASS(TPicture)

void TPicture::SetData(std::string Value, int AWidth, int AHeight) {
    NoteShownChange();
    FData = std::move(Value);
    FWidth = AWidth;
    FHeight = AHeight;
    if (OnChange)
        OnChange(this);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetData({}, 0, 0);
        return;
    }
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        SetData(p->FData, p->FWidth, p->FHeight);
        return;
    }
    TPersistent::Assign(Source);
}

bool TPicture::ReadDefinedData(std::string_view Name, std::string Bytes) {
    if (!SameText(Name, "Data"))
        return false;
    if (Bytes != FData)
        SetData(std::move(Bytes), 0, 0);
    return true;
}
