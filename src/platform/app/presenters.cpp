/*
 * Turns a message box's flag bits into explicit buttons with default and cancel answers, and
 * supplies a presenter that records each request and replays scripted answers.
 */
#include "platform/app/presenters.h"

TMessageBoxRequest MakeMessageBoxRequest(const std::string& Text, const std::string& Caption,
                                         unsigned Flags) {
    TMessageBoxRequest r;
    r.Caption = Caption;
    r.Text = Text;
    r.Flags = Flags;
    switch (Flags & 0x0F) {
    case MB_OKCANCEL:
        r.Buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        r.CancelId = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        r.Buttons = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        r.CancelId = 0; // the box cannot be closed without a choice
        break;
    case MB_YESNOCANCEL:
        r.Buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        r.CancelId = IDCANCEL;
        break;
    case MB_YESNO:
        r.Buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}};
        r.CancelId = 0;
        break;
    case MB_RETRYCANCEL:
        r.Buttons = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        r.CancelId = IDCANCEL;
        break;
    default:
        r.Buttons = {{IDOK, "OK"}};
        r.CancelId = IDOK;
        break;
    }
    // The third-button flag wins when both are set. A position past the last button falls back to
    // the first: MB_YESNO with MB_DEFBUTTON3 gives 2, there are only two buttons, so the default
    // is IDYES.
    std::size_t def = (Flags & MB_DEFBUTTON3) ? 2 : (Flags & MB_DEFBUTTON2) ? 1 : 0;
    if (def >= r.Buttons.size())
        def = 0;
    r.DefaultId = r.Buttons[def].Id;
    return r;
}

TMessagePresenter TScriptedMessages::Presenter() {
    return [this](const TMessageBoxRequest& Request) {
        FShown.push_back(Request);
        // The queue position survives ClearShown, so answers continue where they stopped.
        if (FNext < FAnswers.size())
            return FAnswers[FNext++];
        return Request.DefaultId;
    };
}
