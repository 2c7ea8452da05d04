// Scoring, the records file with its check value, the unlock flags and the level of a total.
#include "hud/records.h"

#include <array>

#include "app/lunko_u.h"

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

// Larger than any records file the game writes; a file read whole must stay below it.
constexpr size_t kReadLimit = size_t{1} << 30;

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

int32_t TMarovaneFm::RecordsCheck() {
  for (int c = 1; c <= CharCount; ++c) {
    if (Total[c] < 0) Total[c] = 0;
    if (Total[c] > TotalCap) Total[c] = TotalCap;
    if (Sub[c] < 0) Sub[c] = 0;
    if (Sub[c] > kSubMax) Sub[c] = kSubMax;
  }
  uint32_t sum = kCheckSeed;  // unsigned, so that the sum wraps around
  for (int c = 1; c <= CharCount; ++c) {
    const auto t = static_cast<uint32_t>(Total[c]);
    sum += (t / kCheckDivisor + kCheckAddend) * kQuotientWeight[c - 1];
    sum += (t % kCheckDivisor) * kTotalWeight[c - 1];
  }
  for (int c = 1; c <= CharCount; ++c) sum += static_cast<uint32_t>(Sub[c]) * kSubWeight[c - 1];
  if (sum == 0) sum = kCheckZeroReplacement;
  return static_cast<int32_t>(sum);
}

int TMarovaneFm::RankOf(int32_t t) {
  if (t < 0) return kTopRank;  // outside every row of the table
  int level = 0;
  while (level < kTopRank && t >= kRankFloor[level + 1]) ++level;
  return level;
}

void TMarovaneFm::LoadRecords() {
  // Mended: the records are kept beside the executable when that folder can be written and
  // in the user's data folder otherwise, so an installed game does not lose them.
  const std::string exePath = ExeDir + IniName;
  const std::string userDir = Plat.UserDataDir();
  const std::string userPath = userDir.empty() ? std::string() : userDir + IniName;
  const auto readText = [this](const std::string& path) -> std::optional<std::string> {
    FileRead r = Plat.ReadFile(path, kReadLimit);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.bytes);
  };
  std::optional<std::string> text = readText(exePath);
  RecordsPath = exePath;
  if (!userPath.empty()) {
    // The file beside the executable is read first; the user's copy wins only where it was
    // written because that folder refused the records.
    const auto userText = readText(userPath);
    if (userText && (!text || !Plat.DirAcceptsWrites(ExeDir))) {
      text = userText;
      RecordsPath = userPath;
    }
  }
  const std::string ini = text.value_or(std::string());

  for (int c = 1; c <= CharCount; ++c) {
    Sub[c] = IniReadInt(ini, IniName, Key("sub", c), 0);
    Total[c] = IniReadInt(ini, IniName, Key("total", c), 0);
  }
  const int32_t stored = IniReadInt(ini, IniName, "check", 0);
  Speed = static_cast<uint16_t>(IniReadInt(ini, IniName, "speed", kDefaultSpeed));
  if (RecordsCheck() != stored) {
    for (int c = 1; c <= CharCount; ++c) Sub[c] = Total[c] = 0;
  }
  // Intended: the flags come from the totals read here, once a run; what is earned during
  // play unlocks at the next start.
  Unlock10 = Unlock100 = Unlock1000 = Unlock10000 = false;
  for (int c = 1; c <= CharCount; ++c) {
    if (Total[c] > 9) Unlock10 = true;
    if (Total[c] > 99) Unlock100 = true;
    if (Total[c] > 999) Unlock1000 = true;
    if (Total[c] > 9999) Unlock10000 = true;
  }
}

bool TMarovaneFm::SaveRecords() {
  if (RecordsPath.empty()) RecordsPath = ExeDir + IniName;
  const auto withRecords = [this](std::string ini) {
    for (int c = 1; c <= CharCount; ++c) {
      ini = IniWriteInt(ini, IniName, Key("sub", c), Sub[c]);
      ini = IniWriteInt(ini, IniName, Key("total", c), Total[c]);
    }
    ini = IniWriteInt(ini, IniName, "check", RecordsCheck());
    return IniWriteInt(ini, IniName, "speed", Speed);
  };
  // Mended: the file is replaced atomically, never rewritten in place.
  const auto readText = [this](const std::string& path) -> std::optional<std::string> {
    FileRead r = Plat.ReadFile(path, kReadLimit);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.bytes);
  };
  const std::string base = readText(RecordsPath).value_or(std::string());
  std::string error;
  if (Plat.ReplaceFile(RecordsPath, withRecords(base), error)) return true;
  std::string message = "The records could not be saved to " + RecordsPath + " (" + error + ")";

  const std::string userDir = Plat.UserDataDir();
  const std::string userPath = userDir.empty() ? std::string() : userDir + IniName;
  if (!userPath.empty() && userPath != RecordsPath) {
    const std::string userBase = readText(userPath).value_or(base);
    if (Plat.ReplaceFile(userPath, withRecords(userBase), error)) {
      RecordsPath = userPath;
      return true;
    }
    message += ", nor to " + userPath + " (" + error + ")";
  }
  Plat.ShowMessage(message + ".");
  return false;
}

}  // namespace marovane
