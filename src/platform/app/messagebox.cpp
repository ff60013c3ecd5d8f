/*
 * Builds message boxes for the application object to present. ShowMessage leaves the request to
 * MessageBox and drops the answer; MessageDlg assembles its own and returns the Id that
 * PresentMessage gives back.
 */
#include "platform/app/messagebox.h"

#include "platform/app/application.h"

void ShowMessage(const std::string& Msg) {
    TApplication* app = ApplicationInstance();
    app->MessageBox(Msg, app->Title(), MB_OK);
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx) {
    (void)HelpCtx;
    // These tables are indexed by the enum values, so their order must follow TMsgDlgType and the
    // button enum.
    static const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};
    static const char* const kButtons[] = {"&Yes",       "&No",         "OK",      "Cancel",
                                           "&Abort",     "&Retry",      "&Ignore", "&All",
                                           "N&o to All", "Yes to &All", "&Help"};
    static const TModalResult kResults[] = {mrYes,     mrNo,       mrOk,     mrCancel,
                                            mrAbort,   mrRetry,    mrIgnore, mrAll,
                                            mrNoToAll, mrYesToAll, mrNone};
    static const unsigned kIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION,
                                      MB_ICONQUESTION, 0};
    TApplication* app = ApplicationInstance();
    TMessageBoxRequest r;
    r.Caption = DlgType == mtCustom ? app->Title() : kCaptions[DlgType];
    r.Text = Msg;
    r.Flags = kIcons[DlgType];
    // Buttons is a bit set, so they appear in enum order, whatever order the caller combined them
    // in.
    for (int b = mbYes; b <= mbHelp; ++b)
        if (Buttons & (1u << b))
            r.Buttons.push_back({kResults[b], kButtons[b]});
    if (r.Buttons.empty())
        r.Buttons.push_back({mrOk, "OK"});
    r.DefaultId = r.Buttons.front().Id;
    r.CancelId = 0;
    // The last match wins: Yes and No give mrNo, adding Cancel gives mrCancel, and OK alone leaves
    // 0.
    for (const TMessageBoxButton& b : r.Buttons)
        if (b.Id == mrCancel || b.Id == mrNo)
            r.CancelId = b.Id;
    return app->PresentMessage(r);
}
