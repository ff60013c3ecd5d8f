// The store file shared between processes: where it lives, what other processes' writes do to a
// process's view of it, concurrent writers, writers killed mid-write, and files that do not parse.

#include "platform/registry/regfile.h"
#include "platform/registry/registry.h"
#include "platform/registry/regstore.h"
#include "platform/rtl/exceptions.h"
#include "regtestenv.h"
#include "support/oddfiles.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

const std::string kRoot = "\\Software\\Vozuz Zezovo's soft\\Zivuzed";

// Runs body in a child process; its result is the child's exit code. Nothing of the test
// framework runs in the child.
pid_t Spawn(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        }
        ::_exit(code);
    }
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ValueName(int writer, int i) {
    return "w" + std::to_string(writer) + "_" + std::to_string(i);
}

// The named DWORD value in the HKEY_CURRENT_USER key at path, from a parsed tree.
std::optional<int> StoredInteger(const RegKey& root, std::string_view path, std::string_view name) {
    const RegKey* key = root.Find("HKEY_CURRENT_USER");
    while (key && !path.empty()) {
        size_t sep = path.find('\\');
        std::string_view part = path.substr(0, sep);
        path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
        if (!part.empty())
            key = key->Find(part);
    }
    if (!key)
        return std::nullopt;
    auto it = key->Values.find(name);
    if (it == key->Values.end() || it->second.Type != REG_DWORD || it->second.Data.size() != 4)
        return std::nullopt;
    uint32_t n = 0;
    for (int k = 3; k >= 0; --k)
        n = (n << 8) | static_cast<unsigned char>(it->second.Data[static_cast<size_t>(k)]);
    return static_cast<int>(n);
}

class RegStoreTest : public RegistryTest {};

TEST(RegStoreLocation, FollowsTheEnvironment) {
    struct Case {
        const char *zivuzed, *xdg, *home, *expected;
    };
    const Case cases[] = {
        {"/srv/a.reg", "/cfg", "/home/u", "/srv/a.reg"},
        {nullptr, "/cfg", "/home/u", "/cfg/zivuzed/user.reg"},
        {"", "", "/home/u", "/home/u/.config/zivuzed/user.reg"},
        {nullptr, "relative/cfg", "/home/u", "/home/u/.config/zivuzed/user.reg"},
    };
    const char* names[] = {"ZIVUZED_REGISTRY", "XDG_CONFIG_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i]))
            saved[i] = v;
    for (const Case& c : cases) {
        const char* values[] = {c.zivuzed, c.xdg, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(RegStore::DefaultPath(), c.expected);
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

TEST_F(RegStoreTest, AnotherProcesssWritesAreSeen) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    reg.WriteInteger("Top", 1);
    ASSERT_EQ(reg.ReadInteger("Top"), 1);

    // The same size and, within the clock's resolution, the same time: only the generation and
    // the inode tell the change.
    for (int value = 2; value <= 5; ++value) {
        pid_t child = Spawn([&] {
            TRegistry other;
            other.OpenKey(kRoot, false);
            other.WriteInteger("Top", value);
            return 0;
        });
        ASSERT_EQ(ExitCode(child), 0);
        EXPECT_EQ(reg.ReadInteger("Top"), value);
    }

    pid_t child = Spawn([&] {
        TRegistry other;
        return other.DeleteKey(kRoot) ? 0 : 1;
    });
    ASSERT_EQ(ExitCode(child), 0);
    EXPECT_FALSE(reg.KeyExists(kRoot));
}

TEST_F(RegStoreTest, AFileReplacedFromOutsideIsSeen) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    reg.WriteString("A", "1");
    ASSERT_EQ(reg.ReadString("A"), "1");
    std::string text = ReadText(StorePath);
    text.replace(text.find("\"A\"=\"1\""), 7, "\"A\"=\"2\"");
    WriteText(StorePath + ".new", text);
    std::filesystem::rename(StorePath + ".new", StorePath);
    EXPECT_EQ(reg.ReadString("A"), "2");
}

TEST_F(RegStoreTest, AFileThatDoesNotParseIsNeverOverwritten) {
    const std::string bad = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed]\r\n"
                            "\"A\"=\"1\"\r\n"
                            "\"CTRL_H_SPACE\"=dword:five\r\n";
    WriteText(StorePath, bad);
    const std::vector<std::function<void(TRegistry&)>> calls = {
        [](TRegistry& r) { r.OpenKey(kRoot, false); },
        [](TRegistry& r) { r.OpenKey(kRoot + "\\New", true); },
        [](TRegistry& r) { r.ReadString("A"); },
        [](TRegistry& r) { r.WriteString("A", "2"); },
        [](TRegistry& r) { r.DeleteKey(kRoot); },
    };
    for (const auto& call : calls) {
        TRegistry reg;
        try {
            call(reg);
            ADD_FAILURE() << "no error for a file that does not parse";
        } catch (const ERegistryException& e) {
            EXPECT_THAT(e.what(), HasSubstr(StorePath));
            EXPECT_THAT(e.what(), HasSubstr("line 5"));
        }
    }
    EXPECT_EQ(ReadText(StorePath), bad);

    // Mended by hand, it is read again.
    std::string mended = bad;
    mended.replace(mended.find("five"), 4, "00000005");
    WriteText(StorePath, mended);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    EXPECT_EQ(reg.ReadInteger("CTRL_H_SPACE"), 5);
}

TEST_F(RegStoreTest, TwoWritingProcessesLoseNothing) {
    constexpr int kEach = 500;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = Spawn([&, w] {
            ::close(start[1]);
            char go;
            if (::read(start[0], &go, 1) != 0)
                return 2;
            TRegistry reg;
            for (int i = 0; i < kEach; ++i) {
                // Each write opens the key afresh, as the add-in does.
                if (!reg.OpenKey(kRoot + "\\Shared", true))
                    return 3;
                reg.WriteInteger(ValueName(w, i), w * 10000 + i);
            }
            return 0;
        });
    }
    ::close(start[0]);
    ::close(start[1]); // both start together
    for (pid_t pid : writers)
        ASSERT_EQ(ExitCode(pid), 0);

    auto root = ParseRegFile(ReadText(StorePath), StorePath);
    int found = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kEach; ++i)
            if (StoredInteger(*root, kRoot + "\\Shared", ValueName(w, i)) == w * 10000 + i)
                ++found;
    EXPECT_EQ(found, 2 * kEach);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\Shared", false));
    EXPECT_EQ(reg.GetValueNames().size(), 2u * kEach);
}

