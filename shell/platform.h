// Everything the game takes from the operating system, as one short interface.
// The SDL2, Win32 and web (browser) backends implement it for the real game, the fake one for
// tests and the simulator. The form calls it at start-up (window, clips, music, files), as each tick starts
// (the clock and the input sample) and presents, from the input handlers (pointer, window,
// desktop) and at close (the clip stop, the records file); the message loop polls and waits
// for its events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/raster.h"

namespace marovane {

// Virtual key codes of key events: letters and digits are their upper-case character codes.
namespace vk {
constexpr int kBack = 0x08;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kDelete = 0x2E;
constexpr int kMinus = 0xBD;
}  // namespace vk

enum class MouseButton { Left, Right, Middle };

// The keys the ticks poll.
enum class PolledKey { Left, Right, Up, Down, Space };

struct Event {
  enum class Type {
    Close,         // the window manager, a signal or the platform asks the game to end
    MouseDown,     // button, shift, x, y in window coordinates
    MouseUp,       // button, shift, x, y
    MouseMove,     // x, y in window coordinates (also outside the window while captured)
    KeyDown,       // key (virtual key code), shift
    Paint,         // the window must be repainted whole
    Restored,      // the window came back from being minimised
    Minimised,     // the window was minimised (by the game's button or the desktop)
    MusicEnded,    // a music play request ended
    DialogClosed,  // the save dialog closed: text is the chosen path, empty when cancelled
  };
  Type type = Type::Paint;
  MouseButton button = MouseButton::Left;
  bool shift = false;
  int x = 0, y = 0;
  int key = 0;
  std::string text;
  // Close: asked by a signal, the end of the session or the loss of the display rather than
  // by the player, so nothing may wait for an answer.
  bool unattended = false;
};

// The polled keys and the focus, as sampled once when a tick starts: every read of that tick
// sees the same answer.
struct InputSample {
  bool left = false, right = false, up = false, down = false, space = false;
  bool focus = false;  // the main window holds the keyboard focus
  bool Held(PolledKey k) const {
    switch (k) {
      case PolledKey::Left: return left;
      case PolledKey::Right: return right;
      case PolledKey::Up: return up;
      case PolledKey::Down: return down;
      case PolledKey::Space: return space;
    }
    return false;
  }
  void Set(PolledKey k, bool down_) {
    switch (k) {
      case PolledKey::Left: left = down_; break;
      case PolledKey::Right: right = down_; break;
      case PolledKey::Up: up = down_; break;
      case PolledKey::Down: down = down_; break;
      case PolledKey::Space: space = down_; break;
    }
  }
  bool operator==(const InputSample&) const = default;
};

// What reading a whole file gave.
struct FileRead {
  enum class Status {
    Ok,          // bytes holds the whole file
    Missing,     // there is no such file
    Unreadable,  // it exists but could not be read (error says why)
    TooLarge,    // it is larger than the caller's limit (error says how large)
  };
  Status status = Status::Missing;
  std::string bytes;
  std::string error;
  bool link = false;  // the path is a symbolic link: this is the file it points to
};

// What an update makes of a file's current content: the new bytes, or nothing (with `error`
// saying why) to leave the file as it is.
using FileUpdate =
    std::function<std::optional<std::string>(const FileRead& current, std::string& error)>;

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- main window ---
  // Creates the borderless window, hidden, with a client area of w x h.
  virtual void CreateWindow(int w, int h, const std::string& title) = 0;
  virtual void ShowWindow() = 0;
  // The window's surface: copies onto it are visible at the next Present. Its damage list
  // collects what changed.
  virtual Bitmap& Surface() = 0;
  // Pushes the changed parts of the surface to the screen.
  virtual void Present() = 0;
  // The outline: the window consists of the union of these boxes.
  virtual void SetWindowShape(const std::vector<Rect>& boxes) = 0;
  virtual Point WindowPos() = 0;
  virtual void SetWindowPos(int left, int top) = 0;
  virtual void Minimize() = 0;
  virtual Point ScreenSize() = 0;
  virtual void SetPointer(int screenX, int screenY) = 0;
  // Where a left press would start a drag of the window now (window coordinates). A desktop
  // that moves windows only itself (Wayland) is handed such presses instead of the game.
  virtual void SetDragTest(std::function<bool(int x, int y)> startsDrag) { (void)startsDrag; }

