// The page's entry: the page starts the game, calls a step from its timer and from its input
// handlers, and forwards input here. There is no blocking loop: a step is one turn of the
// game's run (app/game_run.h), then says how long the page may wait before the next one.
#include <emscripten/emscripten.h>

#include <iterator>
#include <memory>
#include <string>

#include "app/game_run.h"
#include "gfx/resources.h"
#include "hud/records.h"
#include "shell/web/page_interface.h"
#include "shell/web/page_probe.h"
#include "shell/web/web_platform.h"

namespace {

using marovane::Event;
using marovane::MouseButton;

std::unique_ptr<marovane::WebPlatform> g_plat;
std::unique_ptr<marovane::TMarovaneFm> g_fm;
std::unique_ptr<marovane::GameRun> g_run;
bool g_running = false;
std::string g_interface;
std::string g_summary;

void Push(const Event& e) {
  if (g_running) g_plat->PushEvent(e);
}

MouseButton ButtonOf(int b) {
  return b == 1 ? MouseButton::Middle : b == 2 ? MouseButton::Right : MouseButton::Left;
}

}  // namespace

const marovane::TMarovaneFm* marovane::RunningForm() { return g_fm.get(); }

extern "C" {

// Start-up with the given seed, up to the first frame; 1 when the game runs, 0 when start-up
// failed (its message has been shown). What the first frame does not show is loaded by the
// first step, after the page has had the chance to paint that frame.
EMSCRIPTEN_KEEPALIVE int mv_start(uint32_t seedLow, uint32_t seedHigh) {
  if (g_fm) return 0;
  g_plat = std::make_unique<marovane::WebPlatform>();
  g_fm = std::make_unique<marovane::TMarovaneFm>(*g_plat, marovane::EmbeddedResources());
  g_run = std::make_unique<marovane::GameRun>(*g_fm);
  const uint64_t seed = (static_cast<uint64_t>(seedHigh) << 32) | seedLow;
  if (!g_run->Start(seed)) return 0;
  g_running = true;
  return 1;
}

// One turn of the run. Returns the milliseconds until a tick falls due, or -1 once the game
// has ended (the form is destroyed and the records are saved).
EMSCRIPTEN_KEEPALIVE int mv_step() {
  if (!g_running) return -1;
  if (g_run->Turn() && !g_run->Quit()) return static_cast<int>(g_run->MsUntilNextTick());
  g_running = false;
  g_run->Destroy();
  g_plat->Present();  // whatever the destruction drew reaches the canvas too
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

}  // extern "C"
