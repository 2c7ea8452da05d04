// Drives the SDL platform's desktop services alone, for the desktop tests:
//   desktop_probe save SUGGESTED   starts the save dialog and prints "closed:<answer>"
//   desktop_probe open PATH        opens a document with the desktop's default program and
//                                  waits until the opener has ended
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "shell/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 2;
  int status = 1;
  {
    marovane::SdlPlatform plat;
    if (std::strcmp(argv[1], "open") == 0) {
      // The loop runs until the opener's end has been collected.
      plat.OpenDocument(argv[2]);
      const uint32_t start = plat.TickCount();
      marovane::Event e;
      while (plat.OpenerRunning() && plat.TickCount() - start < 10000) {
        while (plat.PollEvent(e)) {
        }
        plat.WaitEvent(20);
      }
      status = plat.OpenerRunning() ? 1 : 0;
    } else if (std::strcmp(argv[1], "save") == 0) {
      plat.StartSaveDialog(argv[2]);
      const uint32_t start = plat.TickCount();
      marovane::Event e;
      while (status != 0 && plat.TickCount() - start < 10000) {
        while (plat.PollEvent(e))
          if (e.type == marovane::Event::Type::DialogClosed) {
            std::printf("closed:%s\n", e.text.c_str());
            status = 0;
          }
        plat.WaitEvent(20);
      }
    }
  }
  SDL_Quit();
  return status;
}
