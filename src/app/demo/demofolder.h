#pragma once
// A folder of the program's own for the demo project, in the system's temporary folder: new
// and empty when made, and removed with everything in it when the object goes, so that a demo
// the user did not ask to keep (with --into) leaves nothing behind.

#include <filesystem>

namespace app {

class TTempDemoFolder {
public:
    // Raises EInOutError when no folder can be made.
    TTempDemoFolder();
    ~TTempDemoFolder();
    TTempDemoFolder(const TTempDemoFolder&) = delete;
    TTempDemoFolder& operator=(const TTempDemoFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // Leaves the folder in place when this goes.
    void Keep() { FKeep = true; }

private:
    std::filesystem::path FPath;
    bool FKeep = false;
};

} // namespace app
