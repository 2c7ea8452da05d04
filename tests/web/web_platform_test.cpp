// The web platform over a stand-in host (fake_host.js) under node: what reaches the canvas,
// the event queue, the input sample, and the files kept in the browser's storage.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/lunko_u.h"
#include "gfx/resources.h"
#include "shell/web/web_platform.h"
#include "support/held_keys.h"

namespace marovane {
namespace {

EM_JS(void, HostReset, (), {
  Module.host.calls = [];
  Module.host.storage = new Map();
  Module.host.usable = true;
  Module.host.full = false;
  Module.host.files = ['Lunko.mid'];
  Module.host.pads = [];
  Module.host.padReads = 0;
});
// The pads the page reports: four numbers a pad place (there, stick x, stick y, buttons).
EM_JS(void, HostSetPad, (int place, int there, int x, int y, unsigned buttons), {
  Module.host.pads[4 * place] = there;
  Module.host.pads[4 * place + 1] = x;
  Module.host.pads[4 * place + 2] = y;
  Module.host.pads[4 * place + 3] = buttons;
  for (let i = 0; i < 4 * place; ++i) Module.host.pads[i] = Module.host.pads[i] || 0;
});
EM_JS(int, HostPadReads, (), { return Module.host.padReads; });
EM_JS(void, HostSet, (const char* what, int on), { Module.host[UTF8ToString(what)] = !!on; });
EM_JS(void, HostUnlistFiles, (), { Module.host.files = []; });
// The recorded calls named `name`, as JSON.
EM_JS(char*, HostCallsJs, (const char* name), {
  const n = UTF8ToString(name);
  const s = JSON.stringify(Module.host.calls.filter(c => c[0] === n).map(c => c.slice(1)));
  const size = lengthBytesUTF8(s) + 1;
  const p = _malloc(size);
  stringToUTF8(s, p, size);
  return p;
});
// Bytes R, G, B, A of the last presented picture at (x, y), as 0xRRGGBBAA.
EM_JS(uint32_t, HostPixel, (int x, int y, int w), {
  const p = Module.host.lastPixels;
  const i = 4 * (y * w + x);
  return ((p[i] << 24) | (p[i + 1] << 16) | (p[i + 2] << 8) | p[i + 3]) >>> 0;
});
EM_JS(char*, HostStoredJs, (const char* key), {
  const v = Module.host.storage.get(UTF8ToString(key));
  const s = v === undefined ? 'none' : JSON.stringify(Array.from(v));
  const size = lengthBytesUTF8(s) + 1;
  const p = _malloc(size);
  stringToUTF8(s, p, size);
  return p;
});

// performance.now() held at `ms` (the page's clock), or given back.
EM_JS(void, HostClockAt, (double ms), {
  if (!globalThis.realNow) globalThis.realNow = performance.now.bind(performance);
  performance.now = () => ms;
});
EM_JS(void, HostClockReal, (), {
  if (globalThis.realNow) performance.now = globalThis.realNow;
});

// Copies the text before freeing the buffer, which must be a zero-ended one from the malloc of the
// two Js helpers above.
std::string Take(char* p) {
  std::string s(p);
  std::free(p);
  return s;
}
// The outer array holds the calls and each inner one a call's arguments without its name:
// "[[6,8,6]]" is one call with three arguments, "[]" is no call.
std::string Calls(const char* name) { return Take(HostCallsJs(name)); }
std::string Stored(const char* key) { return Take(HostStoredJs(key)); }

class WebPlatformTest : public ::testing::Test {
 protected:
  // The platform member is built before SetUp runs, so whatever its constructor asked of the host
  // is forgotten here.
  void SetUp() override { HostReset(); }
  WebPlatform plat;
};

TEST_F(WebPlatformTest, PresentSendsOnlyTheClippedDamageWithTheOutlineAsAlpha) {
  plat.CreateWindow(8, 6, "t");
  plat.Surface().SetPixel(3, 1, 0x00112233);
  // The box spans x 2 to 4 and y 1 to 2, that is 3 * 2 = 6 pixels of the 8 x 6 window.
  plat.SetWindowShape({BoxRect(2, 1, 3, 2)});
  plat.Present();
  EXPECT_EQ(Calls("setShape"), "[[6,8,6]]");  // six opaque pixels
  EXPECT_EQ(Calls("present"), "[[[0,0,8,6]]]");
  EXPECT_EQ(HostPixel(3, 1, 8), 0x112233FFu);  // inside: the colour, opaque
  EXPECT_EQ(HostPixel(0, 0, 8) & 0xFFu, 0u);   // outside: transparent
  EXPECT_EQ(HostPixel(5, 1, 8) & 0xFFu, 0u);   // just right of the box

  HostReset();
  const Bitmap red(4, 4, 0x00FF0000);
  // The 4 x 4 picture at (6, 4) would reach to (10, 8); the window ends at (8, 6), which leaves
  // the 2 x 2 rectangle expected below.
  DrawPicture(plat.Surface(), 6, 4, red);  // three quarters fall off the window
  plat.Present();
  EXPECT_EQ(Calls("present"), "[[[6,4,2,2]]]");
  EXPECT_EQ(HostPixel(6, 4, 8), 0xFF000000u);  // outside the outline: colour kept, alpha 0

  HostReset();
  plat.Present();  // nothing changed: nothing is sent
  EXPECT_EQ(Calls("present"), "[]");
}

// Every pixel of a converted rectangle, whether it falls in a group of four converted
// together or in the few left over: each channel goes to its own byte, the alpha beside it.
TEST(CanvasPixels, EveryPixelOfEveryLaneKeepsItsChannelsAndItsAlpha) {
  constexpr int kW = 13, kH = 2;
  Bitmap src(kW, kH);
  std::vector<uint8_t> mask(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t i = static_cast<uint32_t>(y * kW + x);
      src.SetPixel(x, y, (0x10 + i) << 16 | (0x50 + i) << 8 | (0x90 + i));
      mask[i] = (i * 7) % 3 == 0;
    }
  const std::vector<uint32_t> alpha = AlphaWords(mask);
  // Whole rows, and a rectangle that starts between two groups of four.
  for (const Rect& r : {Rect{0, 0, kW, kH}, Rect{3, 1, 12, 2}}) {
    std::vector<uint32_t> rgba(kW * kH, 0x5A5A5A5Au);
    ToCanvasPixels(src, alpha, r, rgba.data());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = static_cast<size_t>(y * kW + x);
        uint8_t bytes[4];
        std::memcpy(bytes, &rgba[i], 4);
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        const uint32_t c = src.Pixel(x, y);
        const uint8_t want[4] = {inside ? uint8_t(c >> 16) : uint8_t(0x5A),
                                 inside ? uint8_t(c >> 8) : uint8_t(0x5A),
                                 inside ? uint8_t(c) : uint8_t(0x5A),
                                 inside ? uint8_t(mask[i] ? 0xFF : 0) : uint8_t(0x5A)};
        EXPECT_EQ(std::memcmp(bytes, want, 4), 0)
            << "pixel " << x << "," << y << " of rectangle from " << r.left << "," << r.top;
      }
  }
}

TEST_F(WebPlatformTest, OnlyAMoveAtTheEndOfTheQueueIsReplaced) {
  using T = Event::Type;
  struct Case {
    std::vector<T> in;
    std::vector<T> out;
  };
  // In the first row each new move takes the place of the one before it, so three become one. In
  // the second a release stands between the moves, and both must stay in order around it. Repeated
  // key presses are not merged.
  const Case cases[] = {
      {{T::MouseDown, T::MouseMove, T::MouseMove, T::MouseMove}, {T::MouseDown, T::MouseMove}},
      {{T::MouseMove, T::MouseUp, T::MouseMove}, {T::MouseMove, T::MouseUp, T::MouseMove}},
      {{T::KeyDown, T::KeyDown}, {T::KeyDown, T::KeyDown}},
  };
  for (const Case& c : cases) {
    int x = 0;
    for (T t : c.in) {
      Event e;
      e.type = t;
      // Numbers the events of a row from 1, so the surviving move shows which one it was: in the
      // first row it must carry 4, not 2.
      e.x = ++x;
      plat.PushEvent(e);
    }
    std::vector<T> got;
    Event e;
    int lastX = 0;
    // Polling until the queue is empty also clears it for the next row, as all rows share one
    // platform.
    while (plat.PollEvent(e)) {
      got.push_back(e.type);
      lastX = e.x;
    }
    EXPECT_EQ(got, c.out);
    EXPECT_EQ(lastX, x) << "the newest move is the one kept";
  }
}

TEST_F(WebPlatformTest, TheInputSampleHoldsTheKeysAndTheFocusOfThatMoment) {
  // Each held key is the bit at its PolledKey value.
  plat.SetHeldKeys((1u << static_cast<unsigned>(PolledKey::Left)) |
                   (1u << static_cast<unsigned>(PolledKey::Space)));
  plat.SetFocus(true);
  InputSample want;
  want.left = want.space = want.focus = true;
  EXPECT_EQ(plat.SampleInput(), want);
  plat.SetHeldKeys(0);
  plat.SetFocus(false);
  EXPECT_EQ(plat.SampleInput(), InputSample{});
}

// Buttons of the browser's standard layout, by index.
constexpr unsigned kStdA = 1u << 0, kStdX = 1u << 2, kStdLeftShoulder = 1u << 4,
                   kStdRightShoulder = 1u << 5, kStdLeftTrigger = 1u << 6, kStdBack = 1u << 8,
                   kStdUp = 1u << 12, kStdRight = 1u << 15;

std::vector<int> KeysQueued(WebPlatform& plat) {
  std::vector<int> keys;
  Event e;
  while (plat.PollEvent(e))
    if (e.type == Event::Type::KeyDown) keys.push_back(e.key);
  return keys;
}

TEST_F(WebPlatformTest, APadsStickAndButtonsHoldTheArrowsAndSpaceWithTheDesktopsRules) {
  plat.SetFocus(true);
  struct Case {
    int x, y;
    unsigned buttons;
    const char* want;
  };
  const Case cases[] = {
      {7849, 0, 0, ""},  // on the dead zone's edge: nothing
      {-5500, -5500, 0, ""},  // a diagonal inside it
      {7850, 0, 0, "R"},
      {-23000, -23000, 0, "LU"},
      {0, 32767, 0, "D"},  // y grows downwards, as the browser reports it
      {0, 0, kStdUp | kStdRight, "RU"},  // the d-pad
      {0, 0, kStdA, "_"},  // A lets go
      {0, 0, kStdLeftTrigger | kStdX, ""},  // neither holds an arrow
  };
  for (const Case& c : cases) {
    HostSetPad(1, 1, c.x, c.y, c.buttons);  // the second place: the first is empty
    EXPECT_EQ(Held(plat.SampleInput()), c.want) << c.x << ", " << c.y << ", " << c.buttons;
  }
  // The keyboard's keys stay held beside the pad's.
  plat.SetHeldKeys(1u << static_cast<unsigned>(PolledKey::Down));
  HostSetPad(1, 1, 0, 0, kStdA);
  EXPECT_EQ(Held(plat.SampleInput()), "D_");
  // A place the page reports as empty holds nothing, whatever its numbers.
  plat.SetHeldKeys(0);
  HostSetPad(1, 0, -32768, 0, kStdA);
  EXPECT_EQ(Held(plat.SampleInput()), "");
}

TEST_F(WebPlatformTest, PadsAreReadOnlyWithTheFocusAndOnceASample) {
  HostSetPad(0, 1, -32768, 0, kStdA);
  EXPECT_EQ(plat.SampleInput(), InputSample{});
  EXPECT_EQ(HostPadReads(), 0);
  plat.SetFocus(true);
  EXPECT_EQ(Held(plat.SampleInput()), "L_");
  EXPECT_EQ(HostPadReads(), 1);
  plat.SetFocus(false);
  EXPECT_EQ(Held(plat.SampleInput()), "");
  EXPECT_EQ(HostPadReads(), 1);
}

TEST_F(WebPlatformTest, APadButtonPressedSinceTheLastReadingIsAKeyOnce) {
  plat.SetFocus(true);
  plat.SampleInput();
  HostSetPad(0, 1, 0, 0, kStdX | kStdRightShoulder);
  plat.SampleInput();
  EXPECT_EQ(KeysQueued(plat), (std::vector<int>{'F', 'R'}));
  plat.SampleInput();  // still held: no repeat
  EXPECT_EQ(KeysQueued(plat), std::vector<int>{});
  HostSetPad(0, 1, 0, 0, kStdLeftShoulder | kStdBack | kStdA | kStdLeftTrigger);
  plat.SampleInput();
  EXPECT_EQ(KeysQueued(plat), (std::vector<int>{'A', 'V'}));  // A and the trigger send none
  // A button held while the game had no focus sends nothing when the focus comes back.
  plat.SetFocus(false);
  plat.SampleInput();
  HostSetPad(0, 1, 0, 0, kStdX);
  plat.SetFocus(true);
  plat.SampleInput();
  EXPECT_EQ(KeysQueued(plat), std::vector<int>{});
  HostSetPad(0, 0, 0, 0, 0);  // unplugged, then plugged in with X held: a press
  plat.SampleInput();
  HostSetPad(0, 1, 0, 0, kStdX);
  plat.SampleInput();
  EXPECT_EQ(KeysQueued(plat), std::vector<int>{'F'});
}

TEST_F(WebPlatformTest, AFileOfTheGamesFolderRoundTripsThroughStorageByteForByte) {
  // The length is given because the text holds a zero byte, at which the constructor would
  // otherwise stop. The bytes 0x80 and 0xFF are not valid UTF-8 and "\r\n" is a line end, so a
  // detour through text would show.
  const std::string bytes("a\x80\xff\0b\r\n", 7);
  std::string error;
  ASSERT_TRUE(plat.ReplaceFile("/marovane/Sarn_sys.ini", bytes, error)) << error;
  // The storage key is the path without its leading slash.
  EXPECT_EQ(Stored("marovane/Sarn_sys.ini"), "[97,128,255,0,98,13,10]");
  const FileRead r = plat.ReadFile("/marovane/Sarn_sys.ini", 100);
  EXPECT_EQ(r.status, FileRead::Status::Ok);
  EXPECT_EQ(r.bytes, bytes);
  EXPECT_TRUE(plat.FileExists("/marovane/Sarn_sys.ini"));
}

// An entry that holds no bytes is a file, an empty one: read as such, not as missing.
TEST_F(WebPlatformTest, AnEmptyStoredEntryIsAnEmptyFile) {
  std::string error;
  ASSERT_TRUE(plat.ReplaceFile("/marovane/Sarn_sys.ini", "", error)) << error;
  EXPECT_EQ(Stored("marovane/Sarn_sys.ini"), "[]");
  EXPECT_TRUE(plat.FileExists("/marovane/Sarn_sys.ini"));
  const FileRead r = plat.ReadFile("/marovane/Sarn_sys.ini", 100);
  EXPECT_EQ(r.status, FileRead::Status::Ok) << r.error;
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_EQ(plat.ReadFile("/marovane/Sarn_sys.ini", 0).status, FileRead::Status::Ok);
}

TEST_F(WebPlatformTest, ReadingSaysWhyThereIsNoText) {
  std::string error;
  ASSERT_TRUE(plat.ReplaceFile("/marovane/big.ini", std::string(50, 'x'), error));
  struct Case {
    const char* path;
    size_t max;
    bool usable;
    FileRead::Status status;
  };
  // The limit is inclusive: 50 bytes pass a limit of 50 and fail one of 49. Another folder or a
  // subfolder counts as missing, while storage that cannot be used is Unreadable, even for a file
  // that exists.
  const Case cases[] = {
      {"/marovane/none.ini", 100, true, FileRead::Status::Missing},
      {"/marovane/big.ini", 49, true, FileRead::Status::TooLarge},
      {"/marovane/big.ini", 50, true, FileRead::Status::Ok},
      {"/marovane/big.ini", 100, false, FileRead::Status::Unreadable},
      {"/elsewhere/big.ini", 100, true, FileRead::Status::Missing},
      {"/marovane/sub/big.ini", 100, true, FileRead::Status::Missing},
  };
  for (const Case& c : cases) {
    // Set for every row, since the host keeps the flag from the row before.
    HostSet("usable", c.usable);
    const FileRead r = plat.ReadFile(c.path, c.max);
    EXPECT_EQ(r.status, c.status) << c.path << " max " << c.max;
    EXPECT_EQ(r.status == FileRead::Status::Ok, !r.bytes.empty()) << c.path;
    if (r.status == FileRead::Status::TooLarge || r.status == FileRead::Status::Unreadable)
      EXPECT_FALSE(r.error.empty()) << c.path;
  }
}

TEST_F(WebPlatformTest, AFailedWriteSaysWhyAndKeepsTheOldContent) {
  std::string error;
  ASSERT_TRUE(plat.ReplaceFile("/marovane/Sarn_sys.ini", "old", error));
  struct Case {
    const char* path;
    const char* flag;  // the host's state
    const char* why;   // part of the error
  };
  const Case cases[] = {
      {"/marovane/Sarn_sys.ini", "full", "full"},
      {"/marovane/Sarn_sys.ini", "unavailable", "unavailable"},
      {"/tmp/Sarn_sys.ini", "", "no files there"},
  };
  for (const Case& c : cases) {
    // Lifts the flags of the row before. This also empties the storage, so the old content is
    // written again, and that has to happen before the row's own flag makes writes fail.
    HostReset();
    ASSERT_TRUE(plat.ReplaceFile("/marovane/Sarn_sys.ini", "old", error));
    if (std::string(c.flag) == "full") HostSet("full", 1);
    if (std::string(c.flag) == "unavailable") HostSet("usable", 0);
    error.clear();
    EXPECT_FALSE(plat.ReplaceFile(c.path, "new", error)) << c.path << " " << c.flag;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    // The codes of "old": the failed write must not have touched it.
    EXPECT_EQ(Stored("marovane/Sarn_sys.ini"), "[111,108,100]") << c.flag;
  }
  HostSet("usable", 0);
  EXPECT_FALSE(plat.DirAcceptsWrites("/marovane/"));
  HostSet("usable", 1);
  EXPECT_TRUE(plat.DirAcceptsWrites("/marovane/"));
}

TEST_F(WebPlatformTest, TheSavedPictureBecomesADownloadOfTheChosenName) {
  // The answer is already queued when the call returns, so one poll finds it. Its /downloads/ path
  // is what makes the later ReplaceFile a download instead of a stored file.
  plat.StartSaveDialog("Marovane.bmp");
  Event e;
  ASSERT_TRUE(plat.PollEvent(e));
  EXPECT_EQ(e.type, Event::Type::DialogClosed);
  EXPECT_EQ(e.text, "/downloads/Marovane.bmp");
  std::string error;
  EXPECT_TRUE(plat.ReplaceFile(e.text, "BM!", error));
  EXPECT_EQ(Calls("download"), "[[\"Marovane.bmp\",[66,77,33]]]");
  EXPECT_EQ(Stored("marovane/Marovane.bmp"), "none");
}

TEST_F(WebPlatformTest, TheTuneIsTheRenderedFileThePageLists) {
  EXPECT_TRUE(plat.FileExists("/marovane/Lunko.mid"));
  std::string error;
  // The game asks for the .mid name, and the host is given the same name with .opus.
  EXPECT_TRUE(plat.OpenMusic("/marovane/Lunko.mid", error));
  EXPECT_EQ(Calls("openMusic"), "[[\"Lunko.opus\"]]");
  HostUnlistFiles();
  EXPECT_FALSE(plat.FileExists("/marovane/Lunko.mid"));
}

// The game's own records code over the web platform: what one run saves, the next reads.
TEST_F(WebPlatformTest, TheGamesRecordsSurviveARestart) {
  {
    // The form lives in its own block, so it is gone before the second one is built. The two runs
    // share only the host's storage, which is not reset between them.
    TMarovaneFm fm(plat, EmbeddedResources());
    ASSERT_TRUE(fm.FormCreate(1));
    fm.Total[2] = 150;
    fm.Sub[3] = 7;
    fm.FormDestroy();
  }
  EXPECT_EQ(Calls("showMessage"), "[]");
  WebPlatform again;
  TMarovaneFm fm(again, EmbeddedResources());
  ASSERT_TRUE(fm.FormCreate(2));
  EXPECT_EQ(fm.Total[2], 150);
  EXPECT_EQ(fm.Sub[3], 7);
  // Nothing here sets Unlock100; the second run has to arrive at it from what it loaded.
  EXPECT_TRUE(fm.Unlock100);
  HostSet("usable", 0);  // a browser that refuses storage: the player is told at the close
  fm.FormDestroy();
  EXPECT_NE(Calls("showMessage").find("storage is unavailable"), std::string::npos);
}

// A page's clock starts near 0 when it loads; the first idle call still ticks at once, however
// long the stored interval, and the next tick waits the whole interval.
TEST_F(WebPlatformTest, TheFirstIdleCallTicksAtOnceWhateverTheInterval) {
  for (const uint16_t speed : {uint16_t{0}, uint16_t{55}, uint16_t{3000}, uint16_t{65535}}) {
    SCOPED_TRACE(speed);
    HostClockAt(0.4);
    TMarovaneFm fm(plat, EmbeddedResources());
    ASSERT_TRUE(fm.FormCreate(1));
    fm.Speed = speed;
    const int gaugeB = fm.GaugeB;
    fm.AppEvIdle();
    EXPECT_EQ(fm.GaugeB, gaugeB + 1) << "no roaming tick on the first idle call";
    const uint32_t first = fm.LastTick;
    if (speed > 0) {
      HostClockAt(0.4 + speed - 1);
      fm.AppEvIdle();
      EXPECT_EQ(fm.LastTick, first) << "ticked before the interval had passed";
    }
    HostClockAt(0.4 + speed);
    fm.AppEvIdle();
    EXPECT_EQ(fm.LastTick, first + speed);
    EXPECT_EQ(fm.GaugeB, gaugeB + 2);
  }
  HostClockReal();
}

}  // namespace
}  // namespace marovane
