// The floor of start-up: a bare SDL program that opens a borderless 788 x 567 window, fills
// its surface once and presents it, then appends "first-frame NS" (CLOCK_MONOTONIC) to the
// file named by MAROVANE_FIRST_FRAME_LOG, exactly as the game does, and waits to be ended.
// With MAROVANE_FLOOR_PACE=MS it is the floor of playing instead: every MS milliseconds it
// moves four sprite-sized rectangles (103 x 140, the characters' frames) and presents just
// them, with an audio device open as the game's (22050 Hz, 16-bit stereo, 512 frames) that
// plays silence; MAROVANE_FLOOR_AUDIO=0 leaves the device closed, as a silent game's.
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
  const char* pace = std::getenv("MAROVANE_FLOOR_PACE");
  if (!pace || std::atoi(pace) <= 0) {
    while (SDL_WaitEvent(&e))
      if (e.type == SDL_QUIT) break;
  } else {
    const Uint32 ms = static_cast<Uint32>(std::atoi(pace));
    SDL_AudioDeviceID audio = 0;
    const char* withAudio = std::getenv("MAROVANE_FLOOR_AUDIO");
    if ((!withAudio || std::atoi(withAudio) != 0) && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 512;
      want.callback = [](void*, Uint8* out, int len) { SDL_memset(out, 0, len); };
      audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (audio) SDL_PauseAudioDevice(audio, 0);
    }
    const Uint32 colours[2] = {SDL_MapRGB(s->format, 40, 90, 160), SDL_MapRGB(s->format, 200, 120, 60)};
    for (Uint32 n = 0, due = SDL_GetTicks();; ++n, due += ms) {
      bool quit = false;
      while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
      if (quit) break;
      SDL_Rect rects[4];
      for (int k = 0; k < 4; ++k) {
        // Each rectangle a step (6 pixels) further than last time, the old place included.
        const int x = 20 + static_cast<int>((n * 6 + k * 150) % 520), y = 20 + k * 100;
        SDL_Rect r{x, y, 103, 140};
        SDL_FillRect(s, &r, colours[(n + k) % 2]);
        rects[k] = {x >= 26 ? x - 6 : x, y, 109, 140};
      }
      SDL_UpdateWindowSurfaceRects(w, rects, 4);
      const Uint32 now = SDL_GetTicks();
      if (static_cast<Sint32>(due + ms - now) > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(due + ms - now));
    }
    if (audio) SDL_CloseAudioDevice(audio);
  }
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
