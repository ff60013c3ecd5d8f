#pragma once
// TPicture: an image kept as its file data (a bitmap, an icon) with its size. Nothing is drawn.

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"

#include <string>

class TPicture : public TPersistent {
    ZV_CLASS(TPicture, TPersistent)

    TPicture() = default;
    const std::string& Data() const { return FData; }
    void SetData(std::string Value, int AWidth, int AHeight);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FData.empty(); }
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

private:
    std::string FData;
    int FWidth = 0;
    int FHeight = 0;
};
