// The loop keeps the idle handler's timing exactly but sleeps while nothing is due, instead of
// spinning on the clock.
#include "app/main_loop.h"

#include "app/lunko_u.h"

namespace marovane {

void RunMessageLoop(TMarovaneFm& fm) {
  Platform& p = fm.Plat;
  Event e;
  while (!fm.QuitRequested) {
    while (!fm.QuitRequested && p.PollEvent(e)) fm.HandleEvent(e);
    if (fm.QuitRequested) break;
    fm.AppEvIdle();
    p.Present();
    if (fm.MsUntilNextTick() > 0) p.WaitUntil(fm.LastTick + fm.Speed);
  }
}

}  // namespace marovane
