// Soak input and invariants.
#include "tools/sim/soak.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "carry/gauge_rule.h"
#include "hud/skin_layout.h"
#include "testkit/fake_platform.h"

namespace marovane {

namespace {

constexpr int kMaxScrollX = WorldMaxX - ViewW, kMaxScrollY = WorldMaxY - ViewH;
constexpr std::array<int, 5> kPlayStates = {0, 1, 2, 3, 50};
// How far from the carried form a burst's dots can land.
constexpr int kBurstReach = 140;

// Skin points of the controls: a few pixels inside each box.
struct Control {
  int x, y;
};
constexpr Control Inside(const SkinBox& b, int dx, int dy) { return {b.left + dx, b.top + dy}; }
constexpr Control kMinimise = Inside(skin::kMinimise, 3, 3), kManual = Inside(skin::kManual, 40, 12),
                  kNext = Inside(skin::kNextBtn, 4, 3), kPrev = Inside(skin::kPrevBtn, 4, 3);
constexpr Control kDragAt{300, 300};
Control CharLabel(int c) { return Inside(skin::Label(c), 3, 2); }

Event Mouse(Event::Type type, MouseButton b, Control at, bool shift = false) {
  Event e;
  e.type = type;
  e.button = b;
  e.x = at.x;
  e.y = at.y;
  e.shift = shift;
  return e;
}

Event Key(int key, bool shift = false) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = key;
  e.shift = shift;
  return e;
}

Event Plain(Event::Type type) {
  Event e;
  e.type = type;
  return e;
}

void Click(TickInput& in, MouseButton b, Control at, bool shift = false) {
  in.events.push_back(Mouse(Event::Type::MouseDown, b, at, shift));
  in.events.push_back(Mouse(Event::Type::MouseUp, b, at, shift));
}

// The keys that steer from (x, y) towards (tx, ty).
std::set<PolledKey> KeysTowards(int x, int y, int tx, int ty) {
  std::set<PolledKey> keys;
  if (tx > x + 8) keys.insert(PolledKey::Right);
  if (tx < x - 8) keys.insert(PolledKey::Left);
  if (ty > y + 8) keys.insert(PolledKey::Down);
  if (ty < y - 8) keys.insert(PolledKey::Up);
  return keys;
}

Rect Clip(const Rect& r, const Bitmap& b) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, b.Width()),
          std::min(r.bottom, b.Height())};
}

// Appended, not "literal" + string: GCC 12 takes that for an overlapping copy (-Wrestrict).
std::string Where(int x, int y) {
  return std::string("(").append(std::to_string(x)).append(",").append(std::to_string(y)).append(")");
}

}  // namespace

TickInput SoakInput::Next(const TMarovaneFm& fm) {
  TickInput in;
  // The way of holding keys changes every few dozen ticks.
  if (--modeTicks_ <= 0) {
    modeTicks_ = 10 + Below(60);
    mode_ = Below(10);
    fixed_.clear();
    static constexpr PolledKey kArrows[] = {PolledKey::Left, PolledKey::Right, PolledKey::Up,
                                            PolledKey::Down};
    for (int n = Below(3); n > 0; --n) fixed_.insert(kArrows[Below(4)]);
  }
  std::set<PolledKey> held;
  if (mode_ < 5) {
    // Chase the nearest character while roaming, or wander with it while carrying.
    if (fm.Active == 0) {
      int best = -1, bestD = 1 << 30;
      for (int c = 1; c <= CharCount; ++c) {
        const int dx = fm.ObjX[c] - fm.ObjX[0], dy = fm.ObjY[c] - fm.ObjY[0];
        if (dx * dx + dy * dy < bestD) bestD = dx * dx + dy * dy, best = c;
      }
      held = KeysTowards(fm.ObjX[0], fm.ObjY[0], fm.ObjX[best], fm.ObjY[best]);
    } else {
      held = fixed_.empty() ? std::set<PolledKey>{PolledKey::Right} : fixed_;
    }
  } else if (mode_ < 9) {
    held = fixed_;
  }
  // Space lets a carried character go, now and then.
  if (Below(fm.Active != 0 ? 90 : 400) == 0) held.insert(PolledKey::Space);
  in.hold = held;

  if (focusLostFor_ > 0) {
    if (--focusLostFor_ == 0) in.focus = true;
  } else if (Below(3000) == 0) {
    focusLostFor_ = 1 + Below(40);
    in.focus = false;
  }
  if (Below(60) == 0) AddEvents(fm, in);
  return in;
}

