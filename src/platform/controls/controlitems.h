#pragma once
// The item list of a list box, combo box or radio group. Unlike a sorted TStringList it keeps
// equal items (a list box does), and it tells its control where items came and went, so that
// the control's selection follows its items.

#include "platform/classes/strings.h"

#include <functional>

class TControlItems : public TStrings {
    ZV_CLASS(TControlItems, TStrings)

    TControlItems() = default;

    bool Sorted() const { return FSorted; }
    // Sorting keeps equal items in the order they came.
    void SetSorted(bool Value);

    // Sorted: after the items that sort before or equal to S. Returns its index.
    int Add(const std::string& S) override;
    // At the index, also in a sorted list, as the system's list box does.
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;

    std::function<void(int Index)> OnInserted;
    std::function<void(int Index)> OnDeleted;
    std::function<void()> OnCleared;
    std::function<void()> OnResorted;

private:
    bool FSorted = false;
};
