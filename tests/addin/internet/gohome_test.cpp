/*
 * Feeds replies from a local server to the news check and verifies when the home page dialog
 * appears and which addresses OK passes to the opener. Clicks and checks for the modal dialog are
 * arranged before NewsStep or GetNews is called, because those calls return only after it closes.
 * Opens and ModalForms record what happened, and tests that loop over several replies with a
 * dialog clear the records they compare.
 */
#include "addin/internet/newsenv.h"

#include "addin/internet/gohome.h"
#include "addin/internet/wwwreg.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "support/http_server.h"

#include <gtest/gtest.h>

namespace {

using newstest::NewsDialogTest;
using testsupport::HttpResponse;
using testsupport::HttpServer;

using HomePageOffer = NewsDialogTest;

TEST_F(HomePageOffer, ANewsReplyOffersTheAddressAndOkOpensIt) {
    HttpServer server(HttpResponse::Text("news http://zivuzed.example/news?from=2.0"));
    UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));
    // The address is read while the dialog is up, because frmGoHome is null again once the call
    // returns.
    Then([] {
        ASSERT_NE(frmGoHome, nullptr);
        EXPECT_EQ(frmGoHome->HomeUrl, "http://zivuzed.example/news?from=2.0");
    });
    UserInput::ClickControl("frmGoHome.OKBtn");

    NewsStep();

    EXPECT_EQ(ModalForms, std::vector<std::string>{"frmGoHome"});
    EXPECT_EQ(Opened(), std::vector<std::string>{"http://zivuzed.example/news?from=2.0"});
    ASSERT_EQ(Opens.size(), 1u);
    EXPECT_EQ(Opens[0].Operation, "open");
    // The program started is "true", which does nothing and succeeds, so no browser opens.
    EXPECT_EQ(Opens[0].Argv.at(0), "true");
    // ShellExecute reports success by a value above 32.
    EXPECT_GT(Opens[0].Result, 32);
    EXPECT_EQ(frmGoHome, nullptr);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(HomePageOffer, OkOpensOnlyWebAddresses) {
    struct Case {
        const char* reply;
        bool opened;
    };
    const Case cases[] = {
        {"news https://zivuzed.example/", true},
        {"news HTTP://ZIVUZED.EXAMPLE/", true},
        {"news\thttp://zivuzed.example/a%20b", true},
        {"news /etc/passwd", false},
        {"news file:///etc/passwd", false},
        {"news \\\\server\\share\\setup.exe", false},
        {"news ftp://zivuzed.example/", false},
        {"news javascript:alert(1)", false},
        {"news httpx://zivuzed.example/", false},
        {"news http", false},
        {"news -http://zivuzed.example/", false},
        // Nothing that an address cannot hold reaches the opener, a line break included; the
        // line end of the reply is not part of the address.
        {"news http://zivuzed.example/\r\nsecond line", false},
        {"news http://zivuzed.example/\x01", false},
        {"news http://zivuzed.example/\r\n", true},
        {"news http://zivuzed.example/ --flag", false},
        {"news ", false},
        {"news!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The records are shared by all rounds, so leftovers from the previous reply would spoil
        // the counts below.
        Opens.clear();
        ModalForms.clear();
        HttpServer server(HttpResponse::Text(c.reply));
        UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));
        // Each round shows its own dialog and so needs a click of its own.
        UserInput::ClickControl("frmGoHome.OKBtn");

        GetNews();

        EXPECT_EQ(ModalForms.size(), 1u);
        EXPECT_EQ(Opens.size(), c.opened ? 1u : 0u);
    }
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(HomePageOffer, AReplyThatEndsItsLineOffersTheAddressWithoutTheLineEnd) {
    // Blanks before the line end are dropped as well: a space or tab after the address does not
    // become part of HomeUrl.
    for (const char* end : {"\r\n", "\n", " \r\n", "\t\n\n"}) {
        // Printed in escaped form, since the raw line ends would be invisible in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(end));
        Opens.clear();
        HttpServer server(HttpResponse::Text(std::string("news http://example.org/home") + end));
        UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));
        Then([] {
            ASSERT_NE(frmGoHome, nullptr);
            EXPECT_EQ(frmGoHome->HomeUrl, "http://example.org/home");
        });
        UserInput::ClickControl("frmGoHome.OKBtn");

        GetNews();

        EXPECT_EQ(Opened(), std::vector<std::string>{"http://example.org/home"});
    }
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(HomePageOffer, CancelOpensNothing) {
    HttpServer server(HttpResponse::Text("news http://zivuzed.example/"));
    UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));
    UserInput::ClickControl("frmGoHome.CancelBtn");

    GetNews();

    EXPECT_EQ(ModalForms.size(), 1u);
    EXPECT_TRUE(Opens.empty());
    EXPECT_EQ(frmGoHome, nullptr);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(HomePageOffer, RepliesWithoutNewsShowNothing) {
    // The word must stand at the very start in lower case, so a capital letter or a leading space
    // is enough to suppress the offer. "new" is one letter short of it.
    for (const char* reply :
         {"", "new", "News http://zivuzed.example/", "NEWS http://zivuzed.example/",
          " news http://zivuzed.example/", "no news"}) {
        SCOPED_TRACE(reply);
        HttpServer server(HttpResponse::Text(reply));
        UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));

        GetNews();

        // Shows that the server was really asked, so the silence is due to the reply and not to a
        // skipped request.
        EXPECT_EQ(server.Requests().size(), 1u);
    }
    EXPECT_TRUE(ModalForms.empty());
    EXPECT_TRUE(Opens.empty());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(HomePageOffer, AFailedRequestShowsNothingWhateverTheBody) {
    // The body alone would bring up the offer; the 503 status has to prevent it.
    HttpServer server(HttpResponse::Text("news http://zivuzed.example/", 503));
    UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));

    GetNews();

    EXPECT_TRUE(ModalForms.empty());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(HomePageOffer, TheDialogIsLaidOutAt120PixelsPerInchAndShownAtTheScreens) {
    std::unique_ptr<TfrmGoHome> dialog(CreateForm<TfrmGoHome>(nullptr));

    EXPECT_EQ(dialog->Caption(), "Dialog");
    EXPECT_EQ(dialog->BorderStyle(), bsDialog);
    EXPECT_EQ(dialog->Position(), poScreenCenter);
    EXPECT_EQ(dialog->ClientWidth(), 308);
    EXPECT_EQ(dialog->ClientHeight(), 141);
    struct Case {
        TControl* control;
        TRect bounds;
    };
    const Case cases[] = {
        {dialog->Bevel1, Bounds(8, 8, 292, 95)},
        {dialog->Label1, Bounds(19, 13, 270, 71)},
        {dialog->OKBtn, Bounds(78, 107, 74, 24)},
        {dialog->CancelBtn, Bounds(157, 107, 73, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name());
        // Bounds takes left, top, width and height. OKBtn thus ends at 78 + 74 = 152, five pixels
        // before CancelBtn begins at 157.
        EXPECT_EQ(c.control->BoundsRect(), c.bounds);
        EXPECT_EQ(c.control->Parent(), dialog.get());
    }
    EXPECT_EQ(dialog->Bevel1->Shape(), bsFrame);
    EXPECT_EQ(dialog->Label1->Caption(),
              "\r\nHere is some news about Zivuzed.\r\nDo you wish to go to\r\nZivuzed homepage?");
    EXPECT_EQ(dialog->Label1->Alignment(), taCenter);
    // The label must keep its given size, since with AutoSize it would follow the caption.
    EXPECT_FALSE(dialog->Label1->AutoSize());
    // Default makes Enter press OK and Cancel makes Esc press the other button. The modal results
    // close the dialog and tell the caller which was chosen.
    EXPECT_TRUE(dialog->OKBtn->Default());
    EXPECT_EQ(dialog->OKBtn->ModalResult(), mrOk);
    EXPECT_TRUE(dialog->CancelBtn->Cancel());
    EXPECT_EQ(dialog->CancelBtn->ModalResult(), mrCancel);
}

} // namespace
