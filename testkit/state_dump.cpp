// Writes and compares the state dumps.
#include "testkit/state_dump.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace marovane {

namespace {

class DumpWriter {
 public:
  void Put(const std::string& name, const std::string& value) {
    out_ += name;
    out_ += '=';
    out_ += value;
    out_ += '\n';
  }
  void Put(const std::string& name, int64_t v) { Put(name, std::to_string(v)); }
  void Put(const std::string& name, bool v) { Put(name, std::string(v ? "1" : "0")); }
  void Put(const std::string& name, uint64_t v) { Put(name, std::to_string(v)); }
  void Put(const std::string& name, int32_t v) { Put(name, static_cast<int64_t>(v)); }
  void Put(const std::string& name, uint32_t v) { Put(name, static_cast<int64_t>(v)); }
  void Put(const std::string& name, uint16_t v) { Put(name, static_cast<int64_t>(v)); }
  void Put(const std::string& name, uint8_t v) { Put(name, static_cast<int64_t>(v)); }
  void Put(const std::string& name, const Bitmap& b) { Put(name, SizeText(b)); }
  void Put(const std::string& name, const Rect& r) {
    Put(name, std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                  std::to_string(r.right) + "," + std::to_string(r.bottom));
  }

  template <class T>
  void Slots(const std::string& name, const SlotArray<T>& a) {
    for (int s = kMinSlot; s <= kMaxSlot; ++s) Put(Indexed(name, s), a[s]);
  }
  template <class T>
  void Chars(const std::string& name, const CharArray<T>& a) {
    for (int c = 1; c <= CharCount; ++c) Put(Indexed(name, c), a[c]);
  }
  template <class T, size_t N>
  void Array(const std::string& name, const std::array<T, N>& a) {
    for (size_t i = 0; i < N; ++i) Put(Indexed(name, static_cast<int>(i)), a[i]);
  }

  std::string Take() { return std::move(out_); }

 private:
  static std::string Indexed(const std::string& name, int i) {
    return name + "[" + std::to_string(i) + "]";
  }
  static std::string SizeText(const Bitmap& b) {
    std::string t = std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    if (b.IsMono()) t += " mono";
    return t;
  }
  std::string out_;
};

// The marked cells as their grid indices; a cell holding anything but 1 shows its value too.
std::string CellList(const std::array<uint8_t, kCellCols * kCellCols>& grid) {
  std::string t;
  for (size_t i = 0; i < grid.size(); ++i) {
    if (grid[i] == 0) continue;
    if (!t.empty()) t += ' ';
    t += std::to_string(i);
    // Appended, not "literal" + string: GCC 12 takes that for an overlapping copy (-Wrestrict).
    if (grid[i] != 1) t.append(":").append(std::to_string(grid[i]));
  }
  return t;
}

std::string Hex64(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

std::vector<std::pair<std::string, std::string>> ParseDump(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
      lines.emplace_back(line, "");
    else
      lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return lines;
}

}  // namespace

uint64_t HashPixels(const Bitmap& b) {
  uint64_t h = 0xcbf29ce484222325ULL;
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 0x100000001b3ULL;
    }
  };
  mix(static_cast<uint32_t>(b.Width()));
  mix(static_cast<uint32_t>(b.Height()));
  for (uint32_t p : b.Pixels()) mix(p);
  return h;
}

