#include "app/web/webserver.h"

#include "app/web/assets.h"
#include "app/web/http/httpserver.h"
#include "app/web/session/websession.h"

#include "platform/rtl/exceptions.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <regex>

using nlohmann::json;

namespace app::web {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Long enough for any gesture, short enough that a wedged IDE does not hold connections forever.
constexpr std::chrono::seconds kReplyTimeout{120};

// Compares without leaking through timing how much of a guess was right.
bool SameSecret(std::string_view a, std::string_view b) {
    // Unequal lengths may return early: that tells only the length, which is 64 digits for every
    // token of MakeToken.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // The differing bits of all positions are gathered, so the loop runs to the end wherever the
    // first mismatch lies.
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The value of one cookie of a Cookie header ("a=1; b=2"); empty when it is not there.
std::string CookieValue(const std::string& header, std::string_view name) {
    std::size_t from = 0;
    while (from < header.size()) {
        std::size_t end = header.find(';', from);
        if (end == std::string::npos)
            end = header.size();
        std::string_view pair(header.data() + from, end - from);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        // The '=' must follow the name directly, so a search for "a" passes over "ab=1". The size
        // test comes first to keep the index inside the pair.
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        from = end + 1;
    }
    return {};
}

void Refuse(THttpResponse& res, int status, const std::string& message) {
    res.Status = status;
    // A message may quote the request, whose bytes need not be UTF-8.
    res.SetContent(json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace),
                   "application/json");
}

// The deepest nesting of objects and arrays a request's body may have. The page's own go a few
// levels deep; a body nested thousands deep would only serve to exhaust the stack of whatever
// walks it.
constexpr int kMaxJsonDepth = 64;

// Whether the JSON text nests objects and arrays deeper than `most`, judged without parsing it:
// brackets inside strings do not count.
bool NestsDeeperThan(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > most)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

void Send(THttpResponse& res, const TWebReply& reply) {
    res.Status = reply.Status;
    res.SetContent(reply.Body, reply.ContentType);
    if (!reply.FileName.empty()) {
        std::string safe;
        // A quote or backslash would end or change the quoted file name, and a line break would
        // split the header, so each becomes an underscore: a"b.pas is sent as a_b.pas.
        for (const char c : reply.FileName)
            safe += (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
        res.SetHeader("Content-Disposition", "attachment; filename=\"" + safe + "\"");
    }
}

void SendAsset(THttpResponse& res, const TAsset& asset) {
    // The length is passed along, so an asset with zero bytes in it is sent whole.
    res.SetContent(std::string(asset.Bytes.data(), asset.Bytes.size()),
                   std::string(asset.ContentType));
}

} // namespace

std::string MakeToken() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        // Each word gives eight hex digits, the highest four bits first (0x1f000000 starts with
        // "1f"), so eight words make 64 digits.
        const unsigned word = source();
        for (int shift = 28; shift >= 0; shift -= 4)
            token += kDigits[(word >> shift) & 15];
    }
    return token;
}

TWebServer::TWebServer(TWebSession& session, int port) : FSession(session), FToken(MakeToken()) {
    if (port < 0 || port > 65535)
        throw ESocketError("the port must be 0 to 65535, not " + std::to_string(port));
    // A connection that has shown the token is the user's: a flood of others cannot push it out.
    FServer = std::make_unique<THttpServer>(
        kHost, port, [this](const THttpRequest& req, THttpResponse& res) { Handle(req, res); },
        THttpLimits{}, [this](const THttpRequest& req) { return Credentialed(req); });
    FPort = FServer->Port();
    // Cookies are kept per host, not per port: the port in the name keeps two servers apart.
    FCookieName = "zivuzed-" + std::to_string(FPort);
    const std::string bound = std::to_string(FPort);
    FHosts[0] = std::string(kHost).append(":").append(bound);
    FHosts[1] = std::string("localhost:").append(bound);
    FOrigins[0] = std::string("http://").append(FHosts[0]);
    FOrigins[1] = std::string("http://").append(FHosts[1]);
}

TWebServer::~TWebServer() {
    Stop();
}

std::string TWebServer::Address() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(FPort) + "/?token=" + FToken;
}

void TWebServer::Start() {
    FServer->Start();
}

void TWebServer::Stop() {
    FServer->Stop();
}

