#include "platform/controls/controlitems.h"
#include "platform/classes/changegeneration.h"

#include "platform/classes/published.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TControlItems)

void TControlItems::SetSorted(bool Value) {
    if (FSorted == Value)
        return;
    NoteShownChange();
    FSorted = Value;
    if (!Value)
        return;
    std::stable_sort(FItems.begin(), FItems.end(), [](const Item& a, const Item& b) {
        return AnsiCompareText(a.Text, b.Text) < 0;
    });
    if (OnResorted)
        OnResorted();
    Changed();
}

int TControlItems::Add(const std::string& S) {
    int index = Count();
    if (FSorted) {
        // A new item goes after its equals: adding "b" to a, b, b, c returns index 3. The search
        // relies on the items already being in order.
        auto it = std::upper_bound(FItems.begin(), FItems.end(), S,
                                   [](const std::string& s, const Item& item) {
                                       return AnsiCompareText(s, item.Text) < 0;
                                   });
        index = static_cast<int>(it - FItems.begin());
    }
    Insert(index, S);
    return index;
}

void TControlItems::Insert(int Index, const std::string& S) {
    TStrings::Insert(Index, S);
    if (OnInserted)
        OnInserted(Index);
}

void TControlItems::Delete(int Index) {
    TStrings::Delete(Index);
    if (OnDeleted)
        OnDeleted(Index);
}

void TControlItems::Clear() {
    TStrings::Clear();
    if (OnCleared)
        OnCleared();
}
