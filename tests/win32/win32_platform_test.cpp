// The Win32 backend against a real window: outline region, pushed pixels, messages as events,
// the wait, polled keys, focus, the resource catalogue and the executable's folders.
#include <gtest/gtest.h>

#include "shell/win32/win32_platform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "gfx/resources.h"
#include "hud/skin_layout.h"

namespace marovane::win32 {
namespace {

// Size of the game's surface in game pixels. Both window fixtures use it; at scale 2 the window on
// the screen doubles while the surface stays this size.
constexpr int kW = 788, kH = 567;

// Boxes are half-open: the left column and top row belong, the right and bottom ones do not. GDI
// rectangle regions count the same way, so the two can be compared pixel by pixel. An empty list
// contains nothing.
bool InAnyBox(const std::vector<Rect>& boxes, int x, int y) {
  for (const Rect& b : boxes)
    if (b.left <= x && x < b.right && b.top <= y && y < b.bottom) return true;
  return false;
}

TEST(Region, EqualsTheUnionOfTheOutlineBoxesPixelForPixel) {
  const std::vector<Rect> boxes = WindowOutline();
  HRGN region = RegionFromBoxes(boxes);
  // Counted rather than checked one by one, so a wrong region gives one failure instead of up to
  // 790 x 569 of them. The loops run one pixel past each side of the window, so a region that
  // spills over its edge is caught too.
  int mismatches = 0;
  for (int y = -1; y <= kH; ++y)
    for (int x = -1; x <= kW; ++x)
      if ((PtInRegion(region, x, y) != 0) != InAnyBox(boxes, x, y)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  // Points the outline names: the chamfered corner, the gap column, the top tab's first row.
  EXPECT_FALSE(PtInRegion(region, 2, 0));
  EXPECT_TRUE(PtInRegion(region, 3, 0));
  EXPECT_FALSE(PtInRegion(region, 653, 300));
  EXPECT_TRUE(PtInRegion(region, 728, 0));
  EXPECT_TRUE(PtInRegion(region, 784, 0));
  EXPECT_FALSE(PtInRegion(region, 785, 0));
  // The region was never handed to a window, so it still belongs to the test and has to be deleted
  // here.
  DeleteObject(region);
}

TEST(Push, ClipsAndDropsWhatIsCovered) {
  struct Case {
    const char* what;
    std::vector<Rect> damage;
    std::vector<Rect> pushed;
  };
  // BoxRect takes left, top, width and height, so this view is the Rect {4, 4, 647, 563}; the
  // digit used below ends at (17, 19) and lies wholly inside.
  const Rect view = BoxRect(4, 4, 643, 559);
  // The vectors are compared in order, so surviving rectangles must come out in the order they
  // went in. In the last rows, 900 x 900 is cut back to 788 x 567, {5, 5, 5, 9} has no width, and
  // {800, 0, 900, 10} starts right of the window.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one view", {view}, {view}},
      {"twice the same", {view, view}, {view}},
      {"a digit inside the view", {view, BoxRect(10, 10, 7, 9)}, {view}},
      {"inside, listed first", {BoxRect(10, 10, 7, 9), view}, {view}},
      {"apart", {BoxRect(700, 40, 5, 5), view}, {BoxRect(700, 40, 5, 5), view}},
      {"past the edges", {Rect{-5, -5, 10, 10}, Rect{780, 560, 900, 900}},
       {Rect{0, 0, 10, 10}, Rect{780, 560, kW, kH}}},
      {"empty and outside", {Rect{5, 5, 5, 9}, Rect{800, 0, 900, 10}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(RectsToPush(c.damage, kW, kH), c.pushed) << c.what;
}

TEST(Push, ManyRectsBecomeTheirBoundingBox) {
  std::vector<Rect> damage;
  // The boxes are 5 wide and 10 apart, so none covers another and dropping covered ones cannot
  // shorten the list. The last starts at 390 and ends at 395, which gives the right edge of the
  // expected box.
  for (int i = 0; i < 40; ++i) damage.push_back(BoxRect(10 * i, 3, 5, 5));
  EXPECT_EQ(RectsToPush(damage, kW, kH), (std::vector<Rect>{Rect{0, 3, 395, 8}}));
}

TEST(Keys, KeypadDigitsAndMinusCountAsTheMainOnes) {
  // Windows gives the keypad its own key codes; both ends of the digit range are tried, and both
  // minus keys must map to the same game key.
  const std::pair<WPARAM, int> cases[] = {
      {'A', 'A'},          {'0', '0'},           {VK_NUMPAD0, '0'},     {VK_NUMPAD9, '9'},
      {VK_SUBTRACT, vk::kMinus}, {VK_OEM_MINUS, vk::kMinus}, {VK_BACK, vk::kBack},
      {VK_RETURN, vk::kReturn},  {VK_SHIFT, vk::kShift},     {VK_LEFT, vk::kLeft},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(GameKey(code), key) << code;
}

// A real window for each test, shown and with its start-up events already taken, so that a test
// sees just the events it causes. The tests read and write it through both the platform's calls
// and the raw handle.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    plat.CreateWindow(kW, kH, "Marovane test");
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
    // handle.
    ASSERT_NE(plat.Handle(), nullptr);
    plat.SetWindowPos(20, 30);
    plat.ShowWindow();
    // Has to come after ShowWindow: the first paint would otherwise be counted by tests that
    // expect an exact number of events.
    Drain();
  }
  // Handles what the system sent so far (the first paint) and forgets the events.
  void Drain() {
    Event e;
    while (plat.PollEvent(e)) {
    }
  }
  // Like Drain, but keeps what it takes. Polling is also what runs the window's message queue, so
  // some tests call this only for that effect and ignore the result.
  std::vector<Event> Events() {
    std::vector<Event> out;
    Event e;
    while (plat.PollEvent(e)) out.push_back(e);
    return out;
  }
  // At scale 1 a game pixel is a screen pixel, which the positions and GetPixel checks of this
  // fixture count on.
  Win32Platform plat{GetModuleHandleW(nullptr), Options{1}};
};

TEST_F(Window, TakesTheOutlineAsItsRegion) {
  plat.SetWindowShape(WindowOutline());
  // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
  // ERROR when the window has no region. Being a copy, it is the test's to delete.
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(plat.Handle(), got), ERROR);
  HRGN want = RegionFromBoxes(WindowOutline());
  EXPECT_TRUE(EqualRgn(got, want));
  DeleteObject(got);
  DeleteObject(want);
}

TEST_F(Window, PlacesItselfAndReportsItsPlace) {
  plat.SetWindowPos(118, 86);
  EXPECT_EQ(plat.WindowPos(), (Point{118, 86}));
  plat.SetWindowPos(-3, -1);  // nothing clamps a window dragged off the screen
  EXPECT_EQ(plat.WindowPos(), (Point{-3, -1}));
  EXPECT_EQ(plat.ScreenSize(), (Point{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

TEST_F(Window, PushesOnlyWhatChangedToTheScreen) {
  Bitmap& s = plat.Surface();
  ASSERT_EQ(s.Width(), kW);
  ASSERT_EQ(s.Height(), kH);
  // The whole window is painted red first, so that any pixel not pushed later can be told by its
  // colour.
  Bitmap red(kW, kH, 0x00FF0000);
  DrawPicture(s, 0, 0, red);
  plat.Present();
  // A small copy changes the surface and only that part reaches the screen.
  Bitmap blue(20, 10, 0x000000FF);
  DrawPicture(s, 100, 200, blue);
  plat.Present();
  HDC dc = GetDC(plat.Handle());
  // Surface pixels are 0x00RRGGBB while GDI's RGB() keeps red in the lowest byte, so these checks
  // would also show swapped channels.
  EXPECT_EQ(GetPixel(dc, 105, 205), RGB(0, 0, 255));
  // The 20 x 10 picture at (100, 200) covers columns 100 to 119 and rows 200 to 209: this is its
  // last pixel, and (120, 205) is just outside.
  EXPECT_EQ(GetPixel(dc, 119, 209), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 120, 205), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  ReleaseDC(plat.Handle(), dc);
  // A pixel drawn without a copy is not in the damage list: it stays off the screen.
  s.SetPixel(300, 300, 0x0000FF00);
  plat.Present();
  dc = GetDC(plat.Handle());
  EXPECT_EQ(GetPixel(dc, 300, 300), RGB(255, 0, 0));
  ReleaseDC(plat.Handle(), dc);
}

// Posting only queues the messages; they are handled in order when Events() polls below. Eleven
// messages give ten events, because the failed music notification yields none.
TEST_F(Window, TurnsMessagesIntoEvents) {
  HWND w = plat.Handle();
  PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(749, 9));
  // MAKELPARAM packs each coordinate into 16 bits, so -5 travels as 0xFFFB. It has to be read back
  // as a signed value, or it would become 65531.
  PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, -3));  // captured, left of the window
  PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(750, 10));
  PostMessageW(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2));
  PostMessageW(w, WM_RBUTTONUP, 0, MAKELPARAM(1, 2));
  PostMessageW(w, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(3, 4));
  PostMessageW(w, WM_KEYDOWN, 'G', 0);
  PostMessageW(w, WM_KEYDOWN, VK_OEM_MINUS, 0);
  PostMessageW(w, MM_MCINOTIFY, MCI_NOTIFY_FAILURE, 0);  // a failed play does not restart
  PostMessageW(w, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
  PostMessageW(w, WM_CLOSE, 0, 0);
  using T = Event::Type;
  // Fields that mean nothing for an event type hold fillers, and the loop below does not compare
  // them.
  struct Want {
    T type;
    MouseButton button;
    bool shift;
    int x, y, key;
  };
  const Want want[] = {
      {T::MouseDown, MouseButton::Left, true, 749, 9, 0},
      {T::MouseMove, MouseButton::Left, false, -5, -3, 0},
      {T::MouseUp, MouseButton::Left, false, 750, 10, 0},
      {T::MouseDown, MouseButton::Right, false, 1, 2, 0},
      {T::MouseUp, MouseButton::Right, false, 1, 2, 0},
      {T::MouseDown, MouseButton::Middle, false, 3, 4, 0},
      {T::KeyDown, MouseButton::Left, false, 0, 0, 'G'},
      {T::KeyDown, MouseButton::Left, false, 0, 0, vk::kMinus},
      {T::MusicEnded, MouseButton::Left, false, 0, 0, 0},
      {T::Close, MouseButton::Left, false, 0, 0, 0},
  };
  std::vector<Event> got = Events();
  // Fatal on purpose: the loop indexes `want` by the position in `got`, so a longer list would
  // read past its end.
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, want[i].type);
    if (want[i].type == T::MouseDown || want[i].type == T::MouseUp) {
      EXPECT_EQ(got[i].button, want[i].button);
      EXPECT_EQ(got[i].shift, want[i].shift);
    }
    if (want[i].type != T::KeyDown && want[i].type != T::MusicEnded && want[i].type != T::Close) {
      EXPECT_EQ(got[i].x, want[i].x);
      EXPECT_EQ(got[i].y, want[i].y);
    }
    if (want[i].type == T::KeyDown) {
      EXPECT_EQ(got[i].key, want[i].key);
    }
  }
  // The close request leaves the window to the game.
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(Window, ComingBackFromMinimisedIsReported) {
  plat.Minimize();
  EXPECT_TRUE(IsIconic(plat.Handle()));
  ShowWindow(plat.Handle(), SW_RESTORE);
  std::vector<Event> got = Events();
  int restored = 0;
  // Only the Restored events are counted, since restoring a window may bring others, such as a
  // paint.
  for (const Event& e : got) restored += e.type == Event::Type::Restored;
  EXPECT_EQ(restored, 1);
}

TEST_F(Window, UncoveringAsksForOnePaint) {
  // Windows merges both requests into one update area and makes a single WM_PAINT from it. The
  // area must be marked as painted when handled, or the message would keep returning and the
  // polling loop would not end.
  InvalidateRect(plat.Handle(), nullptr, FALSE);
  InvalidateRect(plat.Handle(), nullptr, FALSE);
  std::vector<Event> got = Events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, Event::Type::Paint);
}

// How long a wait on a thread of its own lasted: no window's messages reach that thread, so
// nothing but the test's own message can end the wait early. `post` posts a message to the
// thread first, and `peek` looks at it without taking it.
DWORD ThreadWait(uint32_t ms, bool post, bool peek) {
  // Written by the thread through a reference; join() comes before the return, so the value is
  // complete and the reference still valid.
  DWORD waited = 0;
  std::thread([&] {
    Win32Platform plat{GetModuleHandleW(nullptr), Options{1}};
    MSG m;
    // PostThreadMessageW fails for a thread that has no message queue yet, and this call is what
    // creates it.
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here on
    if (post) PostThreadMessageW(GetCurrentThreadId(), WM_APP + 7, 0, 0);
    // A peek leaves the message in the queue but marks it as seen. A wait that wakes only for new
    // input would then sleep its full time, which is the case this flag sets up.
    if (peek) PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    const DWORD start = GetTickCount();
    plat.WaitEvent(ms);
    // Unsigned subtraction stays right even when the tick counter wraps between the two readings.
    waited = GetTickCount() - start;
  }).join();
  return waited;
}

TEST(Wait, RunsItsTimeWhenNothingComesAndEndsAtOnceForAMessage) {
  const DWORD quiet = ThreadWait(60, false, false);
  // The lower limit is a little under 60 because GetTickCount advances in coarse steps; the upper
  // one leaves room for a busy machine.
  EXPECT_GE(quiet, 50u);
  EXPECT_LT(quiet, 2000u);
  // A new message ends it, and so does one already looked at but not taken.
  EXPECT_LT(ThreadWait(5000, true, false), 2500u);
  // 2500 is half the requested wait, far from both an immediate return and a full 5000.
  EXPECT_LT(ThreadWait(5000, true, true), 2500u);
}

// The window's own messages end the wait too, and come out as their events. The system may
// add messages of its own about the new window; the test's key is among the events.
TEST_F(Window, AMessageToTheWindowEndsTheWaitAndBecomesItsEvent) {
  PostMessageW(plat.Handle(), WM_KEYDOWN, 'A', 0);
  MSG m;
  // Marks the key message as seen without taking it, so the wait must end for a message that is no
  // longer new.
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  const DWORD start = GetTickCount();
  plat.WaitEvent(5000);
  EXPECT_LT(GetTickCount() - start, 2500u);
  const std::vector<Event> events = Events();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Event& e) {
    return e.type == Event::Type::KeyDown && e.key == 'A';
  }));
}

