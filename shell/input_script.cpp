// Reading and writing input scripts.
#include "shell/input_script.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <utility>

namespace marovane {

namespace {

// Converts a script of recorded input to and from text, one item per line. ParseInputScript splits
// each line into words, handles the settings itself and passes what follows a tick number to
// ParseItem, which fills that tick's entry. WriteInputScript goes the other way through EventText,
// HoldText, FrameText and FileLines. Both directions share the name tables below, so a renamed
// entry changes what is written and what is accepted together, while item words such as "press"
// are spelled out in ParseItem and in the writers and must be kept equal by hand.
constexpr std::array<std::pair<PolledKey, const char*>, 5> kPolledNames = {{
    {PolledKey::Left, "left"},
    {PolledKey::Right, "right"},
    {PolledKey::Up, "up"},
    {PolledKey::Down, "down"},
    {PolledKey::Space, "space"},
}};

constexpr std::array<std::pair<int, const char*>, 11> kKeyNames = {{
    {vk::kBack, "back"},
    {vk::kReturn, "return"},
    {vk::kShift, "shift"},
    {vk::kEscape, "escape"},
    {vk::kSpace, "space"},
    {vk::kLeft, "left"},
    {vk::kUp, "up"},
    {vk::kRight, "right"},
    {vk::kDown, "down"},
    {vk::kDelete, "delete"},
    {vk::kMinus, "minus"},
}};

constexpr std::array<std::pair<MouseButton, const char*>, 3> kButtonNames = {{
    {MouseButton::Left, "left"},
    {MouseButton::Right, "right"},
    {MouseButton::Middle, "middle"},
}};

bool ParsePolledKey(const std::string& w, PolledKey& k) {
  for (const auto& [key, name] : kPolledNames)
    if (w == name) {
      k = key;
      return true;
    }
  return false;
}

bool ParseButton(const std::string& w, MouseButton& b) {
  for (const auto& [button, name] : kButtonNames)
    if (w == name) {
      b = button;
      return true;
    }
  return false;
}

// The inverse of ParseButton; a value outside the table is written as "left", so the line still
// parses.
const char* ButtonName(MouseButton b) {
  for (const auto& [button, name] : kButtonNames)
    if (b == button) return name;
  return "left";
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, and "010" gives 8. A sign
// is accepted, so callers check the range themselves. `v` counts only when the result is true,
// since "12x" stores 12 before the length test refuses it.
bool ParseInt(const std::string& w, long long& v) {
  if (w.empty()) return false;
  try {
    size_t used = 0;
    v = std::stoll(w, &used, 0);
    return used == w.size();
  } catch (const std::exception&) {
    // std::stoll throws both for a word with no number in it and for one that overflows.
    return false;
  }
}

// A single character is taken as the key itself before numbers are tried: "5" is the digit key,
// code 53, while code 5 has to be written "0x05", as KeyCodeText does.
bool ParseKeyCode(const std::string& w, int& key) {
  if (w.size() == 1 && ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= '0' && w[0] <= '9'))) {
    key = w[0];
    return true;
  }
  if (w.size() == 1 && w[0] >= 'a' && w[0] <= 'z') {
    // Letter keys have the codes of the capitals, so "a" and "A" name the same key.
    key = w[0] - 'a' + 'A';
    return true;
  }
  for (const auto& [code, name] : kKeyNames)
    if (w == name) {
      key = code;
      return true;
    }
  long long v = 0;
  // The range is tested on the wide value, before the cast to int could cut it down.
  if (!ParseInt(w, v) || v < 0 || v > 0xFFFF) return false;
  key = static_cast<int>(v);
  return true;
}

bool ParseBit(const std::string& w, bool& b) {
  if (w != "0" && w != "1") return false;
  b = w == "1";
  return true;
}

// A dialog's path is the rest of its line: percent, line feed and carriage return are written
// as %25, %0A and %0D so that any path reads back as it was (backslashes stay as they are, for
// the paths of Windows).
std::string EscapePath(const std::string& p) {
  std::string t;
  for (char ch : p) {
    // Percent has to be escaped too: a path holding the literal text "%0A" becomes "%250A", which
    // reads back as "%0A" and not as a line feed.
    if (ch == '%')
      t += "%25";
    else if (ch == '\n')
      t += "%0A";
    else if (ch == '\r')
      t += "%0D";
    else
      t += ch;
  }
  return t;
}

// One pass from left to right, so a decoded percent is never combined with the characters after
// it. Other percent sequences, such as "%41" or a lone "%" at the end, stay as they are.
std::string UnescapePath(const std::string& t) {
  std::string p;
  for (size_t i = 0; i < t.size(); ++i) {
    const std::string code = t.substr(i, 3);
    if (code == "%25" || code == "%0A" || code == "%0D") {
      p += code == "%25" ? '%' : code == "%0A" ? '\n' : '\r';
      // The loop's own increment takes the third character of the code.
      i += 2;
    } else {
      p += t[i];
    }
  }
  return p;
}

// A line for a message: control bytes (a terminal would act on them) as \xNN.
std::string Printable(const std::string& line) {
  static const char* kHex = "0123456789abcdef";
  std::string t;
  // The byte must be unsigned: as a negative char, a byte from 0x80 up would pass the test for
  // control bytes and index kHex out of range. Such bytes are kept, so UTF-8 text stays readable;
  // 0x1B becomes \x1b.
  for (unsigned char ch : line) {
    if (ch < 0x20 || ch == 0x7F) {
      t += std::string("\\x") + kHex[ch >> 4] + kHex[ch & 15];
    } else {
      t += static_cast<char>(ch);
    }
  }
  return t;
}

// Negative offsets are allowed, for points left of or above the window. Callers test before
// narrowing the value to int.
bool InWindowReach(long long v) { return v >= -kMaxPointOffset && v <= kMaxPointOffset; }

// Parses the words after the tick number into `in`; false with a reason.
bool ParseItem(const std::vector<std::string>& w, const std::string& rest, TickInput& in,
               std::string& why) {
  const std::string& what = w[0];
  // Returns false so that a caller can set the reason and leave in one statement.
  auto bad = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  // Counts the words after the item word; `w` is never empty, because the caller refuses a line
  // with nothing after the tick number.
  auto needs = [&](size_t lo, size_t hi) {
    if (w.size() - 1 >= lo && w.size() - 1 <= hi) return true;
    return bad("wrong number of words for '" + what + "'");
  };
  Event e;
  // State items (hold, focus, frame, clock) set a field and return at once, so a later line for
  // the same tick replaces the value. Event items fall through to the end and are appended in
  // script order.
  if (what == "hold") {
    std::set<PolledKey> keys;
    for (size_t i = 1; i < w.size(); ++i) {
      PolledKey k;
      if (w[i] == "none") continue;
      if (!ParsePolledKey(w[i], k)) return bad("unknown held key '" + w[i] + "'");
      keys.insert(k);
    }
    // An empty set is still stored: "hold none" means that no key is held, which differs from a
    // tick without a hold line.
    in.hold = keys;
    return true;
  }
  if (what == "focus") {
    bool f;
    if (!needs(1, 1)) return false;
    if (!ParseBit(w[1], f)) return bad("focus is 0 or 1");
    in.focus = f;
    return true;
  }
  if (what == "frame") {
    if (!needs(1, 1)) return false;
    const std::string& h = w[1];
    // Sixteen hex digits are exactly 64 bits, so the conversion below can neither overflow nor
    // throw. Capitals are refused; FrameText writes small letters.
    if (h.empty() || h.size() > 16 || h.find_first_not_of("0123456789abcdef") != std::string::npos)
      return bad("a frame is up to 16 hex digits");
    in.frame = std::stoull(h, nullptr, 16);
    return true;
  }
  if (what == "clock") {
    long long v;
    if (!needs(1, 1)) return false;
    if (!ParseInt(w[1], v) || v < 0 || v > 0xFFFFFFFFLL) return bad("bad clock value");
    in.clock = static_cast<uint32_t>(v);
    return true;
  }
  if (what == "press" || what == "release") {
    if (!needs(3, 4)) return false;
    e.type = what == "press" ? Event::Type::MouseDown : Event::Type::MouseUp;
    long long x, y;
    if (!ParseButton(w[1], e.button)) return bad("unknown button '" + w[1] + "'");
    // The order matters: the reach tests run only once both numbers have parsed, so x and y are
    // never read unset.
    if (!ParseInt(w[2], x) || !ParseInt(w[3], y) || !InWindowReach(x) || !InWindowReach(y))
      return bad("bad point");
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
    // Five words are the item, the button, the two coordinates and the optional "shift".
    if (w.size() == 5) {
      if (w[4] != "shift") return bad("expected 'shift'");
      e.shift = true;
    }
  } else if (what == "move") {
    if (!needs(2, 2)) return false;
    e.type = Event::Type::MouseMove;
    long long x, y;
    if (!ParseInt(w[1], x) || !ParseInt(w[2], y) || !InWindowReach(x) || !InWindowReach(y))
      return bad("bad point");
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
  } else if (what == "key") {
    if (!needs(1, 2)) return false;
    e.type = Event::Type::KeyDown;
    if (!ParseKeyCode(w[1], e.key)) return bad("unknown key '" + w[1] + "'");
    if (w.size() == 3) {
      if (w[2] != "shift") return bad("expected 'shift'");
      e.shift = true;
    }
  } else if (what == "paint" || what == "restored" || what == "minimised" ||
             what == "musicend" || what == "close") {
    if (!needs(0, 0)) return false;
    e.type = what == "paint"       ? Event::Type::Paint
             : what == "restored"  ? Event::Type::Restored
             : what == "minimised" ? Event::Type::Minimised
             : what == "musicend"  ? Event::Type::MusicEnded
                                   : Event::Type::Close;
  } else if (what == "dialog") {
    // No word count is checked here, because a path may contain spaces.
    e.type = Event::Type::DialogClosed;
    e.text = UnescapePath(rest);  // the chosen path, spaces and all; nothing means cancelled
  } else {
    return bad("unknown item '" + what + "'");
  }
  in.events.push_back(e);
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

}  // namespace

const char* PolledKeyName(PolledKey k) {
  for (const auto& [key, name] : kPolledNames)
    if (k == key) return name;
  return "?";
}

// Chosen so that ParseKeyCode gives the same key back: a letter or digit as itself, then a name
// from the table, then hexadecimal, as 112 becomes "0x70".
std::string KeyCodeText(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  for (const auto& [code, name] : kKeyNames)
    if (key == code) return name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", key);
  return buf;
}

std::string HoldText(const std::set<PolledKey>& keys) {
  // The word "none" makes the empty set visible in the script; the reader would take a bare "hold"
  // the same way.
  if (keys.empty()) return "hold none";
  std::string t = "hold";
  for (PolledKey k : keys) t += std::string(" ") + PolledKeyName(k);
  return t;
}

std::string EventText(const Event& e) {
  const std::string shift = e.shift ? " shift" : "";
  switch (e.type) {
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
      return std::string(e.type == Event::Type::MouseDown ? "press " : "release ") +
             ButtonName(e.button) + " " + std::to_string(e.x) + " " + std::to_string(e.y) +
             shift;
    case Event::Type::MouseMove: return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Event::Type::KeyDown: return "key " + KeyCodeText(e.key) + shift;
    case Event::Type::Paint: return "paint";
    case Event::Type::Restored: return "restored";
    case Event::Type::Minimised: return "minimised";
    case Event::Type::MusicEnded: return "musicend";
    case Event::Type::Close: return "close";
    case Event::Type::DialogClosed:
      return e.text.empty() ? "dialog" : "dialog " + EscapePath(e.text);
  }
  return "paint";
}

// Stops at the first bad line and returns false with `error` set; `out` then holds what was read
// up to there. Blank lines and lines whose first word starts with '#' are skipped but still
// counted, so the number in a message matches the text.
bool ParseInputScript(const std::string& text, InputScript& out, std::string& error) {
  out = InputScript{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A script with Windows line endings would otherwise leave a carriage return at the end of a
    // dialog's path or a file's line. One that belongs to the text is written as %0D and survives.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why + ": " + Printable(line);
      return false;
    };
    long long v;
    if (w[0] == "seed") {
      if (w.size() != 2 || !ParseInt(w[1], v) || v < 0) return fail("seed needs a number");
      out.seed = static_cast<uint64_t>(v);
      continue;
    }
    if (w[0] == "file") {
      // The rest after the name is one line of the file, escaped like a dialog's path.
      if (w.size() < 2 || w[1].find('/') != std::string::npos || w[1] == "..")
        return fail("file needs a plain file name");
      // The entry is made even when no text follows, which is how an empty file is expressed;
      // repeated lines for one name append to it.
      std::string& content = out.files[w[1]];
      // The search starts after the word "file", or a name such as "le" would be found inside it.
      // Just one separator is dropped: "file a.ini" adds nothing, while the same line with a space
      // at its end adds an empty line.
      const size_t at = line.find(w[1], line.find("file") + 4) + w[1].size();
      if (at < line.size()) content += UnescapePath(line.substr(at + 1)) + "\n";
      continue;
    }
    if (w[0] == "music-opens") {
      bool b;
      if (w.size() != 2 || !ParseBit(w[1], b)) return fail("music-opens 0 or 1");
      out.musicOpens = b;
      continue;
    }
    if (w[0] == "initial-paint") {
      bool b;
      if (w.size() != 2 || !ParseBit(w[1], b)) return fail("initial-paint 0 or 1");
      out.initialPaint = b;
      continue;
    }
    if (!ParseInt(w[0], v) || v < 0) return fail("expected a tick number");
    if (v > kMaxScriptTick)
      return fail("tick " + w[0] + " is beyond the last one a script may name, " +
                  std::to_string(kMaxScriptTick));
    if (w.size() < 2) return fail("nothing after the tick number");
    // The text after the item word, for the dialog's path.
    const size_t at = line.find(w[1], line.find(w[0]) + w[0].size()) + w[1].size();
    // For "12 dialog C:\a b" the item word ends at offset 9, leaving " C:\a b"; one space is
    // removed and any further ones belong to the path.
    std::string rest = at < line.size() ? line.substr(at) : "";
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    std::string why;
    const std::vector<std::string> item(w.begin() + 1, w.end());
    // Indexing creates the tick's entry on first use and finds it again later, so the items of one
    // tick may be spread over several lines.
    if (!ParseItem(item, rest, out.ticks[static_cast<int>(v)], why)) return fail(why);
  }
  return true;
}

