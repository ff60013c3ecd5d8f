/*
 * Checks how a string list splits and joins text, sorts and finds entries, and reports changes.
 */
#include "platform/classes/strings.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(StringList, TextJoinsWithCrLfAndSplitsOnAnyLineEnd) {
    TStringList l;
    l.SetText("one\r\ntwo\nthree\rfour");
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[3], "four");
    EXPECT_EQ(l.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    l.SetText("a\r\n\r\nb\r\n");
    EXPECT_EQ(l.Count(), 3); // an empty line in the middle stays, the final line end adds none
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, SortedOrderAndLookupIgnoreCase) {
    TStringList l;
    for (const char* s : {"TDBMemo", "tdbedit", "TDBCheckBox", "TDBEdit", "_X", "T1"})
        l.Add(s);
    // Unsorted, the first match wins: "tdbedit" at 1, not "TDBEdit" at 3.
    EXPECT_EQ(l.IndexOf("TDBEDIT"), 1);
    l.SetSorted(true);
    std::vector<std::string> got;
    for (int i = 0; i < l.Count(); ++i)
        got.push_back(l[i]);
    // "_X" comes first because the underscore sorts before lower-case letters but after capitals,
    // so the comparison folds to lower case. The two spellings of TDBEdit keep the order they were
    // added in.
    EXPECT_EQ(got, (std::vector<std::string>{"_X", "T1", "TDBCheckBox", "tdbedit", "TDBEdit",
                                             "TDBMemo"}));
    EXPECT_EQ(l.Add("tdbmemo"), 5); // dupIgnore: the existing entry
    EXPECT_EQ(l.Count(), 6);
    // A sorted list chooses the position itself, so inserting at a given one is refused.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    EXPECT_THROW(l.Strings(6), EStringListError);
}

TEST(StringList, ChangeEventsFoldInsideAnUpdate) {
    TStringList l;
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    l.Add("a");
    EXPECT_EQ(changes, 1);
    l.BeginUpdate();
    l.Add("b");
    l.Add("c");
    l.EndUpdate();
    // The two adds inside the update count as one change.
    EXPECT_EQ(changes, 2);
}

} // namespace
