#pragma once
// The commands of a scripted session: the table that runs them and that the help lists.

#include <string>
#include <string_view>
#include <vector>

namespace app {

class TSession;

// The words after the command's name.
using TArgs = std::vector<std::string>;

struct TCommand {
    const char* Name;
    const char* Synopsis; // the arguments as the help shows them
    const char* Summary;
    int MinArgs;
    int MaxArgs; // -1: any number
    // Commands that act on the IDE directly are refused while a modal dialog runs, as the IDE's
    // windows refuse input then.
    bool RefusedInDialogs;
    void (*Run)(TSession& session, const TArgs& args);
};

const std::vector<TCommand>& Commands();
// None for a name that is no command.
const TCommand* FindCommand(std::string_view name);

// The commands' synopses and summaries, one per line, for the help.
std::string CommandHelp();

} // namespace app
