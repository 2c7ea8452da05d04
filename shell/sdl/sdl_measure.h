// For measuring only: the desktop's one seam for its figures, switched on by the environment
// (tools/measure_perf.sh, tests/web/page_measure.py). Without either variable the game runs on
// a plain SdlPlatform with no watcher.
//   MAROVANE_TICKLOG=FILE          each tick's start (the counter reading that started it) is
//       compared with the moment it fell due on the counter's own clock, and its work is timed
//       from that reading to the end of its presentation; one line a tick, "due_ms lateness_us
//       work_us" (due_ms counted from the first tick's), is written to FILE at exit.
//   MAROVANE_FIRST_FRAME_LOG=FILE  "first-frame NS" (the monotonic clock in nanoseconds) is
//       appended to FILE once the first frame has been handed to the display.
#pragma once

#include <memory>

#include "app/game_run.h"
#include "shell/sdl/sdl_platform.h"

namespace marovane {

struct MeasuredSdl {
  std::unique_ptr<SdlPlatform> platform;
  RunWatcher* watcher = nullptr;  // the platform itself when measured, else none
};

// The desktop's platform for these options, measured when the environment asks for it.
MeasuredSdl MakeSdlPlatform(const Options& options);

}  // namespace marovane
