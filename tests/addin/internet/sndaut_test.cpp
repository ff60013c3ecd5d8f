/*
 * Drives the send-mail dialog with queued input against an SMTP server started by the test, and
 * checks what it shows, sends and stores. A test first prepares the registry values under
 * ZivuzedKey, then queues typing, clicks and Then steps, and last calls RunSendMailDialog, which
 * plays them while the dialog is open. What the dialog shows must be copied out by a Then step,
 * because the form is gone once the call returns. Each queue therefore ends with a step that
 * closes the dialog or with a send expected to succeed. Afterwards the test compares the modal
 * result, the message boxes, the mail received and the stored settings.
 */
#include "addin/internet/sndaut.h"

#include "addin/dialogs/dlgenv.h"
#include "addin/settings/regkeys.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "support/ports.h"
#include "support/smtp_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testsupport::SmtpServer;

constexpr auto Author = "author@zivuzed.example";
constexpr auto TryLater = "\r\nTry again later or\r\nsend request through E-mail";

// The text of five edits as one value, so a single comparison covers them. Expected values are
// written as bare lists in this order: name, address, server, port, user id.
struct Fields {
    std::string usr, usrem, smtp, port, userid;
    bool operator==(const Fields&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints both sides of a mismatch with it.
// The quotes make empty fields and stray blanks visible.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "usr '" << f.usr << "' usrem '" << f.usrem << "' smtp '" << f.smtp << "' port '"
              << f.port << "' userid '" << f.userid << "'";
}

// Reads through the global form pointer, so it may be called only from a step that runs while the
// dialog is open; after the run the pointer is null.
Fields Shown() {
    return {frmSendMail->usr->Text(), frmSendMail->usrem->Text(), frmSendMail->smtp->Text(),
            frmSendMail->port->Text(), frmSendMail->userid->Text()};
}

using Values = std::map<std::string, std::string>;

class SendMailTest : public DialogTest {
protected:
    // Writes the given values as strings and leaves others in the key as they were. A test that
    // needs a value to be missing has to delete the key first.
    static void StoreValues(const Values& values) {
        Store(ZivuzedKey, [&](TRegistry& reg) {
            for (const auto& [name, value] : values)
                reg.WriteString(name, value);
        });
    }

    // A missing key or value gives no entry, while a stored empty string gives an entry with empty
    // text, so comparing maps tells the two apart. UserName and UserEmail are not looked at.
    static Values StoredSmtpSettings() {
        TRegistry reg;
        Values values;
        if (!reg.OpenKey(ZivuzedKey, false))
            return values;
        for (const char* name : {"UserSMTP", "UserPort", "UserID"})
            if (reg.ValueExists(name))
                values[name] = reg.ReadString(name);
        return values;
    }

    // What the user fills in before sending, each field typed as a user types.
    static void FillIn(const std::string& name, const std::string& address,
                       std::optional<int> port = std::nullopt) {
        UserInput::TypeInto("frmSendMail.usr", name);
        UserInput::TypeInto("frmSendMail.usrem", address);
        UserInput::TypeInto("frmSendMail.edSubject", "Grüße: field list");
        UserInput::TypeInto("frmSendMail.mmComments", "The drop works: Đurđevak.");
        if (port) {
            UserInput::TypeInto("frmSendMail.smtp", " 127.0.0.1 ");
            UserInput::TypeInto("frmSendMail.port", std::to_string(*port));
        }
    }

    // The status line and the message boxes, seen while the dialog is still open; then Cancel.
    void SendAndCancel(std::string& status) {
        UserInput::ClickControl("frmSendMail.OKBtn");
        // Queued between the two clicks, so it sees the status the send left behind. The
        // references stay valid because the step runs inside RunSendMailDialog below.
        Then([&] {
            ASSERT_TRUE(frmSendMail);
            status = frmSendMail->ReqSended->Caption();
        });
        UserInput::ClickControl("frmSendMail.CancelBtn");
        // mrCancel also proves that the OK click did not close the dialog; a send that went
        // through would have ended it with mrOk before Cancel was reached.
        EXPECT_EQ(RunSendMailDialog(&Owner), mrCancel);
        ExpectNoErrors();
    }

