#include "host/project/notifierlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TListener {
    std::string Name;
    std::function<void(TListener*)> OnCall;
};

// A notifier freeing itself, freeing one that comes later, or registering a new one while a
// dispatch runs: the dispatch must reach exactly the ones still registered, and never one that
// is gone.
TEST(NotifierDispatch, SurvivesNotifiersLeavingAndJoiningDuringTheCall) {
    host::TNotifierList<TListener> list;
    std::vector<std::string> calls;
    auto a = std::make_unique<TListener>(TListener{"a", {}});
    auto b = std::make_unique<TListener>(TListener{"b", {}});
    auto c = std::make_unique<TListener>(TListener{"c", {}});
    TListener late{"late", {}};
    TListener* cRaw = c.get();
    a->OnCall = [&](TListener* self) { // frees itself and the one after next
        list.Remove(self);
        list.Remove(cRaw);
        c.reset();
        a.reset(); // last: this very closure goes with it
    };
    b->OnCall = [&](TListener*) { list.Add(&late); };
    for (TListener* l : {a.get(), b.get(), c.get()})
        ASSERT_TRUE(list.Add(l));
    list.ForEach([&](TListener* l) {
        calls.push_back(l->Name);
        if (l->OnCall)
            l->OnCall(l);
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.Count(), 2);
    calls.clear();
    list.ForEach([&](TListener* l) { calls.push_back(l->Name); });
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
}

TEST(NotifierDispatch, ANewNotifierAtAFreedOnesAddressIsNotCalledInTheSameRound) {
    host::TNotifierList<TListener> list;
    TListener first{"first", {}}, second{"second", {}};
    std::vector<std::string> calls;
    list.Add(&first);
    list.Add(&second);
    list.ForEach([&](TListener* l) {
        calls.push_back(l->Name);
        if (l == &first) { // the second leaves and "comes back" at the same address
            list.Remove(&second);
            list.Add(&second);
        }
    });
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(list.Contains(&second));
}

TEST(NotifierDispatch, AddingTwiceKeepsOneEntryAndNoneIsRefused) {
    host::TNotifierList<TListener> list;
    TListener one{"one", {}};
    EXPECT_TRUE(list.Add(&one));
    EXPECT_TRUE(list.Add(&one));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.Remove(&one));
    EXPECT_FALSE(list.Remove(&one));
}

} // namespace
