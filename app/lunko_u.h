// The main form, TMarovaneFm (lunko_u is its unit's name): owner of every picture
// (GamePictures) and the game's logic over the one GameState. Its methods are spread over the
// subsystem folders (app/, world/, carry/, hud/).
// Everything runs on one thread: the game's run (app/game_run.h) calls FormCreate, then hands
// events to HandleEvent between ticks and calls AppEvIdle, which runs GameTick when one is
// due; FormDestroy runs at close.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_pictures.h"
#include "app/game_state.h"
#include "app/voice_clips.h"
#include "shell/platform.h"
#include "gfx/resources.h"

namespace marovane {

class TMarovaneFm : public GameState, public GamePictures {
 public:
  TMarovaneFm(Platform& platform, const ResourceStore& resources)
      : Plat(platform), Res(resources) {
    WorldBmp.damage = &worldDamage_;
  }
  TMarovaneFm(const TMarovaneFm&) = delete;
  TMarovaneFm& operator=(const TMarovaneFm&) = delete;

  Platform& Plat;
  const ResourceStore& Res;
  // The polled keys and the focus as this tick started.
  InputSample Input;

  // ---- app/: start-up, tick loop, paint, destruction ----
  // The run sequence (app/game_run.h) calls these; FormPaint also runs for every paint event.
  // Runs the start-up sequence. Returns false when a step failed (the message was shown).
  // With `deferUnseen`, the work whose result the first frame does not show (decoding the voice
  // clips and the sprite sheets, opening and starting the music) is queued, in its order, for
  // FinishStartup; the lookups that can fail, the random draws and everything the first paint
  // reads still happen in place, and the platform holds its warnings from the music step on, so
  // that they come out in the same order as without deferring.
  bool FormCreate(uint64_t seed, bool deferUnseen = false);
  // Runs the queued start-up work; must run before the first tick or input event.
  void FinishStartup();
  void FormPaint();
  void FormDestroy();
  void AppEvIdle();
  void GameTick();
  // Milliseconds until the next tick is due (0 when it is due now).
  uint32_t MsUntilNextTick();
  void HandleEvent(const Event& e);
  Bitmap& Window() { return Plat.Surface(); }
  int32_t Random(int32_t n) { return Rng.Below(n); }
  int32_t RandomSpread(int32_t n) { return Random(2 * n + 1) - n; }

  // ---- app/: resources, sheets, sound, window shape and place ----
  // Loading at start-up (the stage pictures again at a stage change); clips from the ticks
  // and the controls; MediaPlayer1Notify at the music's end; FormMouseMove while dragging.
  bool LoadBmpRes(const std::string& name, Bitmap& target);
  bool LoadJpgRes(const std::string& name, Bitmap& target);
  void LoadSheet(int slot, const std::string& name, int cols, int rows);
  // The slot's sheet and steps as the slot table gives them (app/slot_sheets.h).
  void LoadSlotSheet(int slot);
  void OpenVoice(const std::string& name, int i);
  void PlayVoice(Voice v);
  void PlayVoiceOr(bool flag, Voice a, Voice b, Voice c);
  void StopVoice();
  void StartMusic(const std::string& base);
  void MediaPlayer1Notify();
  void BuildWindowShape();
  void CentreOnScreen();
  void ParkMouse();
  void FormMouseMove(int x, int y);
  static bool PointInBox(int left, int top, int w, int h, int x, int y) {
    return left <= x && x < left + w && top <= y && y < top + h;
  }

  // ---- world/: movement and edges ----
  // Called by the roaming and carry ticks, and by the release.
  void StepObject(int slot, int heading);
  static void ClampToWorld(int32_t& x, int32_t& y);
  static void TurnClockwise(int32_t& h) { h = (h + 1 + 8) % 8; }
  static void TurnCounterClockwise(int32_t& h) { h = (h - 1 + 8) % 8; }
  void MaybeTurn(int slot);
  static int HeadingAway(int dx, int dy);
  bool EvadeAtEdge(int32_t& x, int32_t& y, int32_t& h);
  void SteerAtEdge(int32_t& x, int32_t& y, int32_t& h, int adx, int ady);
  static void ReflectAtEdge(int32_t& x, int32_t& y, int32_t& h);

  // ---- world/: compositing and the view ----
  // Each tick restores, saves and draws its sprites and ends with PresentView to the window;
  // paint and the picture save present the view too.
  void SaveUnder(int slot);
  void RestoreUnder(int slot);
  // Moves the save rectangles of slots -9..3 off the picture, so that their next restores paint
  // nothing onto a new world picture (the stage set-up calls it).
  void ParkSaveRects();
  void MaskedFrameCopy(int slot, const Rect& frame);
  void DrawCursor();
  void DrawCharacter(int c);
  void DrawRoamSprites();
  void FollowCamera();
  void PresentView(Bitmap& target);

  // ---- world/: roaming tick ----
  // GameTick runs RoamTick while nothing is carried; a catch starts the carry.
  void RoamTick();
  // The held arrow keys as a heading 0..7, or -1 (none, cancelled, or no focus).
  int ReadArrowKeys();
  void CatchForm1(int c);
  void CatchForm3(int r);

  // ---- world/: sparks ----
  // Every presentation of the view advances, draws and then erases them.
  void UpdateSparks();
  void EraseSparks();
  void MoveSpark(int k);
  void DrawSparkDot(int x, int y);