TEST_F(RegStoreTest, AWriterKilledAtAnyMomentLeavesEveryAcknowledgedWrite) {
    constexpr int kKills = 200;
    const std::string path = kRoot + "\\Killed";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    std::vector<std::pair<std::string, int>> acknowledged;
    int killedMidWrite = 0; // after the new file was begun, before it replaced the old
    for (int round = 0; round < kKills; ++round) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        pid_t writer = Spawn([&] {
            ::close(acks[0]);
            TRegistry reg;
            for (int i = 0;; ++i) {
                reg.OpenKey(path, true);
                reg.WriteInteger(ValueName(round, i), round * 100000 + i);
                // Acknowledged only once the write has returned.
                if (::write(acks[1], &i, sizeof i) != sizeof i)
                    return 4;
            }
        });
        ::close(acks[1]);
        // The moment is random within the writing, not within the start of a process.
        int i;
        if (::read(acks[0], &i, sizeof i) == sizeof i)
            acknowledged.emplace_back(ValueName(round, i), round * 100000 + i);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        ASSERT_EQ(ExitCode(writer), 128 + SIGKILL) << "the writer ended by itself";
        while (::read(acks[0], &i, sizeof i) == sizeof i)
            acknowledged.emplace_back(ValueName(round, i), round * 100000 + i);
        if (std::filesystem::exists(StorePath + ".tmp"))
            ++killedMidWrite;
        ::close(acks[0]);

        std::unique_ptr<RegKey> root;
        ASSERT_NO_THROW(root = ParseRegFile(ReadText(StorePath), StorePath))
            << "after kill " << round;
        for (const auto& [name, value] : acknowledged)
            ASSERT_EQ(StoredInteger(*root, path, name), value)
                << "acknowledged write " << name << " lost after kill " << round;
    }
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write";

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    for (const auto& [name, value] : acknowledged)
        ASSERT_EQ(reg.ReadInteger(name), value);
    reg.WriteString("after", "the last kill"); // the lock and the temporary file are free
    EXPECT_EQ(reg.ReadString("after"), "the last kill");
}

// A process that takes the store's lock and keeps it until told: each byte read from `release`
// (or its end) lets go, after `holdMore` more. Returns once the child holds the lock.
pid_t HoldLock(const std::string& lockPath, int release[2], std::chrono::milliseconds holdMore) {
    int held[2];
    if (::pipe(held) != 0 || ::pipe(release) != 0)
        return -1;
    pid_t child = Spawn([&] {
        // Only the two pipes: a descriptor inherited from the parent may be the one its own
        // waiting write holds the lock through once it has it, and this process would then
        // wait for itself.
        for (int other = 3; other < 1024; ++other)
            if (other != held[1] && other != release[0])
                ::close(other);
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return 2;
        ::close(held[1]); // the parent's read ends: the lock is held
        char go;
        [[maybe_unused]] ssize_t n = ::read(release[0], &go, 1);
        ::usleep(static_cast<useconds_t>(holdMore.count() * 1000));
        return 0; // exiting lets go of the lock
    });
    ::close(held[1]);
    ::close(release[0]);
    char none;
    [[maybe_unused]] ssize_t n = ::read(held[0], &none, 1);
    ::close(held[0]);
    return child;
}

