#pragma once
// The news check that runs once at every start of the add-in: the stored switch, the request to
// the news service, and the offer of the home page when the service has news.

#include <optional>
#include <string>
#include <string_view>

// The news script's address; the query is appended to it. ZIVUZED_NEWS_URL replaces the
// product's own address when it is set and not empty.
std::string NewsScriptUrl();

// The expert's start-up step: sets NoWWW from "LookingForUpdates" (missing or unreadable counts
// as wanted), then runs GetNews.
void NewsStep();

// The window's switch of the news check (its "Look for updates in Internet" command, whose check
// mark is Wanted): NoWWW follows at once, and Wanted is stored for the next start, when the check
// runs. A failure to store it is quiet.
void SetNewsCheck(bool Wanted);

// Asks the news service what is new since the last check and offers the home page when the
// answer is news. Failures of the registry and of the request are quiet; only the offer dialog
// can raise.
void GetNews();

// One GET of the news script with Query appended; Reply gets the body. Returns at once, Reply
// untouched, while NoWWW is set. Raises ESocketError when the request fails.
void GetWww(const std::string& Query, std::string& Reply);

// The home page that a reply offers: a reply that starts with "news" has news, and the address
// follows the one separator character after it (at most 500 characters of it, and possibly
// none). No value for any other reply.
std::optional<std::string> NewsHomeUrl(std::string_view Reply);

// Every byte but the unreserved characters of RFC 3986 as %XX.
std::string PercentEncode(std::string_view Text);
