#pragma once
// The file that holds the current user's registry, shared by every process of the user.
//
// Readers take no lock: writers replace the file by renaming a complete new one over it, so a
// reader sees either the old contents or the new. Writers serialise their read-modify-write with
// an exclusive lock on a separate lock file beside the store, which also carries a generation
// count that each commit advances. Each process keeps one parsed tree per store and re-reads the
// file only when its generation or its identity on disk (inode, size, times) has changed.

#include "platform/registry/regtree.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <time.h>

struct stat;

class RegStore {
public:
    // $ZIVUZED_REGISTRY, else $XDG_CONFIG_HOME/zivuzed/user.reg, else
    // $HOME/.config/zivuzed/user.reg (the home folder from the user database when HOME is
    // unset); an empty variable counts as unset. Raises ERegistryException when there is no
    // home folder either.
    static std::string DefaultPath();
    // The process's one store for a file (a relative path is taken from the working folder now);
    // it lives as long as the process.
    static RegStore& ForFile(const std::string& path);

    explicit RegStore(std::string path);
    ~RegStore();
    RegStore(const RegStore&) = delete;
    RegStore& operator=(const RegStore&) = delete;

    const std::string& Path() const { return FPath; }

    // Calls f with the tree as the file holds it now; a missing file is an empty tree. Raises
    // ERegistryException when the file cannot be read or does not parse.
    template <class F> decltype(auto) Read(F&& f) {
        std::lock_guard guard(FMutex);
        return std::forward<F>(f)(static_cast<const RegKey&>(Current()));
    }

    // Under the file lock, calls change with the tree as the file holds it; when change reports
    // that it changed the tree, the whole file is written anew (temporary file, fsync, rename,
    // fsync of the folder) before the lock is released. The folders are created as needed.
    // A file that does not parse raises ERegistryException and is left alone, as does the file
    // when change raises, a read-only file, and anything but a regular file. Another process
    // that holds the lock for longer than the busy time-out makes it raise ERegistryException.
    void Modify(const std::function<bool(RegKey&)>& change);

    // How long a write waits for another process's lock before it gives up; a few seconds
    // unless set.
    void SetBusyTimeout(std::chrono::milliseconds timeout);

private:
    // What tells that the file changed: its generation, and what stat reports of it.
    struct Identity {
        bool Exists = false;
        dev_t Dev = 0;
        ino_t Ino = 0;
        off_t Size = 0;
        timespec MTime{}, CTime{};
        uint64_t Generation = 0;
        bool operator==(const Identity& o) const;
    };

    std::string FPath;
    std::string FLockPath;
    std::mutex FMutex;
    int FGenerationFd = -1; // the lock file, opened for reading the generation
    bool FLoaded = false;
    Identity FIdentity;
    std::unique_ptr<RegKey> FTree; // none when the file did not parse
    std::string FError;            // why it did not
    std::chrono::milliseconds FBusyTimeout{5000};

    RegKey& Current();
    uint64_t ReadGeneration(bool mayOpen);
    static void Describe(const struct stat& st, Identity& id);
    // False when the file does not exist.
    bool StatFile(Identity& id) const;
    void Load();
    void WaitForLock(int lockFd);
    void Commit(int lockFd);
};
