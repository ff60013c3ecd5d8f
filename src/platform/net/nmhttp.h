#pragma once
// TNMHTTP: the HTTP client component, one blocking GET at a time over libcurl.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TNMHTTP {
public:
    // Replies longer than this are refused rather than truncated: a cut reply could still look
    // like a valid answer to its reader.
    static constexpr std::size_t MaxBodySize = 64 * 1024;

    // Adds a request header sent with every later Get. Raises ESocketError when the name is not
    // an HTTP token or the value holds a control character, so no header can be injected.
    void HeaderField(std::string_view name, std::string_view value);
    void ClearHeaderFields() { FHeaderFields.clear(); }

    // GETs an http or https address and puts the reply body in Body. Raises ESocketError for
    // every failure: no connection, a time-out, a body over MaxBodySize, a reply cut off (inside
    // its headers, or before the end its length or chunks announce), and any status outside
    // 2xx. That includes redirects, which are never followed: the answer was not the one asked
    // for. Body is empty after a failure; StatusCode keeps the status when one came.
    void Get(const std::string& url);

    std::string Body;
    int StatusCode = 0; // of the last reply; 0 when no reply came

    std::chrono::milliseconds ConnectTimeout{3000};
    std::chrono::milliseconds TimeOut{5000}; // for the whole request, connection included

private:
    std::vector<std::pair<std::string, std::string>> FHeaderFields;
};
