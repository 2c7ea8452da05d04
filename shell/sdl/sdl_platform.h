// The Platform interface over SDL2 and SDL_mixer: the shaped window, input, time, sound,
// music and the desktop services (documents, the save dialog, message boxes).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/host_files.h"
#include "shell/options.h"
#include "shell/outline_rows.h"
#include "shell/platform.h"
#include "shell/screen_scale.h"

namespace marovane {

// The music's synthesiser (sdl_sound.cpp).
class MidiMusic;
// The X11 presenter (sdl_x11_present.h).
class X11ShmPresenter;
struct MidiMusicDeleter {
  void operator()(MidiMusic* m) const;
};

class SdlPlatform : public Platform {
 public:
  // Expects SDL's video subsystem to be initialised; opens the audio device itself (running
  // silently when there is none). `options` are the command line's choices.
  explicit SdlPlatform(const Options& options = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // SIGINT, SIGTERM, SIGHUP and SIGQUIT become an unattended Close event. SDL's own handlers
  // must be off (SDL_HINT_NO_SIGNAL_HANDLERS before SDL_Init): they report SIGINT and SIGTERM
  // as a quit that looks like the player's.
  static void CatchCloseSignals();
  // Whether a close signal has come.
  static bool CloseSignalled();
  // SDL's choices for this game's window that must be made before SDL_Init.
  static void PrepareVideo();
  // Called once when the connection to the X display is lost, before the program ends with
  // status 1: the game saves what it must there (the display cannot be used any more).
  void OnDisplayLost(std::function<void()> save);

  void CreateWindow(int w, int h, const std::string& title) override;
  void ShowWindow() override;
  Bitmap& Surface() override { return surface_; }
  void Present() override;
  void SetWindowShape(const std::vector<Rect>& boxes) override;
  Point WindowPos() override;
  void SetWindowPos(int left, int top) override;
  void Minimize() override;
  Point ScreenSize() override;
  void SetPointer(int screenX, int screenY) override;
  void SetDragTest(std::function<bool(int x, int y)> startsDrag) override;

  bool PollEvent(Event& e) override;
  void WaitEvent(uint32_t ms) override;
  void WaitUntil(uint32_t due) override;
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
  void HoldWarnings(bool hold) override;
  void WarnAhead(const std::string& line) override;
  std::string ExecutableDir() override;
  std::string UserDataDir() override;
  bool MakeUserDataDir() override;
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

  const Options& options() const { return options_; }
  // Whether a document opener started by OpenDocument has not ended yet.
  bool OpenerRunning() const { return !openers_.empty(); }
  // The window's scale factor (1 until the window exists).
  int Scale() const { return scale_.n(); }

 private:
  void OpenAudio();
  void CloseAudio();
  // The device is open only while something sounds or has sounded lately (sdl_sound.cpp):
  // OpenDevice opens it, EnsureDevice before a clip or the music, CloseIdleDevice at each wait.
  bool OpenDevice(std::string& failure, bool forMusic);
  bool EnsureDevice();
  void CloseIdleDevice();
  bool OpenRenderedLoop(const std::string& loopPath);
  // The shipped tune's bytes (generated from assets/Lunko.mid); empty when built without its
  // rendered loop.
  static std::span<const uint8_t> ShippedTune();
  // Where the window stands on the screen, in screen pixels.
  Point ScreenPos();
  void PresentShared();
  std::vector<SDL_Rect> TakeDamage(int w, int h);
  std::vector<SDL_Rect> CopyToScreen(uint8_t* pixels, int pitch, uint32_t format, int bpp,
                                     const std::vector<SDL_Rect>& rects);
  // The window for each kind of desktop (sdl_window_kinds.cpp): on X11 shaped, with the visual
  // the screen needs; on Wayland plain, moved by the compositor through the hit test.
  SDL_Window* CreateX11Window(const std::string& title, int sw, int sh, Uint32 flags);
  SDL_Window* CreateWaylandWindow(const std::string& title, int sw, int sh, Uint32 flags);
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* p, void* self);
  // Makes the window's pixels outside the outline transparent within `screen` (a rectangle
  // of `pixels` just written, in screen pixels), when `format` has an alpha channel.
  void ClearOutside(uint8_t* pixels, int pitch, uint32_t format, const SDL_Rect& screen);
  // The window manager keeps the window where it is: a drag in progress is handed to it.
  void HandDragToWindowManager();
  bool WindowManagerMoveEnded(Event& e);
  bool Translate(const SDL_Event& ev, Event& e);
  bool MusicEnded(Event& e);
  bool SynthesizeDragMove(Event& e);
  bool PollDialog(Event& e);
  bool SpawnDialog(const std::vector<std::string>& argv);
  void FinishDialogWithoutProgram(const std::string& suggestedPath);
  void PollOpeners();
  // Game pads (sdl_pad.cpp).
  void OpenPads();
  void ClosePads();
  bool TranslatePad(const SDL_Event& ev, Event& e);
  void MergePads(InputSample& in);
  void PollVirtualPad();
  void TellCannotOpen(const std::string& path, const std::string& reason);
  // While one lives, the process SDL forks for a message box is ended by a close signal and
  // by the game's end (sdl_input.cpp).
  struct MessageBoxWatch {
    MessageBoxWatch();
    ~MessageBoxWatch();
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;
  };

