/*
 * Checks app::SplitWords on single lines: how blanks, quotes of both kinds, backslashes and #
 * divide or join words, and that a quote left open throws.
 */
#include "app/script/words.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(SplitWords, SplitsAsAShellDoes) {
    // An empty pair of quotes still makes a word, adjoining quoted and bare pieces make one, and
    // an unquoted # opens a comment at a word's start but not inside a#b.
    struct Case {
        const char* Line;
        Words Expected;
    } cases[] = {
        {"open demo", {"open", "demo"}},
        {"  menu   \"View|&Field list\"  ", {"menu", "View|&Field list"}},
        {"type frFieldList.ed ''", {"type", "frFieldList.ed", ""}},
        {"type W.C \"\"", {"type", "W.C", ""}},
        {"echo it\\'s\\ ok # comment", {"echo", "it's ok"}},
        {"echo 'a \"b\" c'", {"echo", "a \"b\" c"}},
        {"echo \"a \\\"b\\\" \\x\"", {"echo", "a \"b\" \\x"}},
        {"echo a#b", {"echo", "a#b"}},
        {"# whole line", {}},
        {"", {}},
        {"key W.C '#8' x", {"key", "W.C", "#8", "x"}},
        {"echo ab'cd'\"ef\"", {"echo", "abcdef"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::SplitWords(c.Line), c.Expected) << c.Line;
}

TEST(SplitWords, RejectsUnterminatedQuotes) {
    EXPECT_THROW(app::SplitWords("echo 'abc"), Exception);
    EXPECT_THROW(app::SplitWords("echo \"abc"), Exception);
}

} // namespace
