// Atomic file writing: temporary file, checked writes, fsync, rename.
#include "model/GFileWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An error of 0 adds nothing, so a failure without a system reason reads as the plain text and not
// with strerror's words for "no error".
std::string Reason(std::string_view what, int error) {
    std::string reason(what);
    if (error != 0)
        reason += std::string(": ") + std::strerror(error);
    return reason;
}

// The file a write to `path` replaces: the target of a symbolic link, else the path itself.
std::string TargetOf(const std::string& path) {
    std::error_code error;
    // rename replaces a link itself and not the file behind it, so the link is resolved before the
    // temporary name is formed. When resolving fails, the path stands as given.
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
        if (!error)
            return target.string();
    }
    return path;
}

// Permissions for the new file: those of the file it replaces, else what the process's
// file-creation mask leaves of rw for everyone (mkstemp alone gives the owner only).
mode_t ModeFor(const std::string& target) {
    struct stat old {};
    // The mask keeps the permission bits with set-id and sticky bits and drops the file type that
    // st_mode also holds.
    if (::stat(target.c_str(), &old) == 0)
        return old.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string GFileWrite::Message() const {
    if (IsComplete())
        return {};
    return file.empty() ? problem : file + ": " + problem;
}

GFileWrite GFinishStream(FILE* stream) {
    GFileWrite outcome;
    if (stream == nullptr) {
        outcome.problem = "there is no file to write";
        return outcome;
    }
    // Cleared so that a failure known only from the stream's error indicator, with a flush that
    // succeeds, does not report an old, unrelated errno.
    errno = 0;
    const bool flushed = std::fflush(stream) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stream))
        outcome.problem = Reason("the text could not be written completely", error);
    return outcome;
}

GFileWrite GWriteFileAtomically(const std::string& path, const std::function<bool(FILE*)>& writer) {
    GFileWrite outcome;
    outcome.file = path;
    if (path.empty()) {
        outcome.problem = "there is no file name";
        return outcome;
    }
    const std::string target = TargetOf(path);
    // The temporary file stands beside the target because rename cannot cross file systems.
    // mkstemp overwrites the X's in place, so this string then holds the real name.
    std::string temporary = target + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        outcome.problem = Reason("the folder does not take a new file", errno);
        return outcome;
    }
    FILE* stream = ::fdopen(descriptor, "wb");
    if (stream == nullptr) {
        // The reason is built before close and unlink, which may change errno.
        outcome.problem = Reason("the file cannot be opened for writing", errno);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return outcome;
    }
    const bool written = writer(stream);
    // Flushed before fsync, which stores only what has left the stream's buffer. From here each
    // step runs only while no problem is known, so the first failure is the one reported.
    GFileWrite finished = GFinishStream(stream);
    if (finished.IsComplete() && !written)
        finished.problem = "the text could not be written completely";
    if (finished.IsComplete() && ::fchmod(descriptor, ModeFor(target)) != 0)
        finished.problem = Reason("the file's permissions cannot be set", errno);
    // Synced before the rename, so that the target's name does not come to stand for data that is
    // not yet on the medium.
    if (finished.IsComplete() && ::fsync(descriptor) != 0)
        finished.problem = Reason("the file cannot be stored on its medium", errno);
    errno = 0;
    // fclose stands first in the condition, so it runs after a failure too; it also closes the
    // descriptor.
    if (std::fclose(stream) != 0 && finished.IsComplete())
        finished.problem = Reason("the file cannot be closed", errno);
    if (finished.IsComplete() && std::rename(temporary.c_str(), target.c_str()) != 0)
        finished.problem = Reason("the file cannot be replaced", errno);
    if (!finished.IsComplete())
        ::unlink(temporary.c_str());
    outcome.problem = std::move(finished.problem);
    return outcome;
}

GFileWrite GWriteFileMakingFolder(const std::string& path, const std::function<bool(FILE*)>& writer) {
    const std::filesystem::path folder = std::filesystem::path(TargetOf(path)).parent_path();
    std::error_code error;
    // A bare file name has an empty parent path and means the current folder, which needs no
    // making.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            GFileWrite outcome;
            outcome.file = path;
            outcome.problem = "the folder " + folder.string() + " cannot be made: " + error.message();
            return outcome;
        }
    }
    return GWriteFileAtomically(path, writer);
}
