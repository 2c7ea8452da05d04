// INI text: reading values by section and key without regard to case, and rewriting one key's
// line while every other line stays as it was.
#include <algorithm>
#include <cctype>
#include <vector>

#include "hud/records.h"

namespace marovane {

namespace {

struct Line {
  std::string_view body;  // without its line ending
  std::string_view eol;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t nl = text.find('\n', at);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    Line line{text.substr(at, end - at), nl == std::string_view::npos ? "" : "\n"};
    if (nl != std::string_view::npos && !line.body.empty() && line.body.back() == '\r') {
      line.body.remove_suffix(1);
      line.eol = "\r\n";
    }
    lines.push_back(line);
    at = end + (nl == std::string_view::npos ? 0 : 1);
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The name of a section header line, or nothing when the line is not one.
std::optional<std::string_view> SectionName(std::string_view body) {
  body = Trim(body);
  if (body.empty() || body.front() != '[') return std::nullopt;
  const size_t close = body.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(body.substr(1, close - 1));
}

// The key of a key=value line, or nothing.
std::optional<std::string_view> KeyOf(std::string_view body) {
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(body.substr(0, eq));
}

// Lines [first, last) of the first section named `section`; first = npos when it is missing.
struct SectionSpan {
  size_t header = std::string_view::npos, first = 0, last = 0;
};

SectionSpan FindSection(const std::vector<Line>& lines, std::string_view section) {
  SectionSpan span;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].body);
    if (!name) continue;
    if (span.header != std::string_view::npos) {
      span.last = i;
      return span;
    }
    if (SameName(*name, section)) {
      span.header = i;
      span.first = i + 1;
    }
  }
  span.last = lines.size();
  return span;
}

}  // namespace

std::optional<std::string> IniReadString(std::string_view text, std::string_view section,
                                         std::string_view key) {
  const auto lines = SplitLines(text);
  const SectionSpan span = FindSection(lines, section);
  if (span.header == std::string_view::npos) return std::nullopt;
  for (size_t i = span.first; i < span.last; ++i) {
    const auto k = KeyOf(lines[i].body);
    if (k && SameName(*k, key)) {
      const std::string_view body = lines[i].body;
      return std::string(Trim(body.substr(body.find('=') + 1)));
    }
  }
  return std::nullopt;
}

std::optional<int32_t> ParseIniInt(std::string_view v) {
  const auto hexDigit = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    uint64_t n = 0;
    for (char ch : v.substr(2)) {
      const int d = hexDigit(ch);
      if (d < 0) return std::nullopt;
      n = n * 16 + static_cast<uint64_t>(d);
      if (n > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(n));
  }
  bool negative = false;
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return std::nullopt;
  int64_t n = 0;
  for (char ch : v) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + (ch - '0');
    if (n > int64_t{1} << 31) return std::nullopt;
  }
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(n);
}

int32_t IniReadInt(std::string_view text, std::string_view section, std::string_view key,
                   int32_t fallback) {
  const auto raw = IniReadString(text, section, key);
  if (!raw) return fallback;
  return ParseIniInt(*raw).value_or(fallback);
}

std::string IniWriteString(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  const auto lines = SplitLines(text);
  const std::string_view newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  const std::string keyLine = std::string(key) + "=" + std::string(value);
  const SectionSpan span = FindSection(lines, section);

  // Where the key's line goes and whether it replaces the line there.
  size_t at = lines.size();
  bool replace = false;
  if (span.header != std::string_view::npos) {
    at = span.first;
    for (size_t i = span.first; i < span.last; ++i) {
      const auto k = KeyOf(lines[i].body);
      if (k && SameName(*k, key)) {
        at = i;
        replace = true;
        break;
      }
      if (!Trim(lines[i].body).empty()) at = i + 1;  // after the section's last non-blank line
    }
  }

  std::string out;
  out.reserve(text.size() + keyLine.size() + section.size() + 8);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == at) {
      out += keyLine;
      out += replace ? (lines[i].eol.empty() ? newline : lines[i].eol) : newline;
      if (replace) continue;
    }
    out += lines[i].body;
    // Only the file's last line may lack an ending; it needs one when the key follows it.
    out += lines[i].eol.empty() && at == lines.size() ? newline : lines[i].eol;
  }
  if (at == lines.size()) {
    if (span.header == std::string_view::npos) {
      out += "[";
      out += section;
      out += "]";
      out += newline;
    }
    out += keyLine;
    out += newline;
  }
  return out;
}

std::string IniWriteInt(std::string_view text, std::string_view section, std::string_view key,
                        int32_t value) {
  return IniWriteString(text, section, key, std::to_string(value));
}

}  // namespace marovane
