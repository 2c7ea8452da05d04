// The replay recorder: the session's input written as an input script.
#include "shell/replay_recorder.h"

#include <filesystem>
#include <sstream>


namespace marovane {

namespace {

bool AllSame(const std::vector<bool>& v) {
  for (bool b : v)
    if (b != v.front()) return false;
  return true;
}

std::string Bits(const std::vector<bool>& v) {
  std::string t;
  for (bool b : v) t += b ? " 1" : " 0";
  return t;
}

}  // namespace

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
  if (std::ifstream records(dir + recordsName, std::ios::binary); records) {
    std::stringstream text;
    text << records.rdbuf();
    out_ << FileLines(recordsName, text.str());
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(dir + musicName, ec)) out_ << FileLines(musicName, "");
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
  WritePeriod();
  WritePendingEvents();
  out_.flush();
}

bool RecordingPlatform::PollEvent(Event& e) {
  if (!inner_.PollEvent(e)) return false;
  pending_.push_back(e);
  return true;
}

bool RecordingPlatform::KeyHeld(PolledKey k) {
  const bool b = inner_.KeyHeld(k);
  keyAnswers_[k].push_back(b);
  return b;
}

bool RecordingPlatform::HasFocus() {
  const bool b = inner_.HasFocus();
  focusAnswers_.push_back(b);
  return b;
}

void RecordingPlatform::TickStarted() {
  if (out_.is_open() && !finished_) {
    WritePeriod();
    WritePendingEvents();
    out_ << started_ << " clock " << lastClock_ << "\n";
    out_.flush();
  }
  ++started_;
  inner_.TickStarted();
}

// The answers since the last tick began belong to that tick (answers before the first tick
// go with tick 0). Only what changes is written.
void RecordingPlatform::WritePeriod() {
  const std::string tick = std::to_string(std::max(started_ - 1, 0)) + " ";
  std::set<PolledKey> held = held_;
  std::string seqs;
  for (const auto& [k, answers] : keyAnswers_) {
    if (answers.back())
      held.insert(k);
    else
      held.erase(k);
    if (!AllSame(answers)) seqs += tick + "seq " + PolledKeyName(k) + Bits(answers) + "\n";
  }
  if (held != held_) out_ << tick << HoldText(held) << "\n";
  held_ = held;
  if (!focusAnswers_.empty()) {
    if (focus_ != focusAnswers_.back())
      out_ << tick << "focus " << (focusAnswers_.back() ? 1 : 0) << "\n";
    focus_ = focusAnswers_.back();
    if (!AllSame(focusAnswers_)) seqs += tick + "seq focus" + Bits(focusAnswers_) + "\n";
  }
  out_ << seqs;
  keyAnswers_.clear();
  focusAnswers_.clear();
}

void RecordingPlatform::WritePendingEvents() {
  for (const Event& e : pending_) out_ << started_ << " " << EventText(e) << "\n";
  pending_.clear();
}

}  // namespace marovane
