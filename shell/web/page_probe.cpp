// What the page's checks and measurements read of the game (page_probe.h).
#include "shell/web/page_probe.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {
std::string g_probe;
}  // namespace

extern "C" {

// The clock reading that started the last tick: the page sees from it whether a step ticked.
EMSCRIPTEN_KEEPALIVE uint32_t mv_last_tick() {
  const marovane::TMarovaneFm* f = marovane::RunningForm();
  return f ? f->LastTick : 0;
}

// A few values of the game's state as JSON.
EMSCRIPTEN_KEEPALIVE const char* mv_probe() {
  g_probe.clear();
  const marovane::TMarovaneFm* form = marovane::RunningForm();
  if (!form) return "{}";
  const marovane::TMarovaneFm& f = *form;
  auto put = [](const char* name, long long v) {
    g_probe += g_probe.empty() ? "{" : ",";
    g_probe += "\"" + std::string(name) + "\":" + std::to_string(v);
  };
  put("active", f.Active);
  put("pressed", f.PressedItem);
  put("gaugeA", f.GaugeA);
  put("gaugeB", f.GaugeB);
  put("scrollX", f.ScrollX);
  put("scrollY", f.ScrollY);
  put("speed", f.Speed);
  put("lastTick", f.LastTick);
  put("closing", f.Closing);
  put("editor", f.SpinEdit1.Visible);
  for (int s = 0; s <= 3; ++s) {
    const std::string i = std::to_string(s);
    put(("x" + i).c_str(), f.ObjX[s]);
    put(("y" + i).c_str(), f.ObjY[s]);
  }
  for (int c = 1; c <= 3; ++c) {
    const std::string i = std::to_string(c);
    put(("sub" + i).c_str(), f.Sub[c]);
    put(("total" + i).c_str(), f.Total[c]);
  }
  int cells = 0;
  for (const auto v : f.CellGrid) cells += v != 0;
  put("cells", cells);
  g_probe += "}";
  return g_probe.c_str();
}

}  // extern "C"
