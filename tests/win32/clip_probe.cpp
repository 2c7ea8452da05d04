// Plays one voice clip of the built-in catalogue through the backend and waits for its end, so
// that the test script can capture Wine's sound output and compare it with the resource.
// Usage: clip_probe NAME  (e.g. z100); exits 2 when the catalogue lacks it.
#include <cstdio>
#include <cstring>

#include "gfx/resources.h"
#include "shell/win32/win32_platform.h"

int main(int argc, char** argv) {
  using namespace marovane;
  if (argc != 2) {
    std::fprintf(stderr, "usage: clip_probe NAME\n");
    return 2;
  }
  const ResourceStore& res = EmbeddedResources();
  if (!res.Has("WAV", argv[1])) {
    std::fprintf(stderr, "clip_probe: no WAV resource %s\n", argv[1]);
    return 2;
  }
  const auto wav = res.Find("WAV", argv[1]);
  // The play time from the header: data bytes over bytes per second.
  uint32_t rate = 0, dataBytes = 0;
  uint16_t align = 0;
  for (size_t at = 12; at + 8 <= wav.size();) {
    uint32_t size;
    std::memcpy(&size, wav.data() + at + 4, 4);
    if (std::memcmp(wav.data() + at, "fmt ", 4) == 0) {
      std::memcpy(&rate, wav.data() + at + 12, 4);
      std::memcpy(&align, wav.data() + at + 20, 2);
    } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
      dataBytes = size;
    }
    at += 8 + size + (size & 1);
  }
  const DWORD ms = rate && align ? static_cast<DWORD>(1000.0 * dataBytes / (rate * align)) : 0;
  win32::Win32Platform plat(GetModuleHandleW(nullptr));
  plat.LoadClip(0, wav);
  Sleep(300);  // the sound device opens lazily: give the stream a quiet start
  plat.PlayClip(0);
  Sleep(ms + 700);
  plat.StopClip();
  std::printf("played %s: %lu ms\n", argv[1], static_cast<unsigned long>(ms));
  return 0;
}