TEST_F(Window, HeldKeysArePolledFromTheKeyboardState) {
  const std::pair<PolledKey, WORD> keys[] = {{PolledKey::Left, VK_LEFT},
                                             {PolledKey::Right, VK_RIGHT},
                                             {PolledKey::Up, VK_UP},
                                             {PolledKey::Down, VK_DOWN},
                                             {PolledKey::Space, VK_SPACE}};
  for (const auto& [key, code] : keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = code;
    ASSERT_EQ(SendInput(1, &in, sizeof in), 1u);
    // Runs the message queue between sending the key and asking for it, so that the key's messages
    // are handled first.
    Events();
    EXPECT_TRUE(plat.KeyHeld(key)) << code;
    // The same record is sent again as a release. The check above is not fatal, so the key is let
    // go even when it fails and does not stay down for later tests.
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
    Events();
    EXPECT_FALSE(plat.KeyHeld(key)) << code;
  }
}

TEST_F(Window, HasTheFocusOnlyWhileItHoldsIt) {
  SetFocus(plat.Handle());
  EXPECT_TRUE(plat.HasFocus());
  // Made on the test's own thread, because SetFocus only works on windows of the calling thread.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
  SetFocus(other);
  EXPECT_FALSE(plat.HasFocus());
  DestroyWindow(other);
}

