#include "platform/net/nmsmtp.h"

#include "platform/net/cat.h"
#include "platform/net/curleasy.h"
#include "platform/net/smtpdialogue.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace zv::net;

namespace {

// The sockets libcurl has open, kept by its socket hooks: whether the session still has its
// connection, without a guess at libcurl's connection cache.
struct Sockets {
    std::vector<curl_socket_t> open;
    bool mayConnect = true; // false for the QUIT: no new connection only to end the session
};

} // namespace

struct TNMSMTP::Session {
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // libcurl says QUIT when its handle goes and then waits up to its own 120 s for the answer.
    // Disconnect has said QUIT already, within the time-out; shutting the connection first makes
    // the handle's QUIT fail at once.
    ~Session() {
        for (const curl_socket_t socket : sockets.open)
            shutdown(socket, SHUT_RDWR);
        easy.reset(); // before the members its socket hooks use
    }

    // Runs the transfer set up on the handle under the time-outs.
    CURLcode Perform(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds timeOut);
    // The failure of the last transfer in plain words.
    std::string Failure(CURLcode result) const {
        return SmtpFailure(easy.get(), result, dialogue, error, peer);
    }

    CurlEasy easy = NewCurlEasy();
    char error[CURL_ERROR_SIZE] = {};
    SmtpDialogue dialogue;
    SmtpPeer peer;
    Sockets sockets;
};

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsHostChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '-' || c == '_';
}

bool IsIpv6Char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == ':' ||
           c == '.';
}

// The host as it goes into the URL. Anything but a host name or an IP address is refused, since
// "/", "@" or "?" would make libcurl read a different URL.
std::string UrlHost(std::string_view raw) {
    std::string_view host = TrimBlanks(raw);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (!host.empty() && std::ranges::all_of(host, IsHostChar))
        return std::string(host);
    if (host.find(':') != host.npos && std::ranges::all_of(host, IsIpv6Char))
        return Cat("[", host, "]");
    std::string shown;
    for (const char c : raw.substr(0, 100))
        shown += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    throw ESocketError(Cat("'", shown, "' is not a valid SMTP server name"));
}

size_t Discard(char*, size_t, size_t size, void*) {
    return size;
}

curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto& sockets = *static_cast<Sockets*>(user);
    if (!sockets.mayConnect)
        return CURL_SOCKET_BAD;
    const curl_socket_t socket =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        sockets.open.push_back(socket);
    return socket;
}

int CloseSocket(void* user, curl_socket_t socket) {
    std::erase(static_cast<Sockets*>(user)->open, socket);
    return close(socket);
}

// True when the connection has nothing to read: the server has neither hung up nor said
// anything unasked (such as a 421 before it closes), so a QUIT can still be answered.
bool IsQuiet(curl_socket_t socket) {
    pollfd waiting{socket, POLLIN, 0};
    return poll(&waiting, 1, 0) == 0;
}

// libcurl waits for the answer to the QUIT it says itself after a refusal outside the transfer's
// time-out, counting whole seconds only: the time-out rounded down, so as not to pass it, and at
// least the one second libcurl can express.
long ResponseSeconds(std::chrono::milliseconds timeOut) {
    return std::max<long>(1, static_cast<long>(timeOut.count() / 1000));
}

struct Upload {
    std::string_view rest;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload.rest.size());
    std::copy_n(upload.rest.data(), n, buffer);
    upload.rest.remove_prefix(n);
    return n;
}

} // namespace

CURLcode TNMSMTP::Session::Perform(std::chrono::milliseconds connectTimeout,
                                   std::chrono::milliseconds timeOut) {
    CURL* h = easy.get();
    peer.connectTimeout = connectTimeout;
    peer.timeOut = timeOut;
    SetOpt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    SetOpt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeOut.count()));
    SetOpt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, ResponseSeconds(timeOut));
    error[0] = '\0';
    dialogue.Clear();
    return curl_easy_perform(h);
}

TNMSMTP::TNMSMTP() = default;

TNMSMTP::~TNMSMTP() {
    Disconnect();
}

