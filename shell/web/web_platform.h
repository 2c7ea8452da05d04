// The Platform interface in a web page: the window is a canvas, the clock performance.now(),
// sound Web Audio, the records localStorage, documents new tabs and the saved picture a
// download. The page's scripts (web/) do the browser's side of each call through the
// functions of host_imports.h; input reaches the game through Push* from shell/web/main_web.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform.h"

namespace marovane {

// The opaque part of a w x h window whose outline is the union of `boxes`: one byte a pixel,
// 1 inside, 0 outside. With no boxes the whole window is opaque.
std::vector<uint8_t> ShapeMask(const std::vector<Rect>& boxes, int w, int h);

// The alpha of each canvas pixel as the top byte of a word: 0xFF000000 inside the mask, 0
// outside.
std::vector<uint32_t> AlphaWords(const std::vector<uint8_t>& mask);

// Converts rectangle `r` of `src` (0x00RRGGBB) into canvas pixels (bytes R, G, B, A, the alpha
// from `alpha`, of src's size) in `rgba`, a buffer of src's size. `r` must lie inside `src`.
void ToCanvasPixels(const Bitmap& src, const std::vector<uint32_t>& alpha, const Rect& r,
                    uint32_t* rgba);

// The buttons of the browser's standard gamepad layout (bit n for its button n) as the
// game's pad buttons (PadBit); the triggers, which the game does not use, are dropped.
unsigned PadButtonsOfStandardLayout(unsigned standard);

// Where the game's paths live in the page: the records under this folder are localStorage
// entries, and documents beside the page are its URLs.
inline constexpr const char* kWebExeDir = "/marovane/";
// A path the save dialog answers with: written, it becomes a download of that name.
inline constexpr const char* kWebDownloadDir = "/downloads/";
// What TickCount reads when the page has just loaded: past the largest tick interval (Speed is
// 16-bit), so the first tick is due at once.
inline constexpr uint64_t kTickCountStart = 65536;

// The localStorage key of a file of the game's folder; nothing for any other path.
std::optional<std::string> StorageKeyOf(const std::string& path);

class WebPlatform : public Platform {
 public:
  WebPlatform();

  void CreateWindow(int w, int h, const std::string& title) override;
  void ShowWindow() override;
  Bitmap& Surface() override { return surface_; }
  void Present() override;
  void SetWindowShape(const std::vector<Rect>& boxes) override;
  Point WindowPos() override { return pos_; }
  void SetWindowPos(int left, int top) override;
  void Minimize() override;
  Point ScreenSize() override;
  void SetPointer(int screenX, int screenY) override;

  bool PollEvent(Event& e) override;
  void WaitEvent(uint32_t ms) override;
  uint32_t TickCount() override;
  InputSample SampleInput() override;

  void LoadClip(int i, std::span<const uint8_t> wav) override;
  void PlayClip(int i) override;
  void StopClip() override;
  bool OpenMusic(const std::string& path, std::string& error) override;
  void PlayMusic() override;

  void OpenDocument(const std::string& path) override;
  void StartSaveDialog(const std::string& suggestedPath) override;
  void ShowMessage(const std::string& text) override;
  void Warn(const std::string& line) override;
  std::string ExecutableDir() override { return kWebExeDir; }
  std::string UserDataDir() override { return ""; }

  // Files of the game's folder are localStorage entries ("marovane/" + name); a file written
  // under kWebDownloadDir is a download; files beside the page (the music) exist as the page
  // lists them.
  FileRead ReadFile(const std::string& path, size_t maxBytes) override;
  bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) override;
  bool FileExists(const std::string& path) override;
  bool DirAcceptsWrites(const std::string& dir) override;
  // The page keeps its records in one place only, so no two copies need ordering; a stored
  // file counts as written at time 0.
  std::optional<int64_t> ModifiedTime(const std::string& path) override {
    return FileExists(path) ? std::optional<int64_t>(0) : std::nullopt;
  }
  // The browser's storage replaces a value in one step and leaves no temporary files.
  int RemoveStaleTemps(const std::string&) override { return 0; }

  // --- from the page ---
  // Queues an event; a move replaces a move still waiting at the end of the queue, so a
  // fast pointer never piles up moves the game would handle one by one.
  void PushEvent(const Event& e);
  // How many of the browser's pads the game reads.
  static constexpr int kPads = 4;

  // The held keys as a bit set, bit n for PolledKey n.
  void SetHeldKeys(unsigned bits) { held_ = bits; }
  void SetFocus(bool focus) { focus_ = focus; }

 private:
  Bitmap surface_;
  std::vector<Rect> damage_;
  std::vector<uint8_t> mask_;
  std::vector<uint32_t> alpha_;  // the mask as alpha words
  std::vector<uint32_t> rgba_;  // the canvas's pixels, shared with the page
  std::vector<int32_t> rects_;  // the same as 4 numbers each, for the page
  Point pos_{0, 0};
  std::deque<Event> events_;
  unsigned held_ = 0;
  bool focus_ = false;
  // The pads' buttons (PadBit) at the last reading; none is known after a time without the
  // focus, so a button held when the focus comes back sends no key.
  unsigned padButtons_[kPads] = {};
  bool padsKnown_ = false;

  void ReadPads(InputSample& in);
};

}  // namespace marovane
