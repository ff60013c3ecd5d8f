#include "platform/controls/imagelist.h"

#include "platform/classes/published.h"
#include "platform/rtl/sysutils.h"

ZV_IMPLEMENT_CLASS(TCustomImageList)
ZV_IMPLEMENT_CLASS(TImageList, [](auto& b) {
    using T = TImageList;
    b.Int("Height", &T::Height, &T::SetHeight, 16);
    b.Int("Width", &T::Width, &T::SetWidth, 16);
})

bool TCustomImageList::ReadDefinedData(std::string_view Name, std::string Bytes) {
    if (!SameText(Name, "Bitmap"))
        return false;
    ChangeShown(FImageData, std::move(Bytes));
    return true;
}
