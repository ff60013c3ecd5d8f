#include "platform/net/smtpdialogue.h"

#include "platform/net/cat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace zv::net {

namespace {

// The server's words go into a message box: no control characters, and not a page of them.
std::string Shown(std::string_view text) {
    constexpr std::size_t kMaxShown = 200;
    std::string out;
    for (const char c : text.substr(0, kMaxShown))
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    if (text.size() > kMaxShown)
        out += "...";
    return out;
}

bool IsReplyLine(std::string_view line) {
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2])) &&
           (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

std::string Verb(std::string_view command) {
    std::string verb(command.substr(0, command.find(' ')));
    for (char& c : verb)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return verb;
}

// "MAIL FROM:<a@b.c> SIZE=10" -> "a@b.c"
std::string_view Address(std::string_view command) {
    const auto open = command.find('<');
    const auto close = command.find('>', open);
    if (open == command.npos || close == command.npos)
        return {};
    return command.substr(open + 1, close - open - 1);
}

// What the server was asked, as the object of "refused" or "answer".
std::string Asked(std::string_view command) {
    const std::string verb = Verb(command);
    if (verb == "EHLO" || verb == "HELO")
        return Cat("the greeting (", verb, ")");
    if (verb == "STARTTLS")
        return "the request to encrypt the connection (STARTTLS)";
    if (verb == "MAIL")
        return Cat("the sender ", Address(command));
    if (verb == "RCPT")
        return Cat("the recipient ", Address(command));
    if (verb == "DATA")
        return "the message";
    if (verb == "NOOP")
        return "the check that the session is open (NOOP)";
    if (verb == "QUIT")
        return "the end of the session (QUIT)";
    return Cat("the command ", Shown(verb));
}

// "30 seconds", "1 second", "0.3 seconds"
std::string Seconds(std::chrono::milliseconds time) {
    const long long ms = time.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + (ms == 1000 ? " second" : " seconds");
}

std::string AtPort(const SmtpPeer& peer) {
    return Cat(peer.host, " on port ", std::to_string(peer.port));
}

// libcurl's own account of a failed TLS set-up: the library that checked the certificate is
// the one that knows what was wrong with it.
std::string TlsDetail(const char* error, CURLcode result) {
    std::string_view detail = error && *error ? error : curl_easy_strerror(result);
    while (!detail.empty() && (detail.back() == '.' || detail.back() == ' '))
        detail.remove_suffix(1);
    return Shown(detail);
}

bool IsTlsFailure(CURLcode result) {
    switch (result) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

// Whether the server said something that is no SMTP reply (another protocol's greeting).
bool SaidNoReply(const SmtpDialogue& d) {
    return !d.lastReply.empty() && !IsReplyLine(d.lastReply);
}

std::string NoSmtpServer(const SmtpDialogue& d, const SmtpPeer& peer) {
    return Cat("The server ", AtPort(peer), " does not answer as an SMTP server does: it said \"",
               Shown(d.lastReply), "\".");
}

// libcurl counts the greeting and what it says before the session is set up (EHLO or HELO,
// STARTTLS) as part of connecting, so the connect time-out bounds those waits too.
bool InConnectPhase(std::string_view command) {
    const std::string verb = Verb(command);
    return command.empty() || verb == "EHLO" || verb == "HELO" || verb == "STARTTLS";
}

std::string TimedOut(CURL* handle, const SmtpDialogue& d, const SmtpPeer& peer) {
    if (SaidNoReply(d))
        return NoSmtpServer(d, peer);
    const std::chrono::milliseconds limit =
        InConnectPhase(d.lastCommand) ? std::min(peer.connectTimeout, peer.timeOut) : peer.timeOut;
    if (d.messageSent)
        return Cat("The SMTP server timed out: it did not confirm the message within ",
                   Seconds(limit), ".");
    if (!d.lastCommand.empty())
        return Cat("The SMTP server timed out: it did not answer ", Asked(d.lastCommand),
                   " within ", Seconds(limit), ".");
    curl_off_t connected = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected) != CURLE_OK ||
        connected == 0)
        return Cat("Connecting to the SMTP server ", AtPort(peer), " timed out after ",
                   Seconds(limit), ".");
    return Cat("The SMTP server ", AtPort(peer), " timed out: it sent no greeting within ",
               Seconds(limit), ".");
}

