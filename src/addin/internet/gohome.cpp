#include "addin/internet/gohome.h"

#include "addin/dialogs/dlgbuild.h"
#include "platform/app/application.h"
#include "platform/classes/published.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/font.h"
#include "platform/controls/label.h"
#include "platform/rtl/sysutils.h"
#include "platform/shell/shellapi.h"

#include <memory>

TfrmGoHome* frmGoHome = nullptr;

ZV_IMPLEMENT_CLASS(TfrmGoHome)

namespace {

// The dialog was laid out at 120 pixels per inch. The library scales such a form to the
// screen's pixels per inch when it loads it; built in code, it is scaled here the same way:
// each edge on its own, so that neighbouring controls stay flush.
constexpr int kDesignedPixelsPerInch = 120;

int Scale(int Value) {
    // Rounded as the system's MulDiv.
    const long long product = static_cast<long long>(Value) * ScreenPixelsPerInch;
    return static_cast<int>((product + kDesignedPixelsPerInch / 2) / kDesignedPixelsPerInch);
}

template <class T>
T* PlaceScaled(TCustomForm* Form, const char* Name, int Left, int Top, int Width, int Height) {
    const int left = Scale(Left);
    const int top = Scale(Top);
    return PlaceControl<T>(Form, Form, Name, left, top, Scale(Left + Width) - left,
                           Scale(Top + Height) - top);
}

} // namespace

bool IsWebAddress(std::string_view Url) {
    const auto colon = Url.find(':');
    if (colon == std::string_view::npos)
        return false;
    const auto scheme = Url.substr(0, colon);
    if (!SameText(scheme, "http") && !SameText(scheme, "https"))
        return false;
    for (const char c : Url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    return true;
}

TfrmGoHome::TfrmGoHome(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmGoHome");
    SetCaption("Dialog");
    SetBorderStyle(bsDialog);
    SetBorderIcons(1u << biSystemMenu);
    SetPosition(poScreenCenter);
    SetPixelsPerInch(ScreenPixelsPerInch);
    SetClientWidth(Scale(385));
    SetClientHeight(Scale(176));

    Bevel1 = PlaceScaled<TBevel>(this, "Bevel1", 10, 10, 365, 119);
    Bevel1->SetShape(bsFrame);
    Label1 = PlaceScaled<TLabel>(this, "Label1", 24, 16, 337, 89);
    Label1->SetAutoSize(false);
    Label1->SetAlignment(taCenter);
    Label1->SetCaption("\r\nHere is some news about Zivuzed.\r\nDo you wish to go to\r\n"
                       "Zivuzed homepage?");
    OKBtn = PlaceScaled<TButton>(this, "OKBtn", 97, 134, 93, 30);
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    OKBtn->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
    CancelBtn = PlaceScaled<TButton>(this, "CancelBtn", 196, 134, 92, 30);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
}

void TfrmGoHome::OKBtnClick(TObject*) {
    // The opener's result is not examined: a failure to open is no reason to keep the dialog.
    if (IsWebAddress(HomeUrl))
        ShellExecute(Application->Handle(), "open", HomeUrl, "", "", SW_SHOWNORMAL);
}

void OfferHomePage(const std::string& HomeUrl) {
    std::unique_ptr<TfrmGoHome> dialog(CreateForm<TfrmGoHome>(nullptr));
    frmGoHome = dialog.get();
    struct TClearGlobal {
        ~TClearGlobal() { frmGoHome = nullptr; }
    } clearGlobal;
    dialog->HomeUrl = HomeUrl;
    dialog->ShowModal();
}
