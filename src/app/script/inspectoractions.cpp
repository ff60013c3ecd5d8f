// The session's actions in the Object Inspector.

#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/ide/ide.h"
#include "host/inspector/inspector.h"

#include "platform/app/userinput.h"

#include <functional>

namespace app {

namespace {

// The gesture runs as the loop takes it; what it raises (a value that does not convert) goes
// to the IDE's error box, as the inspector's editor reports it.
void InInspector(TSession& s, const std::string& what,
                 std::function<void(host::TObjectInspector&)> gesture) {
    host::TIde* ide = s.RunningIde();
    if (!ide || !ide->Inspector().Designer())
        throw ECommandError("the Object Inspector shows nothing: no designer is active");
    UserInput::Perform(what, [ide, gesture = std::move(gesture)] { gesture(ide->Inspector()); });
}

} // namespace

void TSession::InspectorPage(bool events) {
    InInspector(*this, "inspector page", [events](host::TObjectInspector& oi) {
        oi.SetPage(events ? host::TInspectorPage::Events : host::TInspectorPage::Properties);
    });
}

void TSession::InspectorExpand(const std::string& path, bool expanded) {
    InInspector(*this, "inspector expand " + path,
                [path, expanded](host::TObjectInspector& oi) { oi.SetExpanded(path, expanded); });
}

void TSession::InspectorSet(const std::string& path, const std::string& text) {
    InInspector(*this, "inspector set " + path,
                [path, text](host::TObjectInspector& oi) { oi.SetValue(path, text); });
}

void TSession::InspectorDoubleClick(const std::string& path) {
    InInspector(*this, "inspector double click " + path,
                [path](host::TObjectInspector& oi) { oi.StepValue(path); });
}

void TSession::InspectorHandler(const std::string& event, const std::string& method) {
    InInspector(*this, "inspector handler " + event,
                [event, method](host::TObjectInspector& oi) { oi.SetHandler(event, method); });
}

} // namespace app
