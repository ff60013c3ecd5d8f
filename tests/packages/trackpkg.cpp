// A package that runs the add-in's module tracking as the add-in's expert does: the field list
// window, then the tools notifier registered; taken down in the other order. For the IDE's
// tests of what a real package leaves behind when it is unloaded.

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"

#include "toolsapi/toolservices.h"

#include "platform/rtl/exceptions.h"

namespace {

class TTrackingExpert : public TIExpert {
public:
    TTrackingExpert() {
        if (!ToolServices)
            throw Exception("Not assigned ToolServices");
        new TfrFieldList(nullptr);
        auto* notifier = new TToolsNotifier();
        if (!ToolServices->AddNotifier(notifier))
            notifier->Free();
    }
    std::string GetName() override { return "Tracking Expert"; }
    std::string GetAuthor() override { return "tests"; }
    std::string GetComment() override { return {}; }
    std::string GetPage() override { return {}; }
    uintptr_t GetGlyph() override { return 0; }
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return esEnabled; }
    std::string GetIDString() override { return "Tests.TTrackingExpert"; }
    std::string GetMenuText() override { return {}; }
    void Execute() override {}

protected:
    ~TTrackingExpert() override {
        delete frFieldList;
        if (TToolsNotifier* notifier = TlNotif) {
            ToolServices->RemoveNotifier(notifier);
            notifier->Free();
        }
    }
};

} // namespace

extern "C" void Register() {
    RegisterLibraryExpert(new TTrackingExpert());
}

// What the package's module box lists, one name a line, for the tests to read.
extern "C" const char* TrackedModuleBox() {
    static std::string text;
    text = frFieldList ? frFieldList->ModuleItems()->Text() : std::string();
    return text.c_str();
}