void TWebServer::Handle(const THttpRequest& req, THttpResponse& res) {
    // Set before Admit, so that refusals and the redirect carry these headers as well.
    res.SetHeader("Cache-Control", "no-store");
    res.SetHeader("X-Content-Type-Options", "nosniff");
    res.SetHeader("X-Frame-Options", "DENY");
    res.SetHeader("Referrer-Policy", "no-referrer");
    res.SetHeader("Content-Security-Policy",
                  "default-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'; "
                  "base-uri 'none'; form-action 'none'");
    if (Admit(req, res))
        Route(req, res);
}

bool TWebServer::Admit(const THttpRequest& req, THttpResponse& res) const {
    const std::string host = req.Header("Host");
    if (host != FHosts[0] && host != FHosts[1]) {
        Refuse(res, 403, "this server answers only at its own address");
        return false;
    }
    if (req.HasHeader("Origin")) {
        const std::string origin = req.Header("Origin");
        if (origin != FOrigins[0] && origin != FOrigins[1]) {
            Refuse(res, 403, "requests from other sites are refused");
            return false;
        }
    }
    const std::string site = req.Header("Sec-Fetch-Site");
    if (!site.empty() && site != "same-origin" && site != "none") {
        Refuse(res, 403, "requests from other sites are refused");
        return false;
    }
    const bool tokenInQuery = req.HasParam("token");
    if (!Credentialed(req)) {
        Refuse(res, 403, "open the address that 'zivuzed serve' printed");
        return false;
    }
    if (tokenInQuery && req.Method == "GET" && req.Path == "/") {
        // The token leaves the address bar and the history; the cookie carries it on.
        res.SetHeader("Set-Cookie",
                      FCookieName + "=" + FToken + "; Path=/; HttpOnly; SameSite=Strict");
        res.Status = 303;
        res.SetHeader("Location", "/");
        return false;
    }
    return true;
}

bool TWebServer::Credentialed(const THttpRequest& req) const {
    return req.HasParam("token")
               ? SameSecret(req.Param("token"), FToken)
               : SameSecret(CookieValue(req.Header("Cookie"), FCookieName), FToken);
}

void TWebServer::Submit(const std::string& kind, json body, THttpResponse& res) {
    std::future<TWebReply> reply = FSession.Submit(TWebRequest{kind, std::move(body)});
    // Giving up ends only the wait. The job stays with the session, which may still carry it out;
    // its late answer is then read by nobody.
    if (reply.wait_for(kReplyTimeout) != std::future_status::ready)
        return Refuse(res, 504, "the IDE did not answer in time");
    Send(res, reply.get());
}

void TWebServer::Route(const THttpRequest& req, THttpResponse& res) {
    static const std::regex kAssetPath(R"(/[A-Za-z0-9_-]+\.[a-z]+)");
    static const std::regex kPostPath(R"(/api/(state|input|open))");
    std::smatch match;
    if (req.Method == "GET") {
        if (req.Path == "/")
            return SendAsset(res, *FindAsset("/index.html"));
        if (req.Path == "/api/form")
            return Submit("download",
                          json{{"form", req.Param("name")},
                               {"format", req.HasParam("format") ? req.Param("format") : "dfm"}},
                          res);
        if (req.Path == "/api/file")
            return Submit("file", json{{"path", req.Param("path")}}, res);
        if (std::regex_match(req.Path, kAssetPath)) {
            const TAsset* asset = FindAsset(req.Path);
            if (!asset)
                return Refuse(res, 404, "no such file");
            return SendAsset(res, *asset);
        }
    } else if (req.Method == "POST" && std::regex_match(req.Path, match, kPostPath)) {
        if (NestsDeeperThan(req.Body, kMaxJsonDepth))
            return Refuse(res, 400,
                          "the request's body is nested too deeply (more than " +
                              std::to_string(kMaxJsonDepth) + " levels)");
        json body = json::parse(req.Body.empty() ? std::string("{}") : req.Body, nullptr, false);
        if (!body.is_object())
            return Refuse(res, 400, "the request's body must be a JSON object");
        return Submit(match[1].str(), std::move(body), res);
    }
    Refuse(res, 404, "no such page: " + req.Method + " " + req.Path);
}

} // namespace app::web