void TNMSMTP::Connect() {
    Disconnect();
    if (Port < 1 || Port > 65535)
        throw ESocketError(std::to_string(Port) + " is not a valid SMTP port");
    const std::string_view identity = TrimBlanks(UserID);
    if (!std::ranges::all_of(identity, [](char c) { return c > ' ' && c < 0x7F; }))
        throw ESocketError("The user ID must be printable ASCII without blanks inside to be "
                           "given in the SMTP greeting");

    auto session = std::make_unique<Session>();
    Session& s = *session;
    CURL* h = s.easy.get();
    std::string url = Cat("smtp://", UrlHost(Host), ":", std::to_string(Port), "/");
    if (!identity.empty()) {
        char* escaped = curl_easy_escape(h, identity.data(), static_cast<int>(identity.size()));
        if (!escaped)
            throw ESocketError("Out of memory while preparing the SMTP session");
        url += escaped;
        curl_free(escaped);
    }
    s.peer = {.host = std::string(TrimBlanks(Host)), .port = Port};

    SetOpt(h, CURLOPT_URL, url.c_str());
    SetOpt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    SetOpt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    SetOpt(h, CURLOPT_NOSIGNAL, 1L);
    SetOpt(h, CURLOPT_ERRORBUFFER, s.error);
    SetOpt(h, CURLOPT_WRITEFUNCTION, Discard);
    SetOpt(h, CURLOPT_DEBUGFUNCTION, KeepDialogue);
    SetOpt(h, CURLOPT_DEBUGDATA, &s.dialogue);
    SetOpt(h, CURLOPT_VERBOSE, 1L);
    SetOpt(h, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    SetOpt(h, CURLOPT_OPENSOCKETDATA, &s.sockets);
    SetOpt(h, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    SetOpt(h, CURLOPT_CLOSESOCKETDATA, &s.sockets);
    // libcurl has no connect-only step for SMTP that keeps the session: a NOOP does the
    // greeting, EHLO and STARTTLS and leaves the connection open for SendMail to reuse.
    SetOpt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
    SetOpt(h, CURLOPT_NOBODY, 1L);
    if (const CURLcode result = s.Perform(ConnectTimeout, TimeOut); result != CURLE_OK)
        throw ESocketError(s.Failure(result));
    FSession = std::move(session);
}

void TNMSMTP::SendMail() {
    if (!FSession)
        throw ESocketError("Not connected to an SMTP server");

    const std::string text = ComposeMessage(PostMessage, std::chrono::system_clock::now());
    CurlList recipients;
    std::vector<std::string> seen;
    for (const auto* list : {&PostMessage.ToAddress, &PostMessage.ToCarbonCopy})
        for (const auto& address : *list)
            if (std::string a = CheckedAddress(address); std::ranges::find(seen, a) == seen.end()) {
                Append(recipients, Cat("<", a, ">"));
                seen.push_back(std::move(a));
            }
    if (seen.empty())
        throw ESocketError("The message has no recipient");
    const std::string from = Cat("<", CheckedAddress(PostMessage.FromAddress), ">");

    CURL* h = FSession->easy.get();
    Upload upload{text};
    SetOpt(h, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
    SetOpt(h, CURLOPT_NOBODY, 0L);
    SetOpt(h, CURLOPT_UPLOAD, 1L);
    SetOpt(h, CURLOPT_MAIL_FROM, from.c_str());
    SetOpt(h, CURLOPT_MAIL_RCPT, recipients.get());
    SetOpt(h, CURLOPT_READFUNCTION, ReadMessage);
    SetOpt(h, CURLOPT_READDATA, &upload);
    SetOpt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));

    const CURLcode result = FSession->Perform(ConnectTimeout, TimeOut);
    // The handle must not keep pointers into this call's locals.
    SetOpt(h, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
    SetOpt(h, CURLOPT_READDATA, static_cast<void*>(nullptr));
    SetOpt(h, CURLOPT_UPLOAD, 0L);
    if (result != CURLE_OK) {
        std::string message = FSession->Failure(result);
        // A server that timed out or hung up has no session left to end: the QUIT of
        // Disconnect would only wait for it again.
        if (IsConnectionFailure(result, FSession->dialogue))
            FSession.reset();
        throw ESocketError(message);
    }
}

void TNMSMTP::Disconnect() noexcept {
    if (!FSession)
        return;
    Session& s = *FSession;
    // QUIT as a transfer of its own, so that the time-out bounds the wait for its answer. Only
    // on a connection that is still there: the handle would otherwise open a new one to say it.
    if (s.sockets.open.size() == 1 && IsQuiet(s.sockets.open.front())) {
        try {
            CURL* h = s.easy.get();
            s.sockets.mayConnect = false;
            SetOpt(h, CURLOPT_CUSTOMREQUEST, "QUIT");
            SetOpt(h, CURLOPT_NOBODY, 1L);
            // Its failure is of no use: the session ends either way.
            s.Perform(ConnectTimeout, TimeOut);
        } catch (const std::exception&) {
            // An option libcurl refused: the handle's own QUIT is then cut short below.
        }
    }
    FSession.reset();
}
