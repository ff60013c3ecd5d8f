/*
 * Checks the HTTP client TNMHTTP against local servers. HttpServer hands out whole replies and
 * keeps the requests it got, while Replying sends raw bytes and hangs up, for replies that break
 * off. Get leaves its results in Body and StatusCode or raises ESocketError. GetFailure turns that
 * exception into its text, so a test can look at the message first and then at what the failed
 * call left in the client.
 */
#include "platform/net/nmhttp.h"
#include "platform/rtl/exceptions.h"
#include "support/http_server.h"
#include "support/ports.h"
#include "support/scripted_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testsupport::HttpResponse;
using testsupport::HttpServer;

// The text of the ESocketError that Get raises; a failure of the test when it raises none.
std::string GetFailure(TNMHTTP& http, const std::string& url) {
    try {
        http.Get(url);
    } catch (const ESocketError& e) {
        return e.Message;
    }
    // Not fatal, so the caller goes on with an empty text, and its own check of the message fails
    // as well.
    ADD_FAILURE() << "Get(" << url << ") succeeded with body '" << http.Body << "'";
    return {};
}

TEST(NMHTTP, GetReturnsTheBodyBytesForTheAddressAndHeadersGiven) {
    // The literal has 32 bytes, so the length 33 takes in its closing zero, and another zero
    // follows before tail: 38 bytes in all. A client that treated the body as a C string would
    // lose the end.
    const std::string body =
        std::string("news http://zivuzed.example/\r\n\xC3\xA9", 33) + std::string(1, '\0') + "tail";
    HttpServer server(HttpResponse::Text(body));
    TNMHTTP http;
    http.HeaderField("X-Product-Code", "IYXZ0");
    http.HeaderField("Accept", "text/plain");

    http.Get(server.Url("/cgi-bin/qlonnews.pl?news=200003051407a%40b.c"));

    EXPECT_EQ(http.Body, body);
    EXPECT_EQ(http.StatusCode, 200);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "GET");
    EXPECT_EQ(requests[0].Path, "/cgi-bin/qlonnews.pl");
    EXPECT_EQ(requests[0].Query, "news=200003051407a%40b.c");
    EXPECT_EQ(requests[0].Header("x-product-code"), "IYXZ0");
    EXPECT_EQ(requests[0].Header("Accept"), "text/plain");
}

TEST(NMHTTP, HeaderFieldRefusesWhatCouldInjectAnotherHeader) {
    struct Case {
        std::string name, value;
    };
    // The zero needs the explicit length, 5 + 1 + 13 = 19, because the string would otherwise end
    // at IYXZ0, a value that is allowed. A blank inside a name and an empty name are refused too.
    const Case cases[] = {
        {"X-Product-Code", "IYXZ0\r\nX-Injected: 1"},
        {"X-Product-Code", "IYXZ0\nX-Injected: 1"},
        {"X-Product-Code", std::string("IYXZ0\0X-Injected: 1", 19)},
        {"X-Injected: 1\r\nX-Product-Code", "IYXZ0"},
        {"X Product", "IYXZ0"},
        {"", "IYXZ0"},
    };
    HttpServer server(HttpResponse::Text("ok"));
    TNMHTTP http;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name) + " = " + testing::PrintToString(c.value));
        EXPECT_THROW(http.HeaderField(c.name, c.value), ESocketError);
    }
    // The same client is still usable, and neither header arrives: a refused field leaves nothing
    // behind, not even its valid half.
    http.Get(server.Url());
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(server.Requests()[0].Header("X-Injected"), std::nullopt);
    EXPECT_EQ(server.Requests()[0].Header("X-Product-Code"), std::nullopt);
}

