#include "platform/rtl/filetext.h"

#include "platform/rtl/exceptions.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// Closes and removes the temporary file unless the save got through.
class TTempFile {
public:
    explicit TTempFile(const fs::path& target) {
        static std::atomic<unsigned> counter{0};
        const std::string base = target.string();
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = base + ".~" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1)) + ".tmp";
            // The mode is filtered by the umask, as for any new file.
            FFd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (FFd >= 0 || errno != EEXIST)
                break;
        }
        if (FFd < 0)
            throw EWriteError("Cannot create file \"" + FPath + "\". " + Reason(errno));
    }
    ~TTempFile() {
        if (FFd >= 0)
            ::close(FFd);
        if (!FCommitted)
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
    void Committed() { FCommitted = true; }

private:
    std::string FPath;
    int FFd = -1;
    bool FCommitted = false;
};

} // namespace

std::optional<std::string> ReadFileText(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    // Sized up front: growing a string by doubling would cost up to twice the file in memory.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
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
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    TTempFile tmp(target);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(tmp.Fd(), st.st_mode & 07777);
    write(tmp.Fd());
    if (::fsync(tmp.Fd()) != 0)
        throw EWriteError("Cannot write file \"" + tmp.Path() + "\". " + Reason(errno));
    tmp.Close();
    if (::rename(tmp.Path().c_str(), target.c_str()) != 0)
        throw EWriteError("Cannot rename \"" + tmp.Path() + "\" to \"" + target.string() + "\". " +
                          Reason(errno));
    tmp.Committed();
}

void WriteFileAtomically(const fs::path& path, std::string_view text) {
    WriteFileAtomically(path, [&](int fd) {
        if (!WriteAll(fd, text))
            throw EWriteError("Cannot write file \"" + path.string() + "\". " + Reason(errno));
    });
}
