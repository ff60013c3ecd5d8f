// The library's two global objects, Screen and Application, made before main and freed after
// it, in this order: the application's forms go before the screen that lists them.

#include "platform/app/application.h"
#include "platform/controls/screen.h"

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
