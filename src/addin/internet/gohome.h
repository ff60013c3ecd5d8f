#pragma once
// The offer of the product's home page when the news service has news.

#include <string>
#include <string_view>

// Whether Url is a web address, the only kind the offer opens: its scheme, in any letter case,
// is http or https, and it holds nothing that no address can hold (blanks, control characters).
bool IsWebAddress(std::string_view Url);

// Shows the offer modally; OK opens HomeUrl when it is a web address.
void OfferHomePage(const std::string& HomeUrl);
