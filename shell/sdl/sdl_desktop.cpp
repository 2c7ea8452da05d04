// Desktop services over SDL2 and the system: the manual, the save dialog, messages, folders.
#include "shell/sdl/sdl_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace marovane {

namespace {

// A file:// URL for an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUrl(const std::string& path) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).string();
  if (ec) abs = path;
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char ch : abs) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      url += static_cast<char>(ch);
    } else {
      url += '%';
      url += kHex[ch >> 4];
      url += kHex[ch & 15];
    }
  }
  return url;
}

// The user's pictures folder: XDG_PICTURES_DIR, else ~/Pictures when it exists; empty if none.
std::string PicturesDir() {
  std::error_code ec;
  if (const char* d = std::getenv("XDG_PICTURES_DIR");
      d && *d && std::filesystem::is_directory(d, ec))
    return std::string(d) + "/";
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::string p = std::string(home) + "/Pictures";
    if (std::filesystem::is_directory(p, ec)) return p + "/";
  }
  return {};
}

// `dir` + the file name of `suggested`, numbered "-2", "-3", ... until no file has the name.
std::string FreeNameIn(const std::string& dir, const std::string& suggested) {
  const std::filesystem::path name = std::filesystem::path(suggested).filename();
  std::string stem = name.stem().string(), ext = name.extension().string();
  if (stem.empty()) stem = "Marovane";
  if (ext.empty()) ext = ".bmp";
  std::error_code ec;
  std::string candidate = dir + stem + ext;
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
    candidate = dir + stem + "-" + std::to_string(n) + ext;
  return candidate;
}

// The game ignores SIGPIPE; the programs it starts get the default back.
struct SpawnAttributes {
  posix_spawnattr_t a;
  SpawnAttributes() {
    posix_spawnattr_init(&a);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigdefault(&a, &pipe);
    posix_spawnattr_setflags(&a, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&a); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

}  // namespace

// --- the desktop ---

// Mended: the desktop's opener (xdg-open) runs without a shell, with the file's URL as its one
// argument; the loop collects its exit status (PollOpeners), and when nothing could open the
// file the player is told where it is. What the opener and the programs it starts print is
// theirs, not the game's: their output goes to /dev/null.
void SdlPlatform::OpenDocument(const std::string& path) {
  const std::string url = FileUrl(path);
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  SpawnAttributes attr;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr.a, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    TellCannotOpen(path, rc == ENOENT ? "xdg-open is not installed"
                                      : std::string("xdg-open cannot start: ") + std::strerror(rc));
    return;
  }
  openers_.push_back({pid, path});
}

void SdlPlatform::PollOpeners() {
  for (size_t i = 0; i < openers_.size();) {
    int status = 0;
    if (waitpid(openers_[i].pid, &status, WNOHANG) != openers_[i].pid) {
      ++i;
      continue;
    }
    const std::string path = openers_[i].path;
    openers_.erase(openers_.begin() + static_cast<long>(i));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
    TellCannotOpen(path, WIFEXITED(status)
                             ? "xdg-open failed with status " + std::to_string(WEXITSTATUS(status))
                             : std::string("xdg-open was stopped"));
  }
}

void SdlPlatform::TellCannotOpen(const std::string& path, const std::string& reason) {
  ShowMessage("No program could open this file (" + reason +
              "). Open it with any text viewer:\n" + path);
}

// The dialog's answer comes on its stdout, a pipe the loop reads; its warnings (a desktop's
// settings daemon missing, and the like) go to /dev/null, not to the game's stderr.
bool SdlPlatform::SpawnDialog(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  SpawnAttributes attr;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr.a, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  dialogPid_ = pid;
  dialogFd_ = fds[0];
  dialogEof_ = false;
  dialogOut_.clear();
  return true;
}

void SdlPlatform::StartSaveDialog(const std::string& suggestedPath) {
  if (dialogPid_ > 0) return;  // one dialog at a time
  if (SpawnDialog({"zenity", "--file-selection", "--save", "--confirm-overwrite",
                   "--title=Save the picture", "--filename=" + suggestedPath,
                   "--file-filter=Bitmap pictures (*.bmp) | *.bmp"}))
    return;
  if (SpawnDialog({"kdialog", "--title", "Save the picture", "--getsavefilename", suggestedPath,
                   "*.bmp|Bitmap pictures"}))
    return;
  FinishDialogWithoutProgram(suggestedPath);
}

