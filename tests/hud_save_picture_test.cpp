// Saving the world picture: without sprites, through the dialog's answer, checked by a real
// decoder, and never destroying an existing file when the write fails.
#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef NOMINMAX  // mingw's C++ library defines it already
#define NOMINMAX
#endif
#include <windows.h>
#undef CreateWindow  // the platform interface's methods
#undef ReplaceFile
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <fstream>
#include <iterator>

#include "hud/records.h"
#include "support/hud_fixture.h"
#include "support/temp_dir.h"

#ifndef _WIN32
// POSIX leaves it to the program to declare environ; posix_spawn below passes it on, so the
// decoder runs with this process's environment.
extern char** environ;
#endif

namespace marovane {
namespace {

using testing::CarryStageForm;
using testing::ReadWholeFile;
using testing::TempDir;

#ifdef _WIN32
// On Windows the independent decoder is the system's own: LoadImage reads the file, GetDIBits
// gives its pixels back as 32-bit rows.
bool DecoderPresent() { return true; }

// The scratch directory goes unnamed here because this branch decodes in memory; the parameter
// keeps the signature equal to the other branch's.
bool DecodeIndependently(const std::string& file, const std::string&, Bitmap& out) {
  // A length of -1 makes the count include the terminating null, so the buffer has room for it in
  // the second call.
  const int n = MultiByteToWideChar(CP_UTF8, 0, file.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, file.c_str(), -1, wide.data(), n);
  HBITMAP bmp = static_cast<HBITMAP>(
      LoadImageW(nullptr, wide.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bmp) return false;
  BITMAP info{};
  GetObjectW(bmp, sizeof info, &info);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks for rows from the top down, so row 0 of px is the top row and y needs
  // no flipping.
  bi.bmiHeader.biHeight = -info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> px(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, bmp, 0, static_cast<UINT>(info.bmHeight), px.data(), &bi,
                             DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(bmp);
  // GetDIBits returns the number of rows it copied, so a partial copy counts as a failed decode.
  if (rows != info.bmHeight) return false;
  out = Bitmap(info.bmWidth, info.bmHeight);
  // The top byte of each 32-bit pixel carries no colour; masking it off leaves 0xRRGGBB.
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x)
      out.SetPixel(x, y, px[static_cast<size_t>(y) * info.bmWidth + x] & 0x00FFFFFF);
  return true;
}
#else
constexpr const char* kDecoder = "/usr/bin/convert";

bool DecoderPresent() { return access(kDecoder, X_OK) == 0; }

// Decodes a picture file with ImageMagick into a bitmap; false when that fails.
bool DecodeIndependently(const std::string& file, const std::string& scratch, Bitmap& out) {
  // The name is appended as it is, so scratch has to end in a separator for the file to land
  // inside that directory.
  const std::string ppm = scratch + "decoded.ppm";
  std::string outArg = "ppm:" + ppm;
  std::vector<char*> argv = {const_cast<char*>(kDecoder), const_cast<char*>(file.c_str()),
                             outArg.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, kDecoder, nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // The wait has to come before the read, since the output file is complete only once the child
  // has exited.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  // Exactly one whitespace byte divides the header from the pixels, and >> leaves it unread.
  // Without this get, every colour byte would be off by one.
  in.get();
  // A maximum of 255 means one byte per sample, which the buffer size below relies on.
  if (magic != "P6" || maxval != 255) return false;
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
  if (!in) return false;
  out = Bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Three bytes per pixel, rows without padding: with w = 10, the pixel x = 3, y = 2 starts at
      // (2 * 10 + 3) * 3 = 69.
      const size_t i = (static_cast<size_t>(y) * w + x) * 3;
      out.SetPixel(x, y, uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
    }
  return true;
}
#endif

Event DialogAnswer(const std::string& path) {
  Event e;
  e.type = Event::Type::DialogClosed;
  e.text = path;
  return e;
}

struct Scene {
  const char* what;
  int32_t active;  // 0 roaming, else the carried slot of SelChar
  int selChar;
};

// Puts the sprites into the world picture as a tick leaves it.
void DrawSprites(TMarovaneFm& fm) {
  // Every SaveUnder comes before the drawing; the other way round, the saved background would
  // already contain sprites.
  if (fm.Active == 0) {
    for (int s = 0; s <= CharCount; ++s) fm.SaveUnder(s);
    fm.DrawRoamSprites();
    return;
  }
  // The carried slot takes the place of SelChar's own: with Active -5 and SelChar 2, slots -5, 1,
  // 3 and so on up to CharCount are saved, but not 2.
  fm.SaveUnder(fm.Active);
  for (int c = 1; c <= CharCount; ++c)
    if (c != fm.SelChar) fm.SaveUnder(c);
  fm.DrawCarrySprites();
}

TEST(HudSavePicture, TheFileHoldsThePictureWithoutSprites) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the wasm build cannot start another program (ImageMagick)";
#endif
  if (!DecoderPresent()) GTEST_SKIP() << "ImageMagick is not installed";
  for (const Scene& scene : {Scene{"roaming", 0, 1}, Scene{"carrying", -5, 2}}) {
    CarryStageForm t;
    TMarovaneFm& fm = *t.f;
    TempDir dir;
    fm.Unlock10000 = true;
    fm.Active = scene.active;
    fm.SelChar = scene.selChar;
    fm.ObjX[0] = 1100, fm.ObjY[0] = 330;
    // Slots 1 to 3 land at x = 1040, 1080 and 1120, and the carried slot -5 at 800. When roaming,
    // the last entry is slot 0, which moves to 1000, 300.
    for (int s : {1, 2, 3, scene.active}) fm.ObjX[s] = 1000 + 40 * s, fm.ObjY[s] = 300;
    // A copy taken before any sprite is drawn, the reference for all later comparisons.
    const Bitmap bare = fm.WorldBmp;
    DrawSprites(fm);
    // Guards the test itself: if the sprites changed no pixel, the comparisons with the bare
    // picture would prove nothing.
    ASSERT_FALSE(fm.WorldBmp.SamePixels(bare)) << scene.what;

    fm.FormMouseDown(MouseButton::Right, false, 300, 300);
    fm.FormMouseUp(MouseButton::Right, false, 300, 300);
    ASSERT_EQ(t.f.plat.dialogs.size(), 1u) << scene.what;
    // While the dialog is up, the view shows the bare picture on the skin and the window.
    EXPECT_TRUE(fm.WorldBmp.SamePixels(bare)) << scene.what;
    for (const Bitmap* b : {&fm.SkinBmp, &fm.Window()})
      EXPECT_TRUE(testing::ShowsRect(*b, 4, 4, bare, fm.ScrollX, fm.ScrollY, ViewW, ViewH));

    // The world picture holds sprites again when the answer arrives, so a file without them shows
    // that saving takes them out itself.
    DrawSprites(fm);  // ticks go on while the dialog is open
    fm.HandleEvent(DialogAnswer(dir / "saved.bmp"));
    EXPECT_FALSE(fm.SaveDialogOpen);
    Bitmap decoded;
    ASSERT_TRUE(DecodeIndependently(dir / "saved.bmp", dir.path, decoded)) << scene.what;
    EXPECT_TRUE(decoded.SamePixels(bare)) << scene.what;
    EXPECT_TRUE(t.f.plat.messages.empty()) << scene.what;
  }
}

TEST(HudSavePicture, AFailedWriteKeepsTheOldFileAndSaysWhichFile) {
  CarryStageForm t;
  TMarovaneFm& fm = *t.f;
  TempDir dir;
  dir.Write("old.bmp", "the picture saved last week");
  // True for every step except Write, whatever the path.
  t.f.plat.fault = [](const std::string&, WriteStep s) { return s != WriteStep::Write; };
  fm.HandleEvent(DialogAnswer(dir / "old.bmp"));
  EXPECT_EQ(ReadWholeFile(dir / "old.bmp"), "the picture saved last week");
  ASSERT_EQ(t.f.plat.messages.size(), 1u);
  EXPECT_NE(t.f.plat.messages[0].find(dir / "old.bmp"), std::string::npos);

  // With the hook cleared, the second failure comes from the folder, which the test never creates.
  t.f.plat.fault = {};
  const std::string nowhere = dir / "missing-folder/p.bmp";
  fm.HandleEvent(DialogAnswer(nowhere));
  ASSERT_EQ(t.f.plat.messages.size(), 2u);
  EXPECT_NE(t.f.plat.messages[1].find(nowhere), std::string::npos);
  EXPECT_FALSE(fm.QuitRequested);  // play goes on
}

TEST(HudSavePicture, CancellingWritesNothingAndAllowsTheNextSave) {
  CarryStageForm t;
  TMarovaneFm& fm = *t.f;
  fm.Unlock10000 = true;
  const Bitmap before = fm.WorldBmp;
  // The second round shows that the first answer left the form ready to open another dialog;
  // dialogs keeps growing, so its size equals the round.
  for (int round = 1; round <= 2; ++round) {
    fm.FormMouseDown(MouseButton::Right, false, 300, 300);
    fm.FormMouseUp(MouseButton::Right, false, 300, 300);
    EXPECT_EQ(t.f.plat.dialogs.size(), size_t(round));
    fm.HandleEvent(DialogAnswer(""));
    EXPECT_FALSE(fm.SaveDialogOpen);
  }
  EXPECT_EQ(t.f.plat.dialogs[0], "Marovane.bmp");
  EXPECT_TRUE(t.f.plat.messages.empty());
  EXPECT_TRUE(fm.WorldBmp.SamePixels(before));
}

}  // namespace
}  // namespace marovane
