// The game in a web page: the page starts it, calls the loop's step from its timer and from
// its input handlers, and forwards input here. There is no blocking loop: one step handles the
// pending events, runs the idle handler (at most one tick) and presents, as one turn of the
// desktop's message loop does, then says how long the page may wait before the next one.
#include <emscripten/emscripten.h>

#include <iterator>
#include <memory>
#include <string>

#include "app/lunko_u.h"
#include "gfx/resources.h"
#include "hud/records.h"
#include "shell/web/page_interface.h"
#include "shell/web/web_platform.h"

namespace {

using marovane::Event;
using marovane::MouseButton;

std::unique_ptr<marovane::WebPlatform> g_plat;
std::unique_ptr<marovane::TMarovaneFm> g_fm;
bool g_running = false;
bool g_startupPending = false;  // FinishStartup is due before the first step's work
std::string g_probe;
std::string g_interface;
std::string g_summary;

void Push(const Event& e) {
  if (g_running) g_plat->PushEvent(e);
}

MouseButton ButtonOf(int b) {
  return b == 1 ? MouseButton::Middle : b == 2 ? MouseButton::Right : MouseButton::Left;
}

}  // namespace

extern "C" {

// Start-up with the given seed; 1 when the game runs, 0 when start-up failed (its message has
// been shown).
EMSCRIPTEN_KEEPALIVE int mv_start(uint32_t seedLow, uint32_t seedHigh) {
  if (g_fm) return 0;
  g_plat = std::make_unique<marovane::WebPlatform>();
  g_fm = std::make_unique<marovane::TMarovaneFm>(*g_plat, marovane::EmbeddedResources());
  const uint64_t seed = (static_cast<uint64_t>(seedHigh) << 32) | seedLow;
  // What the first frame does not show is loaded by the first step, after the page has had
  // the chance to paint that frame.
  if (!g_fm->FormCreate(seed, /*deferUnseen=*/true)) return 0;
  g_plat->ShowWindow();
  g_fm->FormPaint();
  g_plat->Present();
  g_running = true;
  g_startupPending = true;
  return 1;
}

// One turn of the loop. Returns the milliseconds until a tick falls due, or -1 once the game
// has ended (the form is destroyed and the records are saved).
EMSCRIPTEN_KEEPALIVE int mv_step() {
  if (!g_running) return -1;
  marovane::TMarovaneFm& fm = *g_fm;
  if (g_startupPending) {
    g_startupPending = false;
    fm.FinishStartup();
  }
  Event e;
  while (!fm.QuitRequested && g_plat->PollEvent(e)) fm.HandleEvent(e);
  if (!fm.QuitRequested) {
    fm.AppEvIdle();
    g_plat->Present();
    if (!fm.QuitRequested) return static_cast<int>(fm.MsUntilNextTick());
  }
  g_running = false;
  fm.FormDestroy();
  g_plat->Present();
  return -1;
}

// action: an index of page::kMouseActions; button 0 left, 1 middle, 2 right (the DOM's
// numbering).
EMSCRIPTEN_KEEPALIVE void mv_mouse(int action, int button, int shift, int x, int y) {
  if (action < 0 || action >= static_cast<int>(std::size(marovane::page::kMouseActions))) return;
  Event e;
  e.type = marovane::page::kMouseActions[action].type;
  e.button = ButtonOf(button);
  e.shift = shift != 0;
  e.x = x;
  e.y = y;
  Push(e);
}

EMSCRIPTEN_KEEPALIVE void mv_key(int key, int shift) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = key;
  e.shift = shift != 0;
  Push(e);
}

// Bit n set: polled key n of page::kPolledKeys is held.
EMSCRIPTEN_KEEPALIVE void mv_keys_held(unsigned bits) {
  if (g_plat) g_plat->SetHeldKeys(bits);
}

EMSCRIPTEN_KEEPALIVE void mv_focus(int focus) {
  if (g_plat) g_plat->SetFocus(focus != 0);
}

// what: an index of page::kSignals.
EMSCRIPTEN_KEEPALIVE void mv_signal(int what) {
  if (what < 0 || what >= static_cast<int>(std::size(marovane::page::kSignals))) return;
  Event e;
  e.type = marovane::page::kSignals[what].type;
  Push(e);
}

// The tables of page_interface.h as JSON, for the page: {"signals": {name: index}, "mouse":
// {name: index}, "polled": {name: bit}, "keys": {name: code}, "host": [method, ...]}.
EMSCRIPTEN_KEEPALIVE const char* mv_page_interface() {
  namespace page = marovane::page;
  if (!g_interface.empty()) return g_interface.c_str();
  std::string signals, mouse, polled, keys, host;
  auto add = [](std::string& list, const char* name, const std::string& value) {
    list += (list.empty() ? "\"" : ",\"") + std::string(name) + "\"" + value;
  };
  for (size_t i = 0; i < std::size(page::kSignals); ++i)
    add(signals, page::kSignals[i].name, ":" + std::to_string(i));
  for (size_t i = 0; i < std::size(page::kMouseActions); ++i)
    add(mouse, page::kMouseActions[i].name, ":" + std::to_string(i));
  for (size_t i = 0; i < std::size(page::kPolledKeys); ++i)
    add(polled, page::kPolledKeys[i], ":" + std::to_string(i));
  for (const page::KeyCode& k : page::kKeyCodes) add(keys, k.name, ":" + std::to_string(k.code));
  for (const char* m : page::kHostMethods) add(host, m, "");
  g_interface = "{\"signals\":{" + signals + "},\"mouse\":{" + mouse + "},\"polled\":{" + polled +
                "},\"keys\":{" + keys + "},\"host\":[" + host + "]}";
  return g_interface.c_str();
}

// What `size` bytes offered as a records file hold, as JSON for the page: {"refusal": why it
// is not one ("" when it is), "checked": 0 or 1, "totals": [t1, t2, t3]}. The reason is plain
// text of the game's own, without quotes or backslashes.
EMSCRIPTEN_KEEPALIVE const char* mv_records_summary(const uint8_t* bytes, int size) {
  const marovane::RecordsSummary s = marovane::SummariseRecords(
      size > 0 ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size))
               : std::string());
  g_summary = "{\"refusal\":\"" + s.refusal + "\",\"checked\":" + (s.checked ? "1" : "0") +
              ",\"totals\":[" + std::to_string(s.totals[0]) + "," + std::to_string(s.totals[1]) +
              "," + std::to_string(s.totals[2]) + "]}";
  return g_summary.c_str();
}

// The clock reading that started the last tick: the page sees from it whether a step ticked.
EMSCRIPTEN_KEEPALIVE uint32_t mv_last_tick() { return g_fm ? g_fm->LastTick : 0; }

// A few values of the game's state as JSON, for the page's tests and measurements.
EMSCRIPTEN_KEEPALIVE const char* mv_probe() {
  g_probe.clear();
  if (!g_fm) return "{}";
  const marovane::TMarovaneFm& f = *g_fm;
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