void SoakInput::AddEvents(const TMarovaneFm& fm, TickInput& in) {
  if (dialogOpen_ && Below(3) == 0) {
    Event e = Plain(Event::Type::DialogClosed);  // cancelled: nothing is written
    in.events.push_back(e);
    dialogOpen_ = false;
    return;
  }
  // Resets and stage restarts undo progress, so they are rarer than the rest.
  switch (Below(40)) {
    case 0: case 1: case 2: in.events.push_back(Plain(Event::Type::Paint)); break;
    case 3: in.events.push_back(Plain(Event::Type::Restored)); break;
    case 4: in.events.push_back(Plain(Event::Type::MusicEnded)); break;
    case 5: case 6: Click(in, MouseButton::Left, kNext); break;
    case 7: Click(in, MouseButton::Left, kPrev); break;
    case 8: Click(in, MouseButton::Left, CharLabel(1 + Below(3))); break;
    case 9: case 10:
      // Marks the stage's target cells, so that the next button comes on.
      Click(in, MouseButton::Left, kManual, true);
      break;
    case 11: Click(in, MouseButton::Left, kManual); break;
    case 12: Click(in, MouseButton::Left, kMinimise); break;
    case 13: case 14: case 15: in.events.push_back(Key('G', true)); break;
    case 16: in.events.push_back(Key('0', true)); break;
    case 17: case 18: in.events.push_back(Key("AFRV"[Below(4)])); break;
    case 19:
      Click(in, MouseButton::Right, kDragAt);
      dialogOpen_ = fm.Unlock10000 || dialogOpen_;
      break;
    case 20: case 21: {
      // A window drag.
      in.events.push_back(Mouse(Event::Type::MouseDown, MouseButton::Left, kDragAt));
      Event m = Plain(Event::Type::MouseMove);
      m.x = kDragAt.x + Below(61) - 30;
      m.y = kDragAt.y + Below(61) - 30;
      in.events.push_back(m);
      in.events.push_back(Mouse(Event::Type::MouseUp, MouseButton::Left, {m.x, m.y}));
      break;
    }
    case 22:
      // The speed editor: shown, given a digit or two, hidden again.
      Click(in, MouseButton::Middle, kDragAt);
      if (Below(2) == 0) {
        in.events.push_back(Key(Below(2) ? vk::kBack : '0' + Below(10)));
        in.events.push_back(Key('0' + Below(10)));
      }
      if (Below(2) == 0) Click(in, MouseButton::Middle, kDragAt);
      break;
    case 23:
      // A second button while the first is down.
      in.events.push_back(Mouse(Event::Type::MouseDown, MouseButton::Left, kNext));
      in.events.push_back(Mouse(Event::Type::MouseDown, MouseButton::Right, kPrev));
      in.events.push_back(Mouse(Event::Type::MouseUp, MouseButton::Right, kPrev));
      break;
    default: in.events.push_back(Key("AGQ0"[Below(4)], Below(2) == 1)); break;
  }
}

bool WriteUnlockingRecords(const std::string& dir, std::string& error) {
  static constexpr std::array<int32_t, CharCount> kTotals = {12000, 150, 5};
  FakePlatform plat;
  TMarovaneFm fm(plat, EmbeddedResources());
  fm.ExeDir = plat.exeDir = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  // A save adds what changed since the records were read: read them first, so that the file
  // ends with these totals whatever it held.
  fm.LoadRecords();
  for (int c = 1; c <= CharCount; ++c) fm.Total[c] = kTotals[static_cast<size_t>(c - 1)];
  if (fm.SaveRecords()) return true;
  error = plat.messages.empty() ? "cannot write the records" : plat.messages.back();
  return false;
}

void SoakChecker::Sync(const TMarovaneFm& fm, bool spritesDrawn) {
  clean_ = fm.WorldBmp;
  clean_.mode = CopyMode::SrcCopy;
  clean_.damage = nullptr;
  undone_ = clean_;
  lastAreas_.clear();
  if (spritesDrawn) {
    Undo(fm, {});
    clean_ = undone_;
    lastAreas_ = Areas(fm);
  }
  Remember(fm);
}

std::vector<int> SoakChecker::DrawnSlots(const TMarovaneFm& fm) {
  std::vector<int> slots;
  if (fm.Active == 0) {
    for (int c = 1; c <= CharCount; ++c) slots.push_back(c);
    slots.push_back(0);
  } else {
    slots.push_back(fm.Active);
    for (int c = 1; c <= CharCount; ++c)
      if (c != fm.SelChar) slots.push_back(c);
  }
  return slots;
}

// Where sprites and sparks were drawn this tick.
std::vector<Rect> SoakChecker::Areas(const TMarovaneFm& fm) const {
  std::vector<Rect> areas;
  for (int s : DrawnSlots(fm)) areas.push_back(Clip(fm.ObjRect[s], fm.WorldBmp));
  if (fm.ReadyChar > 0)
    for (size_t k = 0; k < fm.SparkAge.size(); ++k)
      if (fm.SparkAge[k] != 0)
        areas.push_back(Clip(BoxRect(fm.SparkX[k] - kSparkBlockLeft, fm.SparkY[k] - kSparkBlockTop,
                                     kSparkBlock, kSparkBlock),
                                fm.WorldBmp));
  return areas;
}

