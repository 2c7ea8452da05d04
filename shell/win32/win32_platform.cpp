// The Win32 backend: a borderless shaped window over a DIB section, the message loop's events,
// polled keys, the tick counter, clips through sndPlaySound, music through MCI, and the shell.
#include "shell/win32/win32_platform.h"

#include <windowsx.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>

#include "shell/win32/wide.h"

namespace marovane::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TMarovaneFm";
constexpr wchar_t kMessageCaption[] = L"Marovane";
constexpr wchar_t kMusicAlias[] = L"marovane_music";
constexpr wchar_t kDataFolder[] = L"Marovane";
// More damaged rectangles than this are pushed as their bounding box.
constexpr size_t kMaxPushRects = 32;
// Posted by the save dialog's thread when the dialog has closed.
constexpr UINT kDialogDone = WM_APP + 1;

int PolledVirtualKey(PolledKey k) {
  switch (k) {
    case PolledKey::Left: return VK_LEFT;
    case PolledKey::Right: return VK_RIGHT;
    case PolledKey::Up: return VK_UP;
    case PolledKey::Down: return VK_DOWN;
    case PolledKey::Space: return VK_SPACE;
  }
  return 0;
}

// How long an empty pad slot is left alone: asking XInput about one is slow.
constexpr DWORD kPadScanMs = 1000;

}  // namespace

