#include "platform/net/nmsmtp.h"

#include "platform/net/cat.h"
#include "platform/net/curleasy.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

using namespace zv::net;

struct TNMSMTP::Session {
    CurlEasy easy = NewCurlEasy();
    char error[CURL_ERROR_SIZE] = {};
    std::string refusal; // the server's last 4xx or 5xx reply line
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

// Keeps the server's last refusal (a 4xx or 5xx reply): the reason to give when libcurl fails.
// Replies after it, such as the 221 to the QUIT that follows a failure, do not replace it.
int KeepRefusal(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN)
        return 0;
    std::string_view text(data, size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    text = text.substr(text.find_last_of('\n') + 1);
    if (!text.empty() && (text.front() == '4' || text.front() == '5'))
        *static_cast<std::string*>(user) = text;
    return 0;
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
    CURL* h = session->easy.get();
    std::string url = Cat("smtp://", UrlHost(Host), ":", std::to_string(Port), "/");
    if (!identity.empty()) {
        char* escaped = curl_easy_escape(h, identity.data(), static_cast<int>(identity.size()));
        if (!escaped)
            throw ESocketError("Out of memory while preparing the SMTP session");
        url += escaped;
        curl_free(escaped);
    }

    SetOpt(h, CURLOPT_URL, url.c_str());
    SetOpt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    SetOpt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    SetOpt(h, CURLOPT_NOSIGNAL, 1L);
    SetOpt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
    SetOpt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeOut.count()));
    SetOpt(h, CURLOPT_ERRORBUFFER, session->error);
    SetOpt(h, CURLOPT_WRITEFUNCTION, Discard);
    // The debug hook is the only way libcurl hands over the text of the server's replies.
    SetOpt(h, CURLOPT_DEBUGFUNCTION, KeepRefusal);
    SetOpt(h, CURLOPT_DEBUGDATA, &session->refusal);
    SetOpt(h, CURLOPT_VERBOSE, 1L);
    // libcurl has no connect-only step for SMTP that keeps the session: a NOOP does the
    // greeting, EHLO and STARTTLS and leaves the connection open for SendMail to reuse.
    SetOpt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
    SetOpt(h, CURLOPT_NOBODY, 1L);

    if (const CURLcode result = curl_easy_perform(h); result != CURLE_OK) {
        std::string message = "Could not connect to the SMTP server: ";
        message += session->error[0] ? session->error : curl_easy_strerror(result);
        if (!session->refusal.empty())
            message += Cat(" (the server said: ", session->refusal, ")");
        throw ESocketError(message);
    }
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

    Session& s = *FSession;
    CURL* h = s.easy.get();
    Upload upload{text};
    s.error[0] = '\0';
    s.refusal.clear();
    SetOpt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
    SetOpt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeOut.count()));
    SetOpt(h, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
    SetOpt(h, CURLOPT_NOBODY, 0L);
    SetOpt(h, CURLOPT_UPLOAD, 1L);
    SetOpt(h, CURLOPT_MAIL_FROM, from.c_str());
    SetOpt(h, CURLOPT_MAIL_RCPT, recipients.get());
    SetOpt(h, CURLOPT_READFUNCTION, ReadMessage);
    SetOpt(h, CURLOPT_READDATA, &upload);
    SetOpt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));

    const CURLcode result = curl_easy_perform(h);
    // The handle must not keep pointers into this call's locals.
    SetOpt(h, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
    SetOpt(h, CURLOPT_READDATA, static_cast<void*>(nullptr));
    SetOpt(h, CURLOPT_UPLOAD, 0L);
    if (result != CURLE_OK) {
        std::string message = "Sending the mail failed: ";
        message += s.error[0] ? s.error : curl_easy_strerror(result);
        if (!s.refusal.empty())
            message += Cat(" (the server said: ", s.refusal, ")");
        throw ESocketError(message);
    }
}

void TNMSMTP::Disconnect() noexcept {
    // Cleaning up the handle sends QUIT on a connection that is still open.
    FSession.reset();
}
