// A platform for tests and the simulator: a manual clock, scripted keys, focus and events,
// an in-memory window surface, and a record of every sound, dialog and message.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace marovane {

class FakePlatform : public Platform {
 public:
  // --- what a test scripts ---
  uint32_t now = 0;  // the millisecond counter
  bool focus = true;
  std::map<PolledKey, bool> held;
  std::deque<Event> events;
  Point screen{1024, 768};
  std::string exeDir = "/nonexistent/";
  std::string userDataDir;          // empty: there is none
  bool musicOpens = true;           // whether OpenMusic succeeds
  std::string musicError = "not a MIDI file";
  bool advanceClockOnWait = true;   // WaitEvent moves the clock on by its timeout

  // --- what a test reads back ---
  std::vector<std::string> sound;     // clip and music calls in order: "play 5", "stop", ...
  std::vector<int> clipsPlayed;       // the clip numbers started, in order
  std::map<int, std::vector<uint8_t>> clips;
  int musicPlays = 0;
  std::vector<std::string> messages;  // message boxes shown
  std::vector<std::string> warnings;  // lines for stderr
  std::vector<std::string> documents; // documents opened
  std::vector<std::string> dialogs;   // save dialogs started, with their suggested path
  std::vector<uint32_t> waits;        // WaitEvent timeouts
  std::vector<Rect> shape;
  std::vector<Point> pointerMoves;
  std::vector<Rect> presented;        // damage pushed by Present
  int minimised = 0;
  bool created = false, shown = false;
  std::string title;
  Point windowPos{0, 0};

  FakePlatform() { surface_.damage = &damage_; }

  void CreateWindow(int w, int h, const std::string& t) override {
    created = true;
    title = t;
    surface_.SetSize(w, h);
  }
  void ShowWindow() override { shown = true; }
  Bitmap& Surface() override { return surface_; }
  void Present() override {
    presented.insert(presented.end(), damage_.begin(), damage_.end());
    damage_.clear();
  }
  void SetWindowShape(const std::vector<Rect>& boxes) override { shape = boxes; }
  Point WindowPos() override { return windowPos; }
  void SetWindowPos(int left, int top) override { windowPos = {left, top}; }
  void Minimize() override { ++minimised; }
  Point ScreenSize() override { return screen; }
  void SetPointer(int x, int y) override { pointerMoves.push_back({x, y}); }

  bool PollEvent(Event& e) override {
    if (events.empty()) return false;
    e = events.front();
    events.pop_front();
    return true;
  }
  void WaitEvent(uint32_t ms) override {
    waits.push_back(ms);
    if (advanceClockOnWait && events.empty()) now += ms;
  }
  uint32_t TickCount() override { return now; }
  bool KeyHeld(PolledKey k) override {
    auto it = held.find(k);
    return it != held.end() && it->second;
  }
  bool HasFocus() override { return focus; }

  void LoadClip(int i, std::span<const uint8_t> wav) override {
    clips[i].assign(wav.begin(), wav.end());
  }
  void PlayClip(int i) override {
    sound.push_back("play " + std::to_string(i));
    clipsPlayed.push_back(i);
  }
  void StopClip() override { sound.push_back("stop"); }
  bool OpenMusic(const std::string& path, std::string& error) override {
    sound.push_back("music open " + path);
    if (!musicOpens) error = musicError;
    return musicOpens;
  }
  void PlayMusic() override {
    sound.push_back("music play");
    ++musicPlays;
  }

  void OpenDocument(const std::string& path) override { documents.push_back(path); }
  void StartSaveDialog(const std::string& suggested) override { dialogs.push_back(suggested); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Warn(const std::string& line) override { warnings.push_back(line); }
  std::string ExecutableDir() override { return exeDir; }
  std::string UserDataDir() override { return userDataDir; }

  void Hold(PolledKey k, bool down = true) { held[k] = down; }
  void ReleaseAll() { held.clear(); }

 private:
  Bitmap surface_;
  std::vector<Rect> damage_;
};

}  // namespace marovane