 protected:
  // Nanoseconds since the system started: the millisecond counter's clock.
  static uint64_t ClockNs();

 private:
  Options options_;
  SDL_Window* window_ = nullptr;
  bool shaped_ = false;     // the window was created as a shaped window
  bool hasShape_ = false;   // its shape has been applied
  bool minimised_ = false;  // a minimise was seen and no restore since
  bool surfaceWarned_ = false;
  bool wayland_ = false;          // a native Wayland window: the compositor places it
  bool selfMoveIgnored_ = false;  // the window manager ignored a move of the game's own
  bool wmMoving_ = false;         // the window manager moves the window for this press
  OutlineRows outline_;           // the outline in screen pixels, once the shape is set
  std::function<bool(int, int)> dragTest_;
  Point pos_{0, 0};         // where the game last put the window, in screen pixels
  ScreenScale scale_;
  std::vector<uint8_t> scaleRow_;  // one converted source row, for the scaled present
  std::unique_ptr<X11ShmPresenter> presenter_;  // null: SDL's window surface presents
  bool presenterTried_ = false;
  Bitmap surface_;
  std::vector<Rect> damage_;

  // The left button is held: the window may be dragged, so the pointer is polled.
  bool leftHeld_ = false;
  Point lastGlobal_{-1, -1};

  bool audio_ = false;       // sound works: the device opened at start-up
  bool deviceOpen_ = false;  // the device is open now
  bool deviceForMusic_ = false;  // it was opened with the music's buffer
  bool reopenTold_ = false;  // a failed reopening has been reported
  uint64_t lastSoundMs_ = 0;  // SDL ticks when something last sounded
  std::vector<Mix_Chunk*> clips_;
  std::unique_ptr<MidiMusic, MidiMusicDeleter> music_;
  Mix_Music* loop_ = nullptr;  // the shipped tune's rendered loop, streamed
  uint64_t musicStarted_ = 0;  // SDL ticks when the music was last started
  std::string soundFont_;      // empty when none was found
  std::string soundFontProblem_;  // why a soundfont that was found cannot be used
  uint32_t musicEndedEvent_ = 0;

  pid_t dialogPid_ = -1;
  int dialogFd_ = -1;
  bool dialogEof_ = false;
  std::string dialogOut_;
  bool holdWarnings_ = false;
  std::vector<std::string> heldWarnings_;
  // Document openers still running, with the file each one was given.
  struct Opener {
    pid_t pid;
    std::string path;
  };
  std::vector<Opener> openers_;
  bool padsInit_ = false;  // the game controller subsystem runs
  bool padsTried_ = false;  // OpenPads has run (at the first look at the input)
  std::vector<SDL_GameController*> pads_;
  int padFifo_ = -1;  // the test's virtual pad: its command FIFO, the pad and a partial line
  SDL_Joystick* virtualPad_ = nullptr;
  std::string padLine_;
  std::deque<Event> pending_;  // events the platform makes itself (a dialog answered at once)
  bool signalTold_ = false;    // the close signal has been turned into an event
};

}  // namespace marovane
