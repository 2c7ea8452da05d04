// The run sequence. The loop keeps the idle handler's timing exactly but sleeps while nothing
// is due, instead of spinning on the clock.
#include "app/game_run.h"

#include "app/tick_timing.h"

namespace marovane {

bool GameRun::Start(uint64_t seed, bool paint) {
  if (!fm_.FormCreate(seed, /*deferUnseen=*/true)) return false;
  startupPending_ = true;
  plat_.ShowWindow();
  if (paint) fm_.FormPaint();
  plat_.Present();
  if (watcher_) watcher_->FirstFramePresented();
  return true;
}

void GameRun::FinishStartup() {
  if (!startupPending_) return;
  startupPending_ = false;
  fm_.FinishStartup();
}

bool GameRun::HandleEvents() {
  FinishStartup();
  Event e;
  while (!fm_.QuitRequested && plat_.PollEvent(e)) fm_.HandleEvent(e);
  return !fm_.QuitRequested;
}

void GameRun::Idle() {
  const uint32_t before = fm_.LastTick;
  const uint16_t speed = fm_.Speed;
  fm_.AppEvIdle();
  plat_.Present();
  if (watcher_ && fm_.LastTick != before) watcher_->TickPresented(TickDueAt(before, speed));
}

bool GameRun::Turn() {
  if (!HandleEvents()) return false;
  Idle();
  return true;
}

void GameRun::WaitForNextTick() {
  if (MsUntilNextTick() > 0) plat_.WaitUntil(TickDueAt(fm_.LastTick, fm_.Speed));
}

void GameRun::Loop() {
  while (Turn()) WaitForNextTick();
}

void GameRun::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  fm_.FormDestroy();
}

int GameRun::Run(uint64_t seed) {
  if (!Start(seed)) return 1;  // the message has been shown
  FinishStartup();
  Loop();
  Destroy();
  return 0;
}

}  // namespace marovane
