#pragma once
// The HTTP side of `zivuzed serve`: the page's files and its requests, on 127.0.0.1 only.
//
// Who may talk to it: whoever has the address it printed. That address carries a token made
// at each start; opening it sets a cookie with the token (HttpOnly, SameSite=Strict) and sends
// the browser on to the bare address, and every later request must bring the cookie (or the
// token in the query). A request whose Host is not this server's address, or whose Origin is
// another site's, is refused before anything else, so that neither another page in the same
// browser nor a name that rebinds to 127.0.0.1 can reach the IDE.
//
//   GET  /                    the page (with ?token=...: sets the cookie, then redirects)
//   GET  /app.js, /style.css  the page's files
//   POST /api/state           {"known", "base"?}: the state (webstate.h), or what changed
//                             since the state of revision "base" (statekeeper.h)
//   POST /api/input           {"op", ...}: a gesture (or "screen" with "width" and "height":
//                             the desktop's new size); the state once the IDE has handled it
//   POST /api/open            {"path"}: opens another project of the folder; the state
//   GET  /api/form?name=N&format=dfm|svg   a designed module as its form file or a picture
//   GET  /api/file?path=P     a file of the project's folder

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace app::web {

class TWebSession;
class THttpServer;
struct THttpRequest;
struct THttpResponse;

class TWebServer {
public:
    // Binds 127.0.0.1 at port (0: one the system picks); raises ESocketError when it cannot.
    TWebServer(TWebSession& session, int port);
    ~TWebServer();
    TWebServer(const TWebServer&) = delete;
    TWebServer& operator=(const TWebServer&) = delete;

    // Starts answering, on threads of its own (httpserver.h: how slow and many clients are
    // kept from shutting the page out).
    void Start();
    void Stop();

    int Port() const { return FPort; }
    const std::string& Token() const { return FToken; }
    // The address to open: "http://127.0.0.1:PORT/?token=TOKEN".
    std::string Address() const;

private:
    // On the server's workers.
    void Handle(const THttpRequest& req, THttpResponse& res);
    // False when res answers the request already, before it reaches a page or the IDE: a
    // refusal, or the redirect that turns the address's token into the cookie.
    bool Admit(const THttpRequest& req, THttpResponse& res) const;
    // Whether the request brings the token, in its query or its cookie. Any thread.
    bool Credentialed(const THttpRequest& req) const;
    void Route(const THttpRequest& req, THttpResponse& res);
    void Submit(const std::string& kind, nlohmann::json body, THttpResponse& res);

    TWebSession& FSession;
    std::unique_ptr<THttpServer> FServer;
    int FPort = 0;
    std::string FToken;
    std::string FCookieName;
    std::string FHosts[2];
    std::string FOrigins[2];
};

// A new token: 32 random bytes from the system's source, as hex.
std::string MakeToken();

} // namespace app::web
