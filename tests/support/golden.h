// Comparing a result with a stored file under tests/data/. With MAROVANE_UPDATE_GOLDEN=1 in
// the environment the file is rewritten instead, so an intended change is one run away; the
// rewritten file's diff is read before it is committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/state_dump.h"
#include "gfx/bmp_file.h"

namespace marovane::testing {

inline bool UpdatingGolden() {
  const char* v = std::getenv("MAROVANE_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(MAROVANE_TEST_DATA) / name;
}

inline bool ReadWholeFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

inline ::testing::AssertionResult WriteGolden(const std::filesystem::path& p,
                                              const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) return ::testing::AssertionFailure() << "cannot write " << p;
  return ::testing::AssertionSuccess() << "rewrote " << p;
}

// A state dump against the file `p`; a mismatch lists every field that differs.
inline ::testing::AssertionResult MatchesGoldenDumpFile(const std::string& dump,
                                                        const std::filesystem::path& p) {
  if (UpdatingGolden()) return WriteGolden(p, dump);
  std::string stored;
  if (!ReadWholeFile(p, stored))
    return ::testing::AssertionFailure()
           << "no stored dump " << p << " (run with MAROVANE_UPDATE_GOLDEN=1 to write it)";
  const std::string diff = DiffDumps(stored, dump);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "state differs from " << p << " (stored -> now):\n"
                                       << diff;
}

// A picture against a stored 24-bit BMP; a mismatch names the first differing pixel.
inline ::testing::AssertionResult MatchesGoldenPictureFile(const Bitmap& pic,
                                                           const std::filesystem::path& p) {
  if (UpdatingGolden()) return WriteGolden(p, EncodeBmp24(pic));
  std::string stored;
  if (!ReadWholeFile(p, stored))
    return ::testing::AssertionFailure()
           << "no stored picture " << p << " (run with MAROVANE_UPDATE_GOLDEN=1 to write it)";
  Bitmap want;
  if (!DecodeBmp({reinterpret_cast<const uint8_t*>(stored.data()), stored.size()}, want))
    return ::testing::AssertionFailure() << p << " is not a readable bitmap";
  if (want.Width() != pic.Width() || want.Height() != pic.Height())
    return ::testing::AssertionFailure() << "size " << pic.Width() << "x" << pic.Height()
                                         << ", stored " << want.Width() << "x" << want.Height();
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      if ((pic.Pixel(x, y) & 0xFFFFFF) != want.Pixel(x, y))
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << std::hex << pic.Pixel(x, y)
               << ", stored " << want.Pixel(x, y) << " in " << p;
  return ::testing::AssertionSuccess();
}

// The same against tests/data/<name>.
inline ::testing::AssertionResult MatchesGoldenDump(const std::string& dump,
                                                    const std::string& name) {
  return MatchesGoldenDumpFile(dump, GoldenPath(name));
}
inline ::testing::AssertionResult MatchesGoldenPicture(const Bitmap& pic,
                                                       const std::string& name) {
  return MatchesGoldenPictureFile(pic, GoldenPath(name));
}

}  // namespace marovane::testing
