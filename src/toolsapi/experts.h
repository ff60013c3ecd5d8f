#pragma once
// Experts, the add-in's objects that the IDE keeps, and the add-in notifier that hears of files.

#include "toolsapi/intf.h"

#include <cstdint>
#include <functional>
#include <string>

enum TExpertStyle { esStandard = 0, esForm = 1, esProject = 2, esAddIn = 3 };

// A one-byte set.
using TExpertState = uint8_t;
inline constexpr TExpertState esEnabled = 1;
inline constexpr TExpertState esChecked = 2;

class TIExpert : public TInterface {
public:
    virtual std::string GetName() = 0;
    virtual std::string GetAuthor() = 0;
    virtual std::string GetComment() = 0;
    virtual std::string GetPage() = 0;
    // An icon handle; 0 for none.
    virtual uintptr_t GetGlyph() = 0;
    virtual TExpertStyle GetStyle() = 0;
    virtual TExpertState GetState() = 0;
    virtual std::string GetIDString() = 0;
    virtual std::string GetMenuText() = 0;
    virtual void Execute() = 0;
};

enum TFileNotification {
    fnFileOpening = 0,
    fnFileOpened = 1,
    fnFileClosing = 2,
    fnProjectOpening = 3,
    fnProjectOpened = 4,
    fnProjectClosing = 5,
    fnAddedToProject = 6,
    fnRemovedFromProject = 7,
    fnDefaultDesktopLoad = 8,
    fnDefaultDesktopSave = 9,
    fnProjectDesktopLoad = 10,
    fnProjectDesktopSave = 11,
    fnPackageInstalled = 12,
    fnPackageUninstalled = 13,
};

enum TEventNotification { enBeforeCompile = 0, enAfterCompile = 1 };

// An add-in's listener on the IDE as a whole. Created by the add-in with one reference, its own;
// the IDE adds none when it is registered.
class TIAddInNotifier : public TInterface {
public:
    // Setting Cancel on an "-ing" code (opening, closing) stops the IDE from going on.
    virtual void FileNotification(TFileNotification NotifyCode, const std::string& FileName,
                                  bool& Cancel) = 0;
    virtual void EventNotification(TEventNotification NotifyCode, bool& Cancel) = 0;
};

// Hands the IDE an expert with the reference its creator holds; the IDE frees it when it unloads
// the package that registered it. Outside the IDE the expert is freed at once, since nobody
// would ever give that reference back.
void RegisterLibraryExpert(TIExpert* Expert);

// What RegisterLibraryExpert calls. Set by the IDE; none outside it.
extern std::function<void(TIExpert*)> LibraryExpertProc;
