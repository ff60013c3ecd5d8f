/*
 * Loads a shared library, finds its Register function and tells by address whether code or an
 * object's class belongs to it. The constructor either sets the handle, Register and base address
 * or throws with nothing left open, since no destructor runs then.
 */
#include "host/ide/package.h"

#include "platform/rtl/exceptions.h"

#include <dlfcn.h>

namespace host {

TPackage::TPackage(std::filesystem::path fileName) : FFileName(std::move(fileName)) {
    FHandle = dlopen(FFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        throw Exception("Can't load package " + FFileName.string() + ".\n" + dlerror());
    FRegister = reinterpret_cast<void (*)()>(dlsym(FHandle, "Register"));
    Dl_info info{};
    if (!FRegister || !dladdr(reinterpret_cast<void*>(FRegister), &info)) {
        dlclose(FHandle);
        throw Exception("Package " + FFileName.string() + " has no Register procedure");
    }
    FBase = info.dli_fbase;
}

TPackage::~TPackage() {
    dlclose(FHandle);
}

void TPackage::CallRegister() {
    FRegister();
}

bool TPackage::OwnsCode(const void* code) const {
    Dl_info info{};
    // dladdr finds the library that contains the address; the same load base means this package.
    return code && dladdr(code, &info) && info.dli_fbase == FBase;
}

bool TPackage::OwnsObject(const void* object) const {
    if (!object)
        return false;
    // Every object that crosses the boundary is polymorphic: its first word is its virtual table.
    const void* vtable = *static_cast<const void* const*>(object);
    return OwnsCode(vtable);
}

} // namespace host
