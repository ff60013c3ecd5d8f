#include "platform/net/nmsmtp.h"
#include "platform/rtl/exceptions.h"
#include "support/ports.h"
#include "support/scripted_server.h"
#include "support/smtp_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testsupport::SmtpMessage;
using testsupport::SmtpServer;

constexpr auto Author = "author@zivuzed.example";

TPostMessage Message() {
    TPostMessage p;
    p.FromName = "Zevod Zezovo";
    p.FromAddress = "vozuz@example.org";
    p.ToAddress = {Author};
    p.Subject = "Field list";
    p.Body = {"Hello."};
    return p;
}

// Replaces the whole PostMessage, so changes to the message have to come after this call. TimeOut
// keeps its default.
void Configure(TNMSMTP& smtp, const SmtpServer& server) {
    smtp.Host = "127.0.0.1";
    smtp.Port = server.Port();
    smtp.UserID = "vozuz";
    smtp.PostMessage = Message();
}

void Send(TNMSMTP& smtp) {
    smtp.Connect();
    smtp.SendMail();
    smtp.Disconnect();
}

// The message that arrives next after `before` others, or a failure.
SmtpMessage Arrived(const SmtpServer& server, std::size_t before = 0) {
    // Messages are counted from the start of the server: with before = 2 the wait is for three
    // messages, and the third, at index 2, is returned.
    if (!server.WaitForMessages(before + 1)) {
        ADD_FAILURE() << "no message arrived";
        return {};
    }
    return server.Messages().at(before);
}

// Header lines stay within 78 characters, and every line of the message ends in CRLF.
void ExpectWellFormedLines(const std::string& raw) {
    bool inHeader = true;
    std::size_t start = 0;
    while (start < raw.size()) {
        const std::size_t end = raw.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the message does not end with CRLF";
        const std::string_view line(raw.data() + start, end - start);
        // The search above stops at a CRLF pair, so a CR or LF still inside the line stands alone.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << "a bare CR or LF";
        if (line.empty())
            inHeader = false;
        // 76 is the limit MIME sets for quoted-printable and base64 lines, so long body text has
        // to be encoded to pass.
        EXPECT_LE(line.size(), inHeader ? 78u : 76u) << line;
        start = end + 2;
    }
}

std::string SendFailure(TNMSMTP& smtp) {
    try {
        smtp.SendMail();
    } catch (const ESocketError& e) {
        return e.Message;
    }
    ADD_FAILURE() << "SendMail succeeded";
    return {};
}

std::string ConnectFailure(TNMSMTP& smtp) {
    try {
        smtp.Connect();
    } catch (const ESocketError& e) {
        return e.Message;
    }
    ADD_FAILURE() << "Connect succeeded";
    return {};
}

// An SMTP server of the test's own, for what aiosmtpd will not do: it answers each command by
// its verb from a table ("GREETING" for the greeting, "." for the end of the message), with a
// plain acceptance for a verb the table leaves out. An answer of Quiet says nothing and keeps
// the connection open; HangUp closes it, at once or after the answer it ends.
class ScriptedSmtp {
public:
    static constexpr const char* Quiet = "";
    static constexpr const char* HangUp = "(hang up)";
    // The length of (hang up), which Converse cuts off; it has to change together with the marker.
    static constexpr std::size_t HangUpSize = 9;

    // The handler holds its own share of the log and its own copy of the table, so both last as
    // long as it does. FLog is captured while FServer is being built, which works because FLog is
    // declared first.
    explicit ScriptedSmtp(std::map<std::string, std::string> answers)
        : FLog(std::make_shared<Log>()),
          FServer([answers = std::move(answers), log = FLog](testsupport::ScriptedPeer& peer) {
              Converse(peer, answers, *log);
          }) {}

    std::uint16_t Port() const { return FServer.Port(); }
    std::size_t Connections() const { return FServer.Accepted(); }
    // The verbs received, in order.
    std::vector<std::string> Verbs() const {
        // A copy taken under the lock, because Converse may be adding a verb on the server's side
        // at the same moment.
        std::lock_guard lock(FLog->mutex);
        return FLog->verbs;
    }

private:
    struct Log {
        std::mutex mutex;
        std::vector<std::string> verbs;
    };

