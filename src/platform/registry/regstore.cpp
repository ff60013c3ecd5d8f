#include "platform/registry/regstore.h"

#include "platform/registry/regfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw ERegistryException(what + " '" + path + "': " + std::strerror(err));
}

class FileHandle {
public:
    explicit FileHandle(int fd) : Fd(fd) {}
    ~FileHandle() {
        if (Fd >= 0)
            ::close(Fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return Fd; }
    // Closes now, so that a failing close (a write that did not reach the disk) is seen.
    int Close() {
        int rc = ::close(Fd);
        Fd = -1;
        return rc;
    }

private:
    int Fd;
};

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void MakeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/')
            continue;
        std::string part = dir.substr(0, i);
        // The folders hold the user's settings: private, as for any configuration folder.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            Fail("Cannot create the folder", part, errno);
    }
}

void ReadAll(int fd, std::string& out, const std::string& path) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n == 0)
            return;
        else if (errno != EINTR)
            Fail("Cannot read the registry file", path, errno);
    }
}

void WriteAll(int fd, std::string_view data, const std::string& path) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n >= 0)
            data.remove_prefix(static_cast<size_t>(n));
        else if (errno != EINTR)
            Fail("Cannot write the registry file", path, errno);
    }
}

uint64_t DecodeGeneration(const unsigned char* b) {
    uint64_t g = 0;
    for (int k = 7; k >= 0; --k)
        g = (g << 8) | b[k];
    return g;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string Duration(std::chrono::milliseconds t) {
    if (t.count() % 1000 != 0)
        return std::to_string(t.count()) + " ms";
    const long long s = t.count() / 1000;
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buf(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd pw{}, *found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    throw ERegistryException("Cannot find the registry file: neither ZIVUZED_REGISTRY, "
                             "XDG_CONFIG_HOME nor HOME is set");
}

} // namespace

bool RegStore::Identity::operator==(const Identity& o) const {
    if (Exists != o.Exists || Generation != o.Generation)
        return false;
    return !Exists || (Dev == o.Dev && Ino == o.Ino && Size == o.Size && SameTime(MTime, o.MTime) &&
                       SameTime(CTime, o.CTime));
}

std::string RegStore::DefaultPath() {
    if (const char* path = std::getenv("ZIVUZED_REGISTRY"); path && *path)
        return path;
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/zivuzed/user.reg";
    return HomeFolder() + "/.config/zivuzed/user.reg";
}

RegStore& RegStore::ForFile(const std::string& path) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<RegStore>> stores;
    std::string absolute = path;
    if (!path.empty() && path.front() != '/') {
        if (char* cwd = ::getcwd(nullptr, 0)) {
            absolute = std::string(cwd) + "/" + path;
            std::free(cwd);
        }
    }
    std::lock_guard guard(mutex);
    auto& store = stores[absolute];
    if (!store)
        store = std::make_unique<RegStore>(absolute);
    return *store;
}

// Writes replace the file by renaming, which would put a plain file in place of a link: a link,
// also one to a file not made yet, stands for the file it names.
RegStore::RegStore(std::string path) : FPath(SaveTargetOf(path).string()) {
    FLockPath = FPath + ".lock";
}

void RegStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard guard(FMutex);
    FBusyTimeout = timeout;
}

RegStore::~RegStore() {
    if (FGenerationFd >= 0)
        ::close(FGenerationFd);
}

