/*
 * Builds the modal mail dialog, fills it from the registry when shown, and sends the message over
 * a blocking SMTP connection. FormShow loads the stored values before ProposeFromAddress derives
 * what is still empty from the e-mail address. OKBtnClick checks the input, leaves the transfer to
 * SendToAuthor, and stores the server settings only once a mail has gone. A failure on the way is
 * shown to the user and leaves the dialog open, with the typed text intact.
 */
#include "addin/internet/sndaut.h"

#include "addin/dialogs/dlgbuild.h"
#include "addin/settings/regkeys.h"
#include "platform/app/messagebox.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/screen.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <cstdlib>

TfrmSendMail* frmSendMail = nullptr;

ZV_IMPLEMENT_CLASS(TfrmSendMail)

namespace {

// Starts with a line break because it is appended directly to an exception's message.
constexpr std::string_view kTryLater = "\r\nTry again later or\r\nsend request through E-mail";
constexpr std::string_view kDefaultPort = "25";
// FormShow reads these value names and OKBtnClick writes them; a renamed one would no longer find
// the settings users have already stored.
constexpr std::string_view kUserSMTP = "UserSMTP";
constexpr std::string_view kUserPort = "UserPort";
constexpr std::string_view kUserID = "UserID";

// Characters, not bytes: a name written in letters beyond ASCII counts each letter once.
std::size_t CharCount(std::string_view utf8) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 masks to
    // C0 and counts, A9 masks to 80 and does not, giving 1.
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

// The hourglass for as long as the transfer blocks, whatever way it ends.
class THourGlass {
public:
    THourGlass() { ScreenInstance()->SetCursor(crHourGlass); }
    ~THourGlass() { ScreenInstance()->SetCursor(crDefault); }
    // A copy's destructor would bring back the default cursor while the transfer is still running.
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

TLabel* PlaceLabel(TCustomForm* form, TWinControl* parent, const char* name, int left, int top,
                   const char* caption) {
    TLabel* label = PlaceControl<TLabel>(form, parent, name, left, top);
    label->SetCaption(caption);
    return label;
}

constexpr TAnchors kStretch = AnchorBit(akLeft) | AnchorBit(akTop) | AnchorBit(akRight);

} // namespace

std::string AuthorEmail() {
    // Read anew at each call and copied into the result, so no pointer into the environment is
    // kept.
    const char* address = std::getenv("ZIVUZED_AUTHOR_EMAIL");
    return address && *address ? std::string(address) : std::string(BuiltInAuthorEmail);
}

TfrmSendMail::TfrmSendMail(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmSendMail");
    SetCaption("Send mail");
    SetBorderStyle(bsDialog);
    SetBorderIcons(1u << biSystemMenu);
    SetPosition(poScreenCenter);
    SetClientWidth(489);
    SetClientHeight(367);

    GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", 8, 8, 473, 233);
    GroupBox1->SetCaption("Mail to the author");
    Label1 = PlaceLabel(this, GroupBox1, "Label1", 20, 26, "Name:");
    usr = PlaceControl<TEdit>(this, GroupBox1, "usr", 104, 26, 357, 21);
    usr->SetAnchors(kStretch);
    Label2 = PlaceLabel(this, GroupBox1, "Label2", 20, 57, "Your\r\nE-mail address:");
    usrem = PlaceControl<TEdit>(this, GroupBox1, "usrem", 104, 64, 357, 21);
    usrem->SetAnchors(kStretch);
    usrem->OnExit = [this](TObject* Sender) { usremExit(Sender); };
    Label7 = PlaceLabel(this, GroupBox1, "Label7", 24, 96, "Subject:");
    edSubject = PlaceControl<TEdit>(this, GroupBox1, "edSubject", 104, 96, 357, 21);
    Label6 = PlaceLabel(this, GroupBox1, "Label6", 16, 112, "Message");
    // Automatic sizing goes off first; otherwise the label would fit itself to its caption instead
    // of keeping the bounds set next.
    Label6->SetAutoSize(false);
    Label6->SetBounds(16, 112, 81, 21);
    mmComments = PlaceControl<TMemo>(this, GroupBox1, "mmComments", 16, 136, 445, 89);
    mmComments->SetAnchors(kStretch);

    GroupBox2 = PlaceControl<TGroupBox>(this, this, "GroupBox2", 8, 248, 305, 105);
    GroupBox2->SetCaption("Necesary for SMTP");
    Label3 = PlaceLabel(this, GroupBox2, "Label3", 20, 15, "Your SMTP \r\nserver:");
    smtp = PlaceControl<TEdit>(this, GroupBox2, "smtp", 104, 20, 189, 21);
    Label4 = PlaceLabel(this, GroupBox2, "Label4", 20, 48, "Port:");
    port = PlaceControl<TEdit>(this, GroupBox2, "port", 104, 46, 189, 21);
    Label5 = PlaceLabel(this, GroupBox2, "Label5", 20, 72, "User ID:");
    userid = PlaceControl<TEdit>(this, GroupBox2, "userid", 104, 72, 189, 21);

    ReqSended = PlaceLabel(this, this, "ReqSended", 16, 256, "");
    OKBtn = PlaceControl<TButton>(this, this, "OKBtn", 343, 260, 76, 24);
    OKBtn->SetCaption("Send");
    OKBtn->SetDefault(true);
    // No modal result of its own: OKBtnClick closes the dialog only after a successful send, so
    // that a refused message can be corrected and tried again.
    OKBtn->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
    CancelBtn = PlaceControl<TButton>(this, this, "CancelBtn", 344, 292, 75, 24);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TfrmSendMail::~TfrmSendMail() = default;

void TfrmSendMail::ProposeFromAddress() {
    const std::string address = usrem->Text();
    const std::size_t at = address.find('@');
    if (userid->Text().empty())
        userid->SetText(at == std::string::npos ? std::string() : address.substr(0, at));
    if (smtp->Text().empty())
        smtp->SetText(at == std::string::npos ? address : address.substr(at + 1));
}

void TfrmSendMail::FormShow(TObject*) {
    // Set before the registry is touched, so that the early return below still leaves a usable
    // port.
    port->SetText(std::string(kDefaultPort));
    TRegistry reg;
    if (!reg.OpenKey(ZivuzedKey, false)) {
        reg.OpenKey(ZivuzedKey, true);
        return;
    }
    // Each group stops at its first unreadable value, and the fields it has not reached stay as
    // they are.
    try {
        smtp->SetText(reg.ReadString(kUserSMTP));
        port->SetText(reg.ReadString(kUserPort));
        userid->SetText(reg.ReadString(kUserID));
    } catch (const Exception&) {
    }
    // Separate from the first group, so that an unreadable server setting does not cost the user's
    // name and address. The proposal has to follow both reads: it needs the address, and it must
    // see which stored settings are empty.
    try {
        usr->SetText(reg.ReadString("UserName"));
        usrem->SetText(reg.ReadString(UserEmailValue));
        ProposeFromAddress();
        // An empty stored port has by now overwritten the default set at the start.
        if (port->Text().empty())
            port->SetText(std::string(kDefaultPort));
    } catch (const Exception&) {
    }
}

void TfrmSendMail::usremExit(TObject*) {
    ProposeFromAddress();
}

bool TfrmSendMail::SendToAuthor(int PortNumber) {
    // Each try starts with a fresh client, so no state of a failed attempt carries over; the
    // previous client is destroyed here.
    FSmtp = std::make_unique<TNMSMTP>();
    TNMSMTP& client = *FSmtp;
    client.Host = smtp->Text();
    client.Port = PortNumber;
    client.UserID = userid->Text();
    TPostMessage& message = client.PostMessage;
    message.FromAddress = Trim(usrem->Text());
    message.FromName = Trim(usr->Text());
    message.ToAddress = {AuthorEmail()};
    // The user's own copy, so that the user sees what went.
    message.ToCarbonCopy = {usrem->Text()};
    message.Body = {mmComments->Text()};
    message.Subject = edSubject->Text();
    message.LocalProgram = "Zivuzed mailer";

    THourGlass hourGlass;
    bool sent = false;
    try {
        client.Connect();
    } catch (const Exception& e) {
        ShowMessage(e.Message + std::string(kTryLater));
    }
    // A failed Connect does not return early: this test decides whether anything is sent.
    // Disconnect also follows a failed SendMail, whose exception has been handled by then.
    if (client.Connected()) {
        try {
            client.SendMail();
            sent = true;
        } catch (const Exception& e) {
            ShowMessage(e.Message + std::string(kTryLater));
        }
        client.Disconnect();
    }
    return sent;
}

void TfrmSendMail::OKBtnClick(TObject*) {
    // Surrounding blanks do not count, inner ones do: "Ann Miller" has 10 characters and passes,
    // "Ann Mills" has 9 and is refused.
    if (CharCount(Trim(usr->Text())) < 10) {
        ShowMessage("Name length must be at least 10 caracters");
        return;
    }
    if (CharCount(Trim(usrem->Text())) < 5) {
        ShowMessage("E-mail length must be at least 5 caracters");
        return;
    }
    int portNumber = 0;
    // Text that is no number ends the attempt here, before any connection is made.
    try {
        portNumber = StrToInt(port->Text());
    } catch (const EConvertError& e) {
        ShowMessage(e.Message);
        return;
    }

    if (!SendToAuthor(portNumber)) {
        ReqSended->SetCaption("Request failed.");
        return;
    }
    ReqSended->SetCaption("Request was sended.");
    // A failed write skips the values after it, but the dialog still closes as successful.
    try {
        TRegistry reg;
        if (reg.OpenKey(ZivuzedKey, true)) {
            reg.WriteString(kUserSMTP, Trim(smtp->Text()));
            reg.WriteString(kUserPort, Trim(port->Text()));
            reg.WriteString(kUserID, Trim(userid->Text()));
        }
    } catch (const Exception&) {
        // The mail went; settings that could not be kept are only proposed again next time.
    }
    SetModalResult(mrOk);
}

TModalResult RunSendMailDialog(TComponent* Owner) {
    std::unique_ptr<TfrmSendMail> dialog(CreateForm<TfrmSendMail>(Owner));
    // clearGlobal is declared after the dialog and so destroyed before it: frmSendMail is null by
    // the time the form is freed, even when ShowModal throws.
    frmSendMail = dialog.get();
    struct TClearGlobal {
        ~TClearGlobal() { frmSendMail = nullptr; }
    } clearGlobal;
    return dialog->ShowModal();
}