    // Plays the server's side of one connection: answer the current verb, read what comes next,
    // make that the current verb. It returns after silence, a hang-up, a failed read or write, or
    // an answered QUIT.
    static void Converse(testsupport::ScriptedPeer& peer,
                         const std::map<std::string, std::string>& answers, Log& log) {
        static const std::map<std::string, std::string> usual = {
            {"GREETING", "220 scripted ESMTP\r\n"},
            {"EHLO", "250 scripted\r\n"},
            {"DATA", "354 go ahead\r\n"},
            {".", "250 queued\r\n"},
            {"QUIT", "221 bye\r\n"},
        };
        // The server speaks first in SMTP, so the loop starts with a verb that no client sends. It
        // is answered but not logged, as only what has been read is logged.
        std::string verb = "GREETING";
        for (;;) {
            const auto given = answers.find(verb);
            const auto known = usual.find(verb);
            // The test's table comes first, then the usual answers, then 250 OK, which serves
            // MAIL, RCPT, NOOP and HELO.
            const std::string answer = given != answers.end() ? given->second
                                       : known != usual.end() ? known->second
                                                              : "250 OK\r\n";
            if (answer == Quiet) {
                // Returning at once would end the connection; waiting for the client to close
                // makes it see silence.
                peer.WaitForClose();
                return;
            }
            const bool hangUp = answer.ends_with(HangUp);
            // For 250 queued, CRLF and the marker, 21 characters, the first 12 are sent and the
            // conversation ends. The marker alone leaves nothing to send.
            if (!peer.Send(answer.substr(0, answer.size() - (hangUp ? HangUpSize : 0))) || hangUp ||
                verb == "QUIT")
                return;
            // After an accepted DATA the client sends message text, not commands, so it is read as
            // one piece up to the line with the lone dot. If DATA was refused, the next line is a
            // command again.
            const auto line = verb == "DATA" && answer.starts_with("354")
                                  ? peer.ReadUntil("\r\n.\r\n")
                                  : peer.ReadLine();
            if (!line)
                return;
            if (verb == "DATA" && answer.starts_with("354")) {
                verb = ".";
            } else {
                // A line that starts with MAIL FROM: gives MAIL. Upper case makes the table lookup
                // independent of how the client writes the verb, and the cast is needed because
                // toupper is undefined for negative values.
                verb = line->substr(0, line->find_first_of(" \r\n"));
                for (char& c : verb)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            // Logged before the answer goes out, so a client that has been answered will find its
            // verb in the log. The lock ends with this turn of the loop and is not held while the
            // server waits for input.
            std::lock_guard lock(log.mutex);
            log.verbs.push_back(verb);
        }
    }

    std::shared_ptr<Log> FLog;
    testsupport::ScriptedServer FServer;
};

void Configure(TNMSMTP& smtp, const ScriptedSmtp& server) {
    smtp.Host = "127.0.0.1";
    smtp.Port = server.Port();
    smtp.UserID = "vozuz";
    smtp.PostMessage = Message();
}

using Clock = std::chrono::steady_clock;

TEST(NMSMTP, MessageArrivesWithSenderRecipientsCopySubjectBodyAndMailer) {
    SmtpServer server;
    TNMSMTP smtp;
    Configure(smtp, server);
    smtp.UserID = "vozuz";
    smtp.PostMessage.FromName = "  Zevod Zezovo ";
    smtp.PostMessage.FromAddress = "  vozuz@example.org\t";
    smtp.PostMessage.ToCarbonCopy = {" vozuz@example.org  "};
    smtp.PostMessage.Subject = "Field list works";
    // CRLF, a lone LF and a lone CR each start a new line, so the first entry arrives as four
    // lines, and the three entries make six, each ended by CRLF. The entry with a single dot would
    // end the message there if it were sent unescaped; the empty one becomes an empty line.
    smtp.PostMessage.Body = {"Dear author,\r\nthe field list: äöü € ✓\nsecond\rthird", ".", ""};
    smtp.PostMessage.LocalProgram = "Zivuzed mailer";

    Send(smtp);

    const SmtpMessage m = Arrived(server);
    EXPECT_EQ(m.Helo, "vozuz");
    EXPECT_EQ(m.MailFrom, "vozuz@example.org");
    EXPECT_THAT(m.RcptTo, ElementsAre(Author, "vozuz@example.org"));
    ASSERT_EQ(m.From.size(), 1u);
    EXPECT_EQ(m.From[0].Name, "Zevod Zezovo");
    EXPECT_EQ(m.From[0].Addr, "vozuz@example.org");
    ASSERT_EQ(m.To.size(), 1u);
    EXPECT_EQ(m.To[0].Addr, Author);
    ASSERT_EQ(m.Cc.size(), 1u);
    EXPECT_EQ(m.Cc[0].Addr, "vozuz@example.org");
    EXPECT_EQ(m.Header("Subject"), "Field list works");
    EXPECT_EQ(m.Header("X-Mailer"), "Zivuzed mailer");
    EXPECT_EQ(m.Header("MIME-Version"), "1.0");
    EXPECT_THAT(m.Raw, HasSubstr("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
    EXPECT_THAT(m.Header("Date").value_or(""),
                testing::MatchesRegex("[A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} "
                                      "[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} \\+0000"));
    EXPECT_THAT(m.Header("Message-ID").value_or(""),
                testing::MatchesRegex("<[0-9a-f]{32}@example\\.org>"));
    EXPECT_EQ(m.Body, "Dear author,\r\nthe field list: äöü € ✓\r\nsecond\r\nthird\r\n.\r\n\r\n");
    EXPECT_THAT(m.Defects, testing::IsEmpty());
    ExpectWellFormedLines(m.Raw);
}

TEST(NMSMTP, EveryMessageHasItsOwnMessageId) {
    SmtpServer server;
    TNMSMTP smtp;
    Configure(smtp, server);
    smtp.Connect();
    // Two sends over one connection: the ID has to be made for each message, not once for the
    // session.
    smtp.SendMail();
    smtp.SendMail();
    smtp.Disconnect();
    ASSERT_TRUE(server.WaitForMessages(2));
    const auto messages = server.Messages();
    EXPECT_NE(messages[0].Header("Message-ID"), messages[1].Header("Message-ID"));
}

TEST(NMSMTP, UserIdIsTheIdentityInTheGreeting) {
    char host[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if it had to be
    // cut short.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    struct Case {
        std::string userId, helo;
    };
    // Surrounding blanks are dropped, a percent sign arrives untouched, and with no user ID the
    // machine's own host name is used.
    const Case cases[] = {{"vozuz", "vozuz"}, {"  vozuz ", "vozuz"}, {"a%b", "a%b"}, {"", host}};
    SmtpServer server;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("user ID '" + cases[i].userId + "'");
        TNMSMTP smtp;
        Configure(smtp, server);
        smtp.UserID = cases[i].userId;
        Send(smtp);
        EXPECT_EQ(Arrived(server, i).Helo, cases[i].helo);
    }
}

TEST(NMSMTP, LineBreaksInNameSubjectAndMailerCannotInjectHeaders) {
    struct Case {
        std::string what;
        std::function<void(TPostMessage&)> set;
        std::function<std::string(const SmtpMessage&)> read;
        std::string expected;
    };
    const auto header = [](const char* name) {
        return [name](const SmtpMessage& m) { return m.Header(name).value_or("(none)"); };
    };
    // A run of line breaks becomes a single blank: Hi, two CRLF pairs and X-Injected: yes arrive
    // as the one subject Hi X-Injected: yes. The text is kept and only loses the power to start a
    // header.
    const Case cases[] = {
        {"subject", [](TPostMessage& p) { p.Subject = "Hi\r\nBcc: victim@example.com"; },
         header("Subject"), "Hi Bcc: victim@example.com"},
        {"subject, bare LF", [](TPostMessage& p) { p.Subject = "Hi\nX-Injected: yes"; },
         header("Subject"), "Hi X-Injected: yes"},
        {"subject, blank line", [](TPostMessage& p) { p.Subject = "Hi\r\n\r\nX-Injected: yes"; },
         header("Subject"), "Hi X-Injected: yes"},
        {"subject, non-ASCII",
         [](TPostMessage& p) { p.Subject = "Grüße\r\nBcc: victim@example.com"; }, header("Subject"),
         "Grüße Bcc: victim@example.com"},
        {"name",
         [](TPostMessage& p) { p.FromName = "Evil\r\nBcc: victim@example.com\r\nX-Injected:"; },
         [](const SmtpMessage& m) { return m.From.at(0).Name; },
         "Evil Bcc: victim@example.com X-Injected:"},
        {"name, CR only", [](TPostMessage& p) { p.FromName = "Evil\rX-Injected: yes"; },
         [](const SmtpMessage& m) { return m.From.at(0).Name; }, "Evil X-Injected: yes"},
        {"mailer", [](TPostMessage& p) { p.LocalProgram = "Zivuzed\r\nX-Injected: yes"; },
         header("X-Mailer"), "Zivuzed X-Injected: yes"},
    };
    SmtpServer server;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        TNMSMTP smtp;
        Configure(smtp, server);
        cases[i].set(smtp.PostMessage);
        Send(smtp);
        const SmtpMessage m = Arrived(server, i);
        EXPECT_EQ(cases[i].read(m), cases[i].expected);
        // The text may stand inside another header, but not as one of its own, and the address
        // after Bcc: must not have become a recipient.
        EXPECT_EQ(m.HeaderCount("Bcc"), 0u);
        EXPECT_EQ(m.HeaderCount("X-Injected"), 0u);
        EXPECT_THAT(m.RcptTo, ElementsAre(Author));
        EXPECT_THAT(m.Body, "Hello.\r\n");
        EXPECT_THAT(m.Defects, testing::IsEmpty());
        ExpectWellFormedLines(m.Raw);
    }
}

TEST(NMSMTP, AddressesThatAreNotPlainAreRefusedAndNothingIsSent) {
    const std::string bad[] = {
        "victim@example.com\r\nRCPT TO:<other@example.com>",
        "victim@example.com>",
        "<victim@example.com>",
        "Victim <victim@example.com>",
        "victim@example.com, other@example.com",
        "vic tim@example.com",
        "victim",
        "victim@",
        "@example.com",
        "victim@exa_mple.com",
        "victim@example..com",
        "vic..tim@example.com",
        "jürgen@example.com",
        "",
    };
    // The bad address is tried as sender, as second recipient and as copy. As second recipient it
    // follows a good one, so a check of the first address alone would let it through.
    const std::function<void(TPostMessage&, const std::string&)> fields[] = {
        [](TPostMessage& p, const std::string& a) { p.FromAddress = a; },
        [](TPostMessage& p, const std::string& a) {
            p.ToAddress = {Author, a};
        },
        [](TPostMessage& p, const std::string& a) { p.ToCarbonCopy = {a}; },
    };
    SmtpServer server;
    TNMSMTP smtp;
    Configure(smtp, server);
    smtp.Connect();
    for (const auto& address : bad)
        for (std::size_t f = 0; f < std::size(fields); ++f) {
            SCOPED_TRACE(testing::Message()
                         << "field " << f << ": " << testing::PrintToString(address));
            // Undoes the field spoiled in the round before; otherwise that one could cause the
            // refusal.
            smtp.PostMessage = Message();
            fields[f](smtp.PostMessage, address);
            EXPECT_THAT(SendFailure(smtp), HasSubstr("is not a valid e-mail address"));
        }
    // Refusals happen before anything is sent, and the session is still good.
    smtp.PostMessage = Message();
    smtp.PostMessage.Subject = "the one that counts";
    smtp.SendMail();
    smtp.Disconnect();
    ASSERT_TRUE(server.WaitForMessages(1));
    const auto messages = server.Messages();
    // 14 addresses in 3 fields make 42 refused sends, and had one of them gone out, it would be
    // counted here.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Header("Subject"), "the one that counts");
}

TEST(NMSMTP, NonAsciiAndLongHeaderTextDecodesBackExactly) {
    // 40 numbered words and end, 273 characters with their blanks: far over 78, but with places to
    // fold.
    const std::string longWords = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "word" + std::to_string(i) + " ";
        return s + "end";
    }();
    struct Case {
        std::string subject, expected;
    };
    // The 1200 x's have no blank to fold at. The text that looks encoded must be encoded itself,
    // or a reader would decode it. A tab comes back as a blank. FF is not valid UTF-8, and C3
    // opens a two-byte character that does not follow, so each turns into U+FFFD.
    const Case subjects[] = {
        {"Grüße aus Köln", "Grüße aus Köln"},
        {"日本語のテキストはとても長いのでいくつかの符号化された単語に分けられます", ""},
        {"😀 party 🎉 with 4-byte characters 😀😀😀😀😀😀😀😀😀😀😀😀", ""},
        {"looks encoded: =?UTF-8?B?w6k=?= but is not", ""},
        {longWords, ""},
        {std::string(1200, 'x'), ""},
        {"tab\there and  two spaces", "tab here and  two spaces"},
        {"bad \xFF\xC3 utf-8", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf-8"},
        {"", ""},
    };
    // No name here has a run of more than 39 bytes outside atoms: such a run needs adjacent
    // encoded words, and Python's reader keeps the blank between them in a display name,
    // against RFC 2047 (6.2).
    const Case names[] = {
        {"Jürgen Größ-Müller", ""},
        {"Zezovo, Zevod (aka Vozuz)", ""},
        {"Say \"hi\" \\ back", ""},
        {"Ølaf Ærø Åsen, Ärzte & Söhne — Entwicklung und Vertrieb von Datenbankwerkzeugen", ""},
    };
    SmtpServer server;
    // Runs on through both loops, because they share the server and Arrived takes the index over
    // all messages.
    std::size_t sent = 0;
    for (const auto& c : subjects) {
        SCOPED_TRACE("subject " + testing::PrintToString(c.subject));
        TNMSMTP smtp;
        Configure(smtp, server);
        smtp.PostMessage.Subject = c.subject;
        Send(smtp);
        const SmtpMessage m = Arrived(server, sent++);
        EXPECT_EQ(m.Header("Subject"), c.expected.empty() ? c.subject : c.expected);
        EXPECT_THAT(m.Defects, testing::IsEmpty());
        ExpectWellFormedLines(m.Raw);
    }
    for (const auto& c : names) {
        SCOPED_TRACE("name " + c.subject);
        TNMSMTP smtp;
        Configure(smtp, server);
        smtp.PostMessage.FromName = c.subject;
        Send(smtp);
        const SmtpMessage m = Arrived(server, sent++);
        ASSERT_EQ(m.From.size(), 1u);
        EXPECT_EQ(m.From[0].Name, c.subject);
        EXPECT_EQ(m.From[0].Addr, "vozuz@example.org");
        EXPECT_THAT(m.Defects, testing::IsEmpty());
        ExpectWellFormedLines(m.Raw);
    }
}

TEST(NMSMTP, BodyKeepsItsTextWhateverItsLinesHold) {
    const std::string longLine(3000, 'a');
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    // A lone dot, even one inside an entry, would end the message if it were sent as it is, and
    // other leading dots would lose one. =3D is what quoted-printable writes for an equals sign,
    // so it must not come back decoded. The lines of 3000 characters exceed what one mail line may
    // hold and have to be joined again on arrival. C0 AF is an overlong form, and both bytes are
    // replaced. No entries give an empty body.
    const Case cases[] = {
        {{"plain ascii", "", "last"}, "plain ascii\r\n\r\nlast\r\n"},
        {{".", "..", ".dot first"}, ".\r\n..\r\n.dot first\r\n"},
        {{"trailing blanks  ", "tab\t"}, "trailing blanks  \r\ntab\t\r\n"},
        {{"= sign =3D and ÿ"}, "= sign =3D and ÿ\r\n"},
        {{longLine}, longLine + "\r\n"},
        {{"ü" + longLine}, "ü" + longLine + "\r\n"},
        {{"one\r\n.\r\nafter a lone dot"}, "one\r\n.\r\nafter a lone dot\r\n"},
        {{"bad \xC0\xAF utf-8"}, "bad \xEF\xBF\xBD\xEF\xBF\xBD utf-8\r\n"},
        {{}, ""},
    };
    SmtpServer server;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::PrintToString(cases[i].lines));
        TNMSMTP smtp;
        Configure(smtp, server);
        smtp.PostMessage.Body = cases[i].lines;
        Send(smtp);
        const SmtpMessage m = Arrived(server, i);
        EXPECT_EQ(m.Body, cases[i].expected);
        EXPECT_THAT(m.Defects, testing::IsEmpty());
        ExpectWellFormedLines(m.Raw);
    }
}

