#include "support/livecount.h"

namespace {
int LiveInterfaces = 0;
} // namespace

// The boundary library calls these, when a program defines them, as each TInterface is made and
// destroyed (toolsapi/intf.cpp declares them weak). Everything runs on the IDE's main thread.
extern "C" {
void ZvInterfaceCreated() {
    ++LiveInterfaces;
}
void ZvInterfaceDestroyed() {
    --LiveInterfaces;
}
}

int LiveInterfaceCount() {
    return LiveInterfaces;
}
