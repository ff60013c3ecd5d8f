/*
 * Builds a caption's visible text in one pass from left to right.
 */
#include "platform/controls/hotkey.h"

std::string StripHotkey(std::string_view Caption) {
    std::string r;
    r.reserve(Caption.size());
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&') {
            // Pairs are taken from the left: "A&&&B" gives "A&B". A single mark at the end is
            // dropped.
            if (i + 1 < Caption.size() && Caption[i + 1] == '&')
                r += '&', ++i;
            continue;
        }
        r += Caption[i];
    }
    return r;
}
