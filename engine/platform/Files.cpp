/*
 * Does file work through POSIX calls and std::filesystem and reports failures as returned values.
 * WriteText and Copy share one path: createTemp makes a file beside the target, writeAll fills it,
 * fsync flushes it, a rename puts it in place and syncFolder flushes the folder. Copy ends in
 * renameNoReplace, as MoveNoReplace does, while WriteText replaces its target.
 * RemoveStaleTemporaries parses the names createTemp builds, so the two must change together.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/platform/JsonDocument.h"

namespace fs = std::filesystem;

namespace {

std::atomic<int> g_failWrites{0};
std::atomic<int> g_failErrno{ENOSPC};
// Tells apart the temporary files of one process; atomic so that threads writing at once get
// different numbers.
std::atomic<unsigned> g_tempCounter{0};

std::string errnoText(int e) {
    return std::strerror(e);
}

fs::path folderOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    // A bare name such as "save.json" has an empty parent, which could not be opened as a folder.
    return dir.empty() ? fs::path(".") : dir;
}

// True when this write is to fail (test hook), consuming one failure.
bool takeInjectedFailure() {
    int n = g_failWrites.load();
    while (n > 0)
        if (g_failWrites.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

// Creates a fresh temporary file beside `target`; -1 with errno set on failure.
int createTemp(const fs::path& target, fs::path& tempOut) {
    const fs::path dir = folderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary file sits in the target's own folder because a rename cannot cross file
        // systems. For "save.json" and process 1234 the first name is ".save.json.tmp-1234-0".
        tempOut = dir / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(g_tempCounter.fetch_add(1)));
        int fd = ::open(tempOut.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Just a name already taken is worth another try with the next counter; other errors go
        // back with errno untouched.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* data, size_t size, bool injectFailure) {
    // An injected failure writes half of the data first, so the caller has a partial file to clean
    // up.
    size_t limit = injectFailure ? size / 2 : size;
    size_t done = 0;
    while (done < limit) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (injectFailure) {
        errno = g_failErrno.load();
        return false;
    }
    return true;
}

// The rename is only durable once the folder entry itself is on the disk.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// 0 on success, else an errno value (EEXIST when the target is there).
int renameNoReplace(const fs::path& from, const fs::path& to) {
    // The kernel checks the target and renames in one step, so a target created at the last moment
    // is not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int e = errno;
    // These errors mean the flag is not supported here; others are real failures of the move and
    // end it.
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP) return e;
    // File systems without RENAME_NOREPLACE: a hard link fails when the target exists.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    e = errno;
    if (e == EEXIST) return e;
    std::error_code ec;
    // A plain rename would replace the target, so where linking failed for another reason the
    // target is looked up first.
    if (fs::exists(to, ec)) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

FileResult failure(const std::string& text) {
    // Logs as well as returns, which is why ReadText builds its notFound result by hand.
    Debug::LogError(text);
    FileResult r;
    r.error = text;
    return r;
}

FileResult success() {
    FileResult r;
    r.ok = true;
    return r;
}

}  // namespace

bool Files::Exists(const fs::path& p) {
    std::error_code ec;
    // The error_code overload does not throw for file system errors; a path that cannot be
    // examined counts as absent.
    return fs::exists(p, ec);
}

bool Files::IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool Files::IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

FileResult Files::CreateDirectories(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return success();
    fs::create_directories(dir, ec);
    // A separate code keeps the reason in ec for the message. The folder itself is checked again,
    // so one that another process made meanwhile counts as success.
    std::error_code again;
    if (fs::is_directory(dir, again)) return success();
    return failure("cannot create the folder " + dir.string() + ": " +
                   (ec ? ec.message() : std::string("a file is in the way")));
}

FileResult Files::ReadText(const fs::path& file, std::string& out, size_t maxBytes) {
    // Cleared first and filled at the very end, so a failed read leaves it empty rather than
    // partly filled.
    out.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT) {
            FileResult r;
            r.notFound = true;
            r.error = "no file " + file.string();
            return r;
        }
        return failure("cannot read " + file.string() + ": " + errnoText(e));
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer describes the very file that is read.
    // A pipe or device passes when a limit is given, since it may have no end of its own.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (!S_ISREG(st.st_mode) && maxBytes == 0)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return failure("cannot read " + file.string() +
                       (folder ? ": it is a folder" : ": not a regular file"));
    }
    auto tooLarge = [&] {
        ::close(fd);
        return failure("cannot read " + file.string() + ": larger than " + std::to_string(maxBytes) +
                       " bytes");
    };
    // Refuses by size before reading anything. With a limit of 100, a file of 100 bytes passes and
    // one of 101 does not.
    if (maxBytes > 0 && S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > maxBytes)
        return tooLarge();
    std::string text;
    // With a little room past the end, the JSON reader parses the text where it lies.
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size) + JsonDocument::kReadAhead);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return failure("cannot read " + file.string() + ": " + errnoText(e));
        }
        if (n == 0) break;
        // A file that grows while it is read, or a stream, is held to the limit too.
        if (maxBytes > 0 && text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Moved because a copy would not keep the reserved room past the end.
    out = std::move(text);
    return success();
}

FileResult Files::WriteText(const fs::path& file, const std::string& text) {
    // A path that ends in a slash, such as "saves/", has no file name.
    if (file.filename().empty()) return failure("cannot write " + file.string() + ": no file name");
    fs::path temp;
    int fd = createTemp(file, temp);
    if (fd < 0)
        return failure("cannot write " + file.string() +
                       ": cannot create a temporary file: " + errnoText(errno));
    bool inject = takeInjectedFailure();
    // The data must be on the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (!writeAll(fd, text.data(), text.size(), inject) || ::fsync(fd) != 0) {
        // Saved at once, since the close and unlink that follow may change errno.
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return failure("cannot write " + file.string() + ": " + errnoText(e));
    }
    // close can report a late write error, so it is checked before the old file is replaced.
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return failure("cannot write " + file.string() + ": " + errnoText(e));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return failure("cannot write " + file.string() + ": " + errnoText(e));
    }
    syncFolder(folderOf(file));
    return success();
}

CopyResult Files::Copy(const fs::path& from, const fs::path& to, std::string* error) {
    // Logs and fills *error for the Failed result; AlreadyExists leaves *error empty and logs
    // nothing.
    auto fail = [&](const std::string& why) {
        std::string text = "cannot copy " + from.string() + " to " + to.string() + ": " + why;
        Debug::LogError(text);
        if (error) *error = text;
        return CopyResult::Failed;
    };
    if (error) error->clear();
    std::error_code ec;
    // An early way out before any copying. symlink_status does not follow links, so a link to
    // nothing also counts as an existing target.
    if (fs::exists(fs::symlink_status(to, ec))) return CopyResult::AlreadyExists;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(errnoText(errno));
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail("the source is not a regular file");
    }
    fs::path temp;
    int out = createTemp(to, temp);
    if (out < 0) {
        int e = errno;
        ::close(in);
        return fail("cannot create a temporary file: " + errnoText(e));
    }
    // Taken once per copy, not per block, so one injected failure spoils one copy however many
    // blocks it has.
    bool inject = takeInjectedFailure();
    bool ok = true;
    int e = 0;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false, e = errno;
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, buf, static_cast<size_t>(n), inject)) {
            ok = false, e = errno;
            break;
        }
    }
    if (ok && inject) ok = false, e = g_failErrno.load();  // an empty source still fails
    if (ok && ::fsync(out) != 0) ok = false, e = errno;
    ::close(in);
    // The file is closed in every case, but a close error is kept just when nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(out) != 0 && ok) ok = false, e = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(errnoText(e));
    }
    // Decides again at the end: a target that appeared during the copy gives AlreadyExists, and
    // the temporary file is removed.
    int r = renameNoReplace(temp, to);
    if (r != 0) {
        ::unlink(temp.c_str());
        if (r == EEXIST) return CopyResult::AlreadyExists;
        return fail(errnoText(r));
    }
    syncFolder(folderOf(to));
    return CopyResult::Copied;
}

std::optional<std::vector<std::string>> Files::List(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Debug::LogError("cannot list the folder " + dir.string() + ": " + ec.message());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, which belongs to the iteration; a failed increment ends the loop and
        // is reported below it.
        std::error_code e2;
        if (it->is_regular_file(e2)) names.push_back(it->path().filename().string());
    }
    if (ec) {
        Debug::LogError("cannot list the folder " + dir.string() + ": " + ec.message());
        return std::nullopt;
    }
    // Folder order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

FileResult Files::MoveNoReplace(const fs::path& from, const fs::path& to) {
    int r = renameNoReplace(from, to);
    if (r == 0) {
        syncFolder(folderOf(to));
        return success();
    }
    return failure("cannot move " + from.string() + " to " + to.string() + ": " + errnoText(r));
}

int Files::RemoveStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t tag = name.rfind(".tmp-");
        // The leading dot and at least one character of the target's name must come before the
        // tag. In ".save.json.tmp-1234-7" the tag is at 10 and the number starts 5 further on.
        if (name.empty() || name[0] != '.' || tag == std::string::npos || tag < 2) continue;
        // The writer's process id, then "-" and a counter: see createTemp.
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + tag + 5, &end, 10);
        if (pid <= 0 || !end || *end != '-' || end[1] == '\0') continue;
        // Signal 0 sends nothing and just asks whether the process exists. The file stays unless
        // the answer is ESRCH: a permission error means the process is alive, and our own id may
        // belong to a write in progress.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code e2;
        if (it->is_regular_file(e2) && fs::remove(it->path(), e2)) ++removed;
    }
    if (removed > 0)
        Debug::Log("removed " + std::to_string(removed) + " unfinished temporary file" +
                   (removed > 1 ? "s" : "") + " in " + dir.string());
    return removed;
}

bool Files::IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == ".") return false;
    // Refuses two dots anywhere, so "a..b" fails as well as "..".
    if (name.find("..") != std::string::npos) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and look like control
    // characters.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<fs::path> Files::ChildPath(const fs::path& dir, const std::string& name) {
    if (!IsSafeFileName(name)) {
        // At most 80 bytes, with control characters shown as '?', so a refused name cannot break
        // up the log line.
        std::string shown;
        for (unsigned char c : name.substr(0, 80))
            shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        Debug::LogError("refused the file name \"" + shown + "\": not a single safe name");
        return std::nullopt;
    }
    return dir / name;
}

void Files::FailNextWrites(int count, int error) {
    // The errno is stored before the count, so a writer that takes a failure finds the matching
    // errno. A count of 0 switches the failures off.
    g_failErrno = error;
    g_failWrites = count;
}
