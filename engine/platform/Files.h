#pragma once
// File and folder operations for the game's own folders. Every failure comes back as a value with a
// reason; writes, copies, folder creation and listing also log it (Debug::LogError). Reading a file
// that does not exist is not logged (callers often probe), only reported through notFound.
//
// Writes are atomic: the text goes to a temporary file in the same folder, is flushed to the disk
// (fsync) and then renamed over the target, so a crash or a full disk leaves either the old file or
// the new one, never a half-written file. Copies never overwrite and never leave a partial target.
//
// Names that come from outside (a server reply, a settings value) must pass IsSafeFileName before
// they become part of a path; ChildPath does both.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct FileResult {
    bool ok = false;
    bool notFound = false;  // reading: the file does not exist
    std::string error;      // empty when ok
    explicit operator bool() const { return ok; }
};

enum class CopyResult { Copied, AlreadyExists, Failed };

class Files {
  public:
    static bool Exists(const std::filesystem::path& p);
    static bool IsFile(const std::filesystem::path& p);
    static bool IsDirectory(const std::filesystem::path& p);

    // Creates the folder and its missing parents; true when it exists afterwards.
    static FileResult CreateDirectories(const std::filesystem::path& dir);

    // Reads the whole file. With a limit (bytes, 0: none), a longer file is a failure and is not read
    // whole; the limit also lets a pipe or device be read, since its end is then bounded.
    static FileResult ReadText(const std::filesystem::path& file, std::string& out, size_t maxBytes = 0);
    // Writes the whole file atomically, replacing it when present. The folder must exist.
    static FileResult WriteText(const std::filesystem::path& file, const std::string& text);
    // Copies a file to a target that must not exist yet. The target appears complete or not at all.
    static CopyResult Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* error = nullptr);
    // Names of the regular files in a folder, sorted; nullopt (and a log line) when it cannot be listed.
    static std::optional<std::vector<std::string>> List(const std::filesystem::path& dir);
    // Renames, refusing to replace an existing target.
    static FileResult MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

    // Removes the temporary files that atomic writes in this folder left behind when their process was
    // killed mid-write (".NAME.tmp-PID-N" whose process is gone); returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& dir);

    // A single file-name component: not empty, not "." , no "/", "\", "..", NUL or other control
    // characters, at most 255 bytes.
    static bool IsSafeFileName(const std::string& name);
    // dir / name when the name is safe; nullopt (and a log line) otherwise.
    static std::optional<std::filesystem::path> ChildPath(const std::filesystem::path& dir,
                                                          const std::string& name);

    // For tests: the next `count` atomic writes or copies fail half-way with the given errno (default:
    // no space left on the device), as a full disk would.
    static void FailNextWrites(int count, int error = 28 /* ENOSPC */);
};
