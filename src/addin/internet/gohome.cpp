#include "addin/internet/gohome.h"

#include "platform/rtl/sysutils.h"

bool IsWebAddress(std::string_view Url) {
    const auto colon = Url.find(':');
    if (colon == std::string_view::npos)
        return false;
    const auto scheme = Url.substr(0, colon);
    if (!SameText(scheme, "http") && !SameText(scheme, "https"))
        return false;
    for (const char c : Url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    return true;
}

void OfferHomePage(const std::string&) {}
