#pragma once
// HTTP/1.1 requests and replies as the page's server takes and gives them: a request's head
// parsed from the bytes that came in, a reply put into the bytes that go out. Only what a
// browser on the page sends is taken: a body goes with Content-Length, never chunked, and no
// "Expect" is honoured; anything else is refused with the status that says why.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app::web {

using THttpFields = std::vector<std::pair<std::string, std::string>>;

struct THttpRequest {
    // "GET", "POST", ...; a HEAD request is handled as a GET whose reply goes without its body.
    std::string Method;
    // The path of the target, percent-decoded: "/api/file".
    std::string Path;
    // The query's parameters, decoded ('+' is a blank), in the order sent.
    THttpFields Params;
    // As sent; names are compared without regard to case.
    THttpFields Headers;
    std::string Body;
    // HTTP/1.0, or "Connection: close": the connection ends with the reply.
    bool CloseAfter = false;

    // The first header of that name; empty when there is none.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // The first parameter of that name; empty when there is none.
    std::string Param(std::string_view name) const;
    bool HasParam(std::string_view name) const;
};

struct THttpResponse {
    int Status = 200;
    THttpFields Headers;
    std::string Body;

    // Replaces a header of that name.
    void SetHeader(const std::string& name, const std::string& value);
    void SetContent(std::string body, const std::string& contentType);
};

// What parsing a request's head found.
struct THttpHead {
    // 0 when the head is well formed, else the status of the refusal (400, 413, 417, 501...).
    int Refusal = 0;
    std::string Reason;
    THttpRequest Request;
    // The length of the head, its blank line included, and of the body that follows it.
    std::size_t HeadLength = 0;
    std::size_t BodyLength = 0;
};

// Where the head in the bytes that came in ends (after its blank line); none while it has
// not come whole.
std::optional<std::size_t> HttpHeadEnd(std::string_view received);
// The head's request line and header fields (everything but the body); maxBody bounds the
// body a request may announce.
THttpHead ParseHttpHead(std::string_view head, std::size_t maxBody);

// The reply's bytes: status line, header fields, Content-Length and Connection, then the body
// (left out for a HEAD request, whose Content-Length still says what a GET would get).
std::string SerializeHttpResponse(const THttpResponse& response, bool closeAfter,
                                  bool headOnly = false);

// %XX decoded; with plusIsBlank, as a query's parts are, '+' stands for a blank. A '%' that
// two hexadecimal digits do not follow stays as it is.
std::string PercentDecode(std::string_view text, bool plusIsBlank);

} // namespace app::web
