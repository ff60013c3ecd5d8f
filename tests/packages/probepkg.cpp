// A package for the IDE's package tests. What it does is chosen through the environment:
// ZV_PROBE_PACKAGE is "tidy" (the default), "fail" (Register fails after registering an expert)
// or "leave" (its expert forgets to unregister its notifier and to destroy its menu item). It
// appends each step of its life to the file ZV_PROBE_LOG.

#include "toolsapi/toolservices.h"

#include "platform/rtl/exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Log(const std::string& line) {
    if (const char* file = std::getenv("ZV_PROBE_LOG"))
        std::ofstream(file, std::ios::app) << line << "\n";
}

std::string Mode() {
    const char* mode = std::getenv("ZV_PROBE_PACKAGE");
    return mode ? mode : "tidy";
}

class TProbeNotifier : public TIAddInNotifier {
public:
    void FileNotification(TFileNotification NotifyCode, const std::string& FileName,
                          bool&) override {
        if (NotifyCode == fnFileOpened)
            Log("opened " + std::filesystem::path(FileName).filename().string());
    }
    void EventNotification(TEventNotification, bool&) override {}
};

// What a forgetful package leaves registered; freed when the library goes, after the IDE has
// dropped it.
TProbeNotifier* Forgotten = nullptr;

class TProbeExpert : public TIExpert {
public:
    TProbeExpert() {
        if (!ToolServices)
            throw Exception("Not assigned ToolServices");
        FNotifier = new TProbeNotifier();
        ToolServices->AddNotifier(FNotifier);
        FMenu = ToolServices->GetMainMenu();
        if (IntfPtr<TIMenuItemIntf> bar = FMenu ? FMenu->GetMenuItems() : nullptr)
            if (IntfPtr<TIMenuItemIntf> view = bar->GetItem(3))
                FItem =
                    view->InsertItem(13, "&Probe", "ProbeItem", "", 0, 0, 0, mfEnabled | mfVisible,
                                     [](TIMenuItemIntf*) { Log("clicked"); });
        Log("expert created");
    }
    std::string GetName() override { return "Probe Expert"; }
    std::string GetAuthor() override { return "tests"; }
    std::string GetComment() override { return {}; }
    std::string GetPage() override { return {}; }
    uintptr_t GetGlyph() override { return 0; }
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return esEnabled; }
    std::string GetIDString() override { return "Tests.TProbeExpert"; }
    std::string GetMenuText() override { return {}; }
    void Execute() override {}

protected:
    ~TProbeExpert() override {
        if (Mode() == "leave") {
            Forgotten = FNotifier;
        } else {
            ToolServices->RemoveNotifier(FNotifier);
            FNotifier->Free();
            if (FItem)
                FItem->DestroyMenuItem();
        }
        Log("expert destroyed");
    }

private:
    TProbeNotifier* FNotifier = nullptr;
    IntfPtr<TIMainMenuIntf> FMenu;
    IntfPtr<TIMenuItemIntf> FItem;
};

struct TUnloadWatch {
    ~TUnloadWatch() {
        if (Forgotten)
            Forgotten->Free();
        Log("unloaded");
    }
} UnloadWatch;

} // namespace

extern "C" void Register() {
    Log("register");
    RegisterLibraryExpert(new TProbeExpert());
    if (Mode() == "fail")
        throw EInvalidOperation("the probe refuses to install");
}
