#pragma once
// TImageList: a non-visual list of images of one size, which tool bars, page controls, menus and
// tree views show by index. The images are kept as the form file's Bitmap data (the list of
// either library), for the front ends to decode.

#include "platform/classes/component.h"

#include <string>

class TCustomImageList : public TComponent {
    ZV_CLASS(TCustomImageList, TComponent)

    explicit TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}
    int Width() const { return FWidth; }
    void SetWidth(int Value) { ChangeShown(FWidth, Value); }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { ChangeShown(FHeight, Value); }
    // The images as the form file's Bitmap holds them; empty for a list without images.
    const std::string& ImageData() const { return FImageData; }
    bool ReadDefinedData(std::string_view Name, std::string Bytes) override;

private:
    std::string FImageData;
    int FWidth = 16;
    int FHeight = 16;
};

class TImageList : public TCustomImageList {
    ZV_CLASS(TImageList, TCustomImageList)
    using TCustomImageList::TCustomImageList;
};