// Only a carry tick (one that began carrying) stamps; it may have let the character go at its
// end. A stamp moves the stamp's rectangle, or, where the carried form stood still at an edge,
// starts the carried form's counter again.
bool SoakChecker::Stamped(const TMarovaneFm& fm) const {
  if (lastActive_ == 0) return false;
  if (!(fm.ObjRect[kStampSlot] == lastStampRect_)) return true;
  const int slot = fm.Active != 0 ? fm.Active : lastActive_;
  return fm.PlayState == 0 && fm.ObjAnim[slot] == 0;
}

bool SoakChecker::Burst(const TMarovaneFm& fm) const {
  if (lastActive_ == 0) return false;
  for (int c = 1; c <= CharCount; ++c)
    if (lastFresh_[c] != 0 && fm.CharFresh[c] == 0) return true;
  return false;
}

void SoakChecker::Count(const TMarovaneFm& fm) {
  if (fm.Active != 0 && lastActive_ == 0) ++stats.catches;
  if (fm.Active < 0 && CarriedForm(fm.Active) == 3 && lastActive_ == 0) ++stats.readyCatches;
  if (fm.PlayState != 0 && lastPlayState_ == 0) ++stats.readySequences;
  if (fm.Active == 0 && lastActive_ != 0) ++stats.releases;
  if (Stamped(fm)) ++stats.stamps;
  if (Burst(fm)) ++stats.bursts;
  if (fm.Stage != lastStage_ || fm.NextEnabled != lastNext_) ++stats.stageChanges;
  if (fm.ReadyChar != 0 && lastReady_ == 0) ++stats.readyMarks;
}

void SoakChecker::Remember(const TMarovaneFm& fm) {
  lastActive_ = fm.Active;
  lastPlayState_ = fm.PlayState;
  lastStage_ = fm.Stage;
  lastNext_ = fm.NextEnabled;
  lastReady_ = fm.ReadyChar;
  lastFresh_ = fm.CharFresh;
  lastStampRect_ = fm.ObjRect[kStampSlot];
  wasRoaming_ = fm.Active == 0;
}

std::string SoakStats::Text() const {
  return "catches " + std::to_string(catches) + " (ready " + std::to_string(readyCatches) +
         "), releases " + std::to_string(releases) + ", stamps " + std::to_string(stamps) +
         ", bursts " + std::to_string(bursts) +
         ", ready characters " + std::to_string(readyMarks) + ", ready sequences " +
         std::to_string(readySequences) + ", stage button changes " +
         std::to_string(stageChanges);
}

std::string SoakChecker::AfterTick(const TMarovaneFm& fm, bool hadEvents) {
  Count(fm);
  std::string fault = CheckValues(fm);
  if (fault.empty()) {
    if (hadEvents)
      Sync(fm);
    else
      fault = CheckResidue(fm);
  }
  Remember(fm);
  return fault;
}

