#include "app/addcommand.h"

#include "app/cliargs.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "platform/controls/control.h"
#include "platform/controls/listbox.h"

#include "platform/rtl/exceptions.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace app {

const char* const kAddHelp =
    R"(Usage: zivuzed add PROJECT FORM[.CONTAINER] --source MODULE.DATASOURCE
                   [--fields A,B,...|--all|--unbound] [--at X,Y] [--class CLASS]
                   [--dry-run]
Open the project, add fields of a data source to a designed form as the field list adds them
(each a bound, named, sized and labelled control), save, and print the created components one
JSON line each, as the script's plan prints them: name, class, parent, bounds [left, top,
width, height] in the parent's client coordinates.

Options:
      --source MODULE.DATASOURCE  the data source whose fields are added, by its module's form
                       or data module name and its own name
      --fields A,B,... these fields, in this order
      --all            every field the field list shows for the data source (the default)
      --unbound        the fields that no control of the form shows yet
      --at X,Y         where the first control goes, in the client coordinates of the form or
                       of CONTAINER; labels on the left end left of X (default 120,8)
      --class CLASS    the control class of every field (else each field type's default)
      --dry-run        print what would be created; change and save nothing
      --registry FILE  the registry store (wins over ZIVUZED_REGISTRY)
  -h, --help           print this help and exit

Exit status: 0 when the fields were added, 1 when they were not (no such form, container,
data source, field or class), 2 for bad usage.
)";

