// The soak: seeded random play fed to the headless game tick by tick, and the invariants
// checked after every tick.
#pragma once

#include <string>

#include "app/lunko_u.h"
#include "shell/input_script.h"
#include "gfx/random.h"

namespace marovane {

// Random play that looks like a player's: keys held for a while, often steering the cursor
// at a character (so catches, carries and the ready sequence happen), space to let go, and
// now and then a click on a control, a shortcut key, a repaint or a window message.
class SoakInput {
 public:
  explicit SoakInput(uint64_t seed) { rng_.Seed(seed, 0x50A4); }
  // The input for the next tick of the game in its present state.
  TickInput Next(const TMarovaneFm& fm);

 private:
  void AddEvents(const TMarovaneFm& fm, TickInput& in);
  int Below(int n) { return rng_.Below(n); }

  Pcg32 rng_;
  int modeTicks_ = 0;
  int mode_ = 0;
  std::set<PolledKey> fixed_;
  bool dialogOpen_ = false;
  int focusLostFor_ = 0;
};

// Checks what must hold after every tick; keeps a picture of the world without sprites to
// find paint a sprite or spark left behind.
// Writes a records file into `dir` whose totals unlock every control, with the game's own
// writer. False (and a message in `error`) when it cannot be written.
bool WriteUnlockingRecords(const std::string& dir, std::string& error);

struct SoakStats {
  long catches = 0, readyCatches = 0, releases = 0, stamps = 0, bursts = 0, readyMarks = 0,
       readySequences = 0, stageChanges = 0;
  std::string Text() const;
};

class SoakChecker {
 public:
  SoakStats stats;

  // Takes the world as it stands, with the sprites of the last tick taken out when a tick has
  // drawn them.
  void Sync(const TMarovaneFm& fm, bool spritesDrawn = true);
  // Empty when everything holds, else what broke. After a tick that had events before it the
  // residue check starts afresh, as events may rebuild the world.
  std::string AfterTick(const TMarovaneFm& fm, bool hadEvents = false);

 private:
  void Count(const TMarovaneFm& fm);
  void Remember(const TMarovaneFm& fm);
  // Whether this tick's carry move printed a stamp; whether a character stopped being fresh,
  // which bursts dots around the carried form.
  bool Stamped(const TMarovaneFm& fm) const;
  bool Burst(const TMarovaneFm& fm) const;
  std::vector<Rect> PaintedAreas(const TMarovaneFm& fm) const;
  void Undo(const TMarovaneFm& fm, const std::vector<Rect>& areas);
  std::string CheckValues(const TMarovaneFm& fm) const;
  std::string CheckResidue(const TMarovaneFm& fm);
  // The slots whose sprites are in the world after a tick, in drawing order.
  static std::vector<int> DrawnSlots(const TMarovaneFm& fm);
  std::vector<Rect> Areas(const TMarovaneFm& fm) const;

  Bitmap clean_;    // the world without sprites, as far as we know it
  Bitmap undone_;   // scratch: the world with this tick's sprites taken out
  std::vector<Rect> lastAreas_;
  bool wasRoaming_ = true;
  int32_t lastActive_ = 0, lastPlayState_ = 0, lastStage_ = 0, lastReady_ = 0;
  bool lastNext_ = false;
  CharArray<uint8_t> lastFresh_;
  Rect lastStampRect_;
};

}  // namespace marovane
