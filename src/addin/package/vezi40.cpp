/*
 * Exports the unmangled Register entry point, through which the IDE receives a new expert.
 */
#include "addin/package/vezi40.h"

#include "addin/ide/expert.h"
#include "toolsapi/experts.h"

extern "C" __attribute__((visibility("default"))) void Register() {
    RegisterLibraryExpert(new TMyAddInExpert);
}
