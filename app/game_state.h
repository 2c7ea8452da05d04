// All of the game's state as one plain struct: fixed arrays indexed by object slot or
// character number, and named scalars. A test creates it fresh; a snapshot is a copy. The
// pictures are not in it (app/game_pictures.h), so a copy or a comparison stays small.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/random.h"
#include "gfx/raster.h"

namespace marovane {

constexpr int CharCount = 3;
constexpr int kCarriedForms = 3;
constexpr int kMinSlot = -kCarriedForms * CharCount;  // -9
constexpr int kMaxSlot = CharCount + 1;               // 4, the stamp
constexpr int kStampSlot = CharCount + 1;

// Object slots: 0 the cursor, 1..3 the characters roaming, 4 the stamp, and character c
// carried in form m (1..3) the slot -(3 (m - 1) + c): -1..-3 form 1, -4..-6 form 2, -7..-9
// form 3.
constexpr int CarriedSlot(int c, int form) { return -(CharCount * (form - 1) + c); }
// The character and the form of a carried slot (-9..-1).
constexpr int CarriedChar(int slot) { return (-slot - 1) % CharCount + 1; }
constexpr int CarriedForm(int slot) { return (-slot - 1) / CharCount + 1; }

// An array indexed directly by an object slot, -9..4.
template <class T>
struct SlotArray {
  std::array<T, kMaxSlot - kMinSlot + 1> v{};
  T& operator[](int slot) {
    assert(slot >= kMinSlot && slot <= kMaxSlot);
    return v[static_cast<size_t>(slot - kMinSlot)];
  }
  const T& operator[](int slot) const {
    assert(slot >= kMinSlot && slot <= kMaxSlot);
    return v[static_cast<size_t>(slot - kMinSlot)];
  }
};

// An array indexed by character number, 1..3.
template <class T>
struct CharArray {
  std::array<T, CharCount> v{};
  T& operator[](int c) {
    assert(c >= 1 && c <= CharCount);
    return v[static_cast<size_t>(c - 1)];
  }
  const T& operator[](int c) const {
    assert(c >= 1 && c <= CharCount);
    return v[static_cast<size_t>(c - 1)];
  }
  bool operator==(const CharArray&) const = default;
};

struct Vec2 {
  int dx, dy;
};

// Headings 0..7: 0 up, clockwise in 45-degree steps.
constexpr std::array<Vec2, 8> DirVec = {{{0, -15}, {11, -11}, {15, 0}, {11, 11},
                                         {0, 15}, {-11, 11}, {-15, 0}, {-11, -11}}};
// Facing group of each heading: 0 up, 1 right, 2 down, 3 left.
constexpr std::array<int, 8> DirRow = {0, 1, 1, 1, 2, 3, 3, 3};

constexpr int WorldMaxX = 1538;
constexpr int WorldMaxY = 686;
constexpr int ViewW = 643;
constexpr int ViewH = 559;
constexpr int ViewLeft = 4;  // the view's place on the window
constexpr int ViewTop = 4;
constexpr int ScrollMargin = 200;
constexpr int IdleLimit = 25;
constexpr int ReaimPeriod = 9;

constexpr int SparkLast = 2;
constexpr int SparkPhaseMax = 5;
constexpr int kSparkFlight = 7;  // presentations a spark is shown
// The block saved under a spark: 7 x 7 with its top-left at (x - 3, y - 2).
constexpr int kSparkBlock = 7, kSparkBlockLeft = 3, kSparkBlockTop = 2;

// The pacing counter of a carried slot (ObjAnim) waits at this value for a ready tick.
constexpr int kPaceReady = 8;

constexpr int kCellCols = 35;  // the covered-cells grid is 35 x 35 cells of 100 x 100
constexpr int kCellSize = 100;
constexpr int kTargetsPerStage = 15;
struct Cell {
  int col, row;
};
constexpr std::array<std::array<Cell, kTargetsPerStage>, 4> TargetCells = {{
    {{{6, 1}, {7, 1}, {8, 1}, {4, 2}, {5, 2}, {6, 2}, {10, 2}, {11, 2}, {4, 3}, {5, 3},
      {10, 3}, {11, 3}, {4, 4}, {4, 5}, {5, 6}}},
    {{{6, 2}, {7, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 2}, {6, 3}, {7, 3}, {10, 3}, {11, 3},
      {12, 3}, {6, 4}, {7, 4}, {6, 5}, {7, 5}}},
    {{{14, 0}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}, {12, 2}, {4, 3}, {7, 3}, {8, 3},
      {11, 3}, {12, 3}, {4, 4}, {5, 5}, {6, 5}}},
    {{{7, 0}, {7, 2}, {8, 2}, {11, 2}, {12, 2}, {1, 3}, {2, 3}, {4, 3}, {7, 3}, {8, 3},
      {11, 3}, {12, 3}, {4, 4}, {0, 5}, {13, 5}}},
}};

