// The replay recorder: the session's input written as an input script.
#include "shell/replay_recorder.h"

namespace marovane {

RecordingPlatform::RecordingPlatform(Platform& inner, const std::string& path, uint64_t seed,
                                     const std::string& recordsName,
                                     const std::string& musicName)
    : inner_(inner), out_(path, std::ios::trunc) {
  if (!out_) {
    inner_.Warn("cannot write the replay file " + path + "; nothing is recorded");
    return;
  }
  out_ << "# marovane replay\nseed " << seed << "\n";
  // What start-up will find beside the executable. The music's notes do not matter to the
  // game, only that the file is there.
  const std::string dir = inner_.ExecutableDir();
  constexpr size_t kRecordsLimit = size_t{1} << 20;
  if (const FileRead records = inner_.ReadFile(dir + recordsName, kRecordsLimit);
      records.status == FileRead::Status::Ok)
    out_ << FileLines(recordsName, records.bytes);
  if (inner_.FileExists(dir + musicName)) out_ << FileLines(musicName, "");
  out_.flush();
}

bool RecordingPlatform::OpenMusic(const std::string& path, std::string& error) {
  const bool opens = inner_.OpenMusic(path, error);
  if (out_.is_open() && !finished_) out_ << "music-opens " << (opens ? 1 : 0) << "\n";
  return opens;
}

RecordingPlatform::~RecordingPlatform() { Finish(); }

void RecordingPlatform::Finish() {
  if (finished_ || !out_.is_open()) return;
  finished_ = true;
  WritePendingEvents();
  out_.flush();
}

bool RecordingPlatform::PollEvent(Event& e) {
  if (!inner_.PollEvent(e)) return false;
  pending_.push_back(e);
  return true;
}

InputSample RecordingPlatform::SampleInput() {
  const InputSample in = inner_.SampleInput();
  if (out_.is_open() && !finished_) {
    WritePendingEvents();
    const std::string tick = std::to_string(started_) + " ";
    std::set<PolledKey> held;
    for (PolledKey k : {PolledKey::Left, PolledKey::Right, PolledKey::Up, PolledKey::Down,
                        PolledKey::Space})
      if (in.Held(k)) held.insert(k);
    if (held_ != held) out_ << tick << HoldText(held) << "\n";
    if (focus_ != in.focus) out_ << tick << "focus " << (in.focus ? 1 : 0) << "\n";
    held_ = held;
    focus_ = in.focus;
    out_ << tick << "clock " << lastClock_ << "\n";
    // What the window shows as the tick starts: a replay must draw the same.
    out_ << tick << "frame " << FrameText(FrameHash(inner_.Surface())) << "\n";
    out_.flush();
  }
  ++started_;
  return in;
}

void RecordingPlatform::WritePendingEvents() {
  for (const Event& e : pending_) out_ << started_ << " " << EventText(e) << "\n";
  pending_.clear();
}

}  // namespace marovane
