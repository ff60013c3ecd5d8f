#include "platform/rtl/filetext.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// A name beside `target` that no other file has yet, for a temporary file or a backup.
std::string SideName(const fs::path& target, const char* suffix) {
    static std::atomic<unsigned> counter{0};
    return target.string() + ".~" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + suffix;
}

// The journal's first bytes; its end is an empty name, so that a journal cut short is known.
constexpr std::string_view kJournalMagic{"zivuzed save journal 1\n", 23};

// Closes and removes the temporary file unless it is handed on.
class TTempFile {
public:
    // Created with no more than `mode` (further narrowed by the umask): a temporary file of a
    // file only its owner may read never lets anyone else read it meanwhile.
    TTempFile(const fs::path& target, mode_t mode, const char* suffix = ".tmp") {
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = SideName(target, suffix);
            FFd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (FFd >= 0 || errno != EEXIST)
                break;
        }
        if (FFd < 0)
            throw EWriteError("Cannot create file \"" + FPath + "\". " + Reason(errno));
    }
    ~TTempFile() {
        if (FFd >= 0)
            ::close(FFd);
        if (!FHandedOn)
            ::unlink(FPath.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    int Fd() const { return FFd; }
    const std::string& Path() const { return FPath; }
    void Close() {
        const int fd = FFd;
        FFd = -1;
        if (::close(fd) != 0)
            throw EWriteError("Cannot write file \"" + FPath + "\". " + Reason(errno));
    }
    // From here the caller removes or renames the file.
    std::string HandOn() {
        FHandedOn = true;
        return FPath;
    }

private:
    std::string FPath;
    int FFd = -1;
    bool FHandedOn = false;
};

// The read-only mark is judged from the mode bits, not from what the system lets this process
// do: the superuser may write any file, yet a file that grants nobody write is one the user
// marked read-only.
bool IsReadOnly(const fs::path& file, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // Someone else's file that this process may not write: the rename would need only the
    // folder's permission, and would take the file from its owner.
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

// After the renames the new contents are in place: a folder that cannot be synced only weakens
// durability, so it does not turn the save into an error.
void SyncFolder(const fs::path& folder) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> ReadFileText(const fs::path& file) {
    // Not blocking: a FIFO without a writer would hold the open for ever. A regular file ignores
    // the flag.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EInOutError("Cannot open file \"" + file.string() + "\": it is not a regular file.");
    }
    std::string text;
    // Sized up front: growing a string by doubling would cost up to twice the file in memory.
    if (st.st_size > 0)
        text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == text.size())
            text.resize(text.size() < 4096 ? 4096 : text.size() * 2);
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

fs::path SaveTargetOf(const fs::path& path) {
    // As many links as the system itself follows in one path.
    constexpr int kMaxLinks = 40;
    fs::path target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(target, ec)) {
            if (links == 0)
                return path;
            fs::path canonical = fs::weakly_canonical(target, ec);
            return ec ? target : canonical;
        }
        fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return path;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return path;
}

void CheckReplaceable(const fs::path& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        throw EWriteError("Cannot save \"" + file.string() + "\". " + Reason(errno));
    }
    if (!S_ISREG(st.st_mode))
        throw EWriteError("Cannot save \"" + file.string() + "\": it is not a regular file.");
    if (IsReadOnly(file, st))
        throw EWriteError("Cannot save \"" + file.string() + "\": the file is read-only.");
}

TFileSaveSet::~TFileSaveSet() {
    for (const TStaged& f : FFiles)
        ::unlink(f.Temp.c_str());
}

void TFileSaveSet::Add(const fs::path& path, const std::function<void(int fd)>& write) {
    const fs::path target = SaveTargetOf(path);
    CheckReplaceable(target);
    struct stat st;
    const bool existed = ::stat(target.c_str(), &st) == 0;
    TTempFile tmp(target, existed ? (st.st_mode & 0777) : 0666);
    // A file system without Unix modes (a FAT stick) refuses this; the save goes on there.
    if (existed)
        ::fchmod(tmp.Fd(), st.st_mode & 07777);
    try {
        write(tmp.Fd());
    } catch (const EWriteError& e) {
        // The writer knows why, the set which file.
        throw EWriteError("Cannot write file \"" + target.string() + "\". " + e.Message);
    }
    if (::fsync(tmp.Fd()) != 0)
        throw EWriteError("Cannot write file \"" + tmp.Path() + "\". " + Reason(errno));
    tmp.Close();
    auto same = std::find_if(FFiles.begin(), FFiles.end(),
                             [&](const TStaged& f) { return f.Target == target; });
    if (same != FFiles.end()) {
        ::unlink(same->Temp.c_str());
        FFiles.erase(same);
    }
    FFiles.reserve(FFiles.size() + 1); // so that the hand-on below cannot be lost to a bad_alloc
    FFiles.push_back({target, tmp.HandOn(), existed});
}

