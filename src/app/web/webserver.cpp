#include "app/web/webserver.h"

#include "app/web/assets.h"
#include "app/web/websession.h"

#include "platform/rtl/exceptions.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <random>

using nlohmann::json;

namespace app::web {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Long enough for any gesture, short enough that a wedged IDE does not hold connections forever.
constexpr std::chrono::seconds kReplyTimeout{120};

// Compares without leaking through timing how much of a guess was right.
bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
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
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        from = end + 1;
    }
    return {};
}

void Refuse(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", message}}.dump(), "application/json");
}

void Send(httplib::Response& res, const TWebReply& reply) {
    res.status = reply.Status;
    res.set_content(reply.Body, reply.ContentType.c_str());
    if (!reply.FileName.empty()) {
        std::string safe;
        for (const char c : reply.FileName)
            safe += (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
        res.set_header("Content-Disposition", "attachment; filename=\"" + safe + "\"");
    }
}

} // namespace

std::string MakeToken() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        const unsigned word = source();
        for (int shift = 28; shift >= 0; shift -= 4)
            token += kDigits[(word >> shift) & 15];
    }
    return token;
}

TWebServer::TWebServer(TWebSession& session, int port)
    : FSession(session), FServer(std::make_unique<httplib::Server>()), FToken(MakeToken()) {
    if (port < 0 || port > 65535)
        throw ESocketError("the port must be 0 to 65535, not " + std::to_string(port));
    if (port == 0)
        FPort = FServer->bind_to_any_port(kHost);
    else
        FPort = FServer->bind_to_port(kHost, port) ? port : -1;
    if (FPort <= 0)
        throw ESocketError("cannot listen on " + std::string(kHost) + ":" + std::to_string(port));
    // Cookies are kept per host, not per port: the port in the name keeps two servers apart.
    FCookieName = "zivuzed-" + std::to_string(FPort);
    FServer->set_payload_max_length(1 << 20);
    Routes();
}

TWebServer::~TWebServer() {
    Stop();
}

std::string TWebServer::Address() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(FPort) + "/?token=" + FToken;
}

void TWebServer::Start() {
    FThread = std::thread([this] { FServer->listen_after_bind(); });
}

void TWebServer::Stop() {
    if (!FThread.joinable())
        return;
    FServer->stop();
    FThread.join();
}

void TWebServer::Routes() {
    const std::string port = std::to_string(FPort);
    const std::array<std::string, 2> hosts = {std::string(kHost) + ":" + port, "localhost:" + port};
    const std::array<std::string, 2> origins = {"http://" + hosts[0], "http://" + hosts[1]};

    FServer->set_pre_routing_handler([this, hosts, origins](const httplib::Request& req,
                                                            httplib::Response& res) {
        using R = httplib::Server::HandlerResponse;
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Referrer-Policy", "no-referrer");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'; "
                       "base-uri 'none'; form-action 'none'");
        const std::string host = req.get_header_value("Host");
        if (host != hosts[0] && host != hosts[1]) {
            Refuse(res, 403, "this server answers only at its own address");
            return R::Handled;
        }
        if (req.has_header("Origin")) {
            const std::string origin = req.get_header_value("Origin");
            if (origin != origins[0] && origin != origins[1]) {
                Refuse(res, 403, "requests from other sites are refused");
                return R::Handled;
            }
        }
        const std::string site = req.get_header_value("Sec-Fetch-Site");
        if (!site.empty() && site != "same-origin" && site != "none") {
            Refuse(res, 403, "requests from other sites are refused");
            return R::Handled;
        }
        const bool tokenInQuery = req.has_param("token");
        if (tokenInQuery
                ? SameSecret(req.get_param_value("token"), FToken)
                : SameSecret(CookieValue(req.get_header_value("Cookie"), FCookieName), FToken)) {
            if (tokenInQuery && req.method == "GET" && req.path == "/") {
                // The token leaves the address bar and the history; the cookie carries it on.
                res.set_header("Set-Cookie",
                               FCookieName + "=" + FToken + "; Path=/; HttpOnly; SameSite=Strict");
                res.set_redirect("/", 303);
                return R::Handled;
            }
            return R::Unhandled;
        }
        Refuse(res, 403, "open the address that 'zivuzed serve' printed");
        return R::Handled;
    });

    auto submit = [this](const std::string& kind, json body, httplib::Response& res) {
        std::future<TWebReply> reply = FSession.Submit(TWebRequest{kind, std::move(body)});
        if (reply.wait_for(kReplyTimeout) != std::future_status::ready) {
            Refuse(res, 504, "the IDE did not answer in time");
            return;
        }
        Send(res, reply.get());
    };

    FServer->Get("/", [](const httplib::Request&, httplib::Response& res) {
        const TAsset* page = FindAsset("/index.html");
        res.set_content(page->Bytes.data(), page->Bytes.size(), page->ContentType.data());
    });
    FServer->Get(
        R"(/[A-Za-z0-9_-]+\.[a-z]+)", [](const httplib::Request& req, httplib::Response& res) {
            const TAsset* asset = FindAsset(req.path);
            if (!asset)
                return Refuse(res, 404, "no such file");
            res.set_content(asset->Bytes.data(), asset->Bytes.size(), asset->ContentType.data());
        });
    FServer->Post(R"(/api/(state|input|open))", [submit](const httplib::Request& req,
                                                         httplib::Response& res) {
        json body = json::parse(req.body.empty() ? std::string("{}") : req.body, nullptr, false);
        if (!body.is_object())
            return Refuse(res, 400, "the request's body must be a JSON object");
        submit(req.matches[1].str(), std::move(body), res);
    });
    FServer->Get("/api/form", [submit](const httplib::Request& req, httplib::Response& res) {
        submit("download",
               json{{"form", req.get_param_value("name")},
                    {"format", req.has_param("format") ? req.get_param_value("format") : "dfm"}},
               res);
    });
    FServer->Get("/api/file", [submit](const httplib::Request& req, httplib::Response& res) {
        submit("file", json{{"path", req.get_param_value("path")}}, res);
    });
}

} // namespace app::web