  // ---- carry/: carry tick ----
  // GameTick runs CarryTick and DrawCarrySprites while a character is carried.
  void CarryTick();
  void DrawCarrySprites();
  void DrawCarried();
  bool CellCheckOrDrain();
  void ReleaseCarried();

  // ---- carry/: stamping and target cells ----
  // Each move of a carry stamps; one stamp in four counts the cells. The stage set-up and
  // paint set and redraw the cells gauge.
  void StampAt(int x, int y);
  void CountCells();
  void SetCellsGauge(int value, Bitmap& target);

  // ---- carry/: gauges, hearts, bursts ----
  // Start-up and paint draw the gauges and hearts into the skin; the ticks, the labels and
  // the heart shortcut change them on the window.
  // Stamina: SetGaugeA(5) adds 5; only a value beyond -62..62 sets it (GaugeSetTo(n) sets n).
  void SetGaugeA(int value, Bitmap& target);
  // The catch gauge, by the same rule within -20..20.
  void SetGaugeB(int value, Bitmap& target);
  void DrawHeart(Bitmap& target, int c);
  bool RaiseHeart(int c);
  void ClearReady();
  void DrawReadyMark(int frame);
  void DrawDot(int x, int y, int size);
  void Burst();

  // ---- hud/: skin layout and HUD drawing ----
  // Start-up and paint draw into the skin; scoring, the controls, stage changes and resets
  // draw on the window (and into the skin where it must survive a repaint).
  void DrawDigit(int x, int y, int d, Bitmap& target);
  void DrawNumber(int x, int y, int32_t n, Bitmap& target);
  void EraseNumber(int x, int y, int32_t n, Bitmap& target);
  void DrawCharNumbers(int c, Bitmap& target);
  void EraseCharScore(int c, Bitmap& target);
  void DrawStageDigit(int x, int y, int d);
  void DrawMaxStage();
  void DrawStage();
  void DrawNextBtn(int look, Bitmap& target);
  void DrawPrevBtn(int look, Bitmap& target);
  void DrawStageBtns(Bitmap& target);
  void DrawCharLabel(int c);
  void DrawPortrait(bool top, int mood, int frame, Bitmap& target);
  void DrawPortraitIdle(Bitmap& target);

  // ---- hud/: mouse and keyboard controls ----
  // HandleEvent calls these for the mouse, key and dialog events, between ticks; the ticks
  // ask GameHasFocus before they read the polled keys.
  void FormMouseDown(MouseButton button, bool shift, int x, int y);
  void FormMouseUp(MouseButton button, bool shift, int x, int y);
  // What a left press at (x, y) would hit: a control's press kind (the stage buttons even
  // while disabled), kPressDrag for the bare skin.
  int LeftPressItem(int x, int y) const;
  // Whether a left press at (x, y) would start a drag of the window now.
  bool LeftPressDrags(int x, int y) const;
  void FormKeyDown(int key, bool shift);
  void SpinEdit1Change();
  void ClickAt(int x, int y, bool shift);
  void SavePictureTo(const std::string& path);
  // Takes the sprites out of the world picture (the bare picture, for saving it).
  void RestoreSprites();
  // Whether the polled keys count: the window has the focus and the speed editor does not.
  bool GameHasFocus();
  // Draws the speed editor on the window while it is shown; hidden, puts the skin back there.
  void DrawSpinEdit();
  // A key for the focused speed editor; true when it used the key.
  bool SpinEditKey(int key, bool shift);
  // A press while the speed editor is shown; true when the editor took it.
  bool SpinEditMouseDown(MouseButton button, int x, int y);
  // Whether (x, y) lies on the shown speed editor.
  bool SpinEditHit(int x, int y) const;

  // ---- hud/: stages and resets ----
  // SetStage at start-up and from the stage buttons; ResetChar from a label press and from a
  // stage restart.
  void SetStage(int s);
  void ResetChar(int c);

  // ---- hud/: scoring and records ----
  // AddPoints from the scoring stamps and the ready sequence's awards; LoadRecords and RankOf
  // at start-up; SaveRecords when a stage is cleared, when the window is minimised and at
  // close.
  void AddPoints(int c, int32_t n);
  void LoadRecords();
  // Writes the records where they belong. `atClose` false: a save during play (a stage
  // cleared, the window minimised). False when they could not be written anywhere (the player
  // was told, or stderr when the close is unattended).
  bool SaveRecords(bool atClose = true);
  int32_t RecordsCheck();
  static int RankOf(int32_t t);
  // The places saves go to, for a save that comes before any LoadRecords.
  void PlaceRecords();
  void TellRecordsProblem(const std::string& text);

 private:
  // Runs `work` now, or queues it for FinishStartup while the start-up defers.
  template <class F>
  void StartupWork(F&& work) {
    if (deferUnseen_)
      deferred_.emplace_back(std::forward<F>(work));
    else
      work();
  }
  bool deferUnseen_ = false;
  std::vector<std::function<void()>> deferred_;

  // What the window's view area shows, so that a presentation copies again only what changed.
  // The view there is the world picture at (shownScrollX_, shownScrollY_) as of the last
  // presentation to the window, except where the world picture was drawn on since
  // (worldDamage_). Nothing but the view's presentation draws into that area of the window.
  void PresentViewToWindow(const Rect& view);
  std::vector<Rect> worldDamage_;
  bool viewShown_ = false;
  int32_t shownScrollX_ = 0, shownScrollY_ = 0;
};

}  // namespace marovane