void TFileSaveSet::Add(const fs::path& path, std::string_view text) {
    Add(path, [&](int fd) {
        if (!WriteAll(fd, text))
            throw EWriteError(Reason(errno));
    });
}

void TFileSaveSet::Commit() {
    // A hard link to each old file but the last keeps what a failed later rename has to put
    // back; the last one's rename either happens or changes nothing. A file system without hard
    // links gives no backup, and that file then cannot be put back.
    std::vector<std::string> backups(FFiles.size());
    for (size_t i = 0; i + 1 < FFiles.size(); ++i) {
        if (!FFiles[i].Existed)
            continue;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = SideName(FFiles[i].Target, ".bak");
            if (::link(FFiles[i].Target.c_str(), name.c_str()) == 0) {
                backups[i] = name;
                break;
            }
            if (errno != EEXIST)
                break;
        }
    }
    auto dropBackups = [&] {
        for (const std::string& b : backups)
            if (!b.empty())
                ::unlink(b.c_str());
    };
    std::string journal;
    if (FFiles.size() > 1) {
        try {
            journal = WriteJournal();
        } catch (...) {
            dropBackups();
            throw;
        }
    }
    auto dropJournal = [&] {
        if (journal.empty())
            return;
        ::unlink(journal.c_str());
        SyncFolder(fs::path(journal).parent_path());
    };
    for (size_t i = 0; i < FFiles.size(); ++i) {
        if (::rename(FFiles[i].Temp.c_str(), FFiles[i].Target.c_str()) == 0)
            continue;
        const int err = errno;
        std::string message = "Cannot rename \"" + FFiles[i].Temp + "\" to \"" +
                              FFiles[i].Target.string() + "\". " + Reason(err);
        for (size_t j = i; j-- > 0;) {
            const TStaged& done = FFiles[j];
            if (!done.Existed) {
                ::unlink(done.Target.c_str());
            } else if (backups[j].empty() ||
                       ::rename(backups[j].c_str(), done.Target.c_str()) != 0) {
                message += " \"" + done.Target.string() + "\" was saved all the same";
                if (!backups[j].empty()) {
                    message += "; its old contents are in \"" + backups[j] + "\"";
                    backups[j].clear();
                }
                message += ".";
            } else {
                backups[j].clear(); // renamed back into place
            }
        }
        dropBackups();
        // The temporary files of the renamed ones are gone; the rest go now.
        for (size_t j = i; j < FFiles.size(); ++j)
            ::unlink(FFiles[j].Temp.c_str());
        FFiles.clear();
        dropJournal();
        throw EWriteError(message);
    }
    dropBackups();
    std::vector<fs::path> folders;
    for (const TStaged& f : FFiles)
        if (std::find(folders.begin(), folders.end(), f.Target.parent_path()) == folders.end())
            folders.push_back(f.Target.parent_path());
    FFiles.clear();
    for (const fs::path& folder : folders)
        SyncFolder(folder);
    // Only once the renames are durable: a journal gone before them would leave nothing to
    // finish a half-done set by.
    dropJournal();
}

std::string TFileSaveSet::WriteJournal() const {
    std::string text(kJournalMagic);
    for (const TStaged& f : FFiles) {
        // Absolute: whoever finishes the set may run in another folder.
        text.append(fs::absolute(f.Temp).string()).push_back('\0');
        text.append(fs::absolute(f.Target).string()).push_back('\0');
    }
    text.push_back('\0');
    const fs::path first = FFiles.front().Target;
    TTempFile file(first, 0600, ".journal");
    if (!WriteAll(file.Fd(), text) || ::fsync(file.Fd()) != 0)
        throw EWriteError("Cannot write file \"" + file.Path() + "\". " + Reason(errno));
    file.Close();
    SyncFolder(first.parent_path());
    return file.HandOn();
}