std::string SoakChecker::CheckValues(const TMarovaneFm& fm) const {
  auto inWorld = [&](int s) {
    return 0 <= fm.ObjX[s] && fm.ObjX[s] <= WorldMaxX && 0 <= fm.ObjY[s] &&
           fm.ObjY[s] <= WorldMaxY;
  };
  auto pos = [&](int s) {
    return "slot " + std::to_string(s) + " at " + Where(fm.ObjX[s], fm.ObjY[s]) +
           " outside the world";
  };
  if (fm.SelChar < 1 || fm.SelChar > CharCount) return "SelChar " + std::to_string(fm.SelChar);
  if (fm.Active != 0) {
    if (fm.Active < kMinSlot || fm.Active > -1 || CarriedChar(fm.Active) != fm.SelChar)
      return "Active " + std::to_string(fm.Active) + " is no carried form of SelChar " +
             std::to_string(fm.SelChar);
    if (!inWorld(fm.Active)) return pos(fm.Active);
  } else {
    // A release leaves the cursor where it was put; the next roaming tick brings it inside.
    if (wasRoaming_ && !inWorld(0)) return pos(0);
    if (fm.PlayState != 0) return "PlayState " + std::to_string(fm.PlayState) + " while roaming";
  }
  for (int c = 1; c <= CharCount; ++c)
    if ((fm.Active == 0 || c != fm.SelChar) && !inWorld(c)) return pos(c);
  if (std::find(kPlayStates.begin(), kPlayStates.end(), fm.PlayState) == kPlayStates.end())
    return "PlayState " + std::to_string(fm.PlayState);
  if (fm.ReadyChar < 0 || fm.ReadyChar > CharCount)
    return "ReadyChar " + std::to_string(fm.ReadyChar);
  if (fm.ReadyChar > 0 && fm.Heart[fm.ReadyChar] != kHeartFull)
    return "ready character " + std::to_string(fm.ReadyChar) + " with heart " +
           std::to_string(fm.Heart[fm.ReadyChar]);
  if (fm.GaugeA < 0 || fm.GaugeA > kGaugeABound) return "GaugeA " + std::to_string(fm.GaugeA);
  if (fm.GaugeB < 0 || fm.GaugeB > kGaugeBBound) return "GaugeB " + std::to_string(fm.GaugeB);
  if (fm.CellsDone < 0 || fm.CellsDone > kTargetsPerStage)
    return "CellsDone " + std::to_string(fm.CellsDone);
  for (int c = 1; c <= CharCount; ++c) {
    if (fm.Heart[c] < 0 || fm.Heart[c] > kHeartFull)
      return "Heart[" + std::to_string(c) + "] " + std::to_string(fm.Heart[c]);
    if (fm.Score[c] < 0 || fm.Score[c] > ScoreCap || fm.Total[c] < 0 || fm.Total[c] > TotalCap)
      return "score or total of " + std::to_string(c) + " out of range";
  }
  if (fm.ScrollX < 0 || fm.ScrollX > kMaxScrollX || fm.ScrollY < 0 || fm.ScrollY > kMaxScrollY)
    return "view at " + Where(fm.ScrollX, fm.ScrollY);
  if (fm.SparkPhase < 0 || fm.SparkPhase > SparkPhaseMax)
    return "SparkPhase " + std::to_string(fm.SparkPhase);
  for (int32_t age : fm.SparkAge)
    if (age < 0 || age > kSparkFlight) return "SparkAge " + std::to_string(age);
  for (int s : DrawnSlots(fm))
    if (fm.ObjDir[s] < 0 || fm.ObjDir[s] > 7)
      if (!(s == 0 && fm.ObjDir[s] == -1))
        return "ObjDir[" + std::to_string(s) + "] " + std::to_string(fm.ObjDir[s]);
  return "";
}

// The places where this tick may have painted the world for good: the stamp's rectangle, and
// around the carried form when its character stopped being fresh (the burst).
std::vector<Rect> SoakChecker::PaintedAreas(const TMarovaneFm& fm) const {
  std::vector<Rect> painted;
  if (Stamped(fm)) painted.push_back(Clip(fm.ObjRect[kStampSlot], fm.WorldBmp));
  if (Burst(fm)) {
    // A release puts the character where its carried form was.
    const int at = fm.Active != 0 ? fm.Active : fm.SelChar;
    painted.push_back(Clip(BoxRect(fm.ObjX[at] - kBurstReach, fm.ObjY[at] - kBurstReach,
                                   2 * kBurstReach, 2 * kBurstReach),
                           fm.WorldBmp));
  }
  return painted;
}

// The world with this tick's sprites taken out, inside `areas`, into undone_.
void SoakChecker::Undo(const TMarovaneFm& fm, const std::vector<Rect>& areas) {
  for (const Rect& r : areas) CopyRect(undone_, r.left, r.top, fm.WorldBmp, r);
  const auto slots = DrawnSlots(fm);
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
    const Bitmap& under = fm.ObjUnder[*it];
    const Rect& r = fm.ObjRect[*it];
    CopyRect(undone_, r.left, r.top, under, {0, 0, under.Width(), under.Height()});
  }
}

// Where sprites and sparks were drawn this tick and the last, the world with this tick's
// sprites taken out must be exactly the clean world, once what a stamp or a burst painted
// this tick is taken in.
std::string SoakChecker::CheckResidue(const TMarovaneFm& fm) {
  const Bitmap& world = fm.WorldBmp;
  if (world.Width() != clean_.Width() || world.Height() != clean_.Height()) {
    Sync(fm);
    return "";
  }
  const std::vector<Rect> painted = PaintedAreas(fm);
  std::vector<Rect> areas = Areas(fm);
  std::vector<Rect> all = areas;
  all.insert(all.end(), lastAreas_.begin(), lastAreas_.end());
  all.insert(all.end(), painted.begin(), painted.end());
  Undo(fm, all);
  for (const Rect& r : painted) CopyRect(clean_, r.left, r.top, undone_, r);
  std::string fault;
  for (const Rect& r : all) {
    for (int y = r.top; y < r.bottom && fault.empty(); ++y)
      for (int x = r.left; x < r.right; ++x)
        if (undone_.Pixel(x, y) != clean_.Pixel(x, y)) {
          fault = "residue at " + Where(x, y) + ": " + std::to_string(undone_.Pixel(x, y)) +
                  " where the world had " + std::to_string(clean_.Pixel(x, y));
          break;
        }
    if (!fault.empty()) break;
  }
  lastAreas_ = std::move(areas);
  return fault;
}

}  // namespace marovane