TEST(NMSMTP, RejectedRecipientFailsTheSendWithTheServersReason) {
    SmtpServer server({.RejectRecipients = {"nobody@zivuzed.example"}});
    TNMSMTP smtp;
    Configure(smtp, server);
    // The recipient is refused and the copy address is not; the send has to fail as a whole
    // instead of going to the one that was accepted.
    smtp.PostMessage.ToAddress = {"nobody@zivuzed.example"};
    smtp.PostMessage.ToCarbonCopy = {"vozuz@example.org"};
    smtp.Connect();

    const std::string failure = SendFailure(smtp);

    EXPECT_THAT(failure, HasSubstr("550"));
    EXPECT_THAT(failure, HasSubstr("User unknown"));
    smtp.Disconnect();
    EXPECT_FALSE(server.WaitForMessages(1, 200ms));
}

TEST(NMSMTP, StartTlsOfferedIsTakenAndAnUntrustedCertificateIsNotPassedOver) {
    SmtpServer server({.OfferStartTls = true});
    TNMSMTP smtp;
    Configure(smtp, server);

    // Once the server offers STARTTLS, a certificate that cannot be verified ends Connect. Going
    // on in plain text would show as a success here.
    const std::string failure = ConnectFailure(smtp);

    EXPECT_THAT(failure, HasSubstr("certificate"));
    EXPECT_FALSE(smtp.Connected());
    EXPECT_FALSE(server.WaitForMessages(1, 200ms));
}

