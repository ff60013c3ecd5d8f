#pragma once
// A loopback SMTP server for tests: smtp_sink.py beside this file, run on Debian's
// python3-aiosmtpd. It listens on 127.0.0.1 at a port the kernel picks, keeps every message it
// receives, and can refuse chosen recipients. It stops when this object goes (or, should the
// test die, when its standard input closes), and by itself after SmtpServerOptions::Lifetime.
//
//   testsupport::SmtpServer server;
//   smtp.Host = "127.0.0.1"; smtp.Port = server.Port(); ... smtp.SendMail();
//   ASSERT_TRUE(server.WaitForMessages(1));
//   EXPECT_EQ(server.Messages()[0].Header("Subject"), "Grüße");

#include "support/paths.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct MailAddress {
    std::string Name; // the display name, decoded; empty when none
    std::string Addr;
};

struct MailHeader {
    std::string Name;
    std::string Value; // decoded (RFC 2047) and unfolded
};

// One message as the server received it, with Python's email package's reading of it: an
// independent decoder to hold our client's encoding against.
struct SmtpMessage {
    std::string Helo; // the domain the client gave in EHLO or HELO
    std::string MailFrom;
    std::vector<std::string> RcptTo;
    std::string Raw; // the DATA as received, after dot-unstuffing
    std::vector<MailHeader> Headers;
    std::vector<MailAddress> From, To, Cc;
    std::string Body;                 // decoded text, line ends as sent (CRLF)
    std::vector<std::string> Defects; // what the package found wrong; empty for a sound message

    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
    std::size_t HeaderCount(std::string_view name) const;
};

struct SmtpServerOptions {
    // Refused at RCPT TO with "550 5.1.1 ... User unknown", compared without regard to case.
    std::vector<std::string> RejectRecipients{};
    // Offers STARTTLS, with a self-signed certificate (smtp_sink_tls.pem) that no client trusts.
    bool OfferStartTls = false;
    std::chrono::seconds Lifetime{60};
};

class SmtpServer {
public:
    // Raises std::runtime_error when no Python with aiosmtpd can be run or the server does not
    // start; ZV_PYTHON in the environment names the interpreter to use.
    explicit SmtpServer(SmtpServerOptions options = {});
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    std::uint16_t Port() const { return FPort; }

    std::vector<SmtpMessage> Messages() const;
    // Waits until at least count messages have arrived; false when the time ran out first.
    bool WaitForMessages(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    bool Start(const std::string& python, const SmtpServerOptions& options, std::string& failure);
    void Stop() noexcept;

    TempDir FFolder;
    pid_t FPid = -1;
    int FInput = -1; // the server's standard input: closing it stops the server
    std::uint16_t FPort = 0;
};

} // namespace testsupport
