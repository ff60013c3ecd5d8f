/*
 * Collects what a user would have noticed as JSON lines in FEntries, in order, until Take hands
 * them over. Each recorder samples the screen's cursor first, so a cursor change since the last
 * sample gets a line of its own ahead of the new event. An error's sender and an open's error text
 * are written only when they are not empty.
 */
#include "app/script/eventlog.h"

#include "app/script/json.h"

#include "host/formfile/formidents.h"

#include "platform/controls/screen.h"
#include "platform/shell/shellapi.h"

#include <utility>

namespace app {

// A cursor without a known identifier is given by its number.
std::string CursorName(TCursor cursor) {
    const std::string_view name = formidents::IntToIdent("Cursor", cursor);
    return name.empty() ? std::to_string(cursor) : std::string(name);
}

void TEventLog::Message(const TMessageBoxRequest& request, int answer) {
    SampleCursor();
    TJsonWriter json;
    json.BeginObject().Field("kind", "message");
    json.Field("caption", request.Caption).Field("text", request.Text);
    std::vector<std::string> buttons;
    std::string answered;
    for (const TMessageBoxButton& b : request.Buttons) {
        buttons.push_back(b.Caption);
        // The answer is logged by its caption; it stays empty when no button has the answer's id.
        if (b.Id == answer)
            answered = b.Caption;
    }
    json.Field("buttons", buttons).Field("answer", answered);
    FEntries.push_back(json.EndObject().Text());
}

void TEventLog::Error(const TErrorReport& report) {
    SampleCursor();
    TJsonWriter json;
    json.BeginObject().Field("kind", "error");
    json.Field("class", report.ClassName).Field("message", report.Message);
    if (!report.Sender.empty())
        json.Field("sender", report.Sender);
    FEntries.push_back(json.EndObject().Text());
}

void TEventLog::Note(const std::string& message) {
    SampleCursor();
    TJsonWriter json;
    json.BeginObject().Field("kind", "note").Field("message", message);
    FEntries.push_back(json.EndObject().Text());
}

void TEventLog::Open(const TShellOpenRecord& record) {
    SampleCursor();
    TJsonWriter json;
    json.BeginObject().Field("kind", "open").Field("operation", record.Operation);
    json.Field("argv", record.Argv);
    json.Field("result", static_cast<std::int64_t>(record.Result));
    if (!record.Error.empty())
        json.Field("error", record.Error);
    FEntries.push_back(json.EndObject().Text());
}

// An unchanged cursor adds nothing. One that is set and put back between two samples leaves no
// line either.
void TEventLog::SampleCursor() {
    const TCursor now = ScreenInstance()->Cursor();
    if (now == FLastCursor)
        return;
    FLastCursor = now;
    TJsonWriter json;
    json.BeginObject().Field("kind", "cursor").Field("cursor", now).Field("name", CursorName(now));
    FEntries.push_back(json.EndObject().Text());
}

std::vector<std::string> TEventLog::Take() {
    // Catches a cursor change that no event has followed yet.
    SampleCursor();
    // Empties the list for the next call. FLastCursor is kept, so a cursor already reported is not
    // reported again.
    return std::exchange(FEntries, {});
}

} // namespace app