TEST(NMSMTP, RefusedConnectionFailsConnectAndLeavesNoSession) {
    testsupport::RefusingPort port;
    TNMSMTP smtp;
    smtp.Host = "127.0.0.1";
    smtp.Port = port.Port();
    smtp.PostMessage.FromAddress = "vozuz@example.org";
    smtp.PostMessage.ToAddress = {Author};

    EXPECT_THAT(ConnectFailure(smtp), HasSubstr("127.0.0.1 refused the connection on port " +
                                                std::to_string(port.Port())));
    EXPECT_FALSE(smtp.Connected());
    // SendMail does not connect on its own after the failed attempt.
    EXPECT_THAT(SendFailure(smtp), HasSubstr("Not connected"));
    // With no session there is nothing to close, and neither call may throw.
    smtp.Disconnect();
    smtp.Disconnect();
}

TEST(NMSMTP, ServerThatNeverGreetsEndsInTheTimeOut) {
    testsupport::SilentPort port;
    TNMSMTP smtp;
    smtp.Host = "127.0.0.1";
    smtp.Port = port.Port();
    smtp.TimeOut = 300ms;

    const auto start = std::chrono::steady_clock::now();
    const std::string failure = ConnectFailure(smtp);
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_THAT(failure, HasSubstr("timed out: it sent no greeting within 0.3 seconds"));
    EXPECT_LT(waited, 5s); // far below the 30 s default
    EXPECT_FALSE(smtp.Connected());
}

