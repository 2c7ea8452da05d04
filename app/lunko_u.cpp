// Start-up, the tick, paint and destruction of the main form, and event dispatch.
#include "app/lunko_u.h"

#include <exception>

#include "app/tick_timing.h"
#include "carry/gauge_rule.h"
#include "hud/skin_layout.h"

namespace marovane {

bool TMarovaneFm::FormCreate(uint64_t seed, bool deferUnseen) {
  deferUnseen_ = deferUnseen;
  try {
    // 1. The window background is never erased: our surface is only ever drawn over.
    // 2. Where the records, the music and the manual live.
    ExeDir = Plat.ExecutableDir();
    // 3. The one random source.
    Rng.Seed(seed);
    // 4.
    LoadRecords();
    // 5. The voice bank, "z100" .. "z121".
    // Appended, not "literal" + string: GCC 12 takes that for an overlapping copy (-Wrestrict).
    for (int i = 0; i < kVoiceCount; ++i)
      OpenVoice(std::string("z").append(std::to_string(100 + i)), i);
    // 6.-8. The skin, the window's size and place.
    LoadBmpRes("base", SkinBmp);
    // A skin that cannot be decoded leaves the window at the layout's size.
    const int w = SkinBmp.IsEmpty() ? skin::kWidth : SkinBmp.Width();
    const int h = SkinBmp.IsEmpty() ? skin::kHeight : SkinBmp.Height();
    Plat.CreateWindow(w, h, "Marovane");
    CentreOnScreen();
    // 9. The scan picture is drawn into the skin once.
    {
      Bitmap scan;
      LoadJpgRes("penis", scan);
      DrawPicture(SkinBmp, skin::kScanPicture.x, skin::kScanPicture.y, scan);
    }
    // 10.-13. HUD sheets and the gauges' start values.
    LoadJpgRes("penia", PortraitBmp);
    LoadBmpRes("buhin", PartsBmp);
    SetGaugeA(GaugeSetTo(kGaugeABound), SkinBmp);
    SetGaugeB(GaugeSetTo(0), SkinBmp);
    LoadBmpRes("buhin2", Parts2Bmp);
    // 14.
    for (auto& under : SparkUnder) under.SetSize(kSparkBlock, kSparkBlock);
    // 15. The stamp sheet, black and white.
    LoadSlotSheet(kStampSlot);
    StartupWork([this] { ObjSheet[kStampSlot].ReduceToMono(); });
    // 16.-19. The stage.
    WorldBmp.Release();
    RevealBmp.Release();
    DrawMaxStage();
    SetStage(1);
    DrawStageBtns(SkinBmp);
    // 20. The cursor, at the centre of the start view.
    LoadSlotSheet(0);
    ObjX[0] = ViewW / 2 + ScrollX;
    ObjY[0] = ViewH / 2 + ScrollY;
    // 21. The characters, 100..349 pixels from the cursor on each axis.
    for (int c = 1; c <= CharCount; ++c) {
      LoadSlotSheet(c);
      const int dx = Random(250) + 100;
      ObjX[c] = ObjX[0] + dx * (2 * Random(2) - 1);
      const int dy = Random(250) + 100;
      ObjY[c] = ObjY[0] + dy * (2 * Random(2) - 1);
      ObjDir[c] = Random(8);
      DrawCharLabel(c);
      Heart[c] = RankOf(Total[c]);
      HeartInit[c] = false;
    }
    // 22. The carried forms: "jiki11" .. "jiki33".
    for (int m = 1; m <= kCarriedForms; ++m)
      for (int c = 1; c <= CharCount; ++c) LoadSlotSheet(CarriedSlot(c, m));
    // 23. An unplayable music file means no music; start-up goes on.
    StartMusic(MidiBase);
    // 24. The restore hook is the Restored event (HandleEvent); minimising needs nothing.
    // 25.
    BuildWindowShape();
    // Where the desktop moves the window itself, it is handed the presses that start a drag.
    Plat.SetDragTest([this](int x, int y) { return LeftPressDrags(x, y); });
    // 26. Ticks run from the message loop, which starts only after this returns.
    // 27.
    ParkMouse();
    return true;
  } catch (const std::exception& e) {
    // The steps done so far finish first, as their messages come before this one.
    FinishStartup();
    Plat.ShowMessage(e.what());
    return false;
  }
}

void TMarovaneFm::FinishStartup() {
  auto work = std::move(deferred_);
  deferred_.clear();
  deferUnseen_ = false;
  for (auto& w : work) w();
}

void TMarovaneFm::FormPaint() {
  PresentView(SkinBmp);
  SetGaugeA(0, SkinBmp);
  SetGaugeB(0, SkinBmp);
  SetCellsGauge(0, SkinBmp);
  DrawNextBtn(NextBtnState, SkinBmp);
  DrawPrevBtn(PrevBtnState, SkinBmp);
  for (int c = 1; c <= CharCount; ++c) {
    DrawCharNumbers(c, SkinBmp);
    DrawHeart(SkinBmp, c);
  }
  DrawPortraitIdle(SkinBmp);
  DrawPicture(Window(), 0, 0, SkinBmp);
  // The speed editor is a child control: it paints itself over the form.
  if (SpinEdit1.Visible) DrawSpinEdit();
}

void TMarovaneFm::FormDestroy() {
  Closing = true;
  StopVoice();
  if (!SaveRecords()) return;  // the message named the file; the rest of the clean-up is skipped
  SkinBmp.Release();
  PortraitBmp.Release();
  PartsBmp.Release();
  Parts2Bmp.Release();
  for (auto& under : SparkUnder) under.Release();
  WorldBmp.Release();
  RevealBmp.Release();
  for (int s = kMinSlot; s <= kMaxSlot; ++s) {
    ObjSheet[s].Release();
    ObjUnder[s].Release();
    ObjMask[s].Release();
  }
}

void TMarovaneFm::AppEvIdle() {
  const uint32_t now = Plat.TickCount();
  // At most one tick per call, timed from the reading before it: missed ticks are never made
  // up.
  if (TickDue(now, LastTick, Speed)) {
    GameTick();
    LastTick = now;
  }
}

uint32_t TMarovaneFm::MsUntilNextTick() { return MsUntilTickDue(Plat.TickCount(), LastTick, Speed); }

void TMarovaneFm::GameTick() {
  Input = Plat.SampleInput();
  if (Active == 0)
    RoamTick();
  else
    CarryTick();
  // A catch draws the carried scene on the same tick, a release the roaming scene.
  if (Active == 0)
    DrawRoamSprites();
  else
    DrawCarrySprites();
  PresentView(Window());
}

void TMarovaneFm::HandleEvent(const Event& e) {
  switch (e.type) {
    case Event::Type::Close:
      QuitRequested = true;
      if (e.unattended) CloseUnattended = true;
      break;
    case Event::Type::MouseDown:
      if (SpinEdit1.Visible && SpinEditMouseDown(e.button, e.x, e.y)) break;
      FormMouseDown(e.button, e.shift, e.x, e.y);
      break;
    case Event::Type::MouseUp: FormMouseUp(e.button, e.shift, e.x, e.y); break;
    case Event::Type::MouseMove: FormMouseMove(e.x, e.y); break;
    case Event::Type::KeyDown:
      // While the speed editor holds the focus, keys go to it and not to the form.
      if (SpinEdit1.Visible && SpinEdit1.Focused) {
        SpinEditKey(e.key, e.shift);
        break;
      }
      FormKeyDown(e.key, e.shift);
      break;
    case Event::Type::Paint: FormPaint(); break;
    case Event::Type::Restored: CentreOnScreen(); break;
    // A minimised game may be forgotten until the machine goes down: its points are kept now.
    case Event::Type::Minimised:
      if (!Closing) SaveRecords(false);
      break;
    case Event::Type::MusicEnded: MediaPlayer1Notify(); break;
    case Event::Type::DialogClosed:
      SaveDialogOpen = false;
      if (!e.text.empty() && !Closing) SavePictureTo(e.text);
      break;
  }
}

}  // namespace marovane