// The same window at scale 2: twice the size, the outline doubled, every pixel a 2 x 2 block,
// and the game's coordinates halved on the way in and doubled on the way out.
class ScaledWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    plat.CreateWindow(kW, kH, "Marovane test");
    ASSERT_NE(plat.Handle(), nullptr);
    // In game coordinates: the window lands at (20, 30) on the screen.
    plat.SetWindowPos(10, 15);
    plat.ShowWindow();
    Drain();
  }
  Win32Platform plat{GetModuleHandleW(nullptr), Options{2}};
  void Drain() {
    Event e;
    while (plat.PollEvent(e)) {
    }
  }
};

TEST_F(ScaledWindow, IsTwiceTheSizeWithTheOutlineDoubled) {
  // Every number below assumes scale 2, so the test stops here if it is anything else.
  ASSERT_EQ(plat.Scale(), 2);
  RECT r{};
  GetWindowRect(plat.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 2 * kW);
  EXPECT_EQ(r.bottom - r.top, 2 * kH);
  EXPECT_EQ(plat.Surface().Width(), kW);  // the game still draws 788 x 567
  plat.SetWindowShape(WindowOutline());
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(plat.Handle(), got), ERROR);
  std::vector<Rect> doubled;
  // All four edges are doubled, which keeps the boxes half-open: a right edge of 785 becomes 1570,
  // so column 784 turns into columns 1568 and 1569.
  for (const Rect& b : WindowOutline()) doubled.push_back({2 * b.left, 2 * b.top, 2 * b.right, 2 * b.bottom});
  HRGN want = RegionFromBoxes(doubled);
  EXPECT_TRUE(EqualRgn(got, want));
  DeleteObject(got);
  DeleteObject(want);
}

