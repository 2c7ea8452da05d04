// Drives the backend's desktop services for the test script, which answers the dialogs with
// xdotool:  desktop_probe save SUGGESTED   (prints the answer and whether the loop kept running)
//           desktop_probe message TEXT      (returns once the message box is dismissed)
//           desktop_probe abandon SUGGESTED (quits with the dialog still open: it is cancelled)
//           desktop_probe open PATH         (opens a document; returns after any message)
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/win32/win32_platform.h"

int main(int argc, char** argv) {
  using namespace marovane;
  if (argc != 3) {
    std::fprintf(stderr, "usage: desktop_probe save|abandon SUGGESTED | message TEXT\n");
    return 2;
  }
  win32::Win32Platform plat(GetModuleHandleW(nullptr));
  plat.CreateWindow(200, 100, "Marovane probe");
  plat.ShowWindow();
  if (std::strcmp(argv[1], "message") == 0) {
    plat.ShowMessage(argv[2]);
    std::printf("dismissed\n");
    return 0;
  }
  if (std::strcmp(argv[1], "open") == 0) {
    plat.OpenDocument(argv[2]);
    std::printf("opened\n");
    return 0;
  }
  plat.StartSaveDialog(argv[2]);
  if (std::strcmp(argv[1], "abandon") == 0) {
    const DWORD until = GetTickCount() + 1500;
    while (GetTickCount() < until) {
      Event e;
      while (plat.PollEvent(e)) {
      }
      plat.WaitEvent(10);
    }
    std::printf("quitting with the dialog open\n");
    std::fflush(stdout);
    return 0;  // the platform's end cancels the dialog
  }
  // The game's loop: events first, then a wait of at most one tick.
  int rounds = 0;
  for (;;) {
    Event e;
    while (plat.PollEvent(e))
      if (e.type == Event::Type::DialogClosed) {
        std::printf("answer: %s\nrounds while open: %d\n", e.text.c_str(), rounds);
        return 0;
      }
    plat.WaitEvent(10);
    ++rounds;
  }
}
