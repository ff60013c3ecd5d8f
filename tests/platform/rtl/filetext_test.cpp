// Files read whole and saved atomically, alone or as a set: what is on disk after a failure at
// each step, read-only files, files that are not regular files, and symbolic links.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"
#include "support/oddfiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::ModeOf;

class FileText : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zvfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Dir, ec);
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& file, std::string_view text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // Every entry of the folder with what it holds: a failed save must leave this as it was.
    std::map<std::string, std::string> Entries() const {
        std::map<std::string, std::string> entries;
        for (const auto& e : fs::directory_iterator(Dir)) {
            std::error_code ec;
            const std::string name = e.path().filename().string();
            if (e.is_symlink(ec))
                entries[name] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file(ec))
                entries[name] = Read(e.path());
            else
                entries[name] = "(not a regular file)";
        }
        return entries;
    }

    fs::path Dir;
};

TEST_F(FileText, ASetReplacesEveryFileOnCommitOnly) {
    Write(Dir / "Main.pas", "old unit");
    ::chmod((Dir / "Main.pas").c_str(), 0640);
    {
        TFileSaveSet files;
        files.Add(Dir / "Main.pas", "new unit");
        files.Add(Dir / "Main.dfm", "new form");
        // Written, nothing replaced yet.
        EXPECT_EQ(Read(Dir / "Main.pas"), "old unit");
        EXPECT_FALSE(fs::exists(Dir / "Main.dfm"));
        files.Commit();
    }
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"Main.dfm", "new form"},
                                                             {"Main.pas", "new unit"}}));
    EXPECT_EQ(ModeOf(Dir / "Main.pas"), 0640u);

    // A set given up before its commit leaves nothing behind.
    {
        TFileSaveSet files;
        files.Add(Dir / "Main.pas", "abandoned");
    }
    EXPECT_EQ(Read(Dir / "Main.pas"), "new unit");
    EXPECT_EQ(Entries().size(), 2u);
}

// The second file of a pair fails at each step of its write: neither file changes, and no
// temporary file is left.
TEST_F(FileText, ASecondFileThatCannotBeWrittenLeavesBothAsTheyWere) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path& second)> Prepare;
        const char* Message;
    };
    const std::string big(64 * 1024, 'x');
    const Case cases[] = {
        {"read-only", [](const fs::path& f) { ::chmod(f.c_str(), 0444); }, "read-only"},
        {"no write bit for anyone", [](const fs::path& f) { ::chmod(f.c_str(), 0); }, "read-only"},
        {"a FIFO",
         [](const fs::path& f) {
             fs::remove(f);
             testsupport::MakeFifo(f);
         },
         "not a regular file"},
        {"a folder",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         "not a regular file"},
        // The disk fills up in the middle of the second file.
        {"full", nullptr, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Dir);
        fs::create_directory(Dir);
        Write(Dir / "Main.pas", "old unit");
        Write(Dir / "Main.dfm", "old form");
        if (c.Prepare)
            c.Prepare(Dir / "Main.dfm");
        const auto before = Entries();
        const unsigned modeBefore = ModeOf(Dir / "Main.dfm");
        try {
            TFileSaveSet files;
            files.Add(Dir / "Main.pas", "new unit");
            if (c.Prepare) {
                files.Add(Dir / "Main.dfm", "new form");
            } else {
                testsupport::FileSizeLimit limit(4096);
                files.Add(Dir / "Main.dfm", big);
            }
            files.Commit();
            ADD_FAILURE() << "saved";
        } catch (const EWriteError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Main.dfm"));
            EXPECT_THAT(e.what(), HasSubstr(c.Message));
        }
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(ModeOf(Dir / "Main.dfm"), modeBefore);
    }
}

