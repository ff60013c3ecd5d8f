#include "platform/rtl/indexedlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {

// The list must read exactly as a plain vector that had the same changes, everywhere in it:
// by index, by item, walked both ways.
void ExpectSame(const TIndexedList<int>& list, const std::vector<int>& model) {
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), model);
    EXPECT_EQ(std::vector<int>(list.rbegin(), list.rend()),
              std::vector<int>(model.rbegin(), model.rend()));
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(list[i], model[i]) << "at " << i;
        ASSERT_EQ(list.IndexOf(model[i]), static_cast<std::ptrdiff_t>(i)) << model[i];
    }
    if (!model.empty()) {
        EXPECT_EQ(list.front(), model.front());
        EXPECT_EQ(list.back(), model.back());
    }
}

// Long enough to take many blocks, then shrunk back to none, through inserts and removals
// anywhere, moves and items that are not there.
TEST(IndexedList, ReadsAsAVectorWithTheSameChangesThroughGrowthAndShrinking) {
    std::mt19937 random(30);
    TIndexedList<int> list;
    std::vector<int> model;
    int next = 1; // never 0, which is no item
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    struct Phase {
        int Steps;
        int GrowOutOf10; // the others remove or move
    } phases[] = {{3000, 9}, {2000, 5}, {4000, 2}, {500, 7}, {3000, 0}};
    for (const Phase& phase : phases) {
        for (int step = 0; step < phase.Steps; ++step) {
            const int what = static_cast<int>(pick(9));
            if (what < phase.GrowOutOf10 || model.empty()) {
                const std::size_t at = pick(model.size());
                list.insert(at, next);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next);
                ++next;
            } else if (what % 2) {
                const int item = model[pick(model.size() - 1)];
                EXPECT_TRUE(list.erase(item));
                std::erase(model, item);
            } else {
                const int item = model[pick(model.size() - 1)];
                const std::size_t to = pick(model.size() - 1);
                list.Move(item, to);
                std::erase(model, item);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), item);
            }
        }
        ExpectSame(list, model);
        EXPECT_FALSE(list.erase(next)) << "never listed";
        EXPECT_EQ(list.IndexOf(-1), -1);
    }
    while (!model.empty()) {
        const int item = model[pick(model.size() - 1)];
        ASSERT_TRUE(list.erase(item));
        std::erase(model, item);
        if (model.size() % 97 == 0)
            ExpectSame(list, model);
    }
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.begin() == list.end());
}

// A form closing takes its controls last first; an add undone, first to last. Either way the
// rest stays in order and found where it is.
TEST(IndexedList, TakingItemsFromEitherEndKeepsTheRest) {
    // Told that it is being emptied, it keeps no index, whichever end goes and whatever
    // comes meanwhile.
    for (const bool fromBack : {true, false})
        for (const bool emptying : {false, true}) {
            TIndexedList<int> list;
            std::vector<int> model;
            for (int i = 1; i <= 1000; ++i) {
                list.push_back(i);
                model.push_back(i);
            }
            if (emptying) {
                list.Emptying();
                list.insert(500, 5000);
                model.insert(model.begin() + 500, 5000);
            }
            while (model.size() > 300) {
                const int item = fromBack ? model.back() : model.front();
                ASSERT_TRUE(list.erase(item));
                std::erase(model, item);
            }
            ExpectSame(list, model);
        }
}

} // namespace
