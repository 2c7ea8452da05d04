// Recording a session's input for an exact replay (marovane-sim --replay plays it back). The
// recorder sits between the form and the real platform: the program's entry (with
// MAROVANE_REPLAY_OUT) or the headless driver puts it there before start-up, every platform
// call of the form passes through it, and Finish writes what is still pending when the
// session closes.
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/platform.h"
#include "shell/input_script.h"

namespace marovane {

// Forwards everything to `inner` and writes, as an input script: the seed; the records file
// and whether there is music beside the executable, and whether the music could be played;
// every event that PollEvent hands out, tagged with the tick it came before; each tick's input
// sample (the held keys and the focus, where they changed); and the clock each tick started
// at, with a hash of the window's pixels then.
class RecordingPlatform : public Platform {
 public:
  // `recordsName` and `musicName` are the files of the executable's directory that start-up
  // reads; the recording carries them.
  RecordingPlatform(Platform& inner, const std::string& path, uint64_t seed,
                    const std::string& recordsName, const std::string& musicName);
  ~RecordingPlatform() override;
  // Writes what is still pending; the destructor does it too.
  void Finish();
  bool Recording() const { return out_.is_open(); }
  // Whether everything recorded so far reached the file.
  bool Written() const { return out_.is_open() && !out_.fail(); }

  void CreateWindow(int w, int h, const std::string& title) override {
    inner_.CreateWindow(w, h, title);
  }
  void ShowWindow() override { inner_.ShowWindow(); }
  Bitmap& Surface() override { return inner_.Surface(); }
  void Present() override { inner_.Present(); }
  void SetWindowShape(const std::vector<Rect>& boxes) override { inner_.SetWindowShape(boxes); }
  Point WindowPos() override { return inner_.WindowPos(); }
  void SetWindowPos(int left, int top) override { inner_.SetWindowPos(left, top); }
  void Minimize() override { inner_.Minimize(); }
  Point ScreenSize() override { return inner_.ScreenSize(); }
  void SetPointer(int x, int y) override { inner_.SetPointer(x, y); }
  void SetDragTest(std::function<bool(int, int)> t) override { inner_.SetDragTest(std::move(t)); }

  bool PollEvent(Event& e) override;
  void WaitEvent(uint32_t ms) override { inner_.WaitEvent(ms); }
  void WaitUntil(uint32_t due) override { inner_.WaitUntil(due); }
  uint32_t TickCount() override { return lastClock_ = inner_.TickCount(); }
  InputSample SampleInput() override;

  void LoadClip(int i, std::span<const uint8_t> wav) override { inner_.LoadClip(i, wav); }
  void PlayClip(int i) override { inner_.PlayClip(i); }
  void StopClip() override { inner_.StopClip(); }
  bool OpenMusic(const std::string& path, std::string& error) override;
  void PlayMusic() override { inner_.PlayMusic(); }
  void OpenDocument(const std::string& path) override { inner_.OpenDocument(path); }
  void StartSaveDialog(const std::string& suggested) override {
    inner_.StartSaveDialog(suggested);
  }
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  void Warn(const std::string& line) override { inner_.Warn(line); }
  void HoldWarnings(bool hold) override { inner_.HoldWarnings(hold); }
  void WarnAhead(const std::string& line) override { inner_.WarnAhead(line); }
  std::string ExecutableDir() override { return inner_.ExecutableDir(); }
  std::string UserDataDir() override { return inner_.UserDataDir(); }
  FileRead ReadFile(const std::string& path, size_t maxBytes) override {
    return inner_.ReadFile(path, maxBytes);
  }
  bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                  std::string& error) override {
    return inner_.UpdateFile(path, maxBytes, update, error);
  }
  bool MakeUserDataDir() override { return inner_.MakeUserDataDir(); }
  bool ReplaceFile(const std::string& path, std::string_view bytes,
                   std::string& error) override {
    return inner_.ReplaceFile(path, bytes, error);
  }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool DirAcceptsWrites(const std::string& dir) override { return inner_.DirAcceptsWrites(dir); }
  std::optional<int64_t> ModifiedTime(const std::string& path) override {
    return inner_.ModifiedTime(path);
  }
  int RemoveStaleTemps(const std::string& path) override { return inner_.RemoveStaleTemps(path); }

 private:
  void WritePendingEvents();

  Platform& inner_;
  std::ofstream out_;
  int started_ = 0;  // game ticks begun so far
  uint32_t lastClock_ = 0;
  std::vector<Event> pending_;  // events handed out since the last tick began
  // What the written script says at this point.
  std::optional<std::set<PolledKey>> held_;
  std::optional<bool> focus_;
  bool finished_ = false;
};

}  // namespace marovane
