// Writes and compares the state dumps.
#include "testkit/state_dump.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "testkit/field_count.h"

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
  void Put(const std::string& name, const MaskBitmap& b) { Put(name, SizeText(b)); }
  template <class Picture>
  static std::string SizeText(const Picture& b) {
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

// ---- the field list ----

// One field of a struct and how its lines are written. A derived entry writes extra lines from
// a field that has its own entry (the world picture's hash), and does not count as that field.
template <class Owner, class T, class Write>
struct Field {
  using owner = Owner;
  const char* name;
  T Owner::*member;
  Write write;
  bool counts;
};

// Plain values and pictures as one line each; slot, character and fixed arrays as one line per
// element, named with its index.
struct PutValue {
  template <class T>
  void operator()(DumpWriter& w, const std::string& name, const T& v) const {
    w.Put(name, v);
  }
  template <class T>
  void operator()(DumpWriter& w, const std::string& name, const SlotArray<T>& a) const {
    w.Slots(name, a);
  }
  template <class T>
  void operator()(DumpWriter& w, const std::string& name, const CharArray<T>& a) const {
    w.Chars(name, a);
  }
  template <class T, size_t N>
  void operator()(DumpWriter& w, const std::string& name, const std::array<T, N>& a) const {
    w.Array(name, a);
  }
};

struct PutHex {
  void operator()(DumpWriter& w, const std::string& name, uint64_t v) const { w.Put(name, Hex64(v)); }
};

struct PutCells {
  void operator()(DumpWriter& w, const std::string& name,
                  const std::array<uint8_t, kCellCols * kCellCols>& grid) const {
    w.Put(name, CellList(grid));
  }
};

// A message on one line: its line breaks as \n.
struct PutText {
  void operator()(DumpWriter& w, const std::string& name, const std::string& text) const {
    std::string one;
    for (char ch : text) one += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    w.Put(name, one);
  }
};

// A list of paths: its length, then one line per entry.
struct PutList {
  void operator()(DumpWriter& w, const std::string& name,
                  const std::vector<std::string>& list) const {
    w.Put(name, static_cast<int64_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) w.Put(name + "[" + std::to_string(i) + "]", list[i]);
  }
};

struct PutPixelHash {
  void operator()(DumpWriter& w, const std::string& name, const Bitmap& b) const {
    w.Put(name, Hex64(HashPixels(b)));
  }
};

template <class Owner, class T, class Write = PutValue>
constexpr auto F(const char* name, T Owner::*member, Write write = {}) {
  return Field<Owner, T, Write>{name, member, write, true};
}
template <class Owner, class T, class Write>
constexpr auto Derived(const char* name, T Owner::*member, Write write) {
  return Field<Owner, T, Write>{name, member, write, false};
}

template <class List, class... Objects>
void WriteFields(DumpWriter& w, const std::string& prefix, const List& list,
                 const Objects&... objects);

// A struct inside the state: its fields' lines, each named `name.field`.
template <const auto& List>
struct PutNested {
  template <class S>
  void operator()(DumpWriter& w, const std::string& name, const S& v) const {
    WriteFields(w, name + ".", List, v);
  }
};

// The random source: equal states mean equal draws from here on.
constexpr auto kRngFields = std::make_tuple(F("state", &Pcg32::state, PutHex{}),
                                            F("inc", &Pcg32::inc, PutHex{}));

constexpr auto kSpinEditFields =
    std::make_tuple(F("Visible", &SpinEditState::Visible), F("Focused", &SpinEditState::Focused),
                    F("Text", &SpinEditState::Text), F("Value", &SpinEditState::Value));

// Every field of the state and of the pictures, in the order of the dump's lines.
constexpr auto kDumpFields = std::make_tuple(
    // The main form.
    F("ExeDir", &GameState::ExeDir), F("LastTick", &GameState::LastTick),
    F("Closing", &GameState::Closing), F("DragX", &GameState::DragX),
    F("DragY", &GameState::DragY), F("PressedItem", &GameState::PressedItem),
    F("SkinBmp", &GamePictures::SkinBmp), F("PortraitBmp", &GamePictures::PortraitBmp),
    F("PartsBmp", &GamePictures::PartsBmp), F("Parts2Bmp", &GamePictures::Parts2Bmp),
    F("WorldBmp", &GamePictures::WorldBmp),
    // The world picture's pixels too, so that paint left behind by a sprite shows up.
    Derived("WorldHash", &GamePictures::WorldBmp, PutPixelHash{}),
    F("RevealBmp", &GamePictures::RevealBmp), F("Speed", &GameState::Speed),
    F("SpinEdit1", &GameState::SpinEdit1, PutNested<kSpinEditFields>{}),
    F("SaveDialogOpen", &GameState::SaveDialogOpen),
    F("QuitRequested", &GameState::QuitRequested),
    F("Rng", &GameState::Rng, PutNested<kRngFields>{}),
    // Sound and music.
    F("Voices", &GameState::Voices), F("MidiPresent", &GameState::MidiPresent),
    // Object slots and the world.
    F("ObjX", &GameState::ObjX), F("ObjY", &GameState::ObjY), F("ObjDir", &GameState::ObjDir),
    F("ObjAnim", &GameState::ObjAnim), F("ObjStep", &GameState::ObjStep),
    F("ObjDiagStep", &GameState::ObjDiagStep), F("ObjFrameW", &GameState::ObjFrameW),
    F("ObjFrameH", &GameState::ObjFrameH), F("ObjHotX", &GameState::ObjHotX),
    F("ObjHotY", &GameState::ObjHotY), F("ObjSheet", &GamePictures::ObjSheet),
    F("ObjMask", &GamePictures::ObjMask), F("ObjUnder", &GamePictures::ObjUnder),
    F("ObjRect", &GameState::ObjRect), F("ScrollX", &GameState::ScrollX),
    F("ScrollY", &GameState::ScrollY), F("Active", &GameState::Active),
    F("SelChar", &GameState::SelChar), F("ReadyChar", &GameState::ReadyChar),
    F("IdleTicks", &GameState::IdleTicks), F("ChaseTicks", &GameState::ChaseTicks),
    // Sparks.
    F("SparkX", &GameState::SparkX), F("SparkY", &GameState::SparkY),
    F("SparkDX", &GameState::SparkDX), F("SparkDY", &GameState::SparkDY),
    F("SparkAge", &GameState::SparkAge), F("SparkUnder", &GamePictures::SparkUnder),
    F("SparkPhase", &GameState::SparkPhase),
    // The carry.
    F("PlayState", &GameState::PlayState), F("CarryTicks", &GameState::CarryTicks),
    F("Mood", &GameState::Mood), F("StateTicks", &GameState::StateTicks),
    // Stamping and target cells.
    F("CellGrid", &GameState::CellGrid, PutCells{}), F("CellsDone", &GameState::CellsDone),
    // Gauges and hearts.
    F("GaugeA", &GameState::GaugeA), F("GaugeB", &GameState::GaugeB),
    F("Heart", &GameState::Heart), F("CharFresh", &GameState::CharFresh),
    // HUD.
    F("NextBtnState", &GameState::NextBtnState), F("PrevBtnState", &GameState::PrevBtnState),
    F("HeartInit", &GameState::HeartInit),
    // Stages.
    F("Stage", &GameState::Stage), F("NextEnabled", &GameState::NextEnabled),
    F("PrevEnabled", &GameState::PrevEnabled),
    // Scoring and records.
    F("Score", &GameState::Score), F("Sub", &GameState::Sub), F("Total", &GameState::Total),
    F("GainBase", &GameState::GainBase), F("GainRange", &GameState::GainRange),
    F("Unlock10", &GameState::Unlock10), F("Unlock100", &GameState::Unlock100),
    F("Unlock1000", &GameState::Unlock1000), F("Unlock10000", &GameState::Unlock10000),
    F("RecordsPath", &GameState::RecordsPath), F("RecordsPlaced", &GameState::RecordsPlaced),
    F("RecordsTargets", &GameState::RecordsTargets, PutList{}),
    F("RecordsTold", &GameState::RecordsTold, PutText{}),
    F("SavedSub", &GameState::SavedSub), F("SavedTotal", &GameState::SavedTotal),
    F("SavedSpeed", &GameState::SavedSpeed),
    F("CloseUnattended", &GameState::CloseUnattended));

template <class List, class... Objects>
void WriteFields(DumpWriter& w, const std::string& prefix, const List& list,
                 const Objects&... objects) {
  std::apply(
      [&](const auto&... field) {
        const auto owners = std::tie(objects...);
        (field.write(w, prefix + field.name,
                     std::get<const typename std::decay_t<decltype(field)>::owner&>(owners).*
                         field.member),
         ...);
      },
      list);
}

// Whether a list names every field of Owner, each once: as many entries as the struct has
// fields, no two for the same member.
template <class Owner, class A, class B>
constexpr bool SameField(const A& a, const B& b) {
  if constexpr (std::is_same_v<typename A::owner, Owner> &&
                std::is_same_v<decltype(a.member), decltype(b.member)>)
    return a.counts && b.counts && a.member == b.member;
  else
    return false;
}
template <class Owner, class List>
constexpr bool ListsEveryField(const List& list) {
  return std::apply(
      [&list](const auto&... f) {
        const size_t listed =
            (size_t{std::is_same_v<typename std::decay_t<decltype(f)>::owner, Owner> && f.counts} +
             ... + 0);
        // Every entry matches itself; any further match is a member listed twice.
        const size_t matches = (std::apply(
                                    [&f](const auto&... g) {
                                      return (size_t{SameField<Owner>(f, g)} + ... + 0);
                                    },
                                    list) +
                                ... + 0);
        return listed == FieldCount<Owner>() && matches == listed;
      },
      list);
}

// The native builds check it; the browser build's older compiler crashes on the nested
// expansion, and it compiles these same sources.
#ifndef __EMSCRIPTEN__
static_assert(ListsEveryField<GameState>(kDumpFields),
              "a field of GameState has no line in the state dump: add it to kDumpFields");
static_assert(ListsEveryField<GamePictures>(kDumpFields),
              "a picture of GamePictures has no line in the state dump: add it to kDumpFields");
static_assert(ListsEveryField<SpinEditState>(kSpinEditFields),
              "a field of SpinEditState has no line in the state dump");
static_assert(ListsEveryField<Pcg32>(kRngFields), "a field of Pcg32 has no line in the state dump");
#endif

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
  WriteFields(w, "", kDumpFields, s, p);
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