namespace {

// The process that made a side file, from its name's `.~PID-N.SUFFIX`; none for any other name.
std::optional<pid_t> SideFileOwner(const std::string& name, std::string_view suffix) {
    if (!name.ends_with(suffix))
        return std::nullopt;
    const std::size_t mark = name.rfind(".~");
    if (mark == std::string::npos)
        return std::nullopt;
    const std::string_view middle =
        std::string_view(name).substr(mark + 2, name.size() - suffix.size() - mark - 2);
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size())
        return std::nullopt;
    pid_t pid = 0;
    for (const char c : middle.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 100'000'000)
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : middle.substr(dash + 1))
        if (c < '0' || c > '9')
            return std::nullopt;
    return pid;
}

// A process of that number still runs (or may: one of another user's also counts); this
// process's own files are its business.
bool StillRuns(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::optional<std::string> FinishInterruptedSaves(const fs::path& folder) {
    std::vector<std::string> done;
    std::error_code ec;
    std::vector<fs::path> journals, leftovers;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const auto pid = SideFileOwner(name, ".journal"); pid && !StillRuns(*pid))
            journals.push_back(it->path());
        else if (const auto tmp = SideFileOwner(name, ".tmp"); tmp && !StillRuns(*tmp))
            leftovers.push_back(it->path());
        else if (const auto bak = SideFileOwner(name, ".bak"); bak && !StillRuns(*bak))
            leftovers.push_back(it->path());
    }
    std::sort(journals.begin(), journals.end());
    // The new text of a file whose rename still fails is all there is of it.
    std::vector<fs::path> kept;
    for (const fs::path& journal : journals) {
        const std::optional<std::string> text = ReadFileText(journal);
        if (!text)
            continue;
        std::vector<std::string> names;
        bool whole = text->starts_with(kJournalMagic);
        for (std::size_t at = kJournalMagic.size(); whole;) {
            const std::size_t end = text->find('\0', at);
            if (end == std::string::npos) {
                whole = false;
                break;
            }
            if (end == at)
                break;
            names.push_back(text->substr(at, end - at));
            at = end + 1;
        }
        // A journal cut short was never synced, so no rename had begun: its temporary files go
        // with the other leftovers.
        if (!whole || names.size() % 2 != 0) {
            ::unlink(journal.c_str());
            done.push_back("removed the unfinished journal " + journal.filename().string() +
                           " of a save that had not begun to replace files");
            continue;
        }
        std::string finished;
        bool failed = false;
        for (std::size_t i = 0; i < names.size(); i += 2) {
            const fs::path temp = names[i], target = names[i + 1];
            std::error_code missing;
            if (!fs::exists(temp, missing))
                continue; // renamed before the process went
            if (::rename(temp.c_str(), target.c_str()) != 0) {
                failed = true;
                kept.push_back(temp);
                done.push_back("could not finish the interrupted save of " +
                               target.filename().string() + ": " + Reason(errno) +
                               "; its new text is in " + temp.filename().string());
                continue;
            }
            finished += (finished.empty() ? "" : ", ") + target.filename().string();
        }
        SyncFolder(folder);
        if (!failed)
            ::unlink(journal.c_str());
        if (!finished.empty())
            done.push_back("finished a save that was interrupted between its files: " + finished +
                           (finished.find(',') == std::string::npos ? " now holds" : " now hold") +
                           " what was saved with the others");
    }
    std::size_t removed = 0;
    for (const fs::path& file : leftovers)
        if (std::find(kept.begin(), kept.end(), fs::absolute(file)) == kept.end() &&
            fs::remove(file, ec))
            ++removed;
    if (removed)
        done.push_back("removed " + std::to_string(removed) + " temporary file" +
                       (removed == 1 ? "" : "s") + " left by saves that did not finish");
    if (done.empty())
        return std::nullopt;
    std::string line = done.front();
    for (std::size_t i = 1; i < done.size(); ++i)
        line.append("; ").append(done[i]);
    return line;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void WriteFileAtomically(const fs::path& path, const std::function<void(int fd)>& write) {
    TFileSaveSet files;
    files.Add(path, write);
    files.Commit();
}

void WriteFileAtomically(const fs::path& path, std::string_view text) {
    TFileSaveSet files;
    files.Add(path, text);
    files.Commit();
}