TEST(NMHTTP, ReplyBodyIsCappedAt64KiBWithOrWithoutALengthGiven) {
    struct Case {
        std::size_t size;
        bool chunked;
        bool fits;
    };
    // The limit itself, 65536 bytes, fits, and one byte more does not. A chunked reply announces
    // no total, so the client has to count what arrives instead of reading a length.
    const Case cases[] = {
        {TNMHTTP::MaxBodySize, false, true},      {TNMHTTP::MaxBodySize, true, true},
        {TNMHTTP::MaxBodySize + 1, false, false}, {TNMHTTP::MaxBodySize + 1, true, false},
        {4 * TNMHTTP::MaxBodySize, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes" << (c.chunked ? ", chunked" : ""));
        HttpResponse reply = HttpResponse::Text(std::string(c.size, 'n'));
        reply.Chunked = c.chunked;
        HttpServer server(reply);
        TNMHTTP http;
        http.Body = "left over";
        if (c.fits) {
            http.Get(server.Url());
            EXPECT_EQ(http.Body.size(), c.size);
        } else {
            EXPECT_THAT(GetFailure(http, server.Url()), HasSubstr("larger than 65536 bytes"));
            EXPECT_EQ(http.Body, "");
        }
    }
}

TEST(NMHTTP, StatusOutsideSuccessIsAnErrorAndClearsTheBody) {
    struct Case {
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {404, "404 Not Found"}, {500, "500 Internal Server Error"}, {403, "403 Forbidden"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The first request is answered with 200 and the second with the case's status, so Body is
        // known to be filled before the failure has to clear it.
        HttpServer server(HttpServer::Script({HttpResponse::Text("news http://first/"),
                                              HttpResponse::Text("news http://error/", c.status)}));
        TNMHTTP http;
        http.Get(server.Url());
        ASSERT_EQ(http.Body, "news http://first/");

        EXPECT_THAT(GetFailure(http, server.Url()), HasSubstr(c.expected));
        EXPECT_EQ(http.Body, "");
        // A status did arrive, so it stays readable after the exception; where no reply comes at
        // all, the code is 0.
        EXPECT_EQ(http.StatusCode, c.status);
    }
}

TEST(NMHTTP, RedirectIsNotFollowedAndCountsAsFailure) {
    HttpServer server([](const testsupport::HttpRequest& r) {
        // A client that followed the redirect would get a good reply from /moved, and GetFailure
        // would report the success.
        return r.Path == "/moved" ? HttpResponse::Text("news http://elsewhere/")
                                  : HttpResponse::Redirect("/moved");
    });
    TNMHTTP http;

    const std::string failure = GetFailure(http, server.Url("/cgi-bin/qlonnews.pl?news="));

    EXPECT_THAT(failure, HasSubstr("302 Found"));
    EXPECT_THAT(failure, HasSubstr("/moved, not followed"));
    EXPECT_EQ(http.Body, "");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Path, "/cgi-bin/qlonnews.pl");
}

// A server that reads the request, sends these bytes and closes the connection.
testsupport::ScriptedServer Replying(std::string reply) {
    // The bytes are captured by value because the handler runs after this function has returned.
    // The request is read to its blank line first: closing a socket with unread data can reset the
    // connection, and the client would see that instead of an orderly end.
    return testsupport::ScriptedServer([reply](testsupport::ScriptedPeer& peer) {
        if (peer.ReadUntil("\r\n\r\n"))
            peer.Send(reply);
    });
}

TEST(NMHTTP, AReplyCutOffBeforeItsEndIsAnErrorWhateverItsStatus) {
    struct Case {
        const char* what;
        std::string reply;
        // Holds for the replies that got past a whole status line; the two cases that did not give
        // their own text.
        const char* says = "closed the connection";
    };
    // The body of length 40 has only 28 bytes. The chunk size 20 is hexadecimal, so 32 bytes are
    // due and 12 come. The 5-byte chunk is complete, but the closing chunk of size 0 is missing.
    // With Content-Length: 0 no body is due, and only the blank line is absent.
    const Case cases[] = {
        {"inside the status line", "HTTP/1.1 200", "reply"},
        {"after the status line", "HTTP/1.1 200 OK\r\n"},
        {"inside a header line", "HTTP/1.1 200 OK\r\nContent-Le"},
        {"before the blank line", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"},
        {"before the blank line, with a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nContent-Type: text/plain\r\n"},
        {"body shorter than its length",
         "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nnews http://zivuzed.example/"},
        {"empty body of a given length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"},
        {"chunked body without its last chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nnews \r\n"},
        {"chunk shorter than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\nnews http://"},
        {"nothing at all", "", "reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = Replying(c.reply);
        TNMHTTP http;
        http.Body = "left over";

        const std::string failure =
            GetFailure(http, "http://127.0.0.1:" + std::to_string(server.Port()) + "/");

        EXPECT_THAT(failure, HasSubstr("HTTP request failed"));
        EXPECT_THAT(failure, HasSubstr(c.says));
        EXPECT_EQ(http.Body, "");
    }
}

TEST(NMHTTP, AReplyWithoutALengthEndsWhereTheServerClosesTheConnection) {
    struct Case {
        const char* what;
        std::string reply, body;
    };
    // Without a length or chunks, HTTP ends the body at the close of the connection, so here the
    // same hang-up is no error. Line ends of a bare LF are accepted as well.
    const Case cases[] = {
        {"no length", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nnews http://a/",
         "news http://a/"},
        {"no length, no body", "HTTP/1.1 200 OK\r\n\r\n", ""},
        {"bare line ends", "HTTP/1.1 200 OK\nContent-Length: 4\n\nnews", "news"},
        {"exact length", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnews", "news"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = Replying(c.reply);
        TNMHTTP http;

        http.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/");

        EXPECT_EQ(http.Body, c.body);
        EXPECT_EQ(http.StatusCode, 200);
    }
}

TEST(NMHTTP, ServerThatNeverAnswersEndsInTheTimeOut) {
    HttpServer server(HttpResponse::Silent());
    TNMHTTP http;
    http.TimeOut = 300ms;

    const auto start = std::chrono::steady_clock::now();
    const std::string failure = GetFailure(http, server.Url());
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_THAT(failure, HasSubstr("timed out"));
    EXPECT_TRUE(server.WaitForRequests(1)) << "the request reached the server";
    // Far below the 5 s default: the property, not the default, set the limit.
    EXPECT_LT(waited, 3s);
    EXPECT_EQ(http.StatusCode, 0);
}

TEST(NMHTTP, RefusedConnectionIsAnError) {
    testsupport::RefusingPort port;
    TNMHTTP http;

    const std::string failure =
        GetFailure(http, "http://127.0.0.1:" + std::to_string(port.Port()) + "/");

    EXPECT_THAT(failure, HasSubstr("HTTP request failed"));
    EXPECT_THAT(failure, HasSubstr("Couldn't connect"));
    EXPECT_EQ(http.StatusCode, 0);
}

TEST(NMHTTP, OnlyHttpAndHttpsAddressesAreFetched) {
    HttpServer server(HttpResponse::Text("ok"));
    // ftp and gopher point at a port where a server listens, so their failure is not that of a
    // refused connection.
    const std::string port = std::to_string(server.Port());
    TNMHTTP http;
    const std::string urls[] = {"file:///hostname", "ftp://127.0.0.1:" + port + "/",
                                "gopher://127.0.0.1:" + port + "/"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_THAT(GetFailure(http, url), HasSubstr("HTTP request failed"));
    }
}

} // namespace
