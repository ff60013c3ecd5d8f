#pragma once
// The library's message functions, shown through Application's message presenter.

#include "platform/app/presenters.h"
#include "platform/controls/controltypes.h"

#include <string>

// A box with the application's title and an OK button.
void ShowMessage(const std::string& Msg);

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = unsigned; // bit i stands for TMsgDlgBtn i
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn b) {
    return 1u << b;
}
constexpr TMsgDlgButtons mbYesNoCancel = (1u << mbYes) | (1u << mbNo) | (1u << mbCancel);
constexpr TMsgDlgButtons mbOKCancel = (1u << mbOK) | (1u << mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = (1u << mbAbort) | (1u << mbRetry) | (1u << mbIgnore);

// A dialog with a caption after its type ("Warning", "Error", "Information", "Confirm") and
// the given buttons; returns the modal result of the button chosen.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx = 0);