// The renames are the last step: when the second fails, the first file gets its old contents
// back, or, new, goes again.
TEST_F(FileText, ARenameThatFailsPutsTheFilesAlreadyReplacedBack) {
    for (const bool firstExisted : {true, false}) {
        SCOPED_TRACE(firstExisted ? "the first file existed" : "the first file was new");
        fs::remove_all(Dir);
        fs::create_directory(Dir);
        if (firstExisted)
            Write(Dir / "Main.pas", "old unit");
        Write(Dir / "Main.dfm", "old form");
        TFileSaveSet files;
        files.Add(Dir / "Main.pas", "new unit");
        files.Add(Dir / "Main.dfm", "new form");
        // Between the writes and the renames, a folder that holds a file takes the form's
        // place: no rename can replace it.
        fs::remove(Dir / "Main.dfm");
        fs::create_directory(Dir / "Main.dfm");
        Write(Dir / "Main.dfm" / "keep", "kept");
        std::map<std::string, std::string> expected{{"Main.dfm", "(not a regular file)"}};
        if (firstExisted)
            expected["Main.pas"] = "old unit";
        try {
            files.Commit();
            ADD_FAILURE() << "committed";
        } catch (const EWriteError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Main.dfm"));
            EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("saved all the same")));
        }
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(Read(Dir / "Main.dfm" / "keep"), "kept");
    }
}

TEST_F(FileText, AReadOnlyFileIsKept) {
    // Judged by the mode bits: the superuser, whom the bits do not stop, is refused as well.
    for (const unsigned mode : {0444u, 0400u, 0440u}) {
        SCOPED_TRACE(mode);
        Write(Dir / "Main.pas", "old unit");
        ::chmod((Dir / "Main.pas").c_str(), mode);
        try {
            WriteFileAtomically(Dir / "Main.pas", "new unit");
            ADD_FAILURE() << "saved over a read-only file";
        } catch (const EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot save \"" + (Dir / "Main.pas").string() +
                                                 "\": the file is read-only.");
        }
        EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"Main.pas", "old unit"}}));
        EXPECT_EQ(ModeOf(Dir / "Main.pas"), mode);
        ::chmod((Dir / "Main.pas").c_str(), 0644);
    }
    // One write bit is enough: the file is the user's to write.
    ::chmod((Dir / "Main.pas").c_str(), 0600);
    WriteFileAtomically(Dir / "Main.pas", "new unit");
    EXPECT_EQ(Read(Dir / "Main.pas"), "new unit");
    EXPECT_EQ(ModeOf(Dir / "Main.pas"), 0600u);
}

TEST_F(FileText, ALinkIsFollowedAlsoToAFileNotMadeYet) {
    fs::create_directory(Dir / "real");
    // A chain: a relative link to an absolute one to a file that does not exist.
    fs::create_symlink(Dir / "real" / "Main.pas", Dir / "abs.pas");
    fs::create_symlink("abs.pas", Dir / "Main.pas");
    WriteFileAtomically(Dir / "Main.pas", "first");
    EXPECT_TRUE(fs::is_symlink(Dir / "Main.pas"));
    EXPECT_TRUE(fs::is_symlink(Dir / "abs.pas"));
    EXPECT_EQ(Read(Dir / "real" / "Main.pas"), "first");
    WriteFileAtomically(Dir / "Main.pas", "second");
    EXPECT_EQ(Read(Dir / "real" / "Main.pas"), "second");
    EXPECT_EQ(SaveTargetOf(Dir / "Main.pas"), fs::canonical(Dir / "real" / "Main.pas"));

    // A loop has no end to save at: the system's own error, and the links stay.
    fs::create_symlink("loop2", Dir / "loop1");
    fs::create_symlink("loop1", Dir / "loop2");
    EXPECT_THROW(WriteFileAtomically(Dir / "loop1", "x"), EWriteError);
    EXPECT_TRUE(fs::is_symlink(Dir / "loop1"));
    EXPECT_TRUE(fs::is_symlink(Dir / "loop2"));
}

TEST_F(FileText, ReadingAFileThatIsNotARegularFileIsRefusedAtOnce) {
    testsupport::MakeFifo(Dir / "Main.pas");
    fs::create_directory(Dir / "Folder.pas");
    testsupport::HangGuard guard(20);
    for (const char* name : {"Main.pas", "Folder.pas"}) {
        const fs::path file = Dir / name;
        try {
            ReadFileText(file);
            ADD_FAILURE() << "read " << name;
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file \"" + file.string() + "\": it is not a regular file.");
        }
    }
    // A missing file is no error here: the caller decides.
    EXPECT_EQ(ReadFileText(Dir / "Missing.pas"), std::nullopt);
    EXPECT_EQ(errno, ENOENT);
}

