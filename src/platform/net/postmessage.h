#pragma once
// The SMTP client's message block and its rendering as an Internet message (RFC 5322, with
// RFC 2045 body encoding and RFC 2047 encoded words for text that is not ASCII).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

struct TPostMessage {
    std::string FromAddress;
    std::string FromName;
    std::vector<std::string> ToAddress;
    std::vector<std::string> ToCarbonCopy;
    std::string Subject;
    // One line per item; an item holding line breaks (CR, LF or both) is several lines.
    std::vector<std::string> Body;
    std::string LocalProgram; // the mailer's name, sent as X-Mailer when not empty
};

namespace zv::net {

// The address with the blanks around it removed. Raises ESocketError unless what is left is a
// bare local@domain address of ASCII characters (dot-separated atoms before the @, a host name
// after it): no display name, no angle brackets, no line breaks or other characters that could
// end an SMTP command or a header field.
std::string CheckedAddress(std::string_view address);

// The whole message, header and body, with CRLF line ends, every header line folded to at most
// 78 characters where the text allows it. Names, subject and mailer name lose their line breaks
// and other control characters (each run becomes one space); text that is not ASCII travels as
// encoded words, a body that is not plain short ASCII lines as quoted-printable UTF-8. Invalid
// UTF-8 becomes U+FFFD. Addresses go through CheckedAddress. Dot-stuffing is left to the
// transport.
std::string ComposeMessage(const TPostMessage& message, std::chrono::system_clock::time_point date);

} // namespace zv::net
