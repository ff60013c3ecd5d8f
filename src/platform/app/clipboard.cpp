#include "platform/app/clipboard.h"

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
