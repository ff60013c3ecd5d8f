/*
 * Performs one blocking GET per call on a fresh libcurl handle, so no option or connection carries
 * over between calls. Stored request fields become a curl list, and two callbacks fill a shared
 * Transfer record while libcurl runs: one appends to Body under the size limit, the other tracks
 * the status line and the end of the headers. Afterwards the libcurl result, that record and the
 * status are checked in turn, and each failure empties Body before it throws.
 */
#include "platform/net/nmhttp.h"

#include "platform/net/cat.h"
#include "platform/net/curleasy.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

using namespace zv::net;

namespace {

bool IsTokenChar(char c) {
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           extra.find(c) != std::string_view::npos;
}

// Tab passes, as do bytes from 0x80 up. The cast matters where char is signed: 0xC3 would be
// negative and count as below 0x20.
bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

struct Transfer {
    std::string* body;
    CURL* handle;
    bool overflow = false;
    std::string statusLine{};
    // libcurl takes a connection closed inside the headers for the end of a reply without a
    // body and reports success; only the blank line that ends them shows the reply came whole.
    bool headersEnded = false;
};

size_t WriteBody(char* data, size_t, size_t size, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    // Body never grows past the limit, so the subtraction cannot wrap. With 65000 bytes held, a
    // chunk of 536 still fits and one of 537 is refused.
    if (size > TNMHTTP::MaxBodySize - t.body->size()) {
        t.overflow = true;
        return 0; // aborts the transfer with CURLE_WRITE_ERROR
    }
    if (t.body->empty()) {
        curl_off_t length = -1;
        // The length stays -1 when the server announced none, and Body then grows as chunks
        // arrive.
        if (curl_easy_getinfo(t.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0 && static_cast<curl_off_t>(TNMHTTP::MaxBodySize) >= length)
            t.body->reserve(static_cast<size_t>(length));
    }
    t.body->append(data, size);
    return size;
}

size_t ReadHeader(char* data, size_t, size_t size, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::string_view line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    // Each status line starts a header block of its own (after a 100 Continue, say).
    if (line.starts_with("HTTP/")) {
        t.statusLine = line;
        t.headersEnded = false;
    } else if (line.empty()) {
        t.headersEnded = true;
    }
    return size;
}

// "HTTP/1.1 404 Not Found" -> "404 Not Found"; HTTP/2 has no reason phrase.
std::string StatusText(std::string_view statusLine, long status) {
    const auto space = statusLine.find(' ');
    if (space == std::string_view::npos)
        return std::to_string(status);
    return std::string(statusLine.substr(space + 1));
}

} // namespace

// Both checks come before the append, so a refused field leaves the list as it was. Repeated names
// are kept and sent in order.
void TNMHTTP::HeaderField(std::string_view name, std::string_view value) {
    if (name.empty() || !std::ranges::all_of(name, IsTokenChar))
        throw ESocketError(Cat("Invalid HTTP header name '", name, "'"));
    if (std::ranges::any_of(value, IsControl))
        throw ESocketError(
            Cat("The value of HTTP header '", name, "' contains a control character"));
    FHeaderFields.emplace_back(name, value);
}

void TNMHTTP::Get(const std::string& url) {
    Body.clear();
    StatusCode = 0;

    CurlEasy easy = NewCurlEasy();
    CURL* h = easy.get();
    char error[CURL_ERROR_SIZE] = {};
    Transfer transfer{.body = &Body, .handle = h};

    CurlList headers;
    // libcurl reads "Name:" with nothing after it as a request to drop that header; "Name;" sends
    // it with an empty value.
    for (const auto& [name, value] : FHeaderFields)
        Append(headers, value.empty() ? Cat(name, ";") : Cat(name, ": ", value));

    SetOpt(h, CURLOPT_URL, url.c_str());
    SetOpt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOpt(h, CURLOPT_FOLLOWLOCATION, 0L);
    SetOpt(h, CURLOPT_NOSIGNAL, 1L);
    // SetOpt hands its value to a variadic function, so the type must be exactly what the option
    // expects: long here, curl_off_t for the _LARGE options.
    SetOpt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
    SetOpt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeOut.count()));
    // This stops a reply whose announced length is too big; WriteBody catches one that announces
    // none.
    SetOpt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodySize));
    SetOpt(h, CURLOPT_HTTPHEADER, headers.get());
    SetOpt(h, CURLOPT_ERRORBUFFER, error);
    SetOpt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    SetOpt(h, CURLOPT_WRITEDATA, &transfer);
    SetOpt(h, CURLOPT_HEADERFUNCTION, ReadHeader);
    SetOpt(h, CURLOPT_HEADERDATA, &transfer);

    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Stored before any check, so that it survives the throws below.
    StatusCode = static_cast<int>(status);

    if (result != CURLE_OK) {
        Body.clear();
        // An overflow in WriteBody surfaces only as a general write error, so the flag tells it
        // apart.
        if (transfer.overflow || result == CURLE_FILESIZE_EXCEEDED)
            throw ESocketError("HTTP request failed: the reply is larger than " +
                               std::to_string(MaxBodySize) + " bytes");
        if (result == CURLE_PARTIAL_FILE)
            throw ESocketError("HTTP request failed: the server closed the connection before "
                               "the end of its reply");
        throw ESocketError(std::string("HTTP request failed: ") +
                           (error[0] ? error : curl_easy_strerror(result)));
    }
    if (!transfer.headersEnded) {
        Body.clear();
        throw ESocketError("HTTP request failed: the server closed the connection inside the "
                           "headers of its reply");
    }
    if (status < 200 || status > 299) {
        Body.clear();
        std::string message =
            "HTTP request failed: the server answered " + StatusText(transfer.statusLine, status);
        // The string belongs to the handle, so it is copied into the message before the handle
        // goes.
        if (char* location = nullptr;
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            message += std::string(" (a redirect to ") + location + ", not followed)";
        throw ESocketError(message);
    }
}
