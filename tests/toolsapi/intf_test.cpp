/*
 * Checks the reference counting of IntfPtr and what RegisterLibraryExpert does with an expert when
 * no LibraryExpertProc is set. Both helper classes report their destruction through a pointer to a
 * variable of the test, which must therefore outlive them; this lets a test see at which step an
 * object dies.
 */
#include "support/livecount.h"
#include "toolsapi/experts.h"
#include "toolsapi/intf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TProbe : public TInterface {
public:
    explicit TProbe(std::vector<int>* gone, int id) : FGone(gone), FId(id) {}

protected:
    ~TProbe() override { FGone->push_back(FId); }

private:
    std::vector<int>* FGone;
    int FId;
};

TEST(IntfPtr, AdoptsSharesMovesAndGivesBackExactlyOnce) {
    const int before = LiveInterfaceCount();
    std::vector<int> gone;
    {
        IntfPtr<TProbe> a(new TProbe(&gone, 1)); // adopts the creator's reference
        EXPECT_EQ(a->RefCount(), 1);
        IntfPtr<TProbe> b = a;
        EXPECT_EQ(a->RefCount(), 2);
        IntfPtr<TInterface> base = std::move(b); // a move hands the reference on
        EXPECT_FALSE(b);
        EXPECT_EQ(a->RefCount(), 2);
        auto shared = IntfPtr<TProbe>::Share(a.Get());
        EXPECT_EQ(a->RefCount(), 3);
        // The count falls from 3 to 2 here and to 1 with the next line, which leaves a as the sole
        // owner until the block ends.
        base.Reset();
        shared = nullptr;
        EXPECT_EQ(a->RefCount(), 1);
        EXPECT_EQ(LiveInterfaceCount(), before + 1);
        EXPECT_TRUE(gone.empty());
    }
    EXPECT_EQ(gone, std::vector<int>{1});
    EXPECT_EQ(LiveInterfaceCount(), before);

    // Detach hands the reference to the caller without lowering the count, so the object outlives
    // the temporary pointer with a count of 1, and Free has to drop that last reference by hand.
    TProbe* raw = IntfPtr<TProbe>(new TProbe(&gone, 2)).Detach();
    EXPECT_EQ(raw->RefCount(), 1);
    raw->Free();
    EXPECT_EQ(gone, (std::vector<int>{1, 2}));
}

class TNullExpert : public TIExpert {
public:
    explicit TNullExpert(bool* gone) : FGone(gone) {}
    std::string GetName() override { return "Null"; }
    std::string GetAuthor() override { return {}; }
    std::string GetComment() override { return {}; }
    std::string GetPage() override { return {}; }
    uintptr_t GetGlyph() override { return 0; }
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return esEnabled; }
    std::string GetIDString() override { return "Test.Null"; }
    std::string GetMenuText() override { return {}; }
    void Execute() override {}

protected:
    ~TNullExpert() override { *FGone = true; }

private:
    bool* FGone;
};

TEST(RegisterLibraryExpert, OutsideTheIdeFreesTheExpertSinceNobodyElseWould) {
    // The expectation holds only while no handler is installed, so the test stops here if one is
    // set.
    ASSERT_FALSE(LibraryExpertProc);
    bool gone = false;
    RegisterLibraryExpert(new TNullExpert(&gone));
    EXPECT_TRUE(gone);
}

} // namespace
