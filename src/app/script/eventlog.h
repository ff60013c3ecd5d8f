#pragma once
// What a person would have seen of a session: message boxes with the answer given, errors the
// IDE reported in its error box, addresses handed to the opener, and changes of the screen
// cursor. Each entry is one line of JSON with "kind" first:
//   {"kind":"message","caption":C,"text":T,"buttons":[...],"answer":B}
//   {"kind":"error","class":"EDatabaseError","message":M[,"sender":S]}
//   {"kind":"note","message":M}   (what the IDE tells that is no error)
//   {"kind":"open","operation":"open","argv":[opener, address...],"result":N[,"error":E]}
//   {"kind":"cursor","cursor":-12,"name":"crDrag"}

#include "platform/app/presenters.h"
#include "platform/windows/cursors.h"

#include <string>
#include <vector>

struct TShellOpenRecord;

namespace app {

class TEventLog {
public:
    void Message(const TMessageBoxRequest& request, int answer);
    void Error(const TErrorReport& report);
    void Note(const std::string& message);
    void Open(const TShellOpenRecord& record);
    // Notes the screen cursor when it differs from the one noted last. The cursor is only seen
    // when this is called: between the steps of the input, as a person sees it.
    void SampleCursor();

    // The entries since the last call, oldest first.
    std::vector<std::string> Take();

private:
    std::vector<std::string> FEntries;
    TCursor FLastCursor = crDefault;
};

// "crDrag" for -12; the number for a cursor of no name.
std::string CursorName(TCursor cursor);

} // namespace app