namespace {

// One word of a script line, kept literally as the script's shell-like splitting reads it.
std::string Quote(std::string_view word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool ParseInt(const std::string& text, int& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < -32768 || parsed > 32767)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Lines the script echoes around what its steps print, to tell the plan from the log.
constexpr std::string_view kPlanMark = "==zivuzed-add-plan==";
constexpr std::string_view kSkipMark = "==zivuzed-add-before==";
constexpr std::string_view kLogMark = "==zivuzed-add-log==";
constexpr std::string_view kEndMark = "==zivuzed-add-end==";

struct TStep {
    TStep(std::string line, std::string context)
        : Line(std::move(line)), Context(std::move(context)) {}
    TStep(std::function<std::string()> make, std::string context)
        : Make(std::move(make)), Context(std::move(context)) {}
    std::string Line;
    // Made when the session reads it, from what the steps before it left.
    std::function<std::string()> Make;
    // What a failure of this line means, before the session's message.
    std::string Context;
};

// A script whose next line is asked for only when the session reads it.
class TLineSource : public std::streambuf {
public:
    explicit TLineSource(std::function<std::optional<std::string>()> next)
        : FNext(std::move(next)) {}

protected:
    int_type underflow() override {
        const std::optional<std::string> line = FNext();
        if (!line)
            return traits_type::eof();
        FLine = *line + '\n';
        setg(FLine.data(), FLine.data(), FLine.data() + FLine.size());
        return traits_type::to_int_type(FLine[0]);
    }

private:
    std::function<std::optional<std::string>()> FNext;
    std::string FLine;
};

} // namespace

int RunAdd(std::span<char*> args, std::ostream& out, std::ostream& err,
           const std::vector<fs::path>& packages) {
    auto usage = [&err](const std::string& message) { return UsageError(err, "add", message); };
    std::vector<std::string> positional;
    std::optional<std::string> source, fields, at, className, registry;
    bool all = false;
    bool unbound = false;
    bool dryRun = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (arg == "-h" || arg == "--help") {
            out << kAddHelp;
            return kSuccess;
        }
        if (OptionValue(args, i, "--source", source, missing)) {
            if (missing)
                return usage("--source needs MODULE.DATASOURCE");
        } else if (OptionValue(args, i, "--fields", fields, missing)) {
            if (missing)
                return usage("--fields needs the fields' names, joined by commas");
        } else if (OptionValue(args, i, "--at", at, missing)) {
            if (missing)
                return usage("--at needs X,Y");
        } else if (OptionValue(args, i, "--class", className, missing)) {
            if (missing)
                return usage("--class needs a class name");
        } else if (OptionValue(args, i, "--registry", registry, missing)) {
            if (missing)
                return usage("--registry needs a file");
        } else if (arg == "--all") {
            all = true;
        } else if (arg == "--unbound") {
            unbound = true;
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg.starts_with("-")) {
            return usage("unknown option '" + std::string(arg) + "'");
        } else {
            positional.emplace_back(arg);
        }
    }
    if (positional.size() < 2)
        return usage(positional.empty() ? "a project is missing" : "a form is missing");
    if (positional.size() > 2)
        return usage("unexpected argument '" + positional[2] + "'");
    if (!source)
        return usage("--source MODULE.DATASOURCE is missing");
    const std::size_t dot = source->find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == source->size())
        return usage("--source needs MODULE.DATASOURCE, not '" + *source + "'");
    if (int(all) + int(unbound) + int(fields.has_value()) > 1)
        return usage("only one of --fields, --all and --unbound can be given");
    std::vector<std::string> fieldNames;
    if (fields) {
        fieldNames = SplitList(*fields, ',');
        for (const std::string& name : fieldNames)
            if (name.empty())
                return usage("--fields has an empty field name: '" + *fields + "'");
    }
    // Room on the left for the labels of most captions.
    int x = 120;
    int y = 8;
    if (at) {
        const std::vector<std::string> xy = SplitList(*at, ',');
        if (xy.size() != 2 || !ParseInt(xy[0], x) || !ParseInt(xy[1], y))
            return usage("--at needs X,Y, two whole numbers, not '" + *at + "'");
    }
    if (className && className->empty())
        return usage("--class needs a class name");

    const std::string& target = positional[1];
    const std::string form = target.substr(0, target.find('.'));
    const std::string module = source->substr(0, dot);
    const std::string dataSource = source->substr(dot + 1);
    const std::string project = fs::absolute(positional[0]).string();
    const std::string point = std::to_string(x) + " " + std::to_string(y);
    constexpr const char* kFieldList = "frFieldList";
    const std::string list = std::string(kFieldList) + ".lsFieldList";

    // The field list stays on top: it goes beside the form for the add, so that it covers no
    // part of it, and back where it was before the session ends, so that the user's stored
    // position stays as it was.
    std::optional<TRect> listWas;
    auto moveList = [&]() -> std::string {
        auto* window = dynamic_cast<TControl*>(FindWindowNamed(kFieldList));
        if (!window)
            return "echo";
        listWas = window->BoundsRect();
        const auto* designed = dynamic_cast<TControl*>(FindWindowNamed(form));
        const int left = designed ? designed->BoundsRect().Right + 8 : window->Left();
        return "movewin " + std::string(kFieldList) + " " + std::to_string(left) + " " +
               std::to_string(designed ? designed->Top() : window->Top());
    };
    // Every field the list shows, or with unboundOnly those that no control of the form shows.
    // The message when there is nothing to choose; the session ends there.
    std::string nothingChosen;
    auto selectAll = [&](bool unboundOnly) -> std::string {
        std::string line = "select " + list;
        bool any = false;
        if (auto* shown = dynamic_cast<TCustomListBox*>(
                FindWindowNamed(kFieldList) ? &RequireControl(list) : nullptr))
            for (int i = 0; i < shown->Items()->Count(); ++i) {
                if (unboundOnly && shown->ItemMarked(i))
                    continue;
                line += ' ';
                line += Quote((*shown->Items())[i]);
                any = true;
            }
        if (!any) {
            nothingChosen = unboundOnly ? "every field of the data source '" + *source +
                                              "' is shown by a control of '" + form + "' already"
                                        : "the data source '" + *source + "' shows no fields";
            return "echo";
        }
        return line;
    };

    std::vector<TStep> steps = {
        {"start", "the IDE did not start"},
        {"open " + Quote(project), "cannot open the project '" + positional[0] + "'"},
        {"menu 'View|&Field list'", "the field list did not open"},
        {moveList, ""},
        // As a user brings a form to the front that other windows may cover.
        {"menu 'View|&Forms...'", "the project's forms cannot be listed"},
        {"choose dlgViewForms.lbItems " + Quote(form), "no form '" + form + "' in the project"},
        {"click dlgViewForms.btnOK", "the form '" + form + "' cannot be shown"},
        {"choose frFieldList.CmbModule " + Quote(module), "no module '" + module + "'"},
        {"choose frFieldList.CmbDataset " + Quote(dataSource),
         "no data source '" + dataSource + "' in module '" + module + "'"},
    };
    if (className)
        steps.push_back({"choose frFieldList.CmbControl " + Quote(*className),
                         "the field list offers no class '" + *className + "'"});
    if (unbound) {
        steps.push_back({[&] { return selectAll(true); }, ""});
    } else if (fieldNames.empty()) {
        steps.push_back({[&] { return selectAll(false); },
                         "the data source '" + *source + "' shows no fields"});
    } else {
        for (const std::string& name : fieldNames)
            steps.push_back({"select " + list + " " + Quote(name),
                             "no field '" + name + "' in the data source '" + *source + "'"});
        std::string line = "select " + list;
        for (const std::string& name : fieldNames) {
            line += ' ';
            line += Quote(name);
        }
        steps.push_back({line, "the fields cannot be chosen together"});
    }
    steps.push_back({"echo " + Quote(kPlanMark), ""});
    steps.push_back({"plan " + Quote(target) + " " + point, "cannot add to '" + target + "'"});
    // What was reported before the add is not the add's.
    steps.push_back({"echo " + Quote(kSkipMark), ""});
    steps.push_back({"log", ""});
    steps.push_back({"echo " + Quote(kLogMark), ""});
    if (!dryRun) {
        steps.push_back({"drop " + Quote(target) + " " + point, "cannot add to '" + target + "'"});
        steps.push_back({"save", "cannot save"});
    }
    steps.push_back({"log", ""});
    steps.push_back({"echo " + Quote(kEndMark), ""});

    if (registry)
        ::setenv("ZIVUZED_REGISTRY", fs::absolute(*registry).c_str(), 1);
    TSessionOptions options;
    options.Packages = packages;
    // Every command is read once the one before it has run; after a failure only the field
    // list's way back follows.
    options.KeepGoing = true;
    std::ostringstream sessionOut;
    std::ostringstream sessionErr;
    std::size_t next = 0;
    bool movedBack = false;
    TLineSource lines([&]() -> std::optional<std::string> {
        const bool failed = !sessionErr.str().empty() || !nothingChosen.empty();
        if (!failed && next < steps.size()) {
            const TStep& step = steps[next++];
            return step.Make ? step.Make() : step.Line;
        }
        if (listWas && !movedBack) {
            movedBack = true;
            next = steps.size();
            return "movewin " + std::string(kFieldList) + " " + std::to_string(listWas->Left) +
                   " " + std::to_string(listWas->Top);
        }
        return std::nullopt;
    });
    int status = 1;
    try {
        TSession session(std::move(options), sessionOut, sessionErr);
        std::istream in(&lines);
        status = session.Run(in);
    } catch (const std::exception& e) {
        err << "zivuzed add: " << EscapeControlBytes(e.what()) << '\n';
        return 1;
    }

    if (status == 0 && !nothingChosen.empty()) {
        err << "zivuzed add: " << nothingChosen << '\n';
        return 1;
    }
    if (status != 0) {
        // The session's first failure, said as what it means for the add.
        const std::string first = sessionErr.str().substr(0, sessionErr.str().find('\n'));
        int line = 0;
        std::string message = first;
        if (first.starts_with("error: ")) {
            const std::size_t colon = first.find(": ", 7);
            if (colon != std::string::npos && ParseInt(first.substr(7, colon - 7), line)) {
                message = first.substr(colon + 2);
                if (line >= 1 && line <= static_cast<int>(steps.size()) &&
                    !steps[static_cast<std::size_t>(line - 1)].Context.empty())
                    message = steps[static_cast<std::size_t>(line - 1)].Context + ": " + message;
            }
        }
        err << "zivuzed add: " << message << '\n';
        return 1;
    }

    std::istringstream printed(sessionOut.str());
    std::string planned;
    std::vector<std::string> reported;
    std::string text;
    std::string_view section;
    while (std::getline(printed, text)) {
        bool mark = false;
        for (const std::string_view m : {kPlanMark, kSkipMark, kLogMark, kEndMark})
            if (text == m) {
                section = m;
                mark = true;
            }
        if (mark)
            continue;
        if (section == kPlanMark)
            planned += text + '\n';
        else if (section == kLogMark && text.find("\"kind\":\"error\"") != std::string::npos)
            reported.push_back(text);
    }
    if (!reported.empty()) {
        for (const std::string& report : reported)
            err << "zivuzed add: the IDE reported an error: " << report << '\n';
        return 1;
    }
    if (planned.empty()) {
        err << "zivuzed add: nothing to add at " << x << "," << y << " of '" << target << "'\n";
        return 1;
    }
    out << planned;
    return kSuccess;
}

} // namespace app