TEST_F(RegStoreTest, AnotherProcessHoldingTheLockMakesAWriteWaitThenGiveUp) {
    using namespace std::chrono_literals;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    reg.WriteInteger("Top", 1);
    const std::string stored = ReadText(StorePath);
    testsupport::HangGuard guard(60);

    // Held for good: the write gives up after the busy time-out and says why.
    RegStore::ForFile(StorePath).SetBusyTimeout(300ms);
    int release[2];
    pid_t holder = HoldLock(StorePath + ".lock", release, 0ms);
    ASSERT_GT(holder, 0);
    try {
        reg.WriteInteger("Top", 2);
        ADD_FAILURE() << "wrote past another process's lock";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write the registry file '" + StorePath +
                                             "': another process holds its lock file '" +
                                             StorePath + ".lock' and did not let go within 300 ms");
    }
    EXPECT_EQ(ReadText(StorePath), stored);
    EXPECT_EQ(reg.ReadInteger("Top"), 1); // the failed change is not kept in memory either
    ::close(release[1]);
    ASSERT_EQ(ExitCode(holder), 0);

    // Let go within the time-out: the write waits for it and goes through.
    RegStore::ForFile(StorePath).SetBusyTimeout(5000ms);
    holder = HoldLock(StorePath + ".lock", release, 200ms);
    ASSERT_GT(holder, 0);
    ::close(release[1]); // lets go 200 ms from now
    reg.WriteInteger("Top", 3);
    ASSERT_EQ(ExitCode(holder), 0);
    ReopenFromDisk();
    TRegistry fromDisk;
    ASSERT_TRUE(fromDisk.OpenKey(kRoot, false));
    EXPECT_EQ(fromDisk.ReadInteger("Top"), 3);
}

// A FIFO or a folder as the store or its lock file: reads and writes are refused with the
// file's name at once, and the file stays as it is.
TEST_F(RegStoreTest, AStoreOrLockThatIsNotARegularFileIsRefused) {
    struct Case {
        const char* Name;
        const char* Suffix; // of the odd file's name: the store's own, or its lock file's
        bool Fifo;          // else a folder
    };
    const Case cases[] = {
        {"a FIFO as the store", "", true},
        {"a folder as the store", "", false},
        {"a FIFO as the lock file", ".lock", true},
    };
    testsupport::HangGuard guard(60);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UseStore(Dir + "/odd" + std::to_string(++n) + ".reg");
        const std::string odd = StorePath + c.Suffix;
        if (c.Fifo)
            testsupport::MakeFifo(odd);
        else
            std::filesystem::create_directory(odd);
        const std::string message = "'" + odd + "': it is not a regular file";
        // Reads take no lock: only an odd store stops them.
        if (*c.Suffix == 0) {
            TRegistry reg;
            try {
                reg.OpenKey(kRoot, false);
                ADD_FAILURE() << "read";
            } catch (const ERegistryException& e) {
                EXPECT_THAT(e.what(), HasSubstr(message));
            }
        }
        TRegistry reg;
        try {
            reg.OpenKey(kRoot, true);
            reg.WriteString("A", "1");
            ADD_FAILURE() << "wrote";
        } catch (const ERegistryException& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
        struct stat st;
        ASSERT_EQ(::lstat(odd.c_str(), &st), 0);
        EXPECT_TRUE(c.Fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
        if (*c.Suffix != 0) {
            EXPECT_FALSE(std::filesystem::exists(StorePath));
        }
    }
}

TEST_F(RegStoreTest, AReadOnlyStoreIsKept) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    reg.WriteString("A", "1");
    const std::string stored = ReadText(StorePath);
    // The mode bits decide, also for the superuser, whom they do not stop.
    ASSERT_EQ(::chmod(StorePath.c_str(), 0400), 0);
    try {
        reg.WriteString("A", "2");
        ADD_FAILURE() << "wrote over a read-only store";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot save \"" + StorePath + "\": the file is read-only.");
    }
    EXPECT_EQ(ReadText(StorePath), stored);
    EXPECT_EQ(testsupport::ModeOf(StorePath), 0400u);
    EXPECT_EQ(reg.ReadString("A"), "1");
}

TEST_F(RegStoreTest, ADanglingLinkAsTheStoreKeepsPointingAtTheFileWritten) {
    // A store kept elsewhere (in a folder of dotfiles, say) and not written yet.
    std::filesystem::create_directory(Dir + "/elsewhere");
    std::filesystem::create_symlink("elsewhere/kept.reg", Dir + "/linked.reg");
    UseStore(Dir + "/linked.reg");
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot, true));
        reg.WriteString("A", "1");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Dir + "/linked.reg"));
    EXPECT_EQ(std::filesystem::read_symlink(Dir + "/linked.reg"), "elsewhere/kept.reg");
    auto root = ParseRegFile(ReadText(Dir + "/elsewhere/kept.reg"), "kept.reg");
    const RegKey* key = root->Find("HKEY_CURRENT_USER");
    ASSERT_NE(key, nullptr);
    // Another process that opens the store through the link reads what was written.
    pid_t child = Spawn([&] {
        TRegistry other;
        return other.OpenKey(kRoot, false) && other.ReadString("A") == "1" ? 0 : 1;
    });
    EXPECT_EQ(ExitCode(child), 0);
}

} // namespace