TEST_F(ScaledWindow, PlacesItselfOnDoubledScreenPixels) {
  plat.SetWindowPos(283, 121);
  RECT r{};
  GetWindowRect(plat.Handle(), &r);
  EXPECT_EQ(r.left, 566);
  EXPECT_EQ(r.top, 242);
  // Doubled on the way out and halved on the way back, the place must return exactly as it was
  // set.
  EXPECT_EQ(plat.WindowPos(), (Point{283, 121}));
  EXPECT_EQ(plat.ScreenSize(),
            (Point{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}));
}

TEST_F(ScaledWindow, PushesEachPixelAsATwoByTwoBlock) {
  Bitmap& s = plat.Surface();
  Bitmap red(kW, kH, 0x00FF0000);
  DrawPicture(s, 0, 0, red);
  plat.Present();
  // A single game pixel at (100, 200) fills screen columns 200 and 201 and rows 400 and 401. The
  // first loop checks all four, the second one red neighbour on each side.
  Bitmap blue(1, 1, 0x000000FF);
  DrawPicture(s, 100, 200, blue);
  plat.Present();
  HDC dc = GetDC(plat.Handle());
  for (auto [x, y] : {std::pair{200, 400}, {201, 400}, {200, 401}, {201, 401}})
    EXPECT_EQ(GetPixel(dc, x, y), RGB(0, 0, 255)) << x << "," << y;
  for (auto [x, y] : {std::pair{199, 400}, {202, 400}, {200, 399}, {200, 402}})
    EXPECT_EQ(GetPixel(dc, x, y), RGB(255, 0, 0)) << x << "," << y;
  ReleaseDC(plat.Handle(), dc);
}

