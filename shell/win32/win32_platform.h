// The native Windows backend: the platform interface over user32, gdi32, winmm, shell32 and
// comdlg32, for the very same game code that runs on SDL2 elsewhere.
#pragma once

#include <windows.h>
#include <xinput.h>
#undef CreateWindow  // the interface's methods, not the Win32 macros
#undef ReplaceFile

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell/host_files.h"
#include "shell/options.h"
#include "shell/pad_map.h"
#include "shell/platform.h"
#include "shell/screen_scale.h"

namespace marovane::win32 {

// The Win32 region for a union of boxes (CreateRectRgn, then CombineRgn with RGN_OR); the
// caller owns it.
HRGN RegionFromBoxes(const std::vector<Rect>& boxes);

// The damaged rectangles worth pushing: clipped to the surface, empty and covered ones dropped.
std::vector<Rect> RectsToPush(const std::vector<Rect>& damage, int width, int height);

// The game's key code for a WM_KEYDOWN virtual key.
int GameKey(WPARAM virtualKey);

// An XInput pad's held controls, its stick's y turned downwards.
PadState PadFromXInput(const XINPUT_GAMEPAD& pad);
// The key codes of the buttons that are down in `now` and were up in `before`.
std::vector<int> PadKeysPressed(WORD before, WORD now);

class Win32Platform final : public Platform {
 public:
  // `options` are the command line's choices.
  explicit Win32Platform(HINSTANCE instance, const Options& options = {});
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  void CreateWindow(int w, int h, const std::string& title) override;
  void ShowWindow() override;
  Bitmap& Surface() override { return surface_; }
  const Options& options() const { return options_; }
  void Present() override;
  void SetWindowShape(const std::vector<Rect>& boxes) override;
  Point WindowPos() override;
  void SetWindowPos(int left, int top) override;
  void Minimize() override;
  Point ScreenSize() override;
  void SetPointer(int screenX, int screenY) override;

  bool PollEvent(Event& e) override;
  void WaitEvent(uint32_t ms) override;
  uint32_t TickCount() override;
  InputSample SampleInput() override;
  // The single answers that make up a sample.
  bool KeyHeld(PolledKey k);
  bool HasFocus();
  // The window's scale factor (1 until the window exists).
  int Scale() const { return scale_.n(); }

  void LoadClip(int i, std::span<const uint8_t> wav) override;
  void PlayClip(int i) override;
  void StopClip() override;
  bool OpenMusic(const std::string& path, std::string& error) override;
  void PlayMusic() override;

  void OpenDocument(const std::string& path) override;
  void StartSaveDialog(const std::string& suggestedPath) override;
  void ShowMessage(const std::string& text) override;
  void Warn(const std::string& line) override;
  std::string ExecutableDir() override;
  std::string UserDataDir() override;
  FileRead ReadFile(const std::string& path, size_t maxBytes) override {
    return host::ReadFile(path, maxBytes);
  }
  bool ReplaceFile(const std::string& path, std::string_view bytes,
                   std::string& error) override {
    return host::ReplaceFile(path, bytes, error);
  }
  bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                  std::string& error) override {
    return host::UpdateFile(path, maxBytes, update, error);
  }
  bool FileExists(const std::string& path) override { return host::FileExists(path); }
  bool DirAcceptsWrites(const std::string& dir) override { return host::DirAcceptsWrites(dir); }
  std::optional<int64_t> ModifiedTime(const std::string& path) override {
    return host::ModifiedTime(path);
  }
  int RemoveStaleTemps(const std::string& path) override { return host::RemoveStaleTemps(path); }

  HWND Handle() const { return hwnd_; }
  // Runs when Windows ends the session: the process is killed once the handler returns, so
  // whatever must survive (the records) is written from here.
  std::function<void()> onEndSession;

 private:
  Options options_;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  void Push(Event e);
  void PushMouse(Event::Type type, MouseButton button, WPARAM wp, LPARAM lp);
  void CreateSurface(int w, int h);
  void ReleaseSurface();
  // Where the window stands on the screen, in screen pixels.
  Point ScreenPos();
  // Copies a rectangle of the surface's section (in game pixels) to the window.
  void Blit(HDC dc, const Rect& r);
  // Game pads through XInput, when the system has it: held controls, and key events for new
  // button presses (with the focus, like keys).
  void PollPads(bool withEvents);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HDC memDc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  uint32_t* dibBits_ = nullptr;  // top-down 32-bit rows, BB GG RR 00 in memory: our 0x00RRGGBB
  Bitmap surface_;
  std::vector<Rect> damage_;
  std::deque<Event> queue_;
  std::map<int, std::vector<uint8_t>> clips_;
  std::thread dialog_;       // the save dialog, while it is open
  std::string dialogAnswer_;  // written by that thread, read after it has been joined
  std::atomic<DWORD> dialogThread_{0};
  std::atomic<bool> dialogDone_{false};
  bool musicOpen_ = false;
  bool minimised_ = false;
  ScreenScale scale_;
  using XInputGetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
  XInputGetStateFn xinputGetState_ = nullptr;
  WORD padButtons_[XUSER_MAX_COUNT] = {};
  bool padConnected_[XUSER_MAX_COUNT] = {};
  PadState padHeld_[XUSER_MAX_COUNT];
  DWORD padLastScan_ = 0;  // when the empty slots were last looked at
};

}  // namespace marovane::win32
