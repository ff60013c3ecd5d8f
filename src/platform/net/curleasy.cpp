#include "platform/net/curleasy.h"

#include "platform/rtl/exceptions.h"

namespace zv::net {

CurlEasy NewCurlEasy() {
    // Thread-safe through the static's initialisation; the global state is kept until exit
    // because other handles may outlive any one client.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK)
        throw ESocketError(std::string("Network library failed to start: ") +
                           curl_easy_strerror(init));
    CurlEasy handle(curl_easy_init());
    if (!handle)
        throw ESocketError("Network library could not create a connection handle");
    return handle;
}

void Append(CurlList& list, const std::string& item) {
    curl_slist* grown = curl_slist_append(list.get(), item.c_str());
    if (!grown)
        throw ESocketError("Out of memory while preparing a network request");
    list.release();
    list.reset(grown);
}

void Check(CURLcode code) {
    if (code != CURLE_OK)
        throw ESocketError(std::string("Network library option failed: ") +
                           curl_easy_strerror(code));
}

} // namespace zv::net
