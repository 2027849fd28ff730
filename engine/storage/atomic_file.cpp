/*
 * Creates a temporary, fills it, syncs and closes it, renames it over the target and then syncs
 * the folder. A failure up to and including the rename removes the temporary and returns an error
 * naming the target, which keeps its old content.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

Error FileError(const std::filesystem::path& path, const std::string& what, int err) {
    return Error{path.string(), 0, what + ": " + std::strerror(err)};
}

// write() may accept only part of the bytes, so the loop resumes after those already taken. On
// false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Result<std::size_t> WriteFileAtomically(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes) {
    // The process id separates processes and the counter separates calls within one: the first
    // write of "a.dat" in process 42 uses ".a.dat.tmp42-0".
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A name of our own in the same folder, so the rename never crosses file systems and two
    // writers never share a temporary.
    std::string name(1, '.');
    name.append(path.filename().string())
        .append(".tmp")
        .append(std::to_string(::getpid()))
        .append("-")
        .append(std::to_string(counter.fetch_add(1)));
    const std::filesystem::path temp = dir / name;
    // O_EXCL makes creation fail if the name exists, so a leftover file is never overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return FileError(path, "cannot create a file in " + dir.string(), errno);
    // The data must be synced before the rename, or a crash could leave the new name pointing at
    // incomplete content.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        // Saved first because close and unlink may overwrite errno.
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return FileError(path, "cannot write", err);
    }
    // Some file systems report a write error only at close, so this too is checked before the
    // target is replaced.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return FileError(path, "cannot write", err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return FileError(path, "cannot replace", err);
    }
    // The rename itself reaches the disk with the folder.
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return bytes.size();
}

}  // namespace velmora
