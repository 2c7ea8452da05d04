// The Windows entry: the command line, the native backend with the resources built into the
// executable, then the game's run (app/game_run.h).
#include "shell/win32/win32_platform.h"

#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"
#include "shell/win32/wide.h"

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int argc = 0;
  if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; ++i) args.push_back(marovane::win32::WideToUtf8(argv[i]));
    LocalFree(argv);
  }
  return args;
}

// A windowed program has no console of its own: the text goes to the standard handle when the
// caller redirected it, else to the console the program was started from, else into a
// message box. Returns whether it was written.
bool Tell(const std::string& text, DWORD stdHandle, bool isError) {
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  auto write = [&](HANDLE h) {
    DWORD done = 0;
    return h && h != INVALID_HANDLE_VALUE &&
           WriteFile(h, crlf.data(), static_cast<DWORD>(crlf.size()), &done, nullptr) &&
           done == crlf.size();
  };
  if (HANDLE h = GetStdHandle(stdHandle); h && h != INVALID_HANDLE_VALUE) return write(h);
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE con = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    const bool ok = write(con);
    if (con != INVALID_HANDLE_VALUE) CloseHandle(con);
    FreeConsole();
    return ok;
  }
  return MessageBoxW(nullptr, marovane::win32::Utf8ToWide(text).c_str(), L"Marovane",
                     MB_OK | (isError ? MB_ICONERROR : MB_ICONINFORMATION)) != 0;
}

// Per-monitor DPI awareness where Windows has it (10 1703 on), else the system-wide kind.
void DeclareDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; fails harmlessly when the manifest set it.
    if (set && (set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4))) ||
                GetLastError() == ERROR_ACCESS_DENIED))
      return;
  }
  SetProcessDPIAware();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace marovane;
  const CommandLine cmd = ParseCommandLine(Arguments());
  switch (cmd.action) {
    case CommandLine::Action::Help:
      return Tell(HelpText(), STD_OUTPUT_HANDLE, false) ? 0 : 1;
    case CommandLine::Action::Version:
      return Tell(VersionText(), STD_OUTPUT_HANDLE, false) ? 0 : 1;
    case CommandLine::Action::Misuse:
      Tell(MisuseText(cmd), STD_ERROR_HANDLE, true);
      return kMisuseStatus;
    case CommandLine::Action::Run: break;
  }
  // Every coordinate is a pixel: the system must not stretch the window on any monitor (the
  // manifest says so too; this covers a copy run without it).
  DeclareDpiAware();
  win32::Win32Platform plat(instance, cmd.options);
  TMarovaneFm fm(plat, EmbeddedResources());
  GameRun run(fm);
  LARGE_INTEGER clock;
  QueryPerformanceCounter(&clock);
  // MAROVANE_SEED=N fixes the random seed, for tests that compare two runs' pictures.
  uint64_t seed = static_cast<uint64_t>(clock.QuadPart);
  if (const char* s = std::getenv("MAROVANE_SEED"); s && *s) seed = std::strtoull(s, nullptr, 10);
  plat.onEndSession = [&fm, &run] {
    fm.CloseUnattended = true;  // the session ends: no dialog may hold it up
    run.Destroy();
  };
  return run.Run(seed);
}
