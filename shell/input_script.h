// The game's input as text, tick by tick: what the simulator plays and what the replay recorder
// writes. One line per item, `TICK WHAT ...`; see docs/sim.md for the format. The simulator and
// the tests parse a script before a run starts; the recorder writes one as the session goes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace marovane {

// What the player does around one game tick.
struct TickInput {
  std::vector<Event> events;              // handled before the tick, in this order
  std::optional<std::set<PolledKey>> hold;  // the held keys from this tick on (replaces the set)
  std::optional<bool> focus;               // the focus from this tick on
  std::optional<uint32_t> clock;           // the millisecond counter the tick starts at
  // The window's pixels as the tick starts (FrameHash), as a recording saw them; a replay
  // that draws anything else has gone astray.
  std::optional<uint64_t> frame;
};

// The furthest tick a script may name: about 15 hours of play at the default interval.
constexpr int kMaxScriptTick = 1'000'000;
// How far outside the window a pointer position may lie.
constexpr int kMaxPointOffset = 1'000'000;

struct InputScript {
  std::optional<uint64_t> seed;
  bool initialPaint = true;  // the window's first paint before tick 0, as the program makes it
  // Files of the executable's directory as the session began (the records, the music), by
  // name; a replay puts them in place so that start-up reads what the game read.
  std::map<std::string, std::string> files;
  std::optional<bool> musicOpens;  // whether the platform could play the music
  std::map<int, TickInput> ticks;

  // The highest tick number that has an entry; -1 for an empty script.
  int LastTick() const { return ticks.empty() ? -1 : ticks.rbegin()->first; }
};

// False with a message naming the line when the text is malformed.
bool ParseInputScript(const std::string& text, InputScript& out, std::string& error);
std::string WriteInputScript(const InputScript& script);

// The parts of one line after the tick number.
std::string EventText(const Event& e);
std::string HoldText(const std::set<PolledKey>& keys);
std::string KeyCodeText(int key);
// A file's text as `file NAME LINE` lines (one `file NAME` line for an empty file).
std::string FileLines(const std::string& name, const std::string& text);
const char* PolledKeyName(PolledKey k);
// A hash of a picture's size and pixels, and its text in a script (16 hex digits).
uint64_t FrameHash(const Bitmap& b);
std::string FrameText(uint64_t hash);

}  // namespace marovane