// A process number that no process has now: a child's that has ended.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A process that saves the pair, killed as it is about to make the second rename: the unit is
// new and the form old, until the next open finishes the save.
TEST_F(FileText, AKillBetweenTheRenamesOfAPairIsFinishedByTheNextOpen) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kill is timed by the system calls of x86-64";
#else
    const fs::path unit = Dir / "Main.pas", form = Dir / "Main.dfm";
    Write(unit, "unit old");
    Write(form, "form old");
    const pid_t saver = ::fork();
    if (saver == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        TFileSaveSet set;
        set.Add(unit, "unit new");
        set.Add(form, "form new");
        set.Commit();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ::ptrace(PTRACE_SETOPTIONS, saver, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int renames = 0;
    bool entering = true;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, saver, nullptr, nullptr);
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_FALSE(WIFEXITED(status)) << "the save ended without a second rename";
        if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80))
            continue;
        if (entering) {
            user_regs_struct regs{};
            ::ptrace(PTRACE_GETREGS, saver, nullptr, &regs);
            const long call = static_cast<long>(regs.orig_rax);
            if ((call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) &&
                ++renames == 2)
                break;
        }
        entering = !entering;
    }
    ::kill(saver, SIGKILL);
    ::waitpid(saver, &status, 0);
    ASSERT_EQ(Read(unit), "unit new");
    ASSERT_EQ(Read(form), "form old");

    const std::optional<std::string> done = FinishInterruptedSaves(Dir);
    ASSERT_TRUE(done);
    EXPECT_EQ(*done, "finished a save that was interrupted between its files: Main.dfm now holds "
                     "what was saved with the others; removed 1 temporary file left by saves "
                     "that did not finish");
    EXPECT_EQ(Read(unit), "unit new");
    EXPECT_EQ(Read(form), "form new");
    // Neither the journal nor a temporary file or backup is left.
    EXPECT_EQ(Entries().size(), 2u);
#endif
}

TEST_F(FileText, LeftoversOfGoneProcessesAreRemovedAndSaidSoThoseOfRunningOnesKept) {
    const pid_t gone = GonePid();
    const std::string mine = std::to_string(::getpid());
    Write(Dir / ("Main.pas.~" + std::to_string(gone) + "-3.tmp"), "password=secret");
    Write(Dir / ("Main.dfm.~" + std::to_string(gone) + "-4.bak"), "old form");
    Write(Dir / ("Main.pas.~" + mine + "-1.tmp"), "being written");
    Write(Dir / "Notes.~draft.tmp", "not ours");
    // A journal cut short: the process went before any rename.
    Write(Dir / ("Main.pas.~" + std::to_string(gone) + "-5.journal"), "zivuzed save jour");
    const std::optional<std::string> done = FinishInterruptedSaves(Dir);
    ASSERT_TRUE(done);
    EXPECT_THAT(*done, HasSubstr("unfinished journal"));
    EXPECT_THAT(*done, HasSubstr("; removed 2 temporary files left by saves that did not finish"));
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_TRUE(fs::exists(Dir / ("Main.pas.~" + mine + "-1.tmp")));
    EXPECT_TRUE(fs::exists(Dir / "Notes.~draft.tmp"));
    EXPECT_FALSE(FinishInterruptedSaves(Dir));
}

TEST_F(FileText, ATemporaryFileIsNeverReadableByMoreThanTheFileItReplaces) {
    const fs::path secret = Dir / "Secret.dfm";
    Write(secret, "Password = 'old'");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const mode_t umask = ::umask(0);
    TFileSaveSet set;
    mode_t whileWritten = 0;
    set.Add(secret, [&](int fd) {
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        whileWritten = st.st_mode & 0777;
        ASSERT_TRUE(WriteAll(fd, "Password = 'new'"));
    });
    ::umask(umask);
    set.Commit();
    EXPECT_EQ(whileWritten, 0600u);
    EXPECT_EQ(ModeOf(secret) & 0777, 0600u);
}

} // namespace
