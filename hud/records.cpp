// Scoring, the records file with its check value, the unlock flags and the level of a total.
#include "hud/records.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/lunko_u.h"
#include "hud/records.h"

namespace marovane {

namespace {

constexpr int32_t kSubMax = 999;
constexpr int32_t kPointsPerUnit = 1000;
constexpr int32_t kDefaultSpeed = 55;

// The check value's constants. The second weights are odd and the first weights are the
// divisor times the second, so (t div D + A)·W1 + (t mod D)·W2 = A·W1 + t·W2: a total enters
// the sum as an odd multiple, and so does a sub. A change to any one total or sub therefore
// always changes the sum (no change is a multiple of 2^32), and two weights of a kind differ by
// twice an odd number or four times one, so swapping two totals or two subs changes it too.
constexpr uint32_t kCheckSeed = 0x6D2B79F5u;
constexpr uint32_t kCheckDivisor = 1000u;
constexpr uint32_t kCheckAddend = 7u;
constexpr std::array<uint32_t, CharCount> kTotalWeight = {0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du};
constexpr std::array<uint32_t, CharCount> kQuotientWeight = {
    kCheckDivisor * kTotalWeight[0], kCheckDivisor * kTotalWeight[1],
    kCheckDivisor * kTotalWeight[2]};
constexpr std::array<uint32_t, CharCount> kSubWeight = {0x27D4EB2Fu, 0x165667B1u, 0xD3A2646Du};
constexpr uint32_t kCheckZeroReplacement = 0x13579BDFu;

std::string Key(const char* name, int c) { return name + std::to_string(c); }

// Far larger than any records file the game writes; a larger one is refused, left as it is.
constexpr size_t kRecordsLimit = size_t{64} << 10;

// Each row: the lowest total of a level; the level is the row's index.
constexpr std::array<int32_t, 33> kRankFloor = {
    0,    10,   20,   30,   40,   50,   60,   70,   80,   90,   100,
    125,  150,  200,  250,  300,  350,  400,  500,  600,  700,  800,
    900,  1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
constexpr int kTopRank = 32;

}  // namespace

void TMarovaneFm::AddPoints(int c, int32_t n) {
  Score[c] += n;
  if (Score[c] > ScoreCap) Score[c] = ScoreCap;
  Sub[c] += n;
  if (Sub[c] > kSubMax) {
    Total[c] += 1;
    if (Total[c] > TotalCap) Total[c] = TotalCap;
    Sub[c] -= kPointsPerUnit;
  }
}

namespace {

// The check value of these counters, clamped first (in place).
int32_t CheckOf(CharArray<int32_t>& sub, CharArray<int32_t>& total) {
  for (int c = 1; c <= CharCount; ++c) {
    if (total[c] < 0) total[c] = 0;
    if (total[c] > TotalCap) total[c] = TotalCap;
    if (sub[c] < 0) sub[c] = 0;
    if (sub[c] > kSubMax) sub[c] = kSubMax;
  }
  uint32_t sum = kCheckSeed;  // unsigned, so that the sum wraps around
  for (int c = 1; c <= CharCount; ++c) {
    const auto t = static_cast<uint32_t>(total[c]);
    sum += (t / kCheckDivisor + kCheckAddend) * kQuotientWeight[c - 1];
    sum += (t % kCheckDivisor) * kTotalWeight[c - 1];
  }
  for (int c = 1; c <= CharCount; ++c) sum += static_cast<uint32_t>(sub[c]) * kSubWeight[c - 1];
  if (sum == 0) sum = kCheckZeroReplacement;
  return static_cast<int32_t>(sum);
}

struct Counters {
  CharArray<int32_t> sub, total;
};

// The subs and totals of a records text, clamped, when its section is there and they pass
// their check.
std::optional<Counters> CheckedCounters(const std::string& text) {
  const IniDocument ini(text);
  if (!ini.HasSection(IniName)) return std::nullopt;
  Counters k;
  for (int c = 1; c <= CharCount; ++c) {
    k.sub[c] = ini.GetInt(IniName, Key("sub", c), 0);
    k.total[c] = ini.GetInt(IniName, Key("total", c), 0);
  }
  if (CheckOf(k.sub, k.total) != ini.GetInt(IniName, "check", 0)) return std::nullopt;
  return k;
}

}  // namespace

int32_t TMarovaneFm::RecordsCheck() { return CheckOf(Sub, Total); }

RecordsSummary SummariseRecords(const std::string& bytes) {
  RecordsSummary s;
  if (bytes.size() > kRecordsLimit)
    s.refusal = "it is larger than " + std::to_string(kRecordsLimit >> 10) + " KB";
  else if (bytes.empty())
    s.refusal = "it is empty";
  else if (bytes.find('\0') != std::string::npos)
    s.refusal = "it is not text (a picture or a program, perhaps)";
  else if (!IniDocument(bytes).HasSection(IniName))
    s.refusal = std::string("it holds no [") + IniName + "] section";
  if (!s.refusal.empty()) return s;
  if (const std::optional<Counters> k = CheckedCounters(bytes)) {
    s.checked = true;
    for (int c = 1; c <= CharCount; ++c) s.totals[static_cast<size_t>(c - 1)] = k->total[c];
  }
  return s;
}

int TMarovaneFm::RankOf(int32_t t) {
  if (t < 0) return kTopRank;  // outside every row of the table
  int level = 0;
  while (level < kTopRank && t >= kRankFloor[level + 1]) ++level;
  return level;
}

namespace {

// Beside the executable of an installed game (cmake --install, the package): its records live
// in the user's data folder, never in the installation.
constexpr const char* kInstalledMarker = "marovane.installed";

// Message lines for a dialog: words wrapped at `width` characters, longer words (paths) cut.
std::string Wrapped(const std::string& text, size_t width = 64) {
  std::string out, line;
  const auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (word.size() > width) {
      if (!line.empty()) flush();
      line = word.substr(0, width);
      word.erase(0, width);
      flush();
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) flush();
  return out;
}

bool Readable(const FileRead& r) { return r.status == FileRead::Status::Ok; }
// Whether bytes at the records path can be a records file: nothing yet, or text (no NUL byte,
// as every picture and program has) that holds the records section.
bool ReadsAsRecords(const std::string& bytes) {
  if (bytes.empty()) return true;
  if (bytes.find('\0') != std::string::npos) return false;
  return IniDocument(bytes).HasSection(IniName);
}
// A file read through a link counts only when it is a records file: a link may point anywhere.
bool UsableRecords(const FileRead& r) {
  return Readable(r) && (!r.link || ReadsAsRecords(r.bytes));
}
bool PresentButUnreadable(const FileRead& r) {
  return r.status == FileRead::Status::Unreadable || r.status == FileRead::Status::TooLarge;
}
std::string WhyUnreadable(const FileRead& r) {
  return r.status == FileRead::Status::TooLarge ? "too large for a records file: " + r.error
                                                : r.error;
}

}  // namespace

// Tells the player about a records problem once: a dialog while the player is there, a line
// on stderr when nobody may be (an unattended close) or when it was told already.
void TMarovaneFm::TellRecordsProblem(const std::string& text) {
  if (text == RecordsTold || CloseUnattended) {
    Plat.Warn("Marovane: " + text);
  } else {
    Plat.ShowMessage(Wrapped(text));
  }
  RecordsTold = text;
}

void TMarovaneFm::PlaceRecords() {
  RecordsPlaced = true;
  RecordsTargets.clear();
  const std::string exePath = ExeDir + IniName;
  const std::string userDir = Plat.UserDataDir();
  if (!Plat.FileExists(ExeDir + kInstalledMarker)) RecordsTargets.push_back(exePath);
  if (!userDir.empty()) RecordsTargets.push_back(userDir + IniName);
  if (RecordsPath.empty()) RecordsPath = RecordsTargets.empty() ? exePath : RecordsTargets[0];
}

void TMarovaneFm::LoadRecords() {
  // Mended: the records are kept beside the executable and, when that place cannot be
  // written, in the user's data folder; the copy written last is the one read. A file that
  // exists but cannot be read is never written over. An installed game keeps them in the
  // user's data folder only; a file beside its executable is read once, while the user's
  // folder has none, and carried over at once.
  const std::string exePath = ExeDir + IniName;
  const std::string userDir = Plat.UserDataDir();
  const std::string userPath = userDir.empty() ? std::string() : userDir + IniName;
  const bool installed = Plat.FileExists(ExeDir + kInstalledMarker);
  RecordsPath.clear();
  RecordsPlaced = true;
  RecordsTargets.clear();

  // Temporary files of saves that a kill or a power cut interrupted.
  Plat.RemoveStaleTemps(exePath);
  if (!userPath.empty()) Plat.RemoveStaleTemps(userPath);

  const FileRead exe = Plat.ReadFile(exePath, kRecordsLimit);
  const FileRead user = userPath.empty() ? FileRead{} : Plat.ReadFile(userPath, kRecordsLimit);
  std::vector<std::string> unreadable;
  if (PresentButUnreadable(exe)) unreadable.push_back(exePath + " (" + WhyUnreadable(exe) + ")");
  if (PresentButUnreadable(user))
    unreadable.push_back(userPath + " (" + WhyUnreadable(user) + ")");
  if (!installed && !PresentButUnreadable(exe)) RecordsTargets.push_back(exePath);
  if (!userPath.empty() && !PresentButUnreadable(user)) RecordsTargets.push_back(userPath);

  const FileRead* from = nullptr;
  if (UsableRecords(exe) && UsableRecords(user)) {
    if (installed) {
      from = &user;
    } else {
      const auto te = Plat.ModifiedTime(exePath), tu = Plat.ModifiedTime(userPath);
      from = tu && (!te || *tu > *te) ? &user : &exe;
    }
  } else if (UsableRecords(user)) {
    from = &user;
  } else if (UsableRecords(exe)) {
    from = &exe;
  }
  RecordsPath = from == &user ? userPath
                : from      ? exePath
                : RecordsTargets.empty() ? exePath
                                         : RecordsTargets[0];
  const IniDocument ini(from ? from->bytes : std::string());

  for (int c = 1; c <= CharCount; ++c) {
    Sub[c] = ini.GetInt(IniName, Key("sub", c), 0);
    Total[c] = ini.GetInt(IniName, Key("total", c), 0);
  }
  const int32_t stored = ini.GetInt(IniName, "check", 0);
  Speed = static_cast<uint16_t>(ini.GetInt(IniName, "speed", kDefaultSpeed));
  if (RecordsCheck() != stored) {
    for (int c = 1; c <= CharCount; ++c) Sub[c] = Total[c] = 0;
  }
  // Intended: the flags come from the totals read here, once a run; what is earned during
  // play unlocks at the next start.
  SavedSub = Sub;
  SavedTotal = Total;
  SavedSpeed = Speed;
  Unlock10 = Unlock100 = Unlock1000 = Unlock10000 = false;
  for (int c = 1; c <= CharCount; ++c) {
    if (Total[c] > 9) Unlock10 = true;
    if (Total[c] > 99) Unlock100 = true;
    if (Total[c] > 999) Unlock1000 = true;
    if (Total[c] > 9999) Unlock10000 = true;
  }

  if (!unreadable.empty()) {
    std::string text = "The records file " + unreadable[0];
    if (unreadable.size() > 1) text += " and " + unreadable[1];
    text += unreadable.size() > 1 ? " cannot be read and are left as they are. "
                                  : " cannot be read and is left as it is. ";
    if (from)
      text += "The records are read from " + RecordsPath + " instead";
    else
      text += "This game starts from zero";
    if (RecordsTargets.empty())
      text += ", and its records cannot be saved.";
    else
      text += ", and its records are saved to " + RecordsTargets[0] + ".";
    TellRecordsProblem(text);
  }
  // An installed game carries a file found beside its executable over to the user's folder.
  if (installed && from == &exe && !RecordsTargets.empty()) SaveRecords(false);
}

bool TMarovaneFm::SaveRecords(bool atClose) {
  if (!RecordsPlaced) PlaceRecords();
  RecordsCheck();  // clamps the counters in memory
  // Mended: a save adds this run's gains since its last save to what the file holds at that
  // moment, read again while other copies wait, so two copies of the game on one file keep
  // both runs' points, whichever closes last. The counters come from the file last read or
  // written when it passes its check, else from what this run last knew of it.
  CharArray<int64_t> gain;
  for (int c = 1; c <= CharCount; ++c)
    gain[c] = (int64_t{Total[c]} - SavedTotal[c]) * kPointsPerUnit + (Sub[c] - SavedSub[c]);
  const auto withRecords = [&](const std::string& target, const FileRead& now,
                               std::string& why) -> std::optional<std::string> {
    if (PresentButUnreadable(now)) {
      why = "it cannot be read: " + WhyUnreadable(now);
      return std::nullopt;
    }
    if (Readable(now) && now.link && !ReadsAsRecords(now.bytes)) {
      why = "it is a link to a file that is not a records file";
      return std::nullopt;
    }
    // A place other than the last one (a fallback): the counters come from the file last read
    // or written, and so do the lines to keep when this place has no file yet, when it is
    // records.
    const FileRead last =
        target == RecordsPath ? now : Plat.ReadFile(RecordsPath, kRecordsLimit);
    const bool lastUsable = UsableRecords(last) && ReadsAsRecords(last.bytes);
    std::optional<Counters> held = lastUsable ? CheckedCounters(last.bytes) : std::nullopt;
    if (!held) held = Counters{SavedSub, SavedTotal};
    const std::string base = lastUsable ? last.bytes : std::string();
    Counters k;
    for (int c = 1; c <= CharCount; ++c) {
      const int64_t points = std::max<int64_t>(
          0, int64_t{held->total[c]} * kPointsPerUnit + held->sub[c] + gain[c]);
      k.total[c] = static_cast<int32_t>(std::min<int64_t>(points / kPointsPerUnit, TotalCap));
      k.sub[c] = static_cast<int32_t>(points % kPointsPerUnit);
    }
    IniDocument ini(Readable(now) ? now.bytes : base);
    for (int c = 1; c <= CharCount; ++c) {
      ini.SetInt(IniName, Key("sub", c), k.sub[c]);
      ini.SetInt(IniName, Key("total", c), k.total[c]);
    }
    ini.SetInt(IniName, "check", CheckOf(k.sub, k.total));
    // The speed is this run's when it was changed here; otherwise the file's stays.
    if (Speed != SavedSpeed || !ini.Get(IniName, "speed")) ini.SetInt(IniName, "speed", Speed);
    return ini.Text();
  };
  std::string failures;
  const std::string userDir = Plat.UserDataDir();
  for (const std::string& target : RecordsTargets) {
    std::string error;
    // The data folder is made only now, when something is written there.
    const bool inUserDir = !userDir.empty() && target.rfind(userDir, 0) == 0;
    if (inUserDir && !Plat.MakeUserDataDir()) {
      error = "the folder " + userDir + " cannot be made";
    } else if (Plat.UpdateFile(
                   target, kRecordsLimit,
                   [&](const FileRead& now, std::string& why) {
                     return withRecords(target, now, why);
                   },
                   error)) {
      SavedSub = Sub;
      SavedTotal = Total;
      SavedSpeed = Speed;
      const std::string note =
          "the records could not be saved to " + failures + "; they were saved to " + target + ".";
      if (!failures.empty() && note != RecordsTold) {
        Plat.Warn("Marovane: " + note);
        RecordsTold = note;
      }
      RecordsPath = target;
      return true;
    }
    if (!failures.empty()) failures += ", nor to ";
    failures += target + " (" + error + ")";
  }
  // No place at all was said at start-up already.
  if (RecordsTargets.empty() && !RecordsTold.empty()) return false;
  std::string text = failures.empty() ? "The records cannot be saved: there is no place for them."
                                      : "The records could not be saved to " + failures + ".";
  text += atClose ? " The points of this game are lost."
                  : " The game goes on and tries again later.";
  TellRecordsProblem(text);
  return false;
}

}  // namespace marovane
