#pragma once
// What the HTTP and SMTP clients share of libcurl: owning handles and checked option setting.
// Internal to net/: the clients' own headers do not expose libcurl.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace zv::net {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// A new easy handle; the library's global set-up runs once before the first.
// Raises ESocketError when libcurl cannot make one.
CurlEasy NewCurlEasy();

void Append(CurlList& list, const std::string& item);

// Raises ESocketError naming the option's failure (an unsupported option means a libcurl
// built without what we rely on, which must not pass silently).
void Check(CURLcode code);

template <typename T> void SetOpt(CURL* handle, CURLoption option, T value) {
    Check(curl_easy_setopt(handle, option, value));
}

} // namespace zv::net
