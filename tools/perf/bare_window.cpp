// The floor of start-up: a bare SDL program that opens a borderless 788 x 567 window, fills
// its surface once and presents it, then appends "first-frame NS" (CLOCK_MONOTONIC) to the
// file named by MAROVANE_FIRST_FRAME_LOG, exactly as the game does, and waits to be ended.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 788,
                                   567, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!w) return 1;
  SDL_ShowWindow(w);
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return 1;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 90, 160));
  SDL_UpdateWindowSurface(w);
  if (const char* log = std::getenv("MAROVANE_FIRST_FRAME_LOG"); log && *log) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "first-frame %lld\n",
                   static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
      std::fclose(f);
    }
  }
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
