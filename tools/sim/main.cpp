// marovane-sim: runs the real game code headless over the fake platform, from a seed and an
// input script or a replay, and writes state dumps and pictures at chosen ticks.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/headless.h"
#include "testkit/state_dump.h"
#include "gfx/bmp_file.h"
#include "shell/input_script.h"
#include "testkit/stand_in_catalogue.h"
#include "tools/sim/png_file.h"
#include "tools/sim/soak.h"
#include "app/game_state.h"
#include "hud/skin_layout.h"

namespace marovane {
namespace {

// It shares one set with real ticks but cannot clash with them: ParseTickList takes digits only,
// so a tick read from the text is 0 or more.
constexpr int kEnd = -1;  // "end" in a tick list: after the last tick and the close

// The ticks of a list option: single ticks and ranges, kept as ranges however long.
struct TickList {
  // Holds kEnd too, when the list names "end".
  std::set<int> ticks;
  // Both ends are included. Ranges may overlap each other or the single ticks, since the list is
  // only asked whether it holds a tick, so a tick named twice is still written once.
  std::vector<std::pair<int, int>> ranges;  // first, last
  // Answers whether the list holds the tick, not how often. kEnd is found only through the set, as
  // no range starts below 0.
  bool count(int t) const {
    if (ticks.count(t)) return true;
    for (const auto& [first, last] : ranges)
      if (first <= t && t <= last) return true;
    return false;
  }
};

// ParseArgs fills this from the command line, main puts a folder into an empty `out`, and Run then
// only reads it. An empty `dir` is still empty when Run gets it; Run picks the folder in a local
// of its own.
struct SimOptions {
  uint64_t seed = 1;
  // Tells "--seed 1" from the default 1: a given seed beats the script's, the default gives way to
  // it.
  bool seedGiven = false;
  int ticks = -1;  // -1: as many as the script asks for
  // Set by --script and --replay alike; the last of them given wins and also decides `replay`.
  std::string scriptPath;
  bool replay = false;
  std::string dir;
  std::string out;  // empty: a fresh folder under the system's temporary one
  TickList dumpAt, bmpAt, pngAt;
  std::string recordPath;
  bool print = false;
  bool standIn = false;
  bool soak = false;
  bool skinLayout = false;
};

const char* const kUsage =
    "usage: marovane-sim [options]\n"
    "  --seed N          random seed (default: the script's, else 1)\n"
    "  --ticks N         game ticks to run (default: as far as the script goes)\n"
    "  --script FILE     input script (see docs/sim.md)\n"
    "  --replay FILE     a recorded session: its seed, input and clock\n"
    "  --dir DIR         stands for the executable's directory (records, music, manual;\n"
    "                    default: an empty OUT/exe)\n"
    "  --out DIR         where dumps and pictures go (default: a fresh folder in the\n"
    "                    temporary folder, named on standard error)\n"
    "  --dump-at LIST    state dumps after these many ticks, e.g. 0,100-110,end: dump-T.txt\n"
    "  --bmp-at LIST     window-T.bmp and world-T.bmp at these ticks\n"
    "  --png-at LIST     window-T.png and world-T.png at these ticks\n"
    "  --record FILE     write this run as a replay file\n"
    "  --print           the final state dump on standard output\n"
    "  --soak            random play instead of a script, every invariant checked after\n"
    "                    every tick; without --dir, a fresh directory whose records\n"
    "                    unlock every control\n"
    "  --stand-in-art    plain stand-in pictures and clips of the right sizes instead of the\n"
    "                    built-in art (for running before the art exists)\n"
    "  --skin-layout     print the skin's boxes (name left top w h), for window tests, and end\n";

// Ticks and ranges of ticks, "0,100,200-300,end": a recording of any length fits one
// argument.
bool ParseTickList(const std::string& text, TickList& out) {
  // `out` is not cleared, so an option given twice adds to its list. Empty text gives an empty
  // list and true. An empty item, as in "0,,5", is refused because it has no digit, but one comma
  // at the very end is accepted, since getline yields no item after it.
  std::stringstream in(text);
  std::string item;
  // Reads one number that must end exactly at `stop` and leaves `next` pointing there. The first
  // character is checked because strtol would also take leading blanks and a sign. `v` is set even
  // when the answer is false, so it may be used only after true.
  const auto number = [](const char* from, char stop, const char*& next, int& v) {
    if (*from < '0' || *from > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(from, &end, 10);
    next = end;
    v = static_cast<int>(n);
    return *end == stop && errno == 0 && n <= kMaxScriptTick;
  };
  while (std::getline(in, item, ',')) {
    if (item == "end") {
      out.ticks.insert(kEnd);
      continue;
    }
    const char* next = nullptr;
    int first = 0, last = 0;
    // Any '-' makes the item a range, so "-5" is read as a range without a first number and
    // refused.
    const bool range = item.find('-') != std::string::npos;
    if (!number(item.c_str(), range ? '-' : '\0', next, first)) return false;
    // After the first number `next` stands on the '-'. For "200-300" the first call stops there
    // with 200, and the second starts one further and must reach the end of the item with 300.
    // "5-5" is a valid range of one tick, "300-200" is refused.
    if (range && (!number(next + 1, '\0', next, last) || last < first)) return false;
    if (range)
      out.ranges.emplace_back(first, last);
    else
      out.ticks.insert(first);
  }
  return true;
}

// False makes main print the usage and end with status 2, and --help takes that same way. Options
// are read from left to right: a repeated one replaces the earlier value, except the tick lists,
// which grow.
bool ParseArgs(int argc, char** argv, SimOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves `i` on to the value, so the loop does not read it as an option. The value is taken
    // whatever it looks like, even if it begins with "--".
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--print" || a == "--stand-in-art" || a == "--soak") {
      (a == "--print" ? o.print : a == "--soak" ? o.soak : o.standIn) = true;
      continue;
    }
    if (a == "--skin-layout") {
      o.skinLayout = true;
      continue;
    }
    if (a == "--help" || a == "-h") return false;
    // Checked before a value is taken, so that an unknown last option is called unknown and not
    // short of a value. A new option with a value needs an entry here and a branch in the chain
    // below; with either one left out it is refused.
    static const std::set<std::string> kWithValue = {
        "--seed", "--ticks", "--script", "--replay", "--dir", "--out", "--dump-at", "--bmp-at",
        "--png-at", "--record"};
    if (!kWithValue.count(a)) {
      std::cerr << "marovane-sim: unknown option " << a << "\n";
      return false;
    }
    if (!(v = value())) {
      std::cerr << "marovane-sim: " << a << " needs a value\n";
      return false;
    }
    bool ok = true;
    if (a == "--seed") {
      // Whole numbers 0 .. 2^64 - 1 only: strtoull would wrap a negative one silently.
      char* end = nullptr;
      errno = 0;
      // Base 0 also takes hexadecimal and octal: "0x10" is 16 and "010" is 8.
      o.seed = std::strtoull(v, &end, 0);
      // errno was cleared above because strtoull sets it on overflow but does not reset it on
      // success.
      ok = *v != '\0' && *end == '\0' && errno == 0 && v[0] != '-' && v[0] != '+' && v[0] != ' ';
      o.seedGiven = true;
    } else if (a == "--ticks") {
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v, &end, 10);
      ok = *v != '\0' && *end == '\0' && errno == 0 && n >= 0 && n <= kMaxScriptTick;
      o.ticks = ok ? static_cast<int>(n) : 0;
    } else if (a == "--script" || a == "--replay") {
      o.scriptPath = v;
      o.replay = a == "--replay";
    } else if (a == "--dir") {
      o.dir = v;
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--dump-at") {
      ok = ParseTickList(v, o.dumpAt);
    } else if (a == "--bmp-at") {
      ok = ParseTickList(v, o.bmpAt);
    } else if (a == "--png-at") {
      ok = ParseTickList(v, o.pngAt);
    } else if (a == "--record") {
      o.recordPath = v;
    } else {
      // Reached only by an option that is listed in kWithValue but has no branch above.
      std::cerr << "marovane-sim: unknown option " << a << "\n";
      return false;
    }
    if (!ok) {
      const bool ticks = a == "--ticks" || a == "--dump-at" || a == "--bmp-at" || a == "--png-at";
      std::cerr << "marovane-sim: bad value for " << a << ": " << v
                << (ticks ? " (ticks 0 to " + std::to_string(kMaxScriptTick) + ")" : "") << "\n";
      return false;
    }
  }
  return true;
}