// libcurl counts the greeting and EHLO as part of connecting: the connect time-out is the limit
// that acts there, and the message names it.
TEST(NMSMTP, AWaitWhileConnectingNamesTheConnectTimeOut) {
    using S = ScriptedSmtp;
    testsupport::SilentPort silent;
    S quietAfterGreeting(std::map<std::string, std::string>{{"EHLO", S::Quiet}});
    struct Case {
        std::uint16_t port;
        std::string says;
    };
    const Case cases[] = {
        {silent.Port(), "timed out: it sent no greeting within 0.3 seconds"},
        {quietAfterGreeting.Port(),
         "timed out: it did not answer the greeting (EHLO) within 0.3 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TNMSMTP smtp;
        smtp.Host = "127.0.0.1";
        smtp.Port = c.port;
        smtp.ConnectTimeout = 300ms;
        smtp.TimeOut = 20s;
        const auto start = std::chrono::steady_clock::now();
        const std::string failure = ConnectFailure(smtp);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_THAT(failure, HasSubstr(c.says));
    }
}

TEST(NMSMTP, ServerNamePortAndUserIdThatCannotFormTheAddressAreRefused) {
    struct Case {
        std::string host;
        int port;
        std::string userId;
    };
    // The slash, the at sign and the question mark have a meaning in a URL, ports must lie in 1 to
    // 65535, and a blank or line break in the user ID would change the greeting command. port is
    // an int so that -25 and 65536 can be set at all.
    const Case cases[] = {
        {"127.0.0.1/evil", 25, ""}, {"user@127.0.0.1", 25, ""},
        {"127.0.0.1?x", 25, ""},    {"", 25, ""},
        {"host\r\nname", 25, ""},   {"127.0.0.1", 0, ""},
        {"127.0.0.1", 65536, ""},   {"127.0.0.1", -25, ""},
        {"127.0.0.1", 25, "a b"},   {"127.0.0.1", 25, "a\r\nMAIL FROM:<x@y.z>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.host) + ":" + std::to_string(c.port) + " " +
                     testing::PrintToString(c.userId));
        TNMSMTP smtp;
        smtp.Host = c.host;
        smtp.Port = c.port;
        smtp.UserID = c.userId;
        EXPECT_THROW(smtp.Connect(), ESocketError);
        EXPECT_FALSE(smtp.Connected());
    }
}

// libcurl's own wording names its internals, not what the server did.
void ExpectPlainWords(const std::string& failure) {
    for (const char* internal :
         {"Weird server reply", "errno", "Operation timed out", "Couldn't", "response reading",
          "Got unexpected", "Remote access denied", "server response timeout", "MAIL failed",
          "RCPT failed", "DATA failed", "bytes received", "milliseconds"})
        EXPECT_THAT(failure, Not(HasSubstr(internal)));
}

TEST(NMSMTP, AFailureSaysWhatTheServerAnsweredOrWhatWentWrongAtWhichStep) {
    using S = ScriptedSmtp;
    struct Case {
        std::map<std::string, std::string> answers;
        bool atConnect;
        std::string says;
    };
    const Case cases[] = {
        {{{"GREETING", "554 5.3.2 No service for you\r\n"}},
         true,
         "refused the session: 554 5.3.2 No service for you"},
        {{{"GREETING", "SSH-2.0-OpenSSH_9.2\r\n"}},
         true,
         "does not answer as an SMTP server does: it said \"SSH-2.0-OpenSSH_9.2\""},
        {{{"GREETING", S::HangUp}}, true, "closed the connection without a greeting"},
        {{{"GREETING", std::string("HTTP/1.1 400 Bad Request\r\n") + S::HangUp}},
         true,
         "does not answer as an SMTP server does: it said \"HTTP/1.1 400 Bad Request\""},
        {{{"EHLO", S::HangUp}}, true, "closed the connection before answering the greeting (EHLO)"},
        {{{"EHLO", "502 5.5.1 no\r\n"}, {"HELO", "550 5.7.1 go away\r\n"}},
         true,
         "refused the greeting (HELO): 550 5.7.1 go away"},
        {{{"EHLO", S::Quiet}},
         true,
         "timed out: it did not answer the greeting (EHLO) within 0.5 seconds"},
        {{{"MAIL", "553 5.1.8 sender domain bad\r\n"}},
         false,
         "refused the sender vozuz@example.org: 553 5.1.8 sender domain bad"},
        {{{"RCPT", "550-5.1.1 no such user\r\n550 5.1.1 here\r\n"}},
         false,
         "refused the recipient author@zivuzed.example: 550 5.1.1 here"},
        {{{"DATA", "554 5.5.1 no valid recipients\r\n"}},
         false,
         "refused the message: 554 5.5.1 no valid recipients"},
        {{{".", "552 5.3.4 message too big\r\n"}},
         false,
         "refused the message: 552 5.3.4 message too big"},
        {{{".", S::HangUp}}, false, "closed the connection before confirming the message"},
        {{{"MAIL", S::Quiet}},
         false,
         "timed out: it did not answer the sender vozuz@example.org within 0.5 seconds"},
        {{{"MAIL", "hello there\r\n"}}, false, "it said \"hello there\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        S server(c.answers);
        TNMSMTP smtp;
        Configure(smtp, server);
        smtp.TimeOut = 500ms;

        std::string failure;
        if (c.atConnect) {
            failure = ConnectFailure(smtp);
        } else {
            smtp.Connect();
            failure = SendFailure(smtp);
        }

        EXPECT_THAT(failure, HasSubstr(c.says));
        ExpectPlainWords(failure);
        smtp.Disconnect();
    }
}

TEST(NMSMTP, ARefusedOrSilentPortIsSaidInPlainWords) {
    testsupport::RefusingPort refusing;
    testsupport::SilentPort silent;
    TNMSMTP smtp;
    // The blanks around the host are dropped: the messages below show it without them.
    smtp.Host = " 127.0.0.1 ";
    smtp.TimeOut = 300ms;

    smtp.Port = refusing.Port();
    const std::string refused = ConnectFailure(smtp);
    // The same client is tried again after a failed Connect, so the first failure must leave
    // nothing that blocks the second.
    smtp.Port = silent.Port();
    const std::string timedOut = ConnectFailure(smtp);

    EXPECT_EQ(refused, "127.0.0.1 refused the connection on port " +
                           std::to_string(refusing.Port()) +
                           ": no SMTP server is listening there.");
    EXPECT_EQ(timedOut, "The SMTP server 127.0.0.1 on port " + std::to_string(silent.Port()) +
                            " timed out: it sent no greeting within 0.3 seconds.");
}

// A session end by end, each step timed: none waits longer than the time-out, and no wait is
// added to another's (a server that went quiet is not asked for its QUIT again).
TEST(NMSMTP, EveryWaitOfTheDialogueQuitIncludedEndsWithinTheTimeOut) {
    using S = ScriptedSmtp;
    constexpr auto timeOut = 2s;
    // The limit is 2 s + 1.5 s = 3.5 s, still below the 4 s that two waits would take.
    constexpr auto slack = 1500ms; // a loaded machine's scheduling, far below a second wait
    struct Case {
        const char* what;
        std::map<std::string, std::string> answers;
        bool sent;
        std::vector<std::string> verbs;
    };
    // Once the message is confirmed, a missing answer to QUIT does not undo the send. After
    // silence at MAIL or at the dot no QUIT is sent, as that would add a second wait. After a
    // refused recipient the server still talks, so QUIT is sent, and its silence is the only wait.
    const Case cases[] = {
        {"never answers QUIT",
         {{"QUIT", S::Quiet}},
         true,
         {"EHLO", "NOOP", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        {"quiet after the final dot",
         {{".", S::Quiet}},
         false,
         {"EHLO", "NOOP", "MAIL", "RCPT", "DATA", "."}},
        {"refuses the recipient, then never answers QUIT",
         {{"RCPT", "550 5.1.1 no such user\r\n"}, {"QUIT", S::Quiet}},
         false,
         {"EHLO", "NOOP", "MAIL", "RCPT", "QUIT"}},
        {"quiet at MAIL", {{"MAIL", S::Quiet}}, false, {"EHLO", "NOOP", "MAIL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        S server(c.answers);
        TNMSMTP smtp;
        Configure(smtp, server);
        smtp.TimeOut = timeOut;

        // One clock for all three calls, so waits that add up are seen even if each stays within
        // the time-out.
        const auto start = Clock::now();
        smtp.Connect();
        bool sent = true;
        try {
            smtp.SendMail();
        } catch (const ESocketError&) {
            sent = false;
        }
        smtp.Disconnect();
        const auto waited = Clock::now() - start;

        EXPECT_EQ(sent, c.sent);
        EXPECT_LT(waited, timeOut + slack);
        EXPECT_EQ(server.Verbs(), c.verbs);
        EXPECT_FALSE(smtp.Connected());
    }
}

TEST(NMSMTP, QuitIsSaidOnceAndNeverOnANewConnection) {
    using S = ScriptedSmtp;
    struct Case {
        const char* what;
        std::map<std::string, std::string> answers;
        std::vector<std::string> verbs;
    };
    // In the second case the message is confirmed and the connection closed in one answer. The
    // client must neither count that as a failed send nor open a new connection just to say QUIT
    // on it, so the list ends at the dot and the count of connections stays at 1.
    const Case cases[] = {
        {"a whole session", {}, {"EHLO", "NOOP", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        {"a server that hangs up after the message",
         {{".", std::string("250 queued\r\n") + S::HangUp}},
         {"EHLO", "NOOP", "MAIL", "RCPT", "DATA", "."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        S server(c.answers);
        TNMSMTP smtp;
        Configure(smtp, server);

        Send(smtp);

        EXPECT_EQ(server.Verbs(), c.verbs);
        EXPECT_EQ(server.Connections(), 1u);
    }
}

} // namespace