TEST_F(ScaledWindow, ReportsThePointerInGamePixels) {
  HWND w = plat.Handle();
  // Halving rounds down: 1549 gives 774 and 27 gives 13. For negatives, -1 must stay -1 and -3
  // become -2; plain integer division would give 0 and -1 and move a pointer left of the window
  // onto its first column.
  PostMessageW(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1549, 27));
  PostMessageW(w, WM_RBUTTONUP, 0, MAKELPARAM(3, 2));
  PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(-1, -3));
  std::vector<Event> got;
  Event e;
  while (plat.PollEvent(e)) got.push_back(e);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ((Point{got[0].x, got[0].y}), (Point{774, 13}));
  EXPECT_EQ((Point{got[1].x, got[1].y}), (Point{1, 1}));
  EXPECT_EQ((Point{got[2].x, got[2].y}), (Point{-1, -2}));  // left of and above the window
}

TEST(Pads, XInputStateReadsAsTheHeldControls) {
  XINPUT_GAMEPAD pad{};
  pad.sThumbLX = -32768;
  pad.sThumbLY = 32767;  // pushed up: y grows upwards in XInput
  pad.wButtons = XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_A;
  PadState s = PadFromXInput(pad);
  EXPECT_EQ(s.leftX, -32768);
  // The axis is turned over as -1 - y, so 32767 becomes -32768 and, further down, -32768 becomes
  // 32767. A plain minus would turn the latter into 32768, which 16 bits cannot hold.
  EXPECT_EQ(s.leftY, -32768);
  EXPECT_TRUE(s.right && s.a);
  // The direction flags stand for the d-pad alone: the stick is fully left and up, yet neither
  // flag is set until MergePad combines them.
  EXPECT_FALSE(s.left || s.up || s.down);
  pad.sThumbLY = -32768;
  EXPECT_EQ(PadFromXInput(pad).leftY, 32767);
  InputSample in;
  MergePad(s, in);
  EXPECT_TRUE(in.left && in.up && in.right && in.space);
}

