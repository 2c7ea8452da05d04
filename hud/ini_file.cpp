// INI text: reading values by section and key without regard to case, and rewriting one key's
// line while every other line stays as it was. The text is split into lines once per document.
#include <algorithm>
#include <cctype>
#include <vector>

#include "hud/records.h"

namespace marovane {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The result is a view into the caller's characters, so it must not outlive them. A line feed is
// not stripped, as the bodies handed in here no longer hold one.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The size test comes first because std::equal takes its length from `a` alone and would read past
// a shorter `b`.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, and a plain char above
           // 0x7F may be negative, hence the casts.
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
  // The body starts with '[', so `close` is at least 1 and the length cannot wrap. "[ Game ] x"
  // yields "Game"; what follows the bracket is ignored.
  return Trim(body.substr(1, close - 1));
}

// The key of a key=value line, or nothing.
std::optional<std::string_view> KeyOf(std::string_view body) {
  // A line such as ";a=1" yields the key ";a", so a commented-out entry never matches "a".
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(body.substr(0, eq));
}

}  // namespace

IniDocument::IniDocument(std::string text) {
  std::string_view rest = text;
  // Leading marks are stripped in any number and mix, since one left in place would hide a '[' at
  // the start of the first line. They are kept in lead_ so that Text() can put them back.
  for (;;) {
    const std::string_view head = rest.substr(0, kBom.size());
    if (head != kBom && head != kReplacement) break;
    lead_ += head;
    rest.remove_prefix(head.size());
  }
  // One CRLF anywhere makes CRLF the ending for lines added later; existing lines keep their own.
  if (rest.find("\r\n") != std::string_view::npos) newline_ = "\r\n";
  size_t at = 0;
  while (at < rest.size()) {
    const size_t nl = rest.find('\n', at);
    const size_t end = nl == std::string_view::npos ? rest.size() : nl;
    std::string_view body = rest.substr(at, end - at);
    std::string_view eol = nl == std::string_view::npos ? "" : "\n";
    // A '\r' counts as part of the ending only before a '\n'. "a=1\r\nb=2" becomes {"a=1", "\r\n"}
    // and {"b=2", ""}, which joins back to the same bytes.
    if (nl != std::string_view::npos && !body.empty() && body.back() == '\r') {
      body.remove_suffix(1);
      eol = "\r\n";
    }
    lines_.push_back({std::string(body), std::string(eol)});
    at = end + (nl == std::string_view::npos ? 0 : 1);
  }
}

// Lines [first, last) of the first section named `section`.
IniDocument::Span IniDocument::Find(std::string_view section) const {
  // A header of npos means the section was not found. `last` is then still the line count, so
  // callers must test the header before using the range.
  Span span{std::string_view::npos, 0, 0};
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].body);
    if (!name) continue;
    // Any header after the match ends the section, even one repeating its name, so a second
    // section of that name is not searched.
    if (span.header != std::string_view::npos) {
      span.last = i;
      return span;
    }
    if (SameName(*name, section)) {
      span.header = i;
      span.first = i + 1;
    }
  }
  span.last = lines_.size();
  return span;
}

bool IniDocument::HasSection(std::string_view section) const {
  return Find(section).header != std::string_view::npos;
}

// The first matching key wins. The value starts after the first '=', so "a=b=c" gives "b=c", and
// "a=" gives an empty string rather than nothing.
std::optional<std::string> IniDocument::Get(std::string_view section,
                                            std::string_view key) const {
  const Span span = Find(section);
  if (span.header == std::string_view::npos) return std::nullopt;
  for (size_t i = span.first; i < span.last; ++i) {
    const std::string_view body = lines_[i].body;
    const auto k = KeyOf(body);
    if (k && SameName(*k, key)) return std::string(Trim(body.substr(body.find('=') + 1)));
  }
  return std::nullopt;
}

