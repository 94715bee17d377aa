// Writing files so that a failed write never costs the user a file: the text goes into a
// temporary file in the target's folder, and only a complete, flushed and synced temporary file
// is renamed over the target. A full disk, a failing medium or a folder that cannot be written
// leaves the old file as it was and no temporary file behind.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The outcome of writing a file or a stream. Complete when `problem` is empty; otherwise it says
// why the text did not arrive whole. `file` names the file when the write went to a path.
struct [[nodiscard]] GFileWrite {
    std::string file;
    std::string problem;

    bool IsComplete() const { return problem.empty(); }
    explicit operator bool() const { return IsComplete(); }
    // "file: problem" with the parts that are known; empty when complete.
    std::string Message() const;
};

// Flushes the stream and reports whether every byte written to it so far arrived: a write
// that failed on the way (the stream's error indicator) or a flush that fails is a problem
// that names the system's reason. A null stream is a problem of its own.
GFileWrite GFinishStream(FILE* stream);

// Writes the file at `path` with the writer through a temporary file in the same folder, which
// replaces the file only when the writer succeeded and the text is flushed, synced to the
// medium and closed. A path that is a symbolic link writes the file it points to. A new file
// takes the permissions the process gives new files; a replaced file keeps its own.
GFileWrite GWriteFileAtomically(const std::string& path, const std::function<bool(FILE*)>& writer);
// The same after making the file's folder, with its parents, where it is missing: the writers of
// the user's own files (settings in the user data folder) use it, so that a first start whose
// folder does not exist yet can store what the user confirms. A folder that cannot be made is the
// problem, with the system's reason.
GFileWrite GWriteFileMakingFolder(const std::string& path, const std::function<bool(FILE*)>& writer);
