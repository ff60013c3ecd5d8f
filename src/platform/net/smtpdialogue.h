#pragma once
// What the SMTP client said and heard in a transfer, and the failure of one in plain words.
// Internal to net/: libcurl's own texts ("Weird server reply", "response reading failed
// (errno: 115)") name its internals, not what happened between the user and the server.

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace zv::net {

struct SmtpDialogue {
    std::string lastCommand;    // the last command line sent, without its line end
    std::string lastReply;      // the last line received, whatever it was
    std::string refusal;        // the server's last 4xx or 5xx reply line
    std::string refusedCommand; // the command that refusal answered; empty for the greeting
    bool messageSent = false;   // the server took DATA (354): the text and its "." went

    void Clear() { *this = {}; }
};

// The debug hook of the handle, with the dialogue as its data: the only way libcurl hands
// over the lines exchanged.
int KeepDialogue(CURL* handle, curl_infotype type, char* data, size_t size, void* dialogue);

struct SmtpPeer {
    std::string host; // as the user wrote it, blanks removed
    int port = 0;
    std::chrono::milliseconds connectTimeout{}, timeOut{};
};

// Why the transfer failed, in words a user can act on: what the server answered, or that it
// refused the connection, could not be found, timed out or hung up, and at which step.
// error is libcurl's error buffer, used only for the detail of a failed TLS set-up.
std::string SmtpFailure(CURL* handle, CURLcode result, const SmtpDialogue& dialogue,
                        const char* error, const SmtpPeer& peer);

// True for a failure of the connection itself (time-out, connection lost) rather than an
// answer of the server: the session cannot go on.
bool IsConnectionFailure(CURLcode result, const SmtpDialogue& dialogue);

} // namespace zv::net