// A missing key and a value that is not a valid number both give the fallback.
int32_t IniDocument::GetInt(std::string_view section, std::string_view key,
                            int32_t fallback) const {
  const auto raw = Get(section, key);
  if (!raw) return fallback;
  return ParseIniInt(*raw).value_or(fallback);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string keyLine = std::string(key) + "=" + std::string(value);
  const Span span = Find(section);
  // Where the key's line goes: over the key's first line, else after the section's last
  // non-blank line, else at the end (with the section's header when it is missing).
  size_t at = lines_.size();
  if (span.header != std::string_view::npos) {
    at = span.first;
    for (size_t i = span.first; i < span.last; ++i) {
      const auto k = KeyOf(lines_[i].body);
      if (k && SameName(*k, key)) {
        // The whole line is replaced, with the key spelled as the caller gave it. Later duplicates
        // stay, but Get stops at this one.
        lines_[i].body = std::move(keyLine);
        if (lines_[i].eol.empty()) lines_[i].eol = newline_;
        return;
      }
      // Blank lines do not move the insertion point. With "[a]", "x=1", "", "[b]", a new key of
      // [a] goes in at index 2, above the blank line that separates the sections.
      if (!Trim(lines_[i].body).empty()) at = i + 1;
    }
  }
  // A missing section leaves `at` at the line count, so it always takes the appending path below.
  if (at < lines_.size()) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{keyLine, newline_});
    return;
  }
  // Only the file's last line may lack an ending; it needs one when a line follows it.
  if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = newline_;
  if (span.header == std::string_view::npos) {
    // Built by appending: g++ 12 warns falsely (-Wrestrict) about "[" + section + "]" at -O3.
    std::string header(1, '[');
    header.append(section).push_back(']');
    lines_.push_back({std::move(header), newline_});
  }
  lines_.push_back({std::move(keyLine), newline_});
}

void IniDocument::SetInt(std::string_view section, std::string_view key, int32_t value) {
  Set(section, key, std::to_string(value));
}

// Without a call to Set, this gives back exactly the text the document was built from.
std::string IniDocument::Text() const {
  size_t size = lead_.size();
  for (const Line& l : lines_) size += l.body.size() + l.eol.size();
  std::string out;
  out.reserve(size);
  out += lead_;
  for (const Line& l : lines_) {
    out += l.body;
    out += l.eol;
  }
  return out;
}

// Each call parses the whole text again; for several values, build one IniDocument and query that.
std::optional<std::string> IniReadString(std::string_view text, std::string_view section,
                                         std::string_view key) {
  return IniDocument(std::string(text)).Get(section, key);
}

std::optional<int32_t> ParseIniInt(std::string_view v) {
  const auto hexDigit = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  // "0x" alone fails the length test and is then rejected at the 'x' by the decimal loop, as is a
  // signed form such as "-0x10".
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    uint64_t n = 0;
    for (char ch : v.substr(2)) {
      const int d = hexDigit(ch);
      if (d < 0) return std::nullopt;
      n = n * 16 + static_cast<uint64_t>(d);
      // Testing after each digit keeps `n` far from overflowing 64 bits, however long the value
      // is.
      if (n > 0xFFFFFFFFu) return std::nullopt;
    }
    // Hex gives the bit pattern, so 0xFFFFFFFF reads as -1.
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
    // 2^31 itself passes here because -2147483648 is valid; the range test after the sign is
    // applied rejects it when positive.
    if (n > int64_t{1} << 31) return std::nullopt;
  }
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(n);
}

int32_t IniReadInt(std::string_view text, std::string_view section, std::string_view key,
                   int32_t fallback) {
  return IniDocument(std::string(text)).GetInt(section, key, fallback);
}

// The input is left alone; the caller gets the complete new text and must store it.
std::string IniWriteString(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  IniDocument doc{std::string(text)};
  doc.Set(section, key, value);
  return doc.Text();
}

std::string IniWriteInt(std::string_view text, std::string_view section, std::string_view key,
                        int32_t value) {
  return IniWriteString(text, section, key, std::to_string(value));
}

}  // namespace marovane
