#include "app/web/http/httpmessage.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace app::web {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::string* Find(const THttpFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (SameName(key, name))
            return &value;
    return nullptr;
}

// The characters of a token (a method, a header's name).
bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool HasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (SameName(TrimBlanks(list.substr(0, comma)), token))
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

THttpFields ParseQuery(std::string_view query) {
    THttpFields params;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            params.emplace_back(PercentDecode(pair.substr(0, eq), true),
                                eq == std::string_view::npos
                                    ? std::string()
                                    : PercentDecode(pair.substr(eq + 1), true));
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return params;
}

THttpHead Refused(int status, std::string reason) {
    THttpHead head;
    head.Refusal = status;
    head.Reason = std::move(reason);
    return head;
}

const char* StatusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 417:
        return "Expectation Failed";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// A header's value goes out on one line whatever a handler put in it.
std::string OneLine(std::string_view value) {
    std::string line(value);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

} // namespace

std::string THttpRequest::Header(std::string_view name) const {
    const std::string* value = Find(Headers, name);
    return value ? *value : std::string();
}

bool THttpRequest::HasHeader(std::string_view name) const {
    return Find(Headers, name) != nullptr;
}

std::string THttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : Params)
        if (key == name)
            return value;
    return {};
}

bool THttpRequest::HasParam(std::string_view name) const {
    return std::any_of(Params.begin(), Params.end(),
                       [name](const auto& p) { return p.first == name; });
}

void THttpResponse::SetHeader(const std::string& name, const std::string& value) {
    std::erase_if(Headers, [&name](const auto& h) { return SameName(h.first, name); });
    Headers.emplace_back(name, value);
}

void THttpResponse::SetContent(std::string body, const std::string& contentType) {
    Body = std::move(body);
    SetHeader("Content-Type", contentType);
}

std::string PercentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::size_t> HttpHeadEnd(std::string_view received) {
    const std::size_t blank = received.find("\r\n\r\n");
    if (blank == std::string_view::npos)
        return std::nullopt;
    return blank + 4;
}

THttpHead ParseHttpHead(std::string_view text, std::size_t maxBody) {
    THttpHead head;
    head.HeadLength = text.size();
    THttpRequest& request = head.Request;
    // Browsers may send a blank line after a POST's body; it is no request of its own.
    while (text.starts_with("\r\n"))
        text.remove_prefix(2);

    std::size_t lineEnd = text.find("\r\n");
    const std::string_view requestLine = text.substr(0, lineEnd);
    const std::size_t sp1 = requestLine.find(' ');
    const std::size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1)
        return Refused(400, "the request line is not 'METHOD TARGET HTTP/1.1'");
    request.Method = std::string(requestLine.substr(0, sp1));
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    if (!IsToken(request.Method) || target.empty() || target.front() != '/' ||
        target.find_first_of(" \t") != std::string_view::npos)
        return Refused(400, "the request line is not 'METHOD TARGET HTTP/1.1'");
    // A client of the old version gets its answer and the connection ends, kept alive or not.
    if (version == "HTTP/1.0")
        request.CloseAfter = true;
    else if (version != "HTTP/1.1")
        return Refused(400, "only HTTP/1.0 and HTTP/1.1 are spoken here");
    const std::size_t question = target.find('?');
    request.Path = PercentDecode(target.substr(0, question), false);
    if (question != std::string_view::npos)
        request.Params = ParseQuery(target.substr(question + 1));

    std::optional<std::size_t> length;
    bool host = false;
    for (;;) {
        text.remove_prefix(lineEnd + 2);
        lineEnd = text.find("\r\n");
        if (lineEnd == 0 || lineEnd == std::string_view::npos)
            break;
        const std::string_view line = text.substr(0, lineEnd);
        const std::size_t colon = line.find(':');
        // A folded line (starting with a blank) and a bare CR or LF are old ways to smuggle.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)) ||
            line.find_first_of("\r\n") != std::string_view::npos)
            return Refused(400, "a header line is malformed");
        std::string name(line.substr(0, colon));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (SameName(name, "Content-Length")) {
            std::size_t n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || value.empty())
                return Refused(400, "the Content-Length is not a number");
            if (length && *length != n)
                return Refused(400, "the request gives two lengths");
            length = n;
        } else if (SameName(name, "Host")) {
            // Two hosts leave open which one a check looked at and which one is served.
            if (host)
                return Refused(400, "the request gives two hosts");
            host = true;
        } else if (SameName(name, "Transfer-Encoding")) {
            return Refused(501, "a body must come with its Content-Length");
        } else if (SameName(name, "Expect")) {
            return Refused(417, "send the body with the request");
        } else if (SameName(name, "Connection") && HasToken(value, "close")) {
            request.CloseAfter = true;
        }
        request.Headers.emplace_back(std::move(name), std::string(value));
    }
    head.BodyLength = length.value_or(0);
    if (head.BodyLength > maxBody)
        return Refused(413,
                       "the request's body is larger than " + std::to_string(maxBody) + " bytes");
    return head;
}

std::string SerializeHttpResponse(const THttpResponse& response, bool closeAfter, bool headOnly) {
    std::string out =
        "HTTP/1.1 " + std::to_string(response.Status) + " " + StatusText(response.Status) + "\r\n";
    for (const auto& [name, value] : response.Headers) {
        if (SameName(name, "Content-Length") || SameName(name, "Connection"))
            continue;
        out += OneLine(name) + ": " + OneLine(value) + "\r\n";
    }
    out += "Content-Length: " + std::to_string(response.Body.size()) + "\r\n";
    out += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    if (!headOnly)
        out += response.Body;
    return out;
}

} // namespace app::web
