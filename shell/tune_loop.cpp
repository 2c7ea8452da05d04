// Chooses between the shipped tune's rendered loop and synthesis.
#include "shell/tune_loop.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace marovane {

std::string RenderedLoopPath(const std::string& midiPath) {
  std::filesystem::path p(midiPath);
  // Only the last extension is replaced: "a.b.mid" gives "a.b.ogg", and a name without one gains
  // ".ogg".
  p.replace_extension(".ogg");
  return p.string();
}

std::string ChooseRenderedLoop(const std::string& midiPath, std::span<const uint8_t> shipped) {
  if (shipped.empty()) return {};
  std::error_code ec;
  const std::string loop = RenderedLoopPath(midiPath);
  if (!std::filesystem::is_regular_file(loop, ec)) return {};
  // Rules out a file of another length before reading it; a failed query sets ec instead of
  // throwing.
  if (std::filesystem::file_size(midiPath, ec) != shipped.size() || ec) return {};
  std::ifstream in(midiPath, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The sizes must agree first, as std::equal takes its length from bytes alone; a failed open
  // leaves bytes empty. Where char is signed, 0x90 reads as -112 and needs the cast to equal 144.
  const bool same = bytes.size() == shipped.size() &&
                    std::equal(bytes.begin(), bytes.end(), shipped.begin(),
                               [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
  return same ? loop : std::string();
}

}  // namespace marovane
