// The records file's text format: INI reading and a rewrite that keeps every other line.
// LoadRecords reads the file with these at start-up and SaveRecords writes it back (a stage
// cleared, the window minimised, the close).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marovane {

// The raw text after the '=' of `key` in `section` (both matched without regard to case),
// trimmed of blanks; nothing when the section or key is missing.
std::optional<std::string> IniReadString(std::string_view text, std::string_view section,
                                         std::string_view key);

// A signed decimal integer, or hexadecimal after 0x / 0X (more than two characters); the
// 32-bit pattern of a hexadecimal value is taken as it is. Nothing when it is not an integer
// that fits in 32 bits.
std::optional<int32_t> ParseIniInt(std::string_view value);

int32_t IniReadInt(std::string_view text, std::string_view section, std::string_view key,
                   int32_t fallback);

// Returns `text` with the key's line in the section replaced (or added at the end of the
// section); every other line stays byte for byte. A missing section is added at the end.
std::string IniWriteString(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);
std::string IniWriteInt(std::string_view text, std::string_view section, std::string_view key,
                        int32_t value);

// What a file offered as records holds (the page's "Load records..." asks before replacing
// the stored ones): why it is no records file, empty when it is one; and the three totals the
// game would read from it, zeros when its check fails (`checked` false).
struct RecordsSummary {
  std::string refusal;
  std::array<int32_t, 3> totals{};
  bool checked = false;
};
RecordsSummary SummariseRecords(const std::string& bytes);

// An INI text split into lines once, for many reads and writes. A UTF-8 byte-order mark at the
// start is read past and written back, and so are replacement characters there (U+FFFD: what a
// stray byte in front of the header becomes once the text has passed through a decoder).
class IniDocument {
 public:
  explicit IniDocument(std::string text);
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  int32_t GetInt(std::string_view section, std::string_view key, int32_t fallback) const;
  // As IniWriteString: the key's line replaced or added, every other line kept.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void SetInt(std::string_view section, std::string_view key, int32_t value);
  std::string Text() const;

 private:
  struct Line {
    std::string body;  // without its line ending
    std::string eol;   // "\n", "\r\n" or "" for a last line without one
  };
  struct Span {
    size_t header, first, last;  // header = npos when the section is missing
  };
  Span Find(std::string_view section) const;

  std::string lead_;  // the byte-order marks and replacement characters at the start
  std::string newline_ = "\n";  // for added lines: the file's own
  std::vector<Line> lines_;
};

}  // namespace marovane