uint64_t RegStore::ReadGeneration(bool mayOpen) {
    if (FGenerationFd < 0) {
        // Until some writer makes the lock file, the file's identity alone tells changes; a
        // writer's first commit changes that identity too, and the load that follows opens it.
        // Not blocking, should the lock file be a FIFO; Modify refuses such a lock file.
        if (mayOpen)
            FGenerationFd = ::open(FLockPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (FGenerationFd < 0)
            return 0;
    }
    unsigned char b[8];
    if (::pread(FGenerationFd, b, sizeof b, 0) != static_cast<ssize_t>(sizeof b))
        return 0;
    return DecodeGeneration(b);
}

void RegStore::Describe(const struct stat& st, Identity& id) {
    id.Exists = true;
    id.Dev = st.st_dev;
    id.Ino = st.st_ino;
    id.Size = st.st_size;
    id.MTime = st.st_mtim;
    id.CTime = st.st_ctim;
}

bool RegStore::StatFile(Identity& id) const {
    struct stat st;
    if (::stat(FPath.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            Fail("Cannot read the registry file", FPath, errno);
        id.Exists = false;
        return false;
    }
    Describe(st, id);
    return true;
}

RegKey& RegStore::Current() {
    Identity now;
    now.Generation = ReadGeneration(false);
    StatFile(now);
    if (!FLoaded || !(now == FIdentity))
        Load();
    if (!FTree)
        throw ERegistryException(FError);
    return *FTree;
}

void RegStore::Load() {
    FLoaded = false;
    FTree.reset();
    FError.clear();
    // The generation is taken before the file is opened: a commit that lands in between then
    // shows as a changed generation next time, never as a stale tree taken for current.
    Identity id;
    id.Generation = ReadGeneration(true);
    // Not blocking: a FIFO in the store's place would hold the open for ever.
    FileHandle file(::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            Fail("Cannot open the registry file", FPath, errno);
        FTree = std::make_unique<RegKey>();
    } else {
        struct stat st;
        if (::fstat(file.Get(), &st) != 0)
            Fail("Cannot read the registry file", FPath, errno);
        if (!S_ISREG(st.st_mode))
            throw ERegistryException("Cannot read the registry file '" + FPath +
                                     "': it is not a regular file");
        Describe(st, id);
        std::string content;
        content.reserve(static_cast<size_t>(st.st_size));
        ReadAll(file.Get(), content, FPath);
        try {
            FTree = ParseRegFile(content, FPath);
        } catch (const ERegistryException& e) {
            // Kept, so that an unchanged bad file is not parsed again for every call.
            FError = e.Message;
        }
    }
    FIdentity = id;
    FLoaded = true;
}

void RegStore::Modify(const std::function<bool(RegKey&)>& change) {
    std::lock_guard guard(FMutex);
    const int flags = O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(FLockPath.c_str(), flags, 0600);
    if (fd < 0 && errno == ENOENT) {
        MakeFolders(Folder(FPath));
        fd = ::open(FLockPath.c_str(), flags, 0600);
    }
    if (fd < 0)
        Fail("Cannot open the registry lock file", FLockPath, errno);
    FileHandle lock(fd); // closing it releases the lock, also when this process dies
    struct stat st;
    if (::fstat(fd, &st) != 0)
        Fail("Cannot open the registry lock file", FLockPath, errno);
    if (!S_ISREG(st.st_mode))
        throw ERegistryException("Cannot use the registry lock file '" + FLockPath +
                                 "': it is not a regular file");
    WaitForLock(fd);

    RegKey& tree = Current();
    bool changed;
    try {
        changed = change(tree);
    } catch (...) {
        FLoaded = false; // the change may have been half made
        throw;
    }
    if (!changed)
        return;
    try {
        CheckReplaceable(FPath);
    } catch (const EWriteError& e) {
        FLoaded = false; // the tree holds the change that is not written
        throw ERegistryException(e.Message);
    }
    Commit(fd);
}

namespace {

// One wait for the lock, by a thread of its own on a duplicate of the lock file's descriptor:
// the duplicate shares the open file, so the lock it gets is the caller's. The caller waits
// for it a bounded time. Either way the thread closes the duplicate once flock returns: when the
// caller gave up and closed its own descriptor, that is the last one of the open file, and the
// lock just got goes again at once.
struct TLockWait {
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;
    int Error = 0;
};

} // namespace

// flock has no time-out of its own, and a signal to interrupt it would reach the whole process.
// Polling (as SQLite's busy handler does) would starve under a busy writer, who takes the lock
// again before a poller looks; a blocked flock is woken as the lock is let go.
void RegStore::WaitForLock(int lockFd) {
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno != EWOULDBLOCK && errno != EINTR)
        Fail("Cannot lock the registry lock file", FLockPath, errno);
    const int waitFd = ::fcntl(lockFd, F_DUPFD_CLOEXEC, 0);
    if (waitFd < 0)
        Fail("Cannot lock the registry lock file", FLockPath, errno);
    auto wait = std::make_shared<TLockWait>();
    try {
        std::thread([wait, waitFd] {
            int rc;
            while ((rc = ::flock(waitFd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const int err = rc == 0 ? 0 : errno;
            std::lock_guard guard(wait->Mutex);
            // Given up or not, this descriptor goes: the caller's own holds the lock on.
            ::close(waitFd);
            wait->Finished = true;
            wait->Error = err;
            wait->Done.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        ::close(waitFd);
        throw ERegistryException("Cannot lock the registry lock file '" + FLockPath +
                                 "': " + e.what());
    }
    std::unique_lock guard(wait->Mutex);
    if (!wait->Done.wait_for(guard, FBusyTimeout, [&] { return wait->Finished; })) {
        // The thread waits on until the other process lets go; it then lets go at once.
        throw ERegistryException("Cannot write the registry file '" + FPath +
                                 "': another process holds its lock file '" + FLockPath +
                                 "' and did not let go within " + Duration(FBusyTimeout));
    }
    if (wait->Error != 0)
        Fail("Cannot lock the registry lock file", FLockPath, wait->Error);
}

void RegStore::Commit(int lockFd) {
    const std::string temp = FPath + ".tmp"; // one name suffices: only the lock holder writes it
    try {
        std::string text = FormatRegFile(*FTree);
        struct stat st;
        mode_t mode = ::stat(FPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
        // Not blocking: a FIFO of the temporary file's name fails the open instead.
        FileHandle file(::open(temp.c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                               0600));
        if (file.Get() < 0)
            Fail("Cannot create the file", temp, errno);
        if (::fchmod(file.Get(), mode) != 0)
            Fail("Cannot set the mode of the file", temp, errno);
        WriteAll(file.Get(), text, temp);
        if (::fsync(file.Get()) != 0 || file.Close() != 0)
            Fail("Cannot write the file", temp, errno);
        if (::rename(temp.c_str(), FPath.c_str()) != 0)
            Fail("Cannot replace the registry file", FPath, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        FLoaded = false;
        throw;
    }
    // From here the new contents are in place: a failure only weakens durability or the other
    // processes' change detection, so it does not turn the write into an error.
    std::string folder = Folder(FPath);
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    unsigned char b[8] = {};
    uint64_t generation = ::pread(lockFd, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b)
                              ? DecodeGeneration(b) + 1
                              : 1;
    for (int k = 0; k < 8; ++k)
        b[k] = static_cast<unsigned char>(generation >> (8 * k));
    // Should this fail, other processes tell the change by the file's identity alone.
    [[maybe_unused]] bool advanced =
        ::pwrite(lockFd, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b);
    Identity id;
    id.Generation = ReadGeneration(true); // what the next check here will read
    try {
        if (StatFile(id))
            FIdentity = id;
        else
            FLoaded = false;
    } catch (const ERegistryException&) {
        FLoaded = false;
    }
}