// Mended: with no dialog program the picture still gets saved, under a name that overwrites
// nothing, and the player is told where.
void SdlPlatform::FinishDialogWithoutProgram(const std::string& suggestedPath) {
  std::string dir = PicturesDir();
  if (dir.empty() && MakeUserDataDir()) dir = UserDataDir();
  if (dir.empty()) dir = ExecutableDir();
  const std::string path = FreeNameIn(dir, suggestedPath);
  ShowMessage("No file dialog (zenity or kdialog) is installed, so the picture is saved as\n" +
              path);
  Event e;
  e.type = Event::Type::DialogClosed;
  e.text = path;
  pending_.push_back(e);
}

bool SdlPlatform::PollDialog(Event& e) {
  if (dialogPid_ <= 0) return false;
  char buf[512];
  while (!dialogEof_) {
    const ssize_t n = read(dialogFd_, buf, sizeof buf);
    if (n > 0) {
      dialogOut_.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      dialogEof_ = true;
    } else {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      dialogEof_ = true;
    }
  }
  int status = 0;
  if (waitpid(dialogPid_, &status, WNOHANG) != dialogPid_) return false;
  close(dialogFd_);
  dialogFd_ = -1;
  dialogPid_ = -1;
  // The answer is the first line; a cancel (or any failure) gives none.
  std::string path = dialogOut_.substr(0, dialogOut_.find('\n'));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) path.clear();
  // The dialog adds no extension of its own: a name without one gets ".bmp". The dialog asked
  // about the bare name only, so a picture that already has the full name is kept and a free
  // name beside it is taken instead.
  if (!path.empty() && std::filesystem::path(path).extension().empty()) {
    std::error_code ec;
    if (std::filesystem::exists(path + ".bmp", ec)) {
      const std::filesystem::path bare(path);
      std::string dir = bare.parent_path().string();
      if (!dir.empty() && dir.back() != '/') dir += '/';
      path = FreeNameIn(dir, bare.filename().string() + ".bmp");
      ShowMessage("A picture of that name already exists, so this one is saved as\n" + path);
    } else {
      path += ".bmp";
    }
  }
  e = Event{};
  e.type = Event::Type::DialogClosed;
  e.text = path;
  return true;
}

// Once a close signal has come nobody waits for a box: the text goes to stderr. A signal
// that comes while the box is shown closes it (MessageBoxWatch), and the text goes there too.
void SdlPlatform::ShowMessage(const std::string& text) {
  SDL_Window* parent =
      window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) ? window_ : nullptr;
  bool shown = false;
  if (!CloseSignalled()) {
    const MessageBoxWatch watch;
    shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Marovane", text.c_str(),
                                     parent) == 0;
  }
  if (!shown) std::fprintf(stderr, "Marovane: %s\n", text.c_str());
}

void SdlPlatform::Warn(const std::string& line) {
  if (holdWarnings_)
    heldWarnings_.push_back(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SdlPlatform::WarnAhead(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void SdlPlatform::HoldWarnings(bool hold) {
  holdWarnings_ = hold;
  if (hold) return;
  for (const std::string& line : heldWarnings_) std::fprintf(stderr, "%s\n", line.c_str());
  heldWarnings_.clear();
}

std::string SdlPlatform::ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  return dir;
}

// $XDG_DATA_HOME/Marovane/, else ~/.local/share/Marovane/ (where SDL's preference path
// lies, which would make the folders at once, even when the game never writes there).
std::string SdlPlatform::UserDataDir() {
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d)
    return std::string(d) + (std::string(d).back() == '/' ? "" : "/") + "Marovane/";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + (std::string(home).back() == '/' ? "" : "/") +
           ".local/share/Marovane/";
  return {};
}

// The folder and any missing parent, private to the player as the preference path makes it.
bool SdlPlatform::MakeUserDataDir() {
  const std::string dir = UserDataDir();
  if (dir.empty()) return false;
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1)) {
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace marovane
