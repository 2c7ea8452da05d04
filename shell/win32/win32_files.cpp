// The host's files on Windows: wide paths, and the atomic replace done with CreateFileW,
// FlushFileBuffers and MoveFileExW, step for step as elsewhere.
#include <windows.h>
#undef CreateWindow  // the interface's methods, not the Win32 macros
#undef ReplaceFile
#include <process.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <cwchar>

#include "shell/host_files.h"
#include "shell/paths.h"
#include "shell/win32/wide.h"

namespace marovane {

namespace {

constexpr size_t kShortPathLimit = 240;  // MAX_PATH, less room for a directory's 8.3 names

// The wide form of a path for the file API. A long one is made absolute and prefixed with
// "\\?\" (without it Windows refuses paths longer than MAX_PATH).
std::wstring FileApiPath(const std::string& path) {
  std::wstring wide = win32::Utf8ToWide(path);
  if (wide.size() < kShortPathLimit || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// Closes the file however the function is left, also when a hook throws.
struct FileHandle {
  HANDLE h = INVALID_HANDLE_VALUE;
  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  bool Valid() const { return h != INVALID_HANDLE_VALUE; }
  BOOL Close() {
    const BOOL ok = Valid() ? CloseHandle(h) : TRUE;
    h = INVALID_HANDLE_VALUE;
    return ok;
  }
};

bool Allowed(const WriteHook& hook, const std::string& path, WriteStep step) {
  if (!hook || hook(path, step)) return true;
  SetLastError(ERROR_WRITE_FAULT);  // the step fails as the system call would
  return false;
}

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message = text ? text : L"error " + std::to_wstring(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return win32::WideToUtf8(message);
}

std::string Why(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + SystemMessage(GetLastError());
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Puts the temporary file in place of `path` in one step. An existing file is replaced with
// ReplaceFile, so the new one keeps its attributes and access rights (as a replaced file keeps
// its mode elsewhere); a new one is moved there. Write-through returns only once the move is on
// disk, which is what flushing the directory does elsewhere.
bool MoveOnto(const std::string& temp, const std::string& path) {
  const std::wstring from = FileApiPath(temp), to = FileApiPath(path);
  if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr))
    return true;
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& utf8) { return FileApiPath(utf8); }

namespace host {

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 const WriteHook& hook) {
  // A name of our own beside the target, so the move never crosses volumes.
  static unsigned serial = 0;
  std::string temp;
  FileHandle file;
  for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
    temp = path + ".tmp" + std::to_string(_getpid()) + "-" + std::to_string(serial++);
    if (!Allowed(hook, path, WriteStep::Open)) break;
    file.h = CreateFileW(FileApiPath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!file.Valid()) {
    error = Why("cannot create", temp);
    return false;
  }
  const auto fail = [&](const char* what) {
    error = Why(what, temp);
    file.Close();
    DeleteFileW(FileApiPath(temp).c_str());
    return false;
  };
  if (!Allowed(hook, path, WriteStep::Write)) {
    WriteAll(file.h, bytes.substr(0, bytes.size() / 2));  // as a full disk would leave it
    return fail("cannot write");
  }
  if (!WriteAll(file.h, bytes)) return fail("cannot write");
  if (!Allowed(hook, path, WriteStep::Sync) || !FlushFileBuffers(file.h))
    return fail("cannot flush");
  const bool closeAllowed = Allowed(hook, path, WriteStep::Close);
  const BOOL closed = file.Close();
  if (!closeAllowed || !closed) return fail("cannot close");
  if (!Allowed(hook, path, WriteStep::Rename) || !MoveOnto(temp, path))
    return fail("cannot rename onto");
  Allowed(hook, path, WriteStep::SyncDir);  // nothing more to flush here
  return true;
}

// Copies of the game updating the same file take turns through a named mutex of this session,
// named after the file's full path; one held too long is not waited for without end.
bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                std::string& error, const WriteHook& hook) {
  std::wstring full = FileApiPath(path);
  std::wstring absolute(GetFullPathNameW(full.c_str(), 0, nullptr, nullptr), L'\0');
  absolute.resize(GetFullPathNameW(full.c_str(), static_cast<DWORD>(absolute.size()),
                                   absolute.data(), nullptr));
  uint64_t hash = 1469598103934665603u;  // FNV-1a over the path, without regard to case
  for (wchar_t ch : absolute.empty() ? full : absolute) {
    hash ^= static_cast<uint64_t>(towlower(ch));
    hash *= 1099511628211u;
  }
  wchar_t name[64];
  swprintf(name, 64, L"Local\\Marovane-records-%016llx", static_cast<unsigned long long>(hash));
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  const bool held = mutex && WaitForSingleObject(mutex, 3000) != WAIT_TIMEOUT;
  const FileRead current = ReadFile(path, maxBytes);
  const std::optional<std::string> bytes = update(current, error);
  const bool ok = bytes && ReplaceFile(path, *bytes, error, hook);
  if (held) ReleaseMutex(mutex);
  if (mutex) CloseHandle(mutex);
  return ok;
}

FileRead ReadFile(const std::string& path, size_t maxBytes) {
  FileRead r;
  FileHandle file;
  // Shared for writing and deleting too: another copy of the game may replace the file while
  // this one reads it (the reader keeps the old content whole).
  file.h = CreateFileW(FileApiPath(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!file.Valid()) {
    const DWORD code = GetLastError();
    r.status = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                   ? FileRead::Status::Missing
                   : FileRead::Status::Unreadable;
    const DWORD a = GetFileAttributesW(FileApiPath(path).c_str());
    r.error = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? "it is a folder"
                                                                             : SystemMessage(code);
    return r;
  }
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ::ReadFile(file.h, buffer, sizeof buffer, &got, nullptr)) && got > 0) {
    r.bytes.append(buffer, got);
    if (r.bytes.size() > maxBytes) {
      r.status = FileRead::Status::TooLarge;
      r.error = "more than " + std::to_string(maxBytes) + " bytes";
      r.bytes.clear();
      return r;
    }
  }
  if (!ok) {
    r.status = FileRead::Status::Unreadable;
    r.error = SystemMessage(GetLastError());
    r.bytes.clear();
    return r;
  }
  r.status = FileRead::Status::Ok;
  return r;
}

bool FileExists(const std::string& path) {
  const DWORD a = GetFileAttributesW(FileApiPath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirAcceptsWrites(const std::string& dir, const WriteHook& hook) {
  const std::string probe = dir + ".marovane-probe-" + std::to_string(_getpid());
  if (!Allowed(hook, probe, WriteStep::Open)) return false;
  FileHandle file;
  file.h = CreateFileW(FileApiPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  return file.Valid();
}

namespace {
constexpr int64_t kStaleTemp100ns = int64_t{60} * 10000000;
int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
}
}  // namespace

std::optional<int64_t> ModifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(FileApiPath(path).c_str(), GetFileExInfoStandard, &a) ||
      (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return Ticks(a.ftLastWriteTime) * 100;  // 100 ns units since 1601
}

int RemoveStaleTemps(const std::string& path) {
  const size_t sep = path.find_last_of("\\/");
  const std::string dir = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  const std::string base = path.substr(sep == std::string::npos ? 0 : sep + 1);
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(FileApiPath(path + ".tmp*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FILETIME nowFt;
  GetSystemTimeAsFileTime(&nowFt);
  int removed = 0;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    const std::string name = win32::WideToUtf8(found.cFileName);
    unsigned long pid = 0;
    if (!IsTempNameOf(name, base, pid)) continue;
    bool gone = true;
    if (HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid))) {
      DWORD code = 0;
      gone = GetExitCodeProcess(p, &code) && code != STILL_ACTIVE;
      CloseHandle(p);
    } else {
      gone = GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    }
    const bool old = Ticks(nowFt) - Ticks(found.ftLastWriteTime) > kStaleTemp100ns;
    if ((gone || old) && DeleteFileW(FileApiPath(dir + name).c_str())) ++removed;
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return removed;
}

}  // namespace host
}  // namespace marovane
