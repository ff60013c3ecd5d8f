#pragma once
// An installed package: a shared library whose Register the IDE called, and the experts it
// registered.

#include "toolsapi/experts.h"

#include <filesystem>
#include <vector>

namespace host {

class TPackage {
public:
    // Opens the library; raises when it cannot be opened or exports no Register.
    explicit TPackage(std::filesystem::path fileName);
    // Closes the library; its experts must be gone.
    ~TPackage();
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;

    const std::filesystem::path& FileName() const { return FFileName; }
    void CallRegister();
    // Whether the object's class (its virtual table) is the package's code: what outlives the
    // package only at the cost of a crash.
    bool OwnsObject(const void* object) const;
    bool OwnsCode(const void* code) const;

    std::vector<TIExpert*> Experts;

private:
    std::filesystem::path FFileName;
    void* FHandle = nullptr;
    void (*FRegister)() = nullptr;
    const void* FBase = nullptr;
};

} // namespace host