    // Passed to the dialog as its owner. The first test counts its components to see that the
    // dialog does not stay behind in it.
    TComponent Owner{nullptr};
    // Set for the life of the fixture, so mail sent by these tests is addressed to the example
    // author and not to the built-in address.
    ScopedEnv AuthorAddress{"ZIVUZED_AUTHOR_EMAIL", Author};
};

TEST_F(SendMailTest, FirstUseShowsPort25AndEmptyFieldsAndCreatesTheRootKey) {
    Fields shown;
    Then([&] { shown = Shown(); });
    UserInput::CloseForm("frmSendMail");
    EXPECT_EQ(RunSendMailDialog(&Owner), mrCancel);
    ExpectNoErrors();
    EXPECT_EQ(shown, (Fields{"", "", "", "25", ""}));
    // The key is expected even though the dialog was closed without sending: opening it is enough.
    EXPECT_TRUE(TRegistry().KeyExists(ZivuzedKey));
    EXPECT_EQ(frmSendMail, nullptr);
    EXPECT_EQ(Owner.ComponentCount(), 0);
}

TEST_F(SendMailTest, OpeningShowsTheStoredSettingsAndProposesWhatIsMissing) {
    struct Case {
        const char* name;
        Values stored;
        Fields shown;
    };
    const Case cases[] = {
        {"all stored",
         {{"UserSMTP", "mail.example.org"},
          {"UserPort", "587"},
          {"UserID", "box"},
          {"UserName", "Zevod Zezovo"},
          {"UserEmail", "zz@example.org"}},
         {"Zevod Zezovo", "zz@example.org", "mail.example.org", "587", "box"}},
        {"only the address", {{"UserEmail", "a@b.c"}}, {"", "a@b.c", "b.c", "25", "a"}},
        {"address without @", {{"UserEmail", "abc.d"}}, {"", "abc.d", "abc.d", "25", ""}},
        {"stored port empty", {{"UserPort", ""}, {"UserSMTP", "mx"}}, {"", "", "mx", "25", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StoreValues only adds to the key. Left in place, the UserID "box" of the first case
        // would still be there in the second, which expects "a" from the address.
        TRegistry().DeleteKey(ZivuzedKey);
        StoreValues(c.stored);
        Fields shown;
        Then([&] { shown = Shown(); });
        UserInput::ClickControl("frmSendMail.CancelBtn");
        EXPECT_EQ(RunSendMailDialog(&Owner), mrCancel);
        EXPECT_EQ(shown, c.shown);
    }
    ExpectNoErrors();
}

TEST_F(SendMailTest, LeavingTheAddressFillsOnlyTheEmptyUserIdAndServer) {
    Fields afterFirst, afterSecond;
    UserInput::TypeInto("frmSendMail.usrem", "a@b.c");
    // Moving the focus away from the address is what triggers the proposal, so this has to come
    // before the first look at the fields.
    UserInput::FocusControl("frmSendMail.edSubject");
    Then([&] { afterFirst = Shown(); });
    UserInput::TypeInto("frmSendMail.usrem", "x@y.z");
    UserInput::TypeInto("frmSendMail.port", "26");
    Then([&] { afterSecond = Shown(); });
    UserInput::ClickControl("frmSendMail.CancelBtn");
    RunSendMailDialog(&Owner);
    ExpectNoErrors();
    EXPECT_EQ(afterFirst, (Fields{"", "a@b.c", "b.c", "25", "a"}));
    // Leaving usrem for port proposed nothing new: both fields were filled.
    EXPECT_EQ(afterSecond, (Fields{"", "x@y.z", "b.c", "26", "a"}));
}

TEST_F(SendMailTest, ASuccessfulSendDeliversTheMailStoresTheSettingsAndCloses) {
    SmtpServer server;
    // A stored user id is not replaced by the "tester" of the address, and it is the name the
    // client gives in its greeting, checked as Helo below.
    StoreValues({{"UserID", "tester-box"}});
    FillIn("  Zevod Zezović  ", "  tester@example.org ", server.Port());
    UserInput::ClickControl("frmSendMail.OKBtn");
    EXPECT_EQ(RunSendMailDialog(&Owner), mrOk);
    ExpectNoErrors();
    EXPECT_THAT(MessageTexts(), IsEmpty());

    // Stops the test if no mail came in, since the message at index 0 is read next.
    ASSERT_TRUE(server.WaitForMessages(1));
    const testsupport::SmtpMessage mail = server.Messages().at(0);
    EXPECT_EQ(mail.Helo, "tester-box");
    EXPECT_EQ(mail.MailFrom, "tester@example.org");
    // The sender gets a copy: the address is the second envelope recipient and also stands in the
    // Cc header.
    EXPECT_THAT(mail.RcptTo, ElementsAre(Author, "tester@example.org"));
    ASSERT_EQ(mail.From.size(), 1u);
    EXPECT_EQ(mail.From[0].Name, "Zevod Zezović");
    EXPECT_EQ(mail.From[0].Addr, "tester@example.org");
    ASSERT_EQ(mail.To.size(), 1u);
    EXPECT_EQ(mail.To[0].Addr, Author);
    ASSERT_EQ(mail.Cc.size(), 1u);
    EXPECT_EQ(mail.Cc[0].Addr, "tester@example.org");
    EXPECT_EQ(mail.Header("Subject"), "Grüße: field list");
    EXPECT_EQ(mail.Header("X-Mailer"), "Zivuzed mailer");
    EXPECT_THAT(mail.Body, HasSubstr("The drop works: Đurđevak."));
    EXPECT_THAT(mail.Defects, IsEmpty());
    // Text beyond ASCII travels encoded, never as raw bytes in the header.
    const std::string header = mail.Raw.substr(0, mail.Raw.find("\r\n\r\n"));
    EXPECT_THAT(header, testing::Not(HasSubstr("Zezović")));
    EXPECT_THAT(header, testing::Not(HasSubstr("Grüße")));

    EXPECT_EQ(StoredSmtpSettings(), (Values{{"UserSMTP", "127.0.0.1"},
                                            {"UserPort", std::to_string(server.Port())},
                                            {"UserID", "tester-box"}}));
}

TEST_F(SendMailTest, AFailedSendShowsTheReasonKeepsTheDialogOpenAndStoresNothing) {
    // Two ways to fail: this server answers but turns down the author as a recipient, while the
    // refusing port lets no connection through at all.
    SmtpServer rejecting({.RejectRecipients = {Author}});
    testsupport::RefusingPort refusing;
    struct Case {
        const char* name;
        int port;
        const char* reason; // found in the message box's text
    };
    const Case cases[] = {
        {"refused connection", refusing.Port(), "refused the connection on port"},
        {"recipient rejected", rejecting.Port(), "550"},
    };
    const Values stored{{"UserSMTP", "mail.example.org"}, {"UserPort", "25"}, {"UserID", "me"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreValues(stored);
        // Forgets the previous case's box, so exactly one message is expected from each.
        Messages.ClearShown();
        FillIn("Zevod Zezovo", "tester@example.org", c.port);
        std::string status;
        SendAndCancel(status);
        EXPECT_EQ(status, "Request failed.");
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].ends_with(TryLater)) << texts[0];
        // The box holds the error followed by the standing advice, so its text must be longer than
        // the advice alone.
        EXPECT_GT(texts[0].size(), std::string_view(TryLater).size()) << "no error text";
        EXPECT_THAT(texts[0], HasSubstr(c.reason));
        EXPECT_EQ(StoredSmtpSettings(), stored);
    }
    EXPECT_TRUE(rejecting.Messages().empty());
}

TEST_F(SendMailTest, NameAndAddressAreCheckedAfterTrimmingBeforeAnythingIsSent) {
    testsupport::RefusingPort refusing;
    struct Case {
        const char* name;
        const char* address;
        const char* message; // none: the send is tried
    };
    const Case cases[] = {
        {"  123456789  ", "a@b.cd", "Name length must be at least 10 caracters"},
        {" 1234567890 ", "  a@b  ", "E-mail length must be at least 5 caracters"},
        {"1234567890", " a@b.c ", nullptr},
        // Letters beyond ASCII count once each, not by their bytes.
        {"Žćđšžčćđšž", "a@b.c", nullptr},
        {"Žćđšžčćđš", "a@b.c", "Name length must be at least 10 caracters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.ClearShown();
        FillIn(c.name, c.address, refusing.Port());
        std::string status;
        SendAndCancel(status);
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        if (c.message) {
            EXPECT_EQ(texts[0], c.message);
            // An empty status shows that the check stopped the click before a send could fail; a
            // tried send leaves "Request failed." here.
            EXPECT_EQ(status, "");
        } else {
            EXPECT_TRUE(texts[0].ends_with(TryLater)) << texts[0];
            EXPECT_EQ(status, "Request failed.");
        }
    }
}

TEST_F(SendMailTest, APortThatIsNoNumberIsAMessageAndTheDialogStaysOpen) {
    FillIn("Zevod Zezovo", "tester@example.org");
    // The port text has to be refused before any connection is tried, hence the empty status below
    // and a message without the advice to try later.
    UserInput::TypeInto("frmSendMail.port", "25a");
    std::string status;
    SendAndCancel(status);
    EXPECT_THAT(MessageTexts(), ElementsAre(HasSubstr("'25a' is not a valid integer value")));
    EXPECT_EQ(status, "");
}

TEST_F(SendMailTest, LineBreaksInNameAndSubjectAddNoHeaderAndNoRecipient) {
    SmtpServer server;
    FillIn("Zevod Zezovo", "tester@example.org", server.Port());
    // Pasted, as a single-line edit would take a typed Enter as the Send button.
    Then([] {
        frmSendMail->usr->SetText("Zevod Zezovo\r\nBcc: victim@example.org");
        frmSendMail->edSubject->SetText("Hi\r\nBcc: victim@example.org\r\n\r\nforged");
    });
    UserInput::ClickControl("frmSendMail.OKBtn");
    EXPECT_EQ(RunSendMailDialog(&Owner), mrOk);
    ExpectNoErrors();
    ASSERT_TRUE(server.WaitForMessages(1));
    const testsupport::SmtpMessage mail = server.Messages().at(0);
    EXPECT_THAT(mail.RcptTo, ElementsAre(Author, "tester@example.org"));
    EXPECT_EQ(mail.HeaderCount("Bcc"), 0u);
    // The words may survive inside the name or subject, but no line of the mail may begin with
    // Bcc:.
    EXPECT_THAT(mail.Raw, testing::Not(HasSubstr("\r\nBcc:")));
    ASSERT_EQ(mail.From.size(), 1u);
    EXPECT_EQ(mail.From[0].Name.find_first_of("\r\n"), std::string::npos);
    EXPECT_THAT(mail.Body, HasSubstr("The drop works"));
    // The blank line inside the subject must not end the header early, which would turn the rest
    // of the subject into body text.
    EXPECT_THAT(mail.Body, testing::Not(HasSubstr("forged")));
}

TEST_F(SendMailTest, AnAddressWithALineBreakSendsNothing) {
    SmtpServer server;
    FillIn("Zevod Zezovo", "tester@example.org", server.Port());
    // Unlike a name or subject with line breaks, which is still sent, an address with one makes
    // the whole send fail, and the server gets no message.
    Then([] { frmSendMail->usrem->SetText("tester@example.org\r\nRCPT TO:<victim@example.org>"); });
    std::string status;
    SendAndCancel(status);
    EXPECT_EQ(status, "Request failed.");
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].ends_with(TryLater)) << texts[0];
    EXPECT_TRUE(server.Messages().empty());
}

TEST(AuthorEmailTest, TheSettingElseTheBuiltInAddress) {
    {
        ScopedEnv set("ZIVUZED_AUTHOR_EMAIL", "someone@example.org");
        EXPECT_EQ(AuthorEmail(), "someone@example.org");
    }
    // An empty variable counts as not set, so the built-in address is used.
    ScopedEnv empty("ZIVUZED_AUTHOR_EMAIL", "");
    EXPECT_EQ(AuthorEmail(), BuiltInAuthorEmail);
}

} // namespace
