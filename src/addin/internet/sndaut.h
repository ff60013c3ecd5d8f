#pragma once
// The mail to the product's author: the "Send mail" dialog, in which the user writes a message
// and sends it over SMTP through a server of the user's choice. The dialog remembers the SMTP
// settings of the last successful send and proposes a user ID and a server taken from the
// user's e-mail address.

#include "platform/controls/form.h"
#include "platform/net/nmsmtp.h"

#include <memory>
#include <string>
#include <string_view>

class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;

// The author's own mail address.
inline constexpr std::string_view BuiltInAuthorEmail = "vozuz@zivuzed.example";

// The recipient: ZIVUZED_AUTHOR_EMAIL when it is set and not empty, else the author's own
// address.
std::string AuthorEmail();

class TfrmSendMail : public TForm {
    ZV_CLASS(TfrmSendMail, TForm)

    explicit TfrmSendMail(TComponent* AOwner);
    ~TfrmSendMail() override;

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TEdit* usr; // the user's name
    TLabel* Label2;
    TEdit* usrem; // the user's e-mail address
    TLabel* Label7;
    TEdit* edSubject;
    TLabel* Label6;
    TMemo* mmComments;
    TGroupBox* GroupBox2;
    TLabel* Label3;
    TEdit* smtp; // the SMTP server
    TLabel* Label4;
    TEdit* port;
    TLabel* Label5;
    TEdit* userid;     // the client's identity in its greeting
    TLabel* ReqSended; // the outcome of the last send
    TButton* OKBtn;
    TButton* CancelBtn;

    // Fills the fields from the stored settings and the user's stored name and address.
    void FormShow(TObject* Sender);
    // Proposes user ID and server from the address the user typed.
    void usremExit(TObject* Sender);
    // Checks the name and the address, sends, and reports the outcome. The dialog closes only
    // after a successful send; otherwise the message stays for another try.
    void OKBtnClick(TObject* Sender);

private:
    // Fills an empty user ID with the part of the address before "@" and an empty server with
    // the part after it (the whole address when it has no "@").
    void ProposeFromAddress();
    // Sends through a new client; the error messages are shown here. True when the mail went.
    bool SendToAuthor(int PortNumber);

    // The client of the last send; it lives no longer than the dialog.
    std::unique_ptr<TNMSMTP> FSmtp;
};

// The dialog while it is shown, else none.
extern TfrmSendMail* frmSendMail;

// The field list window's "Send mail to author..." command: shows the dialog modally, owned by
// Owner, and frees it.
TModalResult RunSendMailDialog(TComponent* Owner);