// Replaces a file of the same name. A failed open needs no check of its own: the stream stays
// failed through the write and the close, and the one test at the end sees it.
bool WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
  f.close();  // what the buffer held fails only here
  if (f) return true;
  std::cerr << "marovane-sim: cannot write " << p << "\n";
  return false;
}

std::string TickName(int t) { return t == kEnd ? "end" : std::to_string(t); }

// Writes what the options ask for at tick `t`.
bool Capture(const SimOptions& o, HeadlessGame& g, int t) {
  const std::filesystem::path dir = o.out;
  const std::string n = TickName(t);
  // `&=` does not short-circuit, so one file that cannot be written does not keep the others from
  // being tried.
  bool ok = true;
  TMarovaneFm& fm = g.Form();
  if (o.dumpAt.count(t)) ok &= WriteFile(dir / ("dump-" + n + ".txt"), DumpState(fm));
  if (o.bmpAt.count(t)) {
    ok &= WriteFile(dir / ("window-" + n + ".bmp"), EncodeBmp24(g.Plat().Surface()));
    ok &= WriteFile(dir / ("world-" + n + ".bmp"), EncodeBmp24(fm.WorldBmp));
  }
  if (o.pngAt.count(t)) {
    ok &= WriteFile(dir / ("window-" + n + ".png"), EncodePng(g.Plat().Surface()));
    ok &= WriteFile(dir / ("world-" + n + ".png"), EncodePng(fm.WorldBmp));
  }
  return ok;
}

