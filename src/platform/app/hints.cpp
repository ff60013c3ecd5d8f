/*
 * Finds the hint in two climbs up the parents: first to a control showing hints, then from there
 * to a text.
 */
#include "platform/app/hints.h"

#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"

std::string GetShortHint(std::string_view Hint) {
    // Without a '|' find returns npos, which substr takes as the whole text.
    return std::string(Hint.substr(0, Hint.find('|')));
}

std::string HintToShow(const TControl* Control) {
    const TControl* shower = Control;
    while (shower && !shower->ShowHint())
        shower = shower->Parent();
    if (!shower || shower->HasState(csDesigning))
        return {};
    for (const TControl* c = shower; c; c = c->Parent())
        if (!c->Hint().empty())
            return GetShortHint(c->Hint());
    return {};
}
