// The Windows entry: the native backend, the resources built into the executable, the loop.
#include "shell/win32/win32_platform.h"

#include "app/lunko_u.h"
#include "app/main_loop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace marovane;
  // Every coordinate is a pixel: the system must not scale the window to its font size.
  SetProcessDPIAware();
  win32::Win32Platform plat(instance);
  TMarovaneFm fm(plat, EmbeddedResources());
  LARGE_INTEGER clock;
  QueryPerformanceCounter(&clock);
  if (!fm.FormCreate(static_cast<uint64_t>(clock.QuadPart))) return 1;  // the message was shown
  bool destroyed = false;
  plat.onEndSession = [&] {
    fm.CloseUnattended = true;  // the session ends: no dialog may hold it up
    fm.FormDestroy();
    destroyed = true;
  };
  plat.ShowWindow();
  RunMessageLoop(fm);
  if (!destroyed) fm.FormDestroy();
  return 0;
}
