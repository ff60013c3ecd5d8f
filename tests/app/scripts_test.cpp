// Every script in scripts/ runs against the program as built; what it prints is compared with the
// golden file of the same name beside it (NAME.zvs, NAME.out): standard output, then standard
// error after a "## stderr" line when there is any, then "## exit N". The test's folder reads as
// $TMP. ZIVUZED_UPDATE_GOLDENS=1 rewrites the goldens.
//
// A script's leading comment lines may say how it runs:
//   # args: --keep-going        more arguments of "zivuzed script"
//   # news: TEXT                the news service is a server of the test's that answers TEXT
//   # files: PATH...            after the run, these files (from the test's folder) follow the
//                               transcript, each after a "## file PATH" line, CR LF as LF
//   # smtp                      an SMTP server of the test's runs (the test is skipped without
//                               one); the mail it received follows the transcript after "## mail"
// In the script, $REFUSED_PORT is a port on 127.0.0.1 that refuses connections and $SMTP_PORT the
// SMTP server's.

#include "app/programrun.h"
#include "support/http_server.h"
#include "support/ports.h"
#include "support/smtp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using apptest::TProgramEnv;

fs::path ScriptsDir() {
    return testsupport::SourceDir() / "tests/app/scripts";
}

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ScriptsDir()))
        if (entry.path().extension() == ".zvs")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct TDirectives {
    std::vector<std::string> Args;
    std::optional<std::string> News;
    std::vector<std::string> Files;
    bool Smtp = false;
};

TDirectives ReadDirectives(const std::string& script) {
    TDirectives d;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line) && line.starts_with("#");) {
        if (line.starts_with("# args:")) {
            std::istringstream words(line.substr(7));
            for (std::string w; words >> w;)
                d.Args.push_back(w);
        } else if (line.starts_with("# news: ")) {
            d.News = line.substr(8);
        } else if (line == "# smtp") {
            d.Smtp = true;
        } else if (line.starts_with("# files:")) {
            std::istringstream words(line.substr(8));
            for (std::string w; words >> w;)
                d.Files.push_back(w);
        }
    }
    return d;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {};

// What the server received that stays the same from run to run.
std::string MailText(const testsupport::SmtpServer& server) {
    std::string text;
    for (const testsupport::SmtpMessage& m : server.Messages()) {
        text += "## mail from " + m.MailFrom + "\n";
        for (const std::string& to : m.RcptTo)
            text += "to: " + to + "\n";
        text += "subject: " + m.Header("Subject").value_or("") + "\n";
        text += ReplaceAll(m.Body, "\r\n", "\n");
    }
    return text;
}

TEST_P(ScriptTest, PrintsWhatItsGoldenHolds) {
    const fs::path source = ScriptsDir() / (GetParam() + ".zvs");
    std::string text = apptest::ReadFile(source);
    const TDirectives directives = ReadDirectives(text);
    TProgramEnv env;
    std::unique_ptr<testsupport::SmtpServer> smtp;
    if (directives.Smtp) {
        try {
            smtp = std::make_unique<testsupport::SmtpServer>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no SMTP server: " << e.what();
        }
        text = ReplaceAll(text, "$SMTP_PORT", std::to_string(smtp->Port()));
    }
    const testsupport::RefusingPort refused;
    text = ReplaceAll(text, "$REFUSED_PORT", std::to_string(refused.Port()));
    const fs::path script = env / (GetParam() + ".zvs");
    apptest::WriteFile(script, text);
    std::unique_ptr<testsupport::HttpServer> news;
    if (directives.News) {
        news = std::make_unique<testsupport::HttpServer>(
            testsupport::HttpResponse::Text(*directives.News));
        env.Set("ZIVUZED_NEWS_URL", news->Url("/cgi-bin/qlonnews.pl"));
    }
    std::vector<std::string> args{"script"};
    args.insert(args.end(), directives.Args.begin(), directives.Args.end());
    args.push_back(script.string());

    const apptest::TRunResult run = env.Run(args);

    std::string transcript = run.Out;
    if (!run.Err.empty())
        transcript += "## stderr\n" + run.Err;
    transcript += "## exit " + std::to_string(run.ExitCode) + "\n";
    for (const std::string& file : directives.Files) {
        const fs::path path = env / file;
        transcript += "## file " + file + "\n" +
                      (fs::exists(path) ? ReplaceAll(apptest::ReadFile(path), "\r\n", "\n")
                                        : std::string("(none)\n"));
    }
    if (smtp)
        transcript += MailText(*smtp);
    transcript = ReplaceAll(transcript, env.Dir().string(), "$TMP");
    if (smtp)
        transcript = ReplaceAll(transcript, std::to_string(smtp->Port()), "$SMTP_PORT");
    transcript = ReplaceAll(transcript, std::to_string(refused.Port()), "$REFUSED_PORT");
    // How long the network took, as the transfer library words it.
    transcript = std::regex_replace(transcript, std::regex("after [0-9]+ ms"), "after N ms");
    EXPECT_TRUE(apptest::MatchesGolden(transcript, ScriptsDir() / (GetParam() + ".out")));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(ScriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