  // --- input and time ---
  virtual bool PollEvent(Event& e) = 0;
  // Waits until an event is pending or `ms` milliseconds have passed.
  virtual void WaitEvent(uint32_t ms) = 0;
  // Waits until an event is pending or the millisecond counter reaches `due`. A platform with
  // a finer clock wakes at the due moment itself, not up to a millisecond after it.
  virtual void WaitUntil(uint32_t due) {
    const auto ahead = static_cast<int32_t>(due - TickCount());
    if (ahead > 0) WaitEvent(static_cast<uint32_t>(ahead));
  }
  // Milliseconds since some fixed start, unsigned 32-bit, wrapping.
  virtual uint32_t TickCount() = 0;
  // The held keys and the focus at this moment. The game calls it once as each tick starts
  // (a replay recorder marks the ticks by it).
  virtual InputSample SampleInput() = 0;

  // --- sound ---
  // Keeps clip i ready to play from the memory image of a RIFF WAVE file.
  virtual void LoadClip(int i, std::span<const uint8_t> wav) = 0;
  // Stops any clip that sounds, then starts clip i without waiting.
  virtual void PlayClip(int i) = 0;
  // Stops any clip that sounds; returns once it is silent.
  virtual void StopClip() = 0;
  // Opens a MIDI file for playing; false with a message when it cannot be played.
  virtual bool OpenMusic(const std::string& path, std::string& error) = 0;
  // Plays the opened music from its start; a MusicEnded event follows its end.
  virtual void PlayMusic() = 0;

  // --- the desktop ---
  // Opens a document with the desktop's default program.
  virtual void OpenDocument(const std::string& path) = 0;
  // Starts the save-file dialog; a DialogClosed event brings the answer.
  virtual void StartSaveDialog(const std::string& suggestedPath) = 0;
  // Shows a message to the player and returns when it is dismissed.
  virtual void ShowMessage(const std::string& text) = 0;
  // One line for the terminal (stderr), for problems that need no dialog.
  virtual void Warn(const std::string& line) = 0;
  // While held, Warn lines wait; releasing writes the waiting ones in order. WarnAhead writes
  // its line at once, ahead of any that wait. (The start-up holds the lines of the steps after
  // one whose work it finishes later, which then warns ahead, so that every line keeps its
  // place.)
  virtual void HoldWarnings(bool hold) { (void)hold; }
  virtual void WarnAhead(const std::string& line) { Warn(line); }
  // The directory of the executable, ending with a separator.
  virtual std::string ExecutableDir() = 0;
  // The user's data directory for this game, ending with a separator; empty when there is
  // none. It need not exist yet: MakeUserDataDir makes it, just before something is written
  // there.
  virtual std::string UserDataDir() = 0;
  virtual bool MakeUserDataDir() { return true; }

  // --- files (paths in UTF-8) ---
  // The whole file, unless it is larger than `maxBytes`.
  virtual FileRead ReadFile(const std::string& path, size_t maxBytes) = 0;
  // Replaces the file so that at every moment it holds its old or its new content in whole
  // (a link is kept, and the file it points to is replaced). False with a reason on failure,
  // when the old content is still in place.
  virtual bool ReplaceFile(const std::string& path, std::string_view bytes,
                           std::string& error) = 0;
  // Reads the file and replaces it with what `update` makes of that content, as one step: other
  // copies of the game updating the same file wait for it (where the system has locks), so
  // nothing one of them wrote in between is lost. A link is written through only to a regular
  // file of the player's own; `update` sees the link in FileRead::link and judges the content.
  virtual bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                          std::string& error) {
    const FileRead current = ReadFile(path, maxBytes);
    const std::optional<std::string> bytes = update(current, error);
    return bytes && ReplaceFile(path, *bytes, error);
  }
  // Whether a regular file of that name exists.
  virtual bool FileExists(const std::string& path) = 0;
  // Whether a new file can be created in the directory (`dir` ends with a separator).
  virtual bool DirAcceptsWrites(const std::string& dir) = 0;
  // When the file (the one a link points to) was last written, in nanoseconds of some fixed
  // clock that only needs to order two files; nothing when there is no such regular file.
  virtual std::optional<int64_t> ModifiedTime(const std::string& path) = 0;
  // Removes the temporary files that interrupted replaces of `path` left beside it (or
  // beside the file a link points to): only names of ReplaceFile's own pattern, `path` +
  // ".tmp" + process id + "-" + number, whose process is gone or that are more than a minute
  // old. Returns how many were removed.
  virtual int RemoveStaleTemps(const std::string& path) = 0;
};

}  // namespace marovane
