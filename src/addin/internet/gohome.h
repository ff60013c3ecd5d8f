#pragma once
// The offer of the product's home page when the news service has news.

#include "platform/controls/form.h"

#include <string>
#include <string_view>

class TBevel;
class TButton;
class TLabel;

// Whether Url is a web address, the only kind the offer opens: its scheme, in any letter case,
// is http or https, and it holds nothing that no address can hold (blanks, control characters).
bool IsWebAddress(std::string_view Url);

class TfrmGoHome : public TForm {
    ZV_CLASS(TfrmGoHome, TForm)

    explicit TfrmGoHome(TComponent* AOwner);

    TBevel* Bevel1;
    TLabel* Label1;
    TButton* OKBtn;
    TButton* CancelBtn;

    // What OK opens.
    std::string HomeUrl;

    // Opens HomeUrl with the user's opener when it is a web address; anything else (a file
    // path, a share, another scheme, nothing) is not opened. The button's result then closes the
    // dialog.
    void OKBtnClick(TObject* Sender);
};

// The dialog while it is shown, else none.
extern TfrmGoHome* frmGoHome;

// Shows the offer of HomeUrl modally, without owner, and frees it.
void OfferHomePage(const std::string& HomeUrl);
