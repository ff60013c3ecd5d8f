#pragma once
// TNMSMTP: the SMTP client component over libcurl. Connect opens a session (greeting, EHLO or
// HELO, STARTTLS when the server offers it), SendMail sends PostMessage through it, Disconnect
// ends it with QUIT.

#include "platform/net/postmessage.h"

#include <chrono>
#include <memory>
#include <string>

class TNMSMTP {
public:
    TNMSMTP();
    ~TNMSMTP();
    TNMSMTP(const TNMSMTP&) = delete;
    TNMSMTP& operator=(const TNMSMTP&) = delete;

    // Raises ESocketError when the host, port or user ID cannot be used or the server cannot be
    // reached or refuses the session. Every failure of the dialogue is told in plain words: the
    // server's reply and the step it answered, or that the server refused the connection, was
    // not found, timed out or hung up.
    void Connect();
    // Sends PostMessage to its To and Cc recipients. Raises ESocketError when not connected,
    // when an address is not valid (nothing is sent then), and when the server refuses the
    // sender, any recipient or the message; the text names the server's reply. A server that
    // times out or hangs up ends the session: Connected() is false afterwards.
    void SendMail();
    // Ends the session with QUIT, waiting at most TimeOut for its answer; does nothing when
    // there is none. Never raises.
    void Disconnect() noexcept;
    bool Connected() const noexcept { return FSession != nullptr; }

    std::string Host; // a host name or an IP address; blanks around it are ignored
    int Port = 25;
    // The client's identity in EHLO/HELO when not empty (blanks around it are ignored); when
    // empty the greeting names this machine's host name.
    std::string UserID;
    TPostMessage PostMessage;

    // Each of Connect, SendMail and Disconnect gets TimeOut in all; a server that goes quiet
    // ends it. The one wait libcurl keeps to itself, for the answer to the QUIT it says after a
    // refusal, counts whole seconds: TimeOut rounded down, at least one second.
    std::chrono::milliseconds ConnectTimeout{10000};
    std::chrono::milliseconds TimeOut{30000};

private:
    struct Session;

    std::unique_ptr<Session> FSession;
};
