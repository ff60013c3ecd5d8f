/*
 * Passes an expert's reference to the installed hook, or releases it without one.
 */
#include "toolsapi/experts.h"

std::function<void(TIExpert*)> LibraryExpertProc;

void RegisterLibraryExpert(TIExpert* Expert) {
    if (!Expert)
        return;
    if (LibraryExpertProc)
        LibraryExpertProc(Expert);
    else
        Expert->Free();
}