std::string DumpState(const GameState& s, const GamePictures& p) {
  DumpWriter w;
  // The main form.
  w.Put("ExeDir", s.ExeDir);
  w.Put("LastTick", s.LastTick);
  w.Put("Closing", s.Closing);
  w.Put("DragX", s.DragX);
  w.Put("DragY", s.DragY);
  w.Put("PressedItem", s.PressedItem);
  w.Put("SkinBmp", p.SkinBmp);
  w.Put("PortraitBmp", p.PortraitBmp);
  w.Put("PartsBmp", p.PartsBmp);
  w.Put("Parts2Bmp", p.Parts2Bmp);
  w.Put("WorldBmp", p.WorldBmp);
  w.Put("WorldHash", Hex64(HashPixels(p.WorldBmp)));
  w.Put("RevealBmp", p.RevealBmp);
  w.Put("Speed", s.Speed);
  w.Put("SpinEdit1.Visible", s.SpinEdit1.Visible);
  w.Put("SpinEdit1.Focused", s.SpinEdit1.Focused);
  w.Put("SpinEdit1.Text", s.SpinEdit1.Text);
  w.Put("SpinEdit1.Value", s.SpinEdit1.Value);
  w.Put("SaveDialogOpen", s.SaveDialogOpen);
  w.Put("QuitRequested", s.QuitRequested);
  // The random source: equal states mean equal draws from here on.
  w.Put("Rng.state", Hex64(s.Rng.state));
  w.Put("Rng.inc", Hex64(s.Rng.inc));
  // Sound and music.
  w.Array("Voices", s.Voices);
  w.Put("MidiPresent", s.MidiPresent);
  // Object slots and the world.
  w.Slots("ObjX", s.ObjX);
  w.Slots("ObjY", s.ObjY);
  w.Slots("ObjDir", s.ObjDir);
  w.Slots("ObjAnim", s.ObjAnim);
  w.Slots("ObjStep", s.ObjStep);
  w.Slots("ObjDiagStep", s.ObjDiagStep);
  w.Slots("ObjFrameW", s.ObjFrameW);
  w.Slots("ObjFrameH", s.ObjFrameH);
  w.Slots("ObjHotX", s.ObjHotX);
  w.Slots("ObjHotY", s.ObjHotY);
  w.Slots("ObjSheet", p.ObjSheet);
  w.Slots("ObjMask", p.ObjMask);
  w.Slots("ObjUnder", p.ObjUnder);
  w.Slots("ObjRect", s.ObjRect);
  w.Put("ScrollX", s.ScrollX);
  w.Put("ScrollY", s.ScrollY);
  w.Put("Active", s.Active);
  w.Put("SelChar", s.SelChar);
  w.Put("ReadyChar", s.ReadyChar);
  w.Put("IdleTicks", s.IdleTicks);
  w.Put("ChaseTicks", s.ChaseTicks);
  // Sparks.
  w.Array("SparkX", s.SparkX);
  w.Array("SparkY", s.SparkY);
  w.Array("SparkDX", s.SparkDX);
  w.Array("SparkDY", s.SparkDY);
  w.Array("SparkAge", s.SparkAge);
  w.Array("SparkUnder", p.SparkUnder);
  w.Put("SparkPhase", s.SparkPhase);
  // The carry.
  w.Put("PlayState", s.PlayState);
  w.Put("CarryTicks", s.CarryTicks);
  w.Put("Mood", s.Mood);
  w.Put("StateTicks", s.StateTicks);
  // Stamping and target cells.
  w.Put("CellGrid", CellList(s.CellGrid));
  w.Put("CellsDone", s.CellsDone);
  // Gauges and hearts.
  w.Put("GaugeA", s.GaugeA);
  w.Put("GaugeB", s.GaugeB);
  w.Chars("Heart", s.Heart);
  w.Chars("CharFresh", s.CharFresh);
  // HUD.
  w.Put("NextBtnState", s.NextBtnState);
  w.Put("PrevBtnState", s.PrevBtnState);
  w.Chars("HeartInit", s.HeartInit);
  // Stages.
  w.Put("Stage", s.Stage);
  w.Put("NextEnabled", s.NextEnabled);
  w.Put("PrevEnabled", s.PrevEnabled);
  // Scoring and records.
  w.Chars("Score", s.Score);
  w.Chars("Sub", s.Sub);
  w.Chars("Total", s.Total);
  w.Put("GainBase", s.GainBase);
  w.Put("GainRange", s.GainRange);
  w.Put("Unlock10", s.Unlock10);
  w.Put("Unlock100", s.Unlock100);
  w.Put("Unlock1000", s.Unlock1000);
  w.Put("Unlock10000", s.Unlock10000);
  w.Put("RecordsPath", s.RecordsPath);
  return w.Take();
}

std::string DiffDumps(const std::string& a, const std::string& b) {
  const auto la = ParseDump(a);
  const auto lb = ParseDump(b);
  std::map<std::string, std::string> inB(lb.begin(), lb.end());
  std::map<std::string, std::string> inA(la.begin(), la.end());
  std::string out;
  for (const auto& [name, value] : la) {
    auto it = inB.find(name);
    if (it == inB.end())
      out += name + ": " + value + " -> (absent)\n";
    else if (it->second != value)
      out += name + ": " + value + " -> " + it->second + "\n";
  }
  for (const auto& [name, value] : lb)
    if (!inA.count(name)) out += name + ": (absent) -> " + value + "\n";
  return out;
}

}  // namespace marovane
