// The host's files on POSIX systems. A file is replaced atomically: a temporary file beside
// it, flushed to disk, renamed over it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "shell/host_files.h"

namespace marovane::host {

namespace {

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Allowed(const WriteHook& hook, const std::string& path, WriteStep step) {
  if (!hook || hook(path, step)) return true;
  errno = EIO;
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Why(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The file a replace of `path` writes: the one a link points to, or `path` itself.
std::string ReplaceTarget(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto target = std::filesystem::weakly_canonical(path, ec);
    if (!ec) return target.string();
  }
  return path;
}

// Why a link at the records path may not be written through, or empty when it may: only to a
// regular file of this user's own (a link to someone else's file, a device or nothing at all
// leaves the path unwritable).
std::string LinkRefusal(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  if (::stat(path.c_str(), &st) != 0) return "it is a link to nothing (" + std::string(std::strerror(errno)) + ")";
  if (!S_ISREG(st.st_mode)) return "it is a link to something that is not a file";
  if (st.st_uid != ::geteuid()) return "it is a link to a file of another user";
  return {};
}

// Holds an exclusive lock on a folder while it lives: saves of other copies of the game into
// that folder wait for it. A copy that holds it too long (stopped in a debugger, say) is not
// waited for without end: after a few seconds the save goes ahead without the lock.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

constexpr int64_t kStaleTempNs = int64_t{60} * 1000000000;

int64_t Nanoseconds(const struct timespec& t) {
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

}  // namespace

SyncCalls& ReplaceSyncCalls() {
  static SyncCalls calls{::fsync, ::rename};
  return calls;
}

bool ReplaceFile(const std::string& linkOrPath, std::string_view bytes, std::string& error,
                 const WriteHook& hook) {
  // A records file that is a link (kept in a synced folder, say) stays a link: the file it
  // points to is the one replaced.
  const std::string path = ReplaceTarget(linkOrPath);
  const SyncCalls& sys = ReplaceSyncCalls();
  // A name of our own beside the target, so the rename never crosses file systems.
  static std::atomic<unsigned> serial{0};  // saves may run on more than one thread (tests)
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    if (!Allowed(hook, path, WriteStep::Open)) break;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Why("cannot create", temp);
    return false;
  }
  const auto fail = [&](const char* what) {
    error = Why(what, temp);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  // A replaced file keeps its permissions, and its owner and group where this process may
  // give them (as root, or the group alone when the player belongs to it); otherwise the new
  // file belongs to the player.
  struct stat old;
  if (::stat(path.c_str(), &old) == 0) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither is ours to give: the new file stays the player's.
    }
    ::fchmod(fd, old.st_mode & 07777);
  }
  if (!Allowed(hook, path, WriteStep::Write)) {
    WriteAll(fd, bytes.substr(0, bytes.size() / 2));  // as a full disk would leave it
    return fail("cannot write");
  }
  if (!WriteAll(fd, bytes)) return fail("cannot write");
  if (!Allowed(hook, path, WriteStep::Sync) || sys.fsync(fd) != 0) return fail("cannot flush");
  const bool closeAllowed = Allowed(hook, path, WriteStep::Close);
  const int closed = ::close(fd);
  fd = -1;
  if (!closeAllowed || closed != 0) return fail("cannot close");
  if (!Allowed(hook, path, WriteStep::Rename) || sys.rename(temp.c_str(), path.c_str()) != 0)
    return fail("cannot rename onto");
  // The new content is in place; flushing the directory makes the rename itself durable.
  // A failure here leaves a whole file either way, so it is not an error.
  if (Allowed(hook, path, WriteStep::SyncDir)) {
    const int dir = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      sys.fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                std::string& error, const WriteHook& hook) {
  if (const std::string why = LinkRefusal(path); !why.empty()) {
    error = why;
    return false;
  }
  const FolderLock lock(DirOf(ReplaceTarget(path)));
  const FileRead current = ReadFile(path, maxBytes);
  const std::optional<std::string> bytes = update(current, error);
  return bytes && ReplaceFile(path, *bytes, error, hook);
}

FileRead ReadFile(const std::string& path, size_t maxBytes) {
  FileRead r;
  struct stat link;
  r.link = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing
                                                   : FileRead::Status::Unreadable;
    r.error = std::strerror(errno);
    return r;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.status = FileRead::Status::Unreadable;
    r.error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    ::close(fd);
    return r;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    r.status = FileRead::Status::TooLarge;
    r.error = std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes);
    ::close(fd);
    return r;
  }
  r.bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == r.bytes.size()) r.bytes.resize(got + 4096);  // it may have grown
    const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.status = FileRead::Status::Unreadable;
      r.error = std::strerror(errno);
      r.bytes.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > maxBytes) {
      r.status = FileRead::Status::TooLarge;
      r.error = "more than " + std::to_string(maxBytes) + " bytes";
      r.bytes.clear();
      ::close(fd);
      return r;
    }
  }
  ::close(fd);
  r.bytes.resize(got);
  r.status = FileRead::Status::Ok;
  return r;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirAcceptsWrites(const std::string& dir, const WriteHook& hook) {
  const std::string probe = dir + ".marovane-probe-" + std::to_string(::getpid());
  if (!Allowed(hook, probe, WriteStep::Open)) return false;
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::optional<int64_t> ModifiedTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return Nanoseconds(st.st_mtim);
}

int RemoveStaleTemps(const std::string& linkOrPath) {
  const std::string path = ReplaceTarget(linkOrPath);
  const std::string dir = DirOf(path);
  const std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  int removed = 0;
  while (const struct dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    unsigned long pid = 0;
    if (!IsTempNameOf(name, base, pid)) continue;
    const std::string full = (dir == "/" ? "/" : dir + "/") + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const bool gone = pid == 0 || pid > static_cast<unsigned long>(INT32_MAX) ||
                      (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    const bool old = Nanoseconds(now) - Nanoseconds(st.st_mtim) > kStaleTempNs;
    if ((gone || old) && ::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace marovane::host
