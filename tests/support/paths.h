#pragma once
// Where tests find the source tree, the shared material and the build.

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path SourceDir() {
    return ZV_SOURCE_DIR;
}
inline std::filesystem::path SharedDir() {
    return ZV_SHARED_DIR;
}
inline std::filesystem::path CorpusDir() {
    return std::filesystem::path(ZV_SHARED_DIR) / "corpus";
}
inline std::filesystem::path BinaryDir() {
    return ZV_BINARY_DIR;
}

// A fresh, empty folder for one test, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

private:
    std::filesystem::path FPath;
};

} // namespace testsupport
