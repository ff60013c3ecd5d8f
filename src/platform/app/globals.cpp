// The library's two global objects, Screen and Application, made before main and freed after
// it, in this order: the application's forms go before the screen that lists them.

#include "platform/app/application.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/screen.h"
#include "platform/windows/devicecontext.h"
#include "platform/windows/keystate.h"
#include "platform/windows/messagequeue.h"

TScreen* Screen = nullptr;
TApplication* Application = nullptr;

TScreen* ScreenInstance() {
    if (!Screen)
        Screen = new TScreen(nullptr);
    return Screen;
}

TApplication* ApplicationInstance() {
    if (!Application)
        Application = new TApplication(nullptr);
    return Application;
}

namespace {

struct TGlobalObjects {
    TGlobalObjects() {
        // The tables that freeing the forms at exit still uses must be made first, so that
        // they are destroyed after this object.
        MessageQueue();
        FindLiveObject(0);
        IsDeviceContext(0);
        GetKeyState(0);
        ScreenInstance();
        ApplicationInstance();
    }
    ~TGlobalObjects() {
        delete Application;
        Application = nullptr;
        delete Screen;
        Screen = nullptr;
    }
};

const TGlobalObjects Globals;

} // namespace
