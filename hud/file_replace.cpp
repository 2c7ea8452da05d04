// Replacing a file atomically: temporary file beside it, flushed to disk, renamed over it.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "hud/records.h"

namespace marovane {

WriteHook g_fileWriteHook;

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

}  // namespace

bool WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes, std::string& error,
                     const WriteHook& hook) {
  // A records file that is a link (kept in a synced folder, say) stays a link: the file it
  // points to is the one replaced.
  std::string path = linkOrPath;
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto target = std::filesystem::weakly_canonical(path, ec);
    if (!ec) path = target.string();
  }
  // A name of our own beside the target, so the rename never crosses file systems.
  static unsigned serial = 0;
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
  // A replaced file keeps its permissions.
  struct stat old;
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  if (!Allowed(hook, path, WriteStep::Write)) {
    WriteAll(fd, bytes.substr(0, bytes.size() / 2));  // as a full disk would leave it
    return fail("cannot write");
  }
  if (!WriteAll(fd, bytes)) return fail("cannot write");
  if (!Allowed(hook, path, WriteStep::Sync) || ::fsync(fd) != 0) return fail("cannot flush");
  const bool closeAllowed = Allowed(hook, path, WriteStep::Close);
  const int closed = ::close(fd);
  fd = -1;
  if (!closeAllowed || closed != 0) return fail("cannot close");
  if (!Allowed(hook, path, WriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0)
    return fail("cannot rename onto");
  // The new content is in place; flushing the directory makes the rename itself durable.
  // A failure here leaves a whole file either way, so it is not an error.
  if (Allowed(hook, path, WriteStep::SyncDir)) {
    const int dir = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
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

}  // namespace marovane
