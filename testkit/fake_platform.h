// A platform for tests and the simulator: a manual clock, scripted keys, focus and events,
// an in-memory window surface, and a record of every sound, dialog and message. A test sets
// it up before the form is made, drives the clock and the keys between ticks, and reads the
// records afterwards.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/host_files.h"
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
  uint32_t tickCost = 0;            // ms the clock moves on in each SampleInput: a slow tick

  // Files: on the real file system (the simulator, tests over temporary folders), or, with
  // `onDisk` false, in memory, where a test makes any step of a replace fail.
  bool onDisk = true;
  std::map<std::string, std::string> memFiles;  // path -> content
  std::set<std::string> memUnreadable;          // paths that exist but cannot be read
  std::set<std::string> memReadOnlyDirs;        // folders that take no new file
  std::map<std::string, int64_t> memTimes;      // path -> when it was last written
  int64_t memClock = 1;                         // moves on with every write in memory
  WriteHook fault;                              // false: that step fails (memory and disk)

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
  int samples = 0;                    // SampleInput calls: one per tick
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
  InputSample SampleInput() override {
    ++samples;
    now += tickCost;
    InputSample in;
    for (const auto& [k, down] : held) in.Set(k, down);
    in.focus = focus;
    return in;
  }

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
  void Warn(const std::string& line) override {
    (holdWarnings ? heldWarnings : warnings).push_back(line);
  }
  void WarnAhead(const std::string& line) override { warnings.push_back(line); }
  void HoldWarnings(bool hold) override {
    holdWarnings = hold;
    if (hold) return;
    warnings.insert(warnings.end(), heldWarnings.begin(), heldWarnings.end());
    heldWarnings.clear();
  }
  bool holdWarnings = false;
  std::vector<std::string> heldWarnings;
  std::string ExecutableDir() override { return exeDir; }
  std::string UserDataDir() override { return userDataDir; }
  bool MakeUserDataDir() override {
    ++userDataDirMade;
    std::error_code ec;
    if (onDisk && !userDataDir.empty()) std::filesystem::create_directories(userDataDir, ec);
    return !ec;
  }
  int userDataDirMade = 0;  // how often the game asked for its data folder to be made

  FileRead ReadFile(const std::string& path, size_t maxBytes) override {
    if (onDisk) return host::ReadFile(path, maxBytes);
    FileRead r;
    if (memUnreadable.count(path)) {
      r.status = FileRead::Status::Unreadable;
      r.error = "Permission denied";
    } else if (auto it = memFiles.find(path); it == memFiles.end()) {
      r.status = FileRead::Status::Missing;
      r.error = "No such file or directory";
    } else if (it->second.size() > maxBytes) {
      r.status = FileRead::Status::TooLarge;
      r.error = std::to_string(it->second.size()) + " bytes";
    } else {
      r.status = FileRead::Status::Ok;
      r.bytes = it->second;
    }
    return r;
  }
  bool ReplaceFile(const std::string& path, std::string_view bytes,
                   std::string& error) override {
    if (onDisk) return host::ReplaceFile(path, bytes, error, fault);
    for (WriteStep s : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Close,
                        WriteStep::Rename}) {
      if ((fault && !fault(path, s)) || (s == WriteStep::Open && memReadOnlyDirs.count(DirOf(path)))) {
        error = "cannot replace " + path + ": Input/output error";
        return false;
      }
    }
    memFiles[path] = std::string(bytes);
    memUnreadable.erase(path);
    memTimes[path] = ++memClock;
    return true;
  }
  bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                  std::string& error) override {
    if (onDisk) return host::UpdateFile(path, maxBytes, update, error, fault);
    return Platform::UpdateFile(path, maxBytes, update, error);
  }
  bool FileExists(const std::string& path) override {
    return onDisk ? host::FileExists(path) : memFiles.count(path) > 0;
  }
  bool DirAcceptsWrites(const std::string& dir) override {
    if (onDisk) return host::DirAcceptsWrites(dir, fault);
    return !memReadOnlyDirs.count(dir) && (!fault || fault(dir, WriteStep::Open));
  }

  std::optional<int64_t> ModifiedTime(const std::string& path) override {
    if (onDisk) return host::ModifiedTime(path);
    if (!memFiles.count(path) && !memUnreadable.count(path)) return std::nullopt;
    const auto t = memTimes.find(path);
    return t == memTimes.end() ? 0 : t->second;
  }
  // In memory every temporary name of the file counts as stale.
  int RemoveStaleTemps(const std::string& path) override {
    if (onDisk) return host::RemoveStaleTemps(path);
    const std::string dir = DirOf(path), base = path.substr(dir.size());
    int removed = 0;
    for (auto it = memFiles.begin(); it != memFiles.end();) {
      unsigned long pid = 0;
      const bool temp = it->first.rfind(dir, 0) == 0 && it->first.find('/', dir.size()) == std::string::npos &&
                        host::IsTempNameOf(it->first.substr(dir.size()), base, pid);
      if (temp) {
        it = memFiles.erase(it);
        ++removed;
      } else {
        ++it;
      }
    }
    return removed;
  }

  void Hold(PolledKey k, bool down = true) { held[k] = down; }
  void ReleaseAll() { held.clear(); }

 private:
  static std::string DirOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
  }
  Bitmap surface_;
  std::vector<Rect> damage_;
};

}  // namespace marovane