// No script path is a success that leaves `script` as it came: Run then falls back on the default
// seed.
bool LoadScript(const SimOptions& o, InputScript& script) {
  if (o.scriptPath.empty()) return true;
  std::error_code ec;
  // Asked first because on some systems a folder can be opened as a stream and only fails when
  // read, which would pass for an empty script. A path that does not exist is no folder and is
  // reported by the open below.
  if (std::filesystem::is_directory(o.scriptPath, ec)) {
    std::cerr << "marovane-sim: " << o.scriptPath << " is a folder, not a script\n";
    return false;
  }
  std::ifstream f(o.scriptPath, std::ios::binary);
  if (!f) {
    std::cerr << "marovane-sim: cannot read " << o.scriptPath << "\n";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string error;
  if (!ParseInputScript(ss.str(), script, error)) {
    std::cerr << "marovane-sim: " << o.scriptPath << ": " << error << "\n";
    return false;
  }
  if (o.replay && !script.seed) {
    std::cerr << "marovane-sim: " << o.scriptPath << " names no seed: not a replay\n";
    return false;
  }
  // A recorded clock only moves on (across its 32-bit wrap, too).
  std::optional<std::pair<int, uint32_t>> last;
  for (const auto& [tick, in] : script.ticks) {
    if (!in.clock) continue;
    // The unsigned difference wraps at 2^32, so anything up to half the range counts as forward.
    // From 4294967290 to 5 is a step of 11 and passes; from 100 to 90 is 4294967286 and is
    // refused. The same clock twice is a step of 0 and passes.
    if (last && static_cast<uint32_t>(*in.clock - last->second) > 0x80000000u) {
      std::cerr << "marovane-sim: " << o.scriptPath << ": the clock goes back at tick " << tick
                << " (" << *in.clock << " after " << last->second << " at tick " << last->first
                << ")\n";
      return false;
    }
    last = {tick, *in.clock};
  }
  return true;
}

// A script or a replay (perhaps someone else's) writes only under --out: the path a save
// dialog answered keeps its file name and goes there.
void ConfineDialogsUnder(const std::string& out, InputScript& script) {
  // Changes the loaded script in place, so it must run before the game plays it. With `out`
  // "/tmp/o", an answer "/home/pics/a.bmp" becomes "/tmp/o/a.bmp". An empty answer is left empty.
  for (auto& [tick, in] : script.ticks)
    for (Event& e : in.events) {
      if (e.type != Event::Type::DialogClosed || e.text.empty()) continue;
      std::string name = std::filesystem::path(e.text).filename().string();
      // A path that ends in a slash has no file name, and "." or ".." would name `out` itself or
      // the folder above it.
      if (name.empty() || name == "." || name == "..") name = "picture.bmp";
      e.text = (std::filesystem::path(out) / name).string();
    }
}

void ReportPlatform(const FakePlatform& p) {
  for (const auto& m : p.messages) std::cerr << "message: " << m << "\n";
  for (const auto& w : p.warnings) std::cerr << "warning: " << w << "\n";
}

// Returns 2 when the arguments, the script or the folders are unusable, 1 when the game does not
// start or something goes wrong in the run or its output, and 0 otherwise.
int Run(const SimOptions& o) {
  InputScript script;
  if (!LoadScript(o, script)) return 2;
  ConfineDialogsUnder(o.out, script);
  // The order is --seed, then the script's seed, then the default in the options.
  const uint64_t seed = o.seedGiven ? o.seed : script.seed.value_or(o.seed);
  const int ticks = o.ticks >= 0 ? o.ticks : ScriptTicks(script);
  // Folders that cannot be made are a bad argument, said in one line.
  const auto makeDir = [](const std::string& what, const std::string& d) {
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    // A folder that is already there is no error. The second test catches a path that exists but
    // is no folder, and reuses `ec`, so the message below fits whichever check failed.
    if (!ec && std::filesystem::is_directory(d, ec)) return true;
    std::cerr << "marovane-sim: cannot make the " << what << " folder " << d << ": "
              << (ec ? ec.message() : "a file of that name is in the way") << "\n";
    return false;
  };
  if (!makeDir("--out", o.out)) return 2;

  const testing::FixtureCatalogue standIn =
      o.standIn ? testing::FullCatalogue() : testing::FixtureCatalogue{};
  const ResourceStore standInStore = standIn.Store();
  std::string dir = o.dir;
  if (!dir.empty() && !makeDir("--dir", dir)) return 2;
  // From here on the first rule that fits sets `dir` and the later ones are skipped: --dir, the
  // script's own files, the soak's records, an empty "exe". With --dir the script's files are
  // therefore not placed, and a soak over a script with files gets no unlocking records.
  if (dir.empty() && !script.files.empty()) {
    // A replay brings the records it started from: they go into a directory of their own.
    dir = (std::filesystem::path(o.out) / "replay-exe").string();
    std::string error;
    if (!PlaceScriptFiles(script, dir, error)) {
      std::cerr << "marovane-sim: " << error << "\n";
      return 2;
    }
  }
  if (o.soak && dir.empty()) {
    dir = (std::filesystem::path(o.out) / "soak-exe").string();
    if (!makeDir("soak's records", dir)) return 2;
    std::string error;
    if (!WriteUnlockingRecords(dir, error)) {
      std::cerr << "marovane-sim: " << error << "\n";
      return 2;
    }
  }
  // Never the folder the simulator was started in: a run's records stay with its output.
  if (dir.empty()) {
    dir = (std::filesystem::path(o.out) / "exe").string();
    if (!makeDir("exe", dir)) return 2;
  }
  HeadlessGame game(o.standIn ? standInStore : EmbeddedResources(), script, dir, o.recordPath);
  if (!game.Start(seed)) {
    ReportPlatform(game.Plat());
    return 1;
  }
  bool ok = true;
  SoakInput soakInput(seed);
  SoakChecker checker;
  // The checker sees the started form before the first tick; after that AfterTick looks at it once
  // per step.
  checker.Sync(game.Form(), false);
  while (game.Ticks() < ticks) {
    const int t = game.Ticks();
    // Taken before the step, so the files for tick t show the state after t ticks, and those for 0
    // the game just started. With 3 ticks to run, the loop captures at 0, 1 and 2, and the call
    // after it at 3.
    ok &= Capture(o, game, t);
    // Must come before Step, which plays this tick's input. It replaces whatever a script holds
    // for the same tick.
    if (o.soak) script.ticks[t] = soakInput.Next(game.Form());
    // Noted now because the soak erases the entry before the checker asks for it. count comes
    // first since [] would add an empty entry for a tick that has none.
    const bool events = script.ticks.count(t) && !script.ticks[t].events.empty();
    if (!game.Step()) break;
    if (!o.soak) continue;
    script.ticks.erase(t);  // the soak's input is made afresh every tick; keep no history
    const std::string fault = checker.AfterTick(game.Form(), events);
    if (!fault.empty()) {
      std::cerr << "marovane-sim: soak seed " << seed << ", tick " << t << ": " << fault << "\n";
      // Written whether or not --dump-at names this tick. The run stops at the first fault, so the
      // dump shows the state in which it was found.
      WriteFile(std::filesystem::path(o.out) / "dump-fault.txt", DumpState(game.Form()));
      ok = false;
      break;
    }
  }
  if (!game.Error().empty()) {
    std::cerr << "marovane-sim: " << game.Error() << "\n";
    ok = false;
  }
  if (!game.Plat().FrameMismatch().empty()) {
    std::cerr << "marovane-sim: " << game.Plat().FrameMismatch() << "\n";
    ok = false;
  }
  // The state after the last tick, which the loop leaves out. A run in which the game quit skips
  // this and has only the "end" capture.
  if (!game.Quit()) ok &= Capture(o, game, game.Ticks());
  // Comes before the "end" capture, which is to show the state after the close, and before
  // Recorded() is asked.
  game.Finish();
  ok &= Capture(o, game, kEnd);
  if (!o.recordPath.empty() && !game.Recorded()) {
    std::cerr << "marovane-sim: cannot write the replay " << o.recordPath << "\n";
    ok = false;
  }
  ReportPlatform(game.Plat());
  // The summary goes to standard error, which leaves standard output to the dump of --print.
  std::cerr << "marovane-sim: seed " << seed << ", " << game.Ticks() << " ticks"
            << (game.Destroyed() ? ", closed" : "");
  if (game.Plat().FramesChecked() > 0)
    std::cerr << ", " << game.Plat().FramesChecked() << " recorded frames checked";
  std::cerr << "\n";
  if (o.soak) std::cerr << "marovane-sim: soak: " << checker.stats.Text() << "\n";
  // The flush is part of the tested expression: without it a full disk or a closed pipe might show
  // only after the status was decided.
  if (o.print && !(std::cout << DumpState(game.Form()) << std::flush)) {
    std::cerr << "marovane-sim: cannot write the state dump to standard output\n";
    ok = false;
  }
  return ok ? 0 : 1;
}

// The boxes window tests press or read, in window pixels at scale 1; a point is a 1 x 1 box.
void PrintSkinLayout() {
  // Goes with `names` by position: a box added, removed or moved here needs the same change there,
  // as the loop counts by this array alone.
  const SkinBox boxes[] = {{0, 0, skin::kWidth, skin::kHeight}, {ViewLeft, ViewTop, ViewW, ViewH},
                           skin::kMinimise, skin::kClose, skin::kManual, skin::kNextBtn,
                           skin::kPrevBtn, skin::kSpinEdit,
                           {skin::kParkPoint.x, skin::kParkPoint.y, 1, 1}};
  const char* const names[] = {"window", "view", "minimise", "close", "manual",
                               "next", "prev", "spin_edit", "park"};
  for (size_t i = 0; i < std::size(boxes); ++i)
    std::cout << names[i] << ' ' << boxes[i].left << ' ' << boxes[i].top << ' ' << boxes[i].w
              << ' ' << boxes[i].h << '\n';
}

}  // namespace
}  // namespace marovane