PadState PadFromXInput(const XINPUT_GAMEPAD& pad) {
  PadState s;
  s.leftX = pad.sThumbLX;
  s.leftY = -1 - int{pad.sThumbLY};  // XInput's y grows upwards: -32768..32767 both ways
  s.up = (pad.wButtons & XINPUT_GAMEPAD_DPAD_UP) != 0;
  s.down = (pad.wButtons & XINPUT_GAMEPAD_DPAD_DOWN) != 0;
  s.left = (pad.wButtons & XINPUT_GAMEPAD_DPAD_LEFT) != 0;
  s.right = (pad.wButtons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0;
  s.a = (pad.wButtons & XINPUT_GAMEPAD_A) != 0;
  return s;
}

std::vector<int> PadKeysPressed(WORD before, WORD now) {
  static constexpr std::pair<WORD, PadButton> kButtons[] = {
      {XINPUT_GAMEPAD_X, PadButton::X},
      {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
      {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
      {XINPUT_GAMEPAD_BACK, PadButton::Back},
  };
  std::vector<int> keys;
  for (auto [bit, button] : kButtons)
    if ((now & bit) && !(before & bit)) keys.push_back(PadButtonKey(button));
  return keys;
}

int GameKey(WPARAM virtualKey) {
  const int k = static_cast<int>(virtualKey);
  // The keypad's digits and minus count as the main ones, as in the SDL build.
  if (k >= VK_NUMPAD0 && k <= VK_NUMPAD9) return '0' + (k - VK_NUMPAD0);
  if (k == VK_SUBTRACT) return vk::kMinus;
  return k;  // the game's key codes are the virtual key codes themselves
}

namespace {

Rect Clip(const Rect& r, int w, int h) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::wstring MciError(MCIERROR code) {
  wchar_t text[256] = L"";
  if (!mciGetErrorStringW(code, text, 256)) return L"MCI error " + std::to_wstring(code);
  return text;
}

BOOL CALLBACK CancelDialog(HWND w, LPARAM) {
  PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

Event Simple(Event::Type type) {
  Event e;
  e.type = type;
  return e;
}

}  // namespace

HRGN RegionFromBoxes(const std::vector<Rect>& boxes) {
  if (boxes.empty()) return CreateRectRgn(0, 0, 0, 0);
  HRGN region = CreateRectRgn(boxes[0].left, boxes[0].top, boxes[0].right, boxes[0].bottom);
  for (size_t i = 1; i < boxes.size(); ++i) {
    HRGN box = CreateRectRgn(boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom);
    CombineRgn(region, region, box, RGN_OR);
    DeleteObject(box);
  }
  return region;
}

std::vector<Rect> RectsToPush(const std::vector<Rect>& damage, int width, int height) {
  std::vector<Rect> clipped;
  for (const Rect& r : damage) {
    const Rect c = Clip(r, width, height);
    if (!c.Empty()) clipped.push_back(c);
  }
  std::vector<Rect> out;
  for (size_t i = 0; i < clipped.size(); ++i) {
    bool covered = false;
    for (size_t j = 0; j < clipped.size() && !covered; ++j)
      covered = j != i && Contains(clipped[j], clipped[i]) && (clipped[j] != clipped[i] || j < i);
    if (!covered) out.push_back(clipped[i]);
  }
  if (out.size() > kMaxPushRects) {
    Rect box = out[0];
    for (const Rect& r : out) {
      box.left = std::min(box.left, r.left);
      box.top = std::min(box.top, r.top);
      box.right = std::max(box.right, r.right);
      box.bottom = std::max(box.bottom, r.bottom);
    }
    out.assign(1, box);
  }
  return out;
}

Win32Platform::Win32Platform(HINSTANCE instance, const Options& options)
    : options_(options), instance_(instance) {
  surface_.damage = &damage_;
  // Waits end within a millisecond of their timeout instead of the default 15.6 ms steps.
  timeBeginPeriod(1);
  // XInput comes with Windows since Vista (1.4 since 8); without it the keyboard alone plays.
  for (const wchar_t* dll : {L"xinput1_4.dll", L"xinput9_1_0.dll"})
    if (HMODULE m = LoadLibraryW(dll)) {
      xinputGetState_ = reinterpret_cast<XInputGetStateFn>(
          reinterpret_cast<void*>(GetProcAddress(m, "XInputGetState")));
      if (xinputGetState_) break;
    }
}

Win32Platform::~Win32Platform() {
  if (dialog_.joinable()) {
    // Cancel a dialog still open (the session ends, or the game quits under it).
    // Our messages keep flowing meanwhile: the closing dialog sends some to its owner.
    while (!dialogDone_) {
      EnumThreadWindows(dialogThread_, CancelDialog, 0);
      MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    if (dialog_.joinable()) dialog_.join();  // unless its end notice was handled just now
  }
  sndPlaySoundA(nullptr, 0);
  if (musicOpen_) mciSendStringW((std::wstring(L"close ") + kMusicAlias).c_str(), nullptr, 0,
                                 nullptr);
  if (hwnd_) DestroyWindow(hwnd_);
  ReleaseSurface();
  timeEndPeriod(1);
}

// --- main window ---

void Win32Platform::CreateWindow(int w, int h, const std::string& title) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance_;
  wc.hIcon = LoadIconW(instance_, L"MAINICON");
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = nullptr;  // the background is never erased: the skin covers it all
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
  // The factor: the command line's, else the largest that suits the primary monitor's work
  // area (the window opens there).
  int n = options_.scale;
  if (n <= 0) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    n = GetMonitorInfoW(primary, &mi)
            ? ChooseScale(mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top, w, h)
            : 1;
  }
  scale_ = ScreenScale(n);
  // No border and no caption, so the window's size is the client size. The system menu and
  // the minimise box give the task bar's minimise, restore and close.
  hwnd_ = CreateWindowExW(WS_EX_APPWINDOW, kClassName, Utf8ToWide(title).c_str(),
                          WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, w * scale_.n(),
                          h * scale_.n(), nullptr, nullptr, instance_, this);
  CreateSurface(w, h);
}

void Win32Platform::CreateSurface(int w, int h) {
  ReleaseSurface();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down, like our rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  memDc_ = CreateCompatibleDC(nullptr);
  dib_ = CreateDIBSection(memDc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  dibBits_ = static_cast<uint32_t*>(bits);
  if (dib_) {
    oldBitmap_ = SelectObject(memDc_, dib_);
    std::fill_n(dibBits_, static_cast<size_t>(w) * h, kBlack);
  }
  surface_.SetSize(w, h);
}

void Win32Platform::ReleaseSurface() {
  if (memDc_) {
    if (oldBitmap_) SelectObject(memDc_, oldBitmap_);
    DeleteDC(memDc_);
  }
  if (dib_) DeleteObject(dib_);
  memDc_ = nullptr;
  dib_ = nullptr;
  oldBitmap_ = nullptr;
  dibBits_ = nullptr;
}

void Win32Platform::ShowWindow() {
  if (!hwnd_) return;
  ::ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
  UpdateWindow(hwnd_);
}

void Win32Platform::Present() {
  if (!hwnd_ || !dibBits_ || damage_.empty()) {
    damage_.clear();
    return;
  }
  const int w = surface_.Width(), h = surface_.Height();
  const std::vector<Rect> rects = RectsToPush(damage_, w, h);
  damage_.clear();
  GdiFlush();  // GDI may still be reading the section from the last push
  for (const Rect& r : rects)
    for (int y = r.top; y < r.bottom; ++y)
      std::copy(surface_.Row(y) + r.left, surface_.Row(y) + r.right,
                dibBits_ + static_cast<size_t>(y) * w + r.left);
  HDC dc = GetDC(hwnd_);
  for (const Rect& r : rects) Blit(dc, r);
  ReleaseDC(hwnd_, dc);
}

void Win32Platform::Blit(HDC dc, const Rect& r) {
  const int n = scale_.n();
  if (n == 1) {
    BitBlt(dc, r.left, r.top, r.Width(), r.Height(), memDc_, r.left, r.top, SRCCOPY);
    return;
  }
  // Each pixel becomes an n x n block, copied, never blended: the picture stays sharp.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, r.left * n, r.top * n, r.Width() * n, r.Height() * n, memDc_, r.left, r.top,
             r.Width(), r.Height(), SRCCOPY);
}

void Win32Platform::SetWindowShape(const std::vector<Rect>& boxes) {
  if (!hwnd_) return;
  std::vector<Rect> scaled;
  for (const Rect& b : boxes) scaled.push_back(scale_.ToScreen(b));
  HRGN region = RegionFromBoxes(scaled);
  // The system owns the region from here on; no redraw now.
  if (!SetWindowRgn(hwnd_, region, FALSE)) DeleteObject(region);
}

Point Win32Platform::ScreenPos() {
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return {r.left, r.top};
}

Point Win32Platform::WindowPos() { return scale_.ToGame(ScreenPos()); }

void Win32Platform::SetWindowPos(int left, int top) {
  const Point p = scale_.WindowToScreen({left, top});
  if (hwnd_)
    ::SetWindowPos(hwnd_, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::Minimize() {
  if (hwnd_) ::ShowWindow(hwnd_, SW_MINIMIZE);
}

Point Win32Platform::ScreenSize() {
  return scale_.ToGame(Point{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void Win32Platform::SetPointer(int screenX, int screenY) {
  const Point p = scale_.PointerToScreen({screenX, screenY}, ScreenPos());
  SetCursorPos(p.x, p.y);
}

// --- input and time ---

LRESULT CALLBACK Win32Platform::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Win32Platform*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->OnMessage(msg, wp, lp);
}

void Win32Platform::Push(Event e) { queue_.push_back(std::move(e)); }

void Win32Platform::PushMouse(Event::Type type, MouseButton button, WPARAM wp, LPARAM lp) {
  Event e;
  e.type = type;
  e.button = button;
  e.shift = (wp & MK_SHIFT) != 0;
  // Signed: while the mouse is captured, points left of or above the window are negative.
  const Point client{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  Point game = scale_.ToGame(client);
  if (type == Event::Type::MouseMove && (wp & MK_LBUTTON) && GetCapture() == hwnd_) {
    // A possible drag: reported so that the window follows the pointer to the screen pixel.
    const Point w = ScreenPos();
    game = scale_.DragMove({w.x + client.x, w.y + client.y}, w);
  }
  e.x = game.x;
  e.y = game.y;
  Push(std::move(e));
}

LRESULT Win32Platform::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE: Push(Simple(Event::Type::Close)); return 0;  // the game ends the loop
    case WM_ENDSESSION:
      if (wp && onEndSession) onEndSession();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      // Show the last pushed frame at once, then let the game repaint the whole skin.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      if (memDc_) {
        // The game pixels that the invalid part of the window touches.
        const int n = scale_.n();
        Blit(dc, {FloorDiv(ps.rcPaint.left, n), FloorDiv(ps.rcPaint.top, n),
                  FloorDiv(ps.rcPaint.right + n - 1, n), FloorDiv(ps.rcPaint.bottom + n - 1, n)});
      }
      EndPaint(hwnd_, &ps);
      const bool pending = std::any_of(queue_.begin(), queue_.end(),
                                       [](const Event& e) { return e.type == Event::Type::Paint; });
      if (!pending) Push(Simple(Event::Type::Paint));
      return 0;
    }
    case WM_SIZE:
      if (wp == SIZE_MINIMIZED) {
        if (!minimised_) Push(Simple(Event::Type::Minimised));
        minimised_ = true;
      } else if (wp == SIZE_RESTORED && minimised_) {
        minimised_ = false;
        Push(Simple(Event::Type::Restored));
      }
      return 0;
    case WM_LBUTTONDOWN:
      // Captured while the left button is held, so a drag follows the pointer anywhere.
      SetCapture(hwnd_);
      scale_.BeginPress({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      PushMouse(Event::Type::MouseDown, MouseButton::Left, wp, lp);
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      scale_.EndPress();
      PushMouse(Event::Type::MouseUp, MouseButton::Left, wp, lp);
      return 0;
    case WM_RBUTTONDOWN: PushMouse(Event::Type::MouseDown, MouseButton::Right, wp, lp); return 0;
    case WM_RBUTTONUP: PushMouse(Event::Type::MouseUp, MouseButton::Right, wp, lp); return 0;
    case WM_MBUTTONDOWN: PushMouse(Event::Type::MouseDown, MouseButton::Middle, wp, lp); return 0;
    case WM_MBUTTONUP: PushMouse(Event::Type::MouseUp, MouseButton::Middle, wp, lp); return 0;
    case WM_MOUSEMOVE: PushMouse(Event::Type::MouseMove, MouseButton::Left, wp, lp); return 0;
    case WM_KEYDOWN: {
      Event e;
      e.type = Event::Type::KeyDown;
      e.key = GameKey(wp);
      e.shift = GetKeyState(VK_SHIFT) < 0;
      Push(std::move(e));
      return 0;
    }
    case kDialogDone: {
      if (dialog_.joinable()) dialog_.join();  // the thread has finished: its answer is complete
      Event e;
      e.type = Event::Type::DialogClosed;
      e.text = std::move(dialogAnswer_);
      Push(std::move(e));
      return 0;
    }
    case MM_MCINOTIFY:
      // Mended: only a piece that played to its end restarts. A failed or aborted play would
      // otherwise restart at once, fail again, and flood the queue so that no tick could run.
      if (wp == MCI_NOTIFY_SUCCESSFUL) Push(Simple(Event::Type::MusicEnded));
      return 0;
    default: return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

bool Win32Platform::PollEvent(Event& e) {
  MSG m;
  while (queue_.empty() && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      Push(Simple(Event::Type::Close));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (queue_.empty() && xinputGetState_) PollPads(true);
  if (queue_.empty()) return false;
  e = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void Win32Platform::WaitEvent(uint32_t ms) {
  if (!queue_.empty()) return;
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < ms; waited = GetTickCount() - start) {
    // MWMO_INPUTAVAILABLE: messages already in the queue end the wait too, not only new ones.
    if (MsgWaitForMultipleObjectsEx(0, nullptr, ms - waited, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
        WAIT_OBJECT_0)
      return;  // the time is up
    // The wait also ends for input the system handles itself and that leaves no message (Wine
    // wakes for the X server's notices of the window): only a message ends it early.
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

// Intended: GetTickCount, as designed, though it advances in steps of the system timer.
uint32_t Win32Platform::TickCount() { return GetTickCount(); }

bool Win32Platform::KeyHeld(PolledKey k) {
  return (GetAsyncKeyState(PolledVirtualKey(k)) & 0x8000) != 0;
}

bool Win32Platform::HasFocus() { return hwnd_ && GetFocus() == hwnd_; }

InputSample Win32Platform::SampleInput() {
  InputSample in;
  for (PolledKey k : {PolledKey::Left, PolledKey::Right, PolledKey::Up, PolledKey::Down,
                      PolledKey::Space})
    in.Set(k, KeyHeld(k));
  in.focus = HasFocus();
  if (xinputGetState_) {
    PollPads(false);
    for (const PadState& pad : padHeld_) MergePad(pad, in);  // heeded with the focus only
  }
  return in;
}

void Win32Platform::PollPads(bool withEvents) {
  const DWORD now = GetTickCount();
  const bool scan = now - padLastScan_ >= kPadScanMs;
  if (scan) padLastScan_ = now;
  for (DWORD i = 0; i < XUSER_MAX_COUNT; ++i) {
    if (!padConnected_[i] && !scan) continue;
    XINPUT_STATE st{};
    padConnected_[i] = xinputGetState_(i, &st) == ERROR_SUCCESS;
    const WORD buttons = padConnected_[i] ? st.Gamepad.wButtons : 0;
    padHeld_[i] = padConnected_[i] ? PadFromXInput(st.Gamepad) : PadState{};
    if (!withEvents) continue;
    // A press becomes a key event only while the window holds the focus, as a key would.
    if (HasFocus())
      for (int key : PadKeysPressed(padButtons_[i], buttons)) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = key;
        e.shift = GetKeyState(VK_SHIFT) < 0;
        Push(std::move(e));
      }
    padButtons_[i] = buttons;
  }
}

// --- sound ---

void Win32Platform::LoadClip(int i, std::span<const uint8_t> wav) {
  // A clip sounds from its memory: never replace the one that may be playing.
  if (clips_.count(i)) StopClip();
  clips_[i].assign(wav.begin(), wav.end());
}

void Win32Platform::PlayClip(int i) {
  auto it = clips_.find(i);
  if (it == clips_.end() || it->second.empty()) return;
  // Asynchronous from memory, cutting off whatever sounds; no default sound on failure.
  sndPlaySoundA(reinterpret_cast<LPCSTR>(it->second.data()), SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
}

void Win32Platform::StopClip() { sndPlaySoundA(nullptr, 0); }  // synchronous: silent on return

bool Win32Platform::OpenMusic(const std::string& path, std::string& error) {
  if (musicOpen_) {
    mciSendStringW((std::wstring(L"close ") + kMusicAlias).c_str(), nullptr, 0, nullptr);
    musicOpen_ = false;
  }
  // The media layer picks the device from the file itself.
  const std::wstring command = L"open \"" + Utf8ToWide(path) + L"\" alias " + kMusicAlias;
  if (const MCIERROR err = mciSendStringW(command.c_str(), nullptr, 0, nullptr)) {
    error = WideToUtf8(MciError(err));
    return false;
  }
  musicOpen_ = true;
  return true;
}

void Win32Platform::PlayMusic() {
  if (!musicOpen_) return;
  // From the start, with the end reported to the window as MM_MCINOTIFY.
  const std::wstring command = std::wstring(L"play ") + kMusicAlias + L" from 0 notify";
  mciSendStringW(command.c_str(), nullptr, 0, hwnd_);
}

// --- the desktop ---

// Mended: when nothing could open the file (a result of 32 or less), the player is told where
// it is.
void Win32Platform::OpenDocument(const std::string& path) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(hwnd_, L"open", Utf8ToWide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32)
    ShowMessage("No program could open this file (Windows error " + std::to_string(result) +
                "). Open it with any text viewer:\n" + path);
}

void Win32Platform::StartSaveDialog(const std::string& suggestedPath) {
  if (dialog_.joinable()) return;  // one dialog at a time
  dialogDone_ = false;
  // The dialog runs on a thread of its own, so the game keeps ticking while it is open, as on
  // Linux; it owns (and so disables) the game window, and posts its answer back.
  dialog_ = std::thread([this, suggested = Utf8ToWide(suggestedPath)] {
    dialogThread_ = GetCurrentThreadId();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const size_t cut = suggested.find_last_of(L"\\/");
    const std::wstring dir = cut == std::wstring::npos ? L"" : suggested.substr(0, cut + 1);
    const std::wstring name = cut == std::wstring::npos ? suggested : suggested.substr(cut + 1);
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(name.begin(), std::min(name.size(), file.size() - 1), file.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd_;
    ofn.lpstrFilter = L"Bitmap (*.bmp)\0*.bmp\0";
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrDefExt = L"bmp";
    // As on Linux, replacing an existing file asks first.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                OFN_EXPLORER;
    dialogAnswer_ = GetSaveFileNameW(&ofn) ? WideToUtf8(file.data()) : std::string();
    CoUninitialize();
    dialogDone_ = true;
    PostMessageW(hwnd_, kDialogDone, 0, 0);
  });
}

void Win32Platform::ShowMessage(const std::string& text) {
  MessageBoxW(hwnd_, Utf8ToWide(text).c_str(), kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

void Win32Platform::Warn(const std::string& line) {
  OutputDebugStringW((Utf8ToWide(line) + L"\n").c_str());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::string Win32Platform::ExecutableDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a longer buffer
  }
  return WideToUtf8(path.substr(0, path.find_last_of(L"\\/") + 1));
}

std::string Win32Platform::UserDataDir() {
  wchar_t base[MAX_PATH] = L"";
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base)))
    return {};
  const std::wstring dir = std::wstring(base) + L"\\" + kDataFolder;
  if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return {};
  return WideToUtf8(dir + L"\\");
}

}  // namespace marovane::win32
