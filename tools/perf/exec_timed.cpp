// Notes the moment just before it becomes another program: appends "exec NS" (CLOCK_MONOTONIC)
// to FILE, then execs PROGRAM in the same process, so nothing but the exec itself lies between
// that moment and the program's first instruction.
// Usage: exec_timed FILE PROGRAM [ARGS...]
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: exec_timed FILE PROGRAM [ARGS...]\n");
    return 2;
  }
  FILE* f = std::fopen(argv[1], "a");
  if (!f) {
    std::perror(argv[1]);
    return 2;
  }
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::fprintf(f, "exec %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fclose(f);
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 127;
}
