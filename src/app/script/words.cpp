/*
 * Cuts a script line into words in one pass over its characters, without expanding anything.
 * Quoted and bare pieces that touch are gathered in one buffer, which the finish step turns into a
 * word at a blank or at the end of the line.
 */
#include "app/script/words.h"

#include "platform/rtl/exceptions.h"

namespace app {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // a word has begun, even if it is still empty ("" is a word)
    size_t i = 0;
    auto finish = [&] {
        if (inWord)
            words.push_back(std::move(word));
        // A moved-from string has no specified content, so it is cleared before the next word.
        word.clear();
        inWord = false;
    };
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            finish();
            ++i;
        } else if (c == '#' && !inWord) {
            // Only at a word's start: "a#b" remains one word.
            break;
        } else if (c == '\'') {
            size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos)
                throw Exception("unterminated single quote");
            // Appended to the word under way, so a'b c'd gives the single word "ab cd".
            word.append(line.substr(i + 1, close - i - 1));
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            inWord = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Before other characters the backslash itself stays in the word.
                if (d == '\\' && i + 1 < line.size() &&
                    std::string_view("$`\"\\\n").find(line[i + 1]) != std::string_view::npos) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                word += d;
                ++i;
            }
            if (!closed)
                throw Exception("unterminated double quote");
        } else if (c == '\\') {
            // A backslash ending the line adds no character but still begins a word.
            inWord = true;
            if (i + 1 < line.size())
                word += line[i + 1];
            i += 2;
        } else {
            inWord = true;
            word += c;
            ++i;
        }
    }
    finish();
    return words;
}

} // namespace app