std::string HungUp(const SmtpDialogue& d, const SmtpPeer& peer) {
    if (SaidNoReply(d))
        return NoSmtpServer(d, peer);
    if (d.messageSent)
        return "The SMTP server closed the connection before confirming the message.";
    if (d.lastCommand.empty())
        return Cat("The SMTP server ", AtPort(peer), " closed the connection without a greeting.");
    return Cat("The SMTP server closed the connection before answering ", Asked(d.lastCommand),
               ".");
}

std::string NotConnected(CURL* handle, const SmtpPeer& peer) {
    long error = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &error);
    switch (error) {
    case ECONNREFUSED:
        return Cat(peer.host, " refused the connection on port ", std::to_string(peer.port),
                   ": no SMTP server is listening there.");
    case ENETUNREACH:
    case EHOSTUNREACH:
        return Cat("The SMTP server ", peer.host, " cannot be reached from this machine.");
    case ETIMEDOUT:
        return Cat("Connecting to the SMTP server ", AtPort(peer), " timed out.");
    case 0:
        return Cat("Could not connect to the SMTP server ", AtPort(peer), ".");
    default:
        return Cat("Could not connect to the SMTP server ", AtPort(peer), ": ",
                   std::strerror(static_cast<int>(error)), ".");
    }
}

} // namespace

int KeepDialogue(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    auto& d = *static_cast<SmtpDialogue*>(user);
    std::string_view text(data, size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    text = text.substr(text.find_last_of('\n') + 1);
    if (type == CURLINFO_HEADER_OUT) {
        // libcurl says QUIT by itself after a failure; the step that failed came before it.
        if (Verb(text) != "QUIT")
            d.lastCommand = text;
        return 0;
    }
    if (text.empty())
        return 0; // the end of a server's nonsense, which is the line to show
    d.lastReply = text;
    // A refusal is kept through the replies after it, such as the 221 to the QUIT that follows
    // a failure.
    if (IsReplyLine(text) && (text.front() == '4' || text.front() == '5')) {
        d.refusal = text;
        d.refusedCommand = d.lastCommand;
    }
    if (text.starts_with("354") && Verb(d.lastCommand) == "DATA")
        d.messageSent = true;
    return 0;
}

bool IsConnectionFailure(CURLcode result, const SmtpDialogue& dialogue) {
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return dialogue.refusal.empty();
    default:
        return false;
    }
}

std::string SmtpFailure(CURL* handle, CURLcode result, const SmtpDialogue& d, const char* error,
                        const SmtpPeer& peer) {
    if (result == CURLE_PEER_FAILED_VERIFICATION)
        return Cat("The SMTP server's certificate could not be verified, so nothing was sent (",
                   TlsDetail(error, result), ").");
    if (IsTlsFailure(result))
        return Cat("The encrypted connection to the SMTP server could not be set up (",
                   TlsDetail(error, result), ").");
    if (!d.refusal.empty()) {
        if (d.refusedCommand.empty())
            return Cat("The SMTP server ", AtPort(peer),
                       " refused the session: ", Shown(d.refusal));
        const bool afterText = d.messageSent && Verb(d.refusedCommand) == "DATA";
        return Cat("The SMTP server refused ", afterText ? "the message" : Asked(d.refusedCommand),
                   ": ", Shown(d.refusal));
    }
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return Cat("The SMTP server ", peer.host, " was not found: no host of that name is known.");
    case CURLE_COULDNT_CONNECT:
        return NotConnected(handle, peer);
    case CURLE_OPERATION_TIMEDOUT:
        return TimedOut(handle, d, peer);
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return HungUp(d, peer);
    default:
        if (SaidNoReply(d))
            return NoSmtpServer(d, peer);
        return Cat("The SMTP dialogue with ", AtPort(peer), " failed: ", curl_easy_strerror(result),
                   ".");
    }
}

} // namespace zv::net
