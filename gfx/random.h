// The game's one random source: PCG32 (O'Neill's PCG-XSH-RR 64/32) with an unbiased
// bounded draw by rejection, so a seed gives the same draws with every compiler and library.
// Seeded once at start-up; the ticks and the input handlers draw from it in the game's order.
#pragma once

#include <cstdint>

namespace marovane {

struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  void Seed(uint64_t seed, uint64_t stream = 54) {
    state = 0;
    inc = (stream << 1) | 1;
    Next();
    state += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }

  // Uniform integer in 0..n-1; 0 for n <= 0. Draws until the value falls below the largest
  // multiple of n, so every result is equally likely.
  int32_t Below(int32_t n) {
    if (n <= 0) return 0;
    const uint32_t bound = static_cast<uint32_t>(n);
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
      const uint32_t r = Next();
      if (r >= threshold) return static_cast<int32_t>(r % bound);
    }
  }
};

}  // namespace marovane
