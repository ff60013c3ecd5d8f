#pragma once
// TPicture: an image kept as its file data (a bitmap, an icon, or a form file's Data: the
// graphic's class name and its file) with its size, 0 x 0 when only the data is known. The
// platform draws nothing of it; the pictures of the front ends decode it.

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
    bool ReadDefinedData(std::string_view Name, std::string Bytes) override;

    TNotifyEvent OnChange;

private:
    std::string FData;
    int FWidth = 0;
    int FHeight = 0;
};
