#include "platform/classes/strings.h"
#include "platform/classes/changegeneration.h"

#include "platform/classes/published.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TStrings)
ZV_IMPLEMENT_CLASS(TStringList)

namespace {

// Sort weight of a character: punctuation, then digits, then letters (case folded).
int Rank(unsigned char c) {
    if (c >= '0' && c <= '9')
        return 1;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80)
        return 2;
    return 0;
}

} // namespace

// Rank is compared before the byte value, so "a_b" sorts before "a1" although '_' has the higher
// code. Digits compare one by one, not as numbers: "item10" comes before "item2". When one string
// is a prefix of the other, the shorter one comes first.
int AnsiCompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // Only ASCII letters are folded; bytes from 0x80 up rank as letters but compare by their
        // raw value.
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 'a' + 'A');
        if (ca == cb)
            continue;
        int ra = Rank(ca), rb = Rank(cb);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void TStrings::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")");
}

const std::string& TStrings::Strings(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Text;
}

void TStrings::SetStrings(int Index, const std::string& S) {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Text = S;
    Changed();
}

TObject* TStrings::Objects(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Object;
}

void TStrings::SetObjects(int Index, TObject* AObject) {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Object = AObject;
    Changed();
}

int TStrings::Add(const std::string& S) {
    Insert(Count(), S);
    return Count() - 1;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
    int i = Add(S);
    // Add has already run Changed, and an OnChange handler may have shortened the list, so the
    // index is tested again before the write.
    if (i >= 0 && i < Count())
        FItems[static_cast<size_t>(i)].Object = AObject;
    return i;
}

void TStrings::Insert(int Index, const std::string& S) {
    // Index may equal Count(), which appends; CheckIndex would reject that position.
    if (Index < 0 || Index > Count())
        throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")");
    FItems.insert(FItems.begin() + Index, Item{S, nullptr});
    Changed();
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
    Insert(Index, S);
    FItems[static_cast<size_t>(Index)].Object = AObject;
}

void TStrings::Delete(int Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TStrings::Clear() {
    // Clearing an empty list raises no change notification.
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

int TStrings::IndexOf(const std::string& S) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (AnsiCompareText(FItems[i].Text, S) == 0)
            return static_cast<int>(i);
    return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Object == AObject)
            return static_cast<int>(i);
    return -1;
}

// Goes through the virtual Add for each item, so a sorted target places the lines itself instead
// of appending them in source order.
void TStrings::AddStrings(const TStrings& Source) {
    BeginUpdate();
    for (const Item& it : Source.FItems)
        AddObject(it.Text, it.Object);
    EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TStrings*>(Source)) {
        // Assigning a list to itself must stop here, since Clear would empty the source before it
        // is copied.
        if (s == this)
            return;
        // This level encloses the one inside AddStrings, so clearing and refilling produce one
        // OnChange call.
        BeginUpdate();
        Clear();
        AddStrings(*s);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

std::string TStrings::Text() const {
    std::string r;
    for (const Item& it : FItems) {
        r += it.Text;
        r += "\r\n";
    }
    return r;
}

// A line break ends a line and does not start another: "a\r\n" gives one item, while "a\n\nb"
// gives "a", "" and "b". This lets the result of Text() be read back without gaining an empty last
// line.
void TStrings::SetText(const std::string& Value) {
    BeginUpdate();
    Clear();
    size_t pos = 0;
    while (pos < Value.size()) {
        size_t e = Value.find_first_of("\r\n", pos);
        if (e == std::string::npos) {
            Add(Value.substr(pos));
            break;
        }
        Add(Value.substr(pos, e - pos));
        pos = e + 1;
        // CR LF counts as one break. In "a\r\nb" the CR is at 1, pos becomes 2, and the LF there
        // is skipped so that "b" starts at 3.
        if (Value[e] == '\r' && pos < Value.size() && Value[pos] == '\n')
            ++pos;
    }
    EndUpdate();
}

std::string TStrings::Names(int Index) const {
    const std::string& s = Strings(Index);
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

// The first line with a matching name wins, and only its first '=' separates, so "a=b=c" yields
// "b=c" for "a". An empty result can mean either an absent name or an empty value.
std::string TStrings::Values(const std::string& Name) const {
    for (const Item& it : FItems) {
        size_t eq = it.Text.find('=');
        if (eq != std::string::npos && SameText(std::string_view(it.Text).substr(0, eq), Name))
            return it.Text.substr(eq + 1);
    }
    return {};
}

void TStrings::EndUpdate() {
    // Nested updates count down, and only the last one reports, provided something changed. An
    // EndUpdate without a matching BeginUpdate leaves the counter at zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Changed();
    }
}

void TStrings::Changed() {
    NoteShownChange();
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}

// Compares the text exactly, with case, unlike IndexOf; the attached objects play no part.
bool TStrings::Equals(const TStrings& Other) const {
    if (Count() != Other.Count())
        return false;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Text != Other.FItems[i].Text)
            return false;
    return true;
}

TStringList::~TStringList() {
    if (FOwnsObjects)
        for (Item& it : FItems)
            delete it.Object;
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value)
        return;
    // The items must be in order before FSorted is set, because Find and IndexOf rely on it from
    // then on. Turning sorting off leaves the current order as it is.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::Sort() {
    // A stable sort keeps lines that differ only in case in their previous relative order.
    std::stable_sort(FItems.begin(), FItems.end(), [](const Item& a, const Item& b) {
        return AnsiCompareText(a.Text, b.Text) < 0;
    });
    Changed();
}

// lower_bound gives the first item not less than S, so Index is set even on failure: "orange" in
// "apple", "Pear" gives false and 1. With several equal items it is the first of them.
bool TStringList::Find(const std::string& S, int& Index) const {
    auto it =
        std::lower_bound(FItems.begin(), FItems.end(), S, [](const Item& a, const std::string& s) {
            return AnsiCompareText(a.Text, s) < 0;
        });
    Index = static_cast<int>(it - FItems.begin());
    return it != FItems.end() && AnsiCompareText(it->Text, S) == 0;
}

int TStringList::Add(const std::string& S) {
    if (!FSorted) {
        TStrings::Insert(Count(), S);
        return Count() - 1;
    }
    int index;
    if (Find(S, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
        // With dupAccept the new line goes after its equals: adding "b" to "a", "B", "b", "c"
        // moves the index from 1 to 3.
        while (index < Count() && AnsiCompareText(FItems[static_cast<size_t>(index)].Text, S) == 0)
            ++index;
    }
    // The base Insert is named explicitly because this class's own Insert throws on a sorted list.
    TStrings::Insert(index, S);
    return index;
}

void TStringList::Insert(int Index, const std::string& S) {
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted string list");
    TStrings::Insert(Index, S);
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    TObject* doomed = FOwnsObjects ? FItems[static_cast<size_t>(Index)].Object : nullptr;
    // The entry leaves the list before its object is destroyed, so no item still points to the
    // object while its destructor runs.
    TStrings::Delete(Index);
    delete doomed;
}

void TStringList::Clear() {
    if (FOwnsObjects)
        for (Item& it : FItems)
            delete it.Object;
    TStrings::Clear();
}

int TStringList::IndexOf(const std::string& S) const {
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}