TEST(Pads, NewPressesOfTheShortcutButtonsSendTheirKeys) {
  const WORD x = XINPUT_GAMEPAD_X, lb = XINPUT_GAMEPAD_LEFT_SHOULDER,
             rb = XINPUT_GAMEPAD_RIGHT_SHOULDER, back = XINPUT_GAMEPAD_BACK;
  struct Case {
    WORD before, now;
    std::vector<int> keys;
  };
  // Only buttons down in `now` and not in `before` count: going from X to X with the right
  // shoulder sends R but no second F. A, B and Start have no key.
  const Case cases[] = {
      {0, x, {'F'}},
      {0, rb, {'R'}},
      {0, lb, {'V'}},
      {0, back, {'A'}},
      {x, x, {}},  // held, not pressed again
      {x, 0, {}},  // released
      {x, static_cast<WORD>(x | rb), {'R'}},
      {0, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_START, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PadKeysPressed(c.before, c.now), c.keys) << c.now;
}

TEST(Folders, ExecutableDirHoldsTheExecutable) {
  Win32Platform plat(GetModuleHandleW(nullptr));
  // The folder comes as UTF-8 and ends in a backslash, so a file name can be appended directly. It
  // goes through u8string below because a path built from a plain string would be read in the
  // system's code page.
  const std::string dir = plat.ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(
      std::u8string(dir.begin(), dir.end()) + u8"marovane_win32_tests.exe")));
  // The folder must already exist when the call returns, not just be named.
  const std::string data = plat.UserDataDir();
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(data.ends_with("\\Marovane\\")) << data;
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(
      std::u8string(data.begin(), data.end()))));
}

TEST(Catalogue, HoldsEveryFileOfTheResourceFolderByteForByte) {
  const std::filesystem::path dir = std::filesystem::path(MAROVANE_SOURCE_DIR) / "assets" / "res";
  // Skipped, not failed, where the assets are absent, since there is nothing to compare with.
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no resource folder";
  const ResourceStore& store = EmbeddedResources();
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    std::string type = f.path().extension().string().substr(1);
    std::string name = f.path().stem().string();
    // toupper is undefined for negative values other than EOF, so the character is made unsigned
    // first.
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (type != "BMP" && type != "JPG" && type != "WAV") continue;
    ++files;
    std::ifstream in(f.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Looked up in lower case, as the game names them ("base", "z100").
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Fatal, because Find throws for a name the store lacks.
    ASSERT_TRUE(store.Has(type, name)) << name;
    const auto data = store.Find(type, name);
    // The form with both ends compares the lengths too, so a truncated or padded resource fails.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin(), bytes.end())) << name;
    // FindResource itself ignores case.
    EXPECT_NE(FindResourceA(nullptr, name.c_str(), type.c_str()), nullptr) << name;
  }
  if (files == 0) GTEST_SKIP() << "the resource folder is empty";
  // The loop shows that each file is in the store; equal counts show that the store holds nothing
  // besides.
  EXPECT_EQ(store.Entries().size(), static_cast<size_t>(files));
  EXPECT_THROW(store.Find("BMP", "nosuch"), MissingResource);
}

}  // namespace
}  // namespace marovane::win32
