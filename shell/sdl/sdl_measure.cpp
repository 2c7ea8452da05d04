// The desktop's tick and first-frame logs (sdl_measure.h).
#include "shell/sdl/sdl_measure.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace marovane {
namespace {

const char* EnvPath(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The platform reads the counter with nanoseconds kept, so that a tick's lateness is seen
// below the millisecond.
class MeasuredSdlPlatform : public SdlPlatform, public RunWatcher {
 public:
  MeasuredSdlPlatform(const Options& options, const char* tickLog, const char* firstFrameLog)
      : SdlPlatform(options),
        tickLog_(tickLog ? tickLog : ""),
        firstFrameLog_(firstFrameLog ? firstFrameLog : "") {}
  ~MeasuredSdlPlatform() override {
    if (tickLog_.empty()) return;
    if (FILE* f = std::fopen(tickLog_.c_str(), "w")) {
      for (const Entry& e : log_) std::fprintf(f, "%u %lld %lld\n", e.due, e.late, e.work);
      std::fclose(f);
    }
  }

  uint32_t TickCount() override {
    lastRead_ = ClockNs();
    return static_cast<uint32_t>(lastRead_ / 1000000u);
  }

  void FirstFramePresented() override {
    if (firstFrameLog_.empty()) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    if (FILE* f = std::fopen(firstFrameLog_.c_str(), "a")) {
      std::fprintf(f, "first-frame %lld\n",
                   static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
      std::fclose(f);
    }
  }

  // The tick began at the last counter reading; `dueAt` is on the counter's 32-bit clock.
  void TickPresented(uint32_t dueAt) override {
    if (tickLog_.empty()) return;
    // The first tick is due at once, not at its nominal moment: the log starts after it.
    if (!ticked_) {
      ticked_ = true;
      return;
    }
    const uint64_t readMs = lastRead_ / 1000000u;
    const uint64_t dueMs = readMs - static_cast<uint32_t>(static_cast<uint32_t>(readMs) - dueAt);
    if (firstDueMs_ == 0) firstDueMs_ = dueMs;
    log_.push_back({static_cast<uint32_t>(dueMs - firstDueMs_),
                    (static_cast<long long>(lastRead_) - static_cast<long long>(dueMs * 1000000u)) /
                        1000,
                    static_cast<long long>(ClockNs() - lastRead_) / 1000});
  }

 private:
  std::string tickLog_, firstFrameLog_;
  uint64_t lastRead_ = 0;    // nanoseconds, of the last counter reading
  uint64_t firstDueMs_ = 0;  // the log counts from the first due moment
  bool ticked_ = false;      // the first tick has been seen
  struct Entry {
    uint32_t due;
    long long late, work;  // microseconds
  };
  std::vector<Entry> log_;
};

}  // namespace

MeasuredSdl MakeSdlPlatform(const Options& options) {
  const char* tickLog = EnvPath("MAROVANE_TICKLOG");
  const char* firstFrameLog = EnvPath("MAROVANE_FIRST_FRAME_LOG");
  if (!tickLog && !firstFrameLog) return {std::make_unique<SdlPlatform>(options), nullptr};
  auto p = std::make_unique<MeasuredSdlPlatform>(options, tickLog, firstFrameLog);
  RunWatcher* watcher = p.get();
  return {std::move(p), watcher};
}

}  // namespace marovane