uint64_t FrameHash(const Bitmap& b) {
  // FNV-1a over the size and the pixels, a pixel at a time.
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  // The size goes in first, so that a 2 x 3 and a 3 x 2 picture of one colour give different input
  // to the hash.
  mix(static_cast<uint64_t>(b.Width()));
  mix(static_cast<uint64_t>(b.Height()));
  for (int y = 0; y < b.Height(); ++y) {
    const uint32_t* row = b.Row(y);
    for (int x = 0; x < b.Width(); ++x) mix(row[x]);
  }
  return h;
}

std::string FrameText(uint64_t hash) {
  // Sixteen digits and the terminating zero; leading zeros are kept, so the text has a fixed
  // width.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string FileLines(const std::string& name, const std::string& text) {
  // Without this case the loop would write no line, and the empty file would be missing from the
  // script.
  if (text.empty()) return "file " + name + "\n";
  std::string t;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    t += "file " + name + " " + EscapePath(text.substr(start, end - start)) + "\n";
    // Steps over the line feed, which the reader puts back after each line. "a\n\nb" gives three
    // lines, for "a", an empty text and "b"; then start is 5, past the size of 4, and the loop
    // ends.
    start = end + 1;
  }
  return t;
}

std::string WriteInputScript(const InputScript& s) {
  std::string t = "# marovane input script\n";
  if (s.seed) t += "seed " + std::to_string(*s.seed) + "\n";
  if (!s.initialPaint) t += "initial-paint 0\n";
  for (const auto& [name, text] : s.files) t += FileLines(name, text);
  if (s.musicOpens) t += std::string("music-opens ") + (*s.musicOpens ? "1" : "0") + "\n";
  // Each item repeats the tick number. Events keep their order within the tick, since the reader
  // appends them as they come; the single values after them could stand in any order.
  for (const auto& [tick, in] : s.ticks) {
    const std::string n = std::to_string(tick) + " ";
    for (const Event& e : in.events) t += n + EventText(e) + "\n";
    if (in.clock) t += n + "clock " + std::to_string(*in.clock) + "\n";
    if (in.frame) t += n + "frame " + FrameText(*in.frame) + "\n";
    if (in.hold) t += n + HoldText(*in.hold) + "\n";
    if (in.focus) t += n + "focus " + (*in.focus ? "1" : "0") + "\n";
  }
  return t;
}

}  // namespace marovane
