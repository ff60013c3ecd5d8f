#pragma once
// Whole files as text, and saves that never leave half a file behind.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file's bytes; none when it cannot be opened or read (errno then says why). Raises
// EInOutError, naming the file, when it is a FIFO, a device, a folder or anything else that is
// not a regular file: such a file can block the open, or never end.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

// Where a save of `path` puts the new file: `path` itself, or for a symbolic link the file at
// the end of its chain of links, also when that file does not exist yet, so that a save never
// puts a plain file in place of a link. A chain that does not end gives `path` as it is (the
// open then reports the loop).
std::filesystem::path SaveTargetOf(const std::filesystem::path& path);

// Raises EWriteError when `file` exists and a save must not replace it: it is not a regular
// file, or it is read-only (no write permission for anyone, or none for this process).
void CheckReplaceable(const std::filesystem::path& file);

// Files saved together, such as a unit and its form: each Add writes a temporary file beside its
// target and makes it durable, replacing nothing; Commit then renames every one over its target
// and syncs the folders. Whatever fails on the way, the targets keep their old contents: an Add
// that raises leaves the set as it was, and should a rename fail, the files already replaced get
// their old contents back. Each file on its own is always whole.
//
// A crash between two renames would leave the one new and the other old: a set of more than one
// file first writes and syncs a journal beside its first target, naming every temporary file and
// its target, and removes it after the last rename. FinishInterruptedSaves completes what such a
// journal names.
//
// The temporary files are named `TARGET.~PID-N.tmp` (backups `.bak`, journals `.journal`), by the
// process that made them, so that what a killed process left behind can be told from what a
// running one is writing. They are created with no more permissions than the file they replace.
//
// Targets are taken through SaveTargetOf and must pass CheckReplaceable; an existing file's
// permissions are kept. A second Add for the same target replaces the first.
class TFileSaveSet {
public:
    TFileSaveSet() = default;
    // Removes the temporary files of a set that was not committed.
    ~TFileSaveSet();
    TFileSaveSet(const TFileSaveSet&) = delete;
    TFileSaveSet& operator=(const TFileSaveSet&) = delete;

    // Raises EWriteError (with the system's reason, or the reason of an EWriteError that `write`
    // raises, after the file's name), or passes on anything else `write` raises.
    void Add(const std::filesystem::path& path, const std::function<void(int fd)>& write);
    void Add(const std::filesystem::path& path, std::string_view text);
    // Raises EWriteError when a rename fails. Once it returns, the set is empty again.
    void Commit();

private:
    struct TStaged {
        std::filesystem::path Target;
        std::string Temp;
        bool Existed = false;
    };
    // The journal of the renames Commit is about to make, durable; its name.
    std::string WriteJournal() const;

    std::vector<TStaged> FFiles;
};

// What saves of processes that are gone left in the folder: a journal's renames are completed
// (every file it names was whole and synced before the first rename, so finishing is always
// possible), then their temporary files and backups are removed. What was done, in one line for
// the user; none when there was nothing to do. Files of running processes are left alone.
std::optional<std::string> FinishInterruptedSaves(const std::filesystem::path& folder);

// A set of one: writes `path` through a temporary file, so that the file is either the old one
// or the new one whatever happens meanwhile.
void WriteFileAtomically(const std::filesystem::path& path,
                         const std::function<void(int fd)>& write);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// Writes every byte to fd; false with errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes);