int main(int argc, char** argv) {
  marovane::SimOptions o;
  if (!marovane::ParseArgs(argc, argv, o)) {
    std::cerr << marovane::kUsage;
    return 2;
  }
  // Answered before any folder is made, so it leaves nothing on disk.
  if (o.skinLayout) {
    marovane::PrintSkinLayout();
    return 0;
  }
  const bool madeOut = o.out.empty();
  if (madeOut) {
    // A run without --out writes into a folder of its own, never into the source tree.
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::random_device random;
    // A name already taken by a folder makes create_directory return false without an error, so
    // the next try draws another number. A real error, such as a folder that may not be written,
    // ends the loop at once.
    for (int tries = 0; !ec && o.out.empty() && tries < 100; ++tries) {
      char name[32];
      std::snprintf(name, sizeof name, "marovane-sim-%08x", static_cast<unsigned>(random()));
      // `out` is set only by the call that really made the folder, so the cleanup below can never
      // remove one that was there before.
      if (std::filesystem::create_directory(tmp / name, ec)) o.out = (tmp / name).string();
    }
    if (o.out.empty()) {
      std::cerr << "marovane-sim: cannot make an output folder in the temporary folder"
                << (ec ? ": " + ec.message() : std::string()) << "\n";
      return 2;
    }
  }
  const int status = marovane::Run(o);
  if (madeOut) {
    // A run that wrote nothing (a --print, a failed start) leaves no empty folder behind.
    std::error_code ec;
    bool wrote = false;
    // Looks for anything that is not a folder, at any depth, so a run that left only an empty
    // "exe" counts as having written nothing. If the walk itself fails, the folder is kept and
    // named.
    for (auto it = std::filesystem::recursive_directory_iterator(o.out, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (!it->is_directory(ec)) wrote = true;
    if (!wrote && !ec)
      std::filesystem::remove_all(o.out, ec);
    else
      std::cerr << "marovane-sim: output in " << o.out << "\n";
  }
  return status;
}