// Each gauge runs 0..its bound: gauge A the stamina, gauge B the catch gauge, the cells gauge
// the stage's covered target cells (carry/gauge_rule.h has their rule).
constexpr int kGaugeABound = 62;
constexpr int kGaugeBBound = 20;
constexpr int kCellsGaugeBound = kTargetsPerStage;
// A heart bar's top: the character whose heart reaches it is the ready character.
constexpr int kHeartFull = 42;

constexpr int MaxStage = 1;
constexpr int32_t ScoreCap = 100000000;
constexpr int32_t TotalCap = 1000000000;
constexpr const char* IniName = "Sarn_sys.ini";
constexpr const char* MidiBase = "Lunko";
constexpr int kVoiceCount = 22;

// What the mouse button went down on.
enum PressCode : int32_t {
  kPressNone = 0,
  kPressDrag = 1,
  kPressMinimise = 3,
  kPressClose = 4,
  kPressManual = 5,
  kPressNext = 10,
  kPressPrev = 20,
  kPressSave = 28,
  kPressChar = 30,  // + c
};

// The hidden speed editor, drawn by the game itself.
struct SpinEditState {
  bool Visible = false;
  bool Focused = false;
  std::string Text = "55";
  int32_t Value = 55;
};

struct GameState {
  // --- the main form ---
  std::string ExeDir;
  uint32_t LastTick = 0;
  bool Closing = false;
  int32_t DragX = 0, DragY = 0;
  int32_t PressedItem = kPressNone;
  uint16_t Speed = 55;
  SpinEditState SpinEdit1;
  bool SaveDialogOpen = false;  // the save dialog is showing; its answer comes as an event
  bool QuitRequested = false;   // the message loop ends and the form is destroyed

  // --- the random source ---
  Pcg32 Rng;

  // --- sound and music ---
  std::array<bool, kVoiceCount> Voices{};  // clip i is loaded in the sound layer
  bool MidiPresent = false;

  // --- object slots and the world ---
  SlotArray<int32_t> ObjX, ObjY, ObjDir, ObjAnim, ObjStep, ObjDiagStep;
  SlotArray<int32_t> ObjFrameW, ObjFrameH, ObjHotX, ObjHotY;
  SlotArray<Rect> ObjRect;
  int32_t ScrollX = 810, ScrollY = 60;
  int32_t Active = 0;
  int32_t SelChar = 1;
  int32_t ReadyChar = 0;
  int32_t IdleTicks = 0;
  int32_t ChaseTicks = 0;

  // --- sparks ---
  std::array<int32_t, SparkLast + 1> SparkX{}, SparkY{}, SparkDX{}, SparkDY{}, SparkAge{};
  int32_t SparkPhase = 0;

  // --- the carry ---
  int32_t PlayState = 0;
  int32_t CarryTicks = 0;
  int32_t Mood = 0;
  int32_t StateTicks = 0;

  // --- stamping and target cells ---
  std::array<uint8_t, kCellCols * kCellCols> CellGrid{};
  int32_t CellsDone = 0;

  // --- gauges and hearts ---
  int32_t GaugeA = kGaugeABound;  // the stamina (thin bar): drains while a carry stands still
  int32_t GaugeB = 0;             // the catch gauge (CATCH bar): full, a character can be caught
  CharArray<int32_t> Heart;
  CharArray<uint8_t> CharFresh{{1, 1, 1}};

  // --- HUD ---
  int32_t NextBtnState = 0, PrevBtnState = 0;
  CharArray<bool> HeartInit;

  // --- stages ---
  int32_t Stage = 0;
  bool NextEnabled = false, PrevEnabled = false;

  // --- scoring and records ---
  CharArray<int32_t> Score, Sub, Total;
  int32_t GainBase = 16, GainRange = 17;
  bool Unlock10 = false, Unlock100 = false, Unlock1000 = false, Unlock10000 = false;
  std::string RecordsPath;  // where the records were read from, or last written to
  // Where saves go, in the order tried (hud/records.cpp); set up by LoadRecords.
  bool RecordsPlaced = false;
  std::vector<std::string> RecordsTargets;
  std::string RecordsTold;  // the last records problem told to the player: each is told once
  // The subs, totals and speed as this run last read or wrote them: a save adds what was
  // earned since then to what the file holds by that moment (another copy may have saved).
  CharArray<int32_t> SavedSub, SavedTotal;
  uint16_t SavedSpeed = 55;
  // The close was not asked by the player (a signal, the end of the session, a lost display):
  // its problems go to stderr, and nothing waits for an answer.
  bool CloseUnattended = false;
};

}  // namespace marovane
