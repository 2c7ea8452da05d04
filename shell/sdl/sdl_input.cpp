// Input and time over SDL2: events, the polled keys, the focus and the millisecond counter.
#include "shell/sdl/sdl_platform.h"

#include "shell/sdl/sdl_x11_present.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace marovane {

namespace {

volatile sig_atomic_t gCloseSignal = 0;

// SDL shows a message box from a process it forks and waits for, retrying the wait after a
// signal: a close signal must not wait for the player's answer. While a box is shown, the
// fork hooks below learn the box's process, a close signal ends it, and it dies with the game
// whatever ends the game.
volatile sig_atomic_t gBoxShowing = 0;
volatile sig_atomic_t gBoxPid = 0;
int gBoxPipe[2] = {-1, -1};  // the box's process writes its id here
pid_t gGamePid = 0;
sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
  return set;
}

void OnCloseSignal(int sig) {
  gCloseSignal = sig;
  if (gBoxPid > 0) kill(static_cast<pid_t>(gBoxPid), SIGKILL);
}

// The close signals wait across the fork, so that one arriving meanwhile finds the box's id.
void BeforeFork() {
  if (!gBoxShowing) return;
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
void AfterForkInGame() {
  if (!gBoxShowing) return;
  pollfd p{gBoxPipe[0], POLLIN, 0};
  pid_t pid = 0;
  if (poll(&p, 1, 1000) == 1 && read(gBoxPipe[0], &pid, sizeof pid) == sizeof pid) gBoxPid = pid;
  // SDL tries another way to show the box when one fails: after a close signal none may.
  if (gCloseSignal && gBoxPid > 0) kill(static_cast<pid_t>(gBoxPid), SIGKILL);
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // a signal that waited is handled here
}
void AfterForkInBox() {
  if (!gBoxShowing) return;
  gBoxShowing = 0;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &dfl, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gGamePid || gCloseSignal) _exit(1);  // the game ended or is ending
  const pid_t me = getpid();
  (void)!write(gBoxPipe[1], &me, sizeof me);
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// The longest sleep: a signal's flag is seen at least this often.
constexpr uint32_t kSignalPollMs = 100;

std::function<void()> gDisplayLost;
// Xlib calls this when the display connection breaks and ends the program if it returns.
int OnXIoError(void*) {
  static bool once = false;
  if (!once && gDisplayLost) {
    once = true;
    gDisplayLost();
  }
  static const char kLine[] = "Marovane: the connection to the display was lost.\n";
  (void)!::write(2, kLine, sizeof kLine - 1);
  ::_exit(1);
}

constexpr int kDragPollMs = 5;     // the longest sleep while the pointer drives a drag
constexpr int kDialogPollMs = 50;  // the longest sleep while a dialog or an opener runs

int VirtualKey(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_KP_0: return '0';
    case SDLK_BACKSPACE: return vk::kBack;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::kReturn;
    case SDLK_ESCAPE: return vk::kEscape;
    case SDLK_SPACE: return vk::kSpace;
    case SDLK_LEFT: return vk::kLeft;
    case SDLK_UP: return vk::kUp;
    case SDLK_RIGHT: return vk::kRight;
    case SDLK_DOWN: return vk::kDown;
    case SDLK_DELETE: return vk::kDelete;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return vk::kMinus;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::kShift;
    default: return 0;
  }
}

bool ShiftHeld() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

}  // namespace

// --- input and time ---

bool SdlPlatform::Translate(const SDL_Event& ev, Event& e) {
  e = Event{};
  switch (ev.type) {
    case SDL_QUIT: e.type = Event::Type::Close; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      switch (ev.button.button) {
        case SDL_BUTTON_LEFT: e.button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: e.button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: e.button = MouseButton::Middle; break;
        default: return false;
      }
      if (e.button == MouseButton::Left) {
        leftHeld_ = down;
        wmMoving_ = false;
        // The drag polls the pointer from the press point on.
        const Point w = ScreenPos();
        lastGlobal_ = {w.x + ev.button.x, w.y + ev.button.y};
        if (down)
          scale_.BeginPress({ev.button.x, ev.button.y});
        else
          scale_.EndPress();
      }
      e.type = down ? Event::Type::MouseDown : Event::Type::MouseUp;
      e.shift = ShiftHeld();
      e.x = scale_.ToGame(ev.button.x);
      e.y = scale_.ToGame(ev.button.y);
      return true;
    }
    case SDL_MOUSEMOTION:
      // While the left button is held the polled pointer drives the moves: window-relative
      // motion is unreliable while the window itself moves under the pointer.
      if (leftHeld_) return false;
      e.type = Event::Type::MouseMove;
      e.x = scale_.ToGame(ev.motion.x);
      e.y = scale_.ToGame(ev.motion.y);
      return true;
    case SDL_KEYDOWN:
      e.key = VirtualKey(ev.key.keysym.sym);
      if (e.key == 0) return false;
      e.type = Event::Type::KeyDown;
      e.shift = ShiftHeld();
      return true;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: e.type = Event::Type::Paint; return true;
        case SDL_WINDOWEVENT_CLOSE: e.type = Event::Type::Close; return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (minimised_) return false;
          minimised_ = true;
          e.type = Event::Type::Minimised;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          // Some window managers report the return from the task bar as a restore, others
          // only as the window being shown again: either counts once.
          if (!minimised_) return false;
          minimised_ = false;
          e.type = Event::Type::Restored;
          return true;
        default: return false;
      }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN: return TranslatePad(ev, e);
    default:
      if (ev.type == musicEndedEvent_) return MusicEnded(e);
      return false;
  }
}


bool SdlPlatform::SynthesizeDragMove(Event& e) {
  if (!leftHeld_ || wmMoving_) return false;
  Point g;
  SDL_GetGlobalMouseState(&g.x, &g.y);
  if (g == lastGlobal_) return false;
  lastGlobal_ = g;
  const Point client = scale_.DragMove(g, ScreenPos());
  e = Event{};
  e.type = Event::Type::MouseMove;
  e.x = client.x;
  e.y = client.y;
  return true;
}

void SdlPlatform::CatchCloseSignals() {
  struct sigaction sa {};
  sa.sa_handler = &OnCloseSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  // A launcher that closed its end of stderr must not end the game at its first warning: the
  // write fails instead. (Programs the game starts get the default back.)
  signal(SIGPIPE, SIG_IGN);
  gGamePid = getpid();
  static bool hooked = false;
  if (!hooked) pthread_atfork(&BeforeFork, &AfterForkInGame, &AfterForkInBox);
  hooked = true;
}

bool SdlPlatform::CloseSignalled() { return gCloseSignal != 0; }

SdlPlatform::MessageBoxWatch::MessageBoxWatch() {
  if (pipe2(gBoxPipe, O_CLOEXEC) != 0) return;
  gBoxShowing = 1;
}

SdlPlatform::MessageBoxWatch::~MessageBoxWatch() {
  gBoxShowing = 0;
  gBoxPid = 0;
  for (int& fd : gBoxPipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void SdlPlatform::OnDisplayLost(std::function<void()> save) {
  gDisplayLost = std::move(save);
  // SDL loads Xlib itself; the handler is Xlib's, for the whole process. Without Xlib (a
  // Wayland session) there is nothing to install.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(&OnXIoError);
  dlclose(xlib);
}

bool SdlPlatform::PollEvent(Event& e) {
  if (!padsTried_) OpenPads();
  if (gCloseSignal && !signalTold_) {
    signalTold_ = true;
    e = Event{};
    e.type = Event::Type::Close;
    e.unattended = true;
    return true;
  }
  if (!pending_.empty()) {
    e = pending_.front();
    pending_.pop_front();
    return true;
  }
  if (!openers_.empty()) PollOpeners();
  if (padFifo_ >= 0) PollVirtualPad();
  SDL_Event ev;
  while (SDL_PollEvent(&ev))
    if (Translate(ev, e)) return true;
  return WindowManagerMoveEnded(e) || SynthesizeDragMove(e) || PollDialog(e);
}

void SdlPlatform::WaitEvent(uint32_t ms) {
  CloseIdleDevice();
  if (!pending_.empty() || (gCloseSignal && !signalTold_)) return;
  ms = std::min(ms, kSignalPollMs);
  if (leftHeld_) ms = std::min<uint32_t>(ms, kDragPollMs);
  if (dialogPid_ > 0 || !openers_.empty()) ms = std::min<uint32_t>(ms, kDialogPollMs);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(ms, 1u << 30)));
}

// Nanoseconds since the system started: the millisecond counter's clock.
uint64_t SdlPlatform::ClockNs() {
  timespec t{};
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// Milliseconds since the system started, wrapping at 2^32, as the game's timing expects: its
// first tick is due at once, whatever the interval.
uint32_t SdlPlatform::TickCount() { return static_cast<uint32_t>(ClockNs() / 1000000u); }

void SdlPlatform::WaitUntil(uint32_t due) {
  CloseIdleDevice();
  const uint64_t now = ClockNs();
  const uint64_t nowMs = now / 1000000u;
  const auto ahead = static_cast<int32_t>(due - static_cast<uint32_t>(nowMs));
  if (ahead <= 0) return;
  // While something else is polled (a drag, a dialog, an opener, a signal) or the wait is
  // long, the capped sleeps of WaitEvent decide; the loop asks again.
  if (!pending_.empty() || (gCloseSignal && !signalTold_) || leftHeld_ || dialogPid_ > 0 ||
      !openers_.empty() || static_cast<uint32_t>(ahead) > kSignalPollMs) {
    WaitEvent(static_cast<uint32_t>(ahead));
    return;
  }
  // The due moment: where the counter comes to read `due`. On X11 one sleep on the display's
  // connection to that moment. Elsewhere whole milliseconds waiting for events, then a short
  // sleep to the moment itself (an event that comes in that last fraction of a millisecond
  // waits for it).
  const uint64_t dueAt = (nowMs + static_cast<uint64_t>(ahead)) * 1000000u;
  if (WaitOnX11Display(window_, dueAt - now)) return;
  const auto whole = static_cast<int>((dueAt - now) / 1000000u);
  if (whole > 0 && SDL_WaitEventTimeout(nullptr, whole) == 1) return;
  for (uint64_t t = ClockNs(); t < dueAt; t = ClockNs()) {
    const timespec rest{static_cast<time_t>((dueAt - t) / 1000000000u),
                        static_cast<long>((dueAt - t) % 1000000000u)};
    nanosleep(&rest, nullptr);
  }
}

InputSample SdlPlatform::SampleInput() {
  if (!padsTried_) OpenPads();
  SDL_PumpEvents();
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  InputSample in;
  in.left = keys[SDL_SCANCODE_LEFT] != 0;
  in.right = keys[SDL_SCANCODE_RIGHT] != 0;
  in.up = keys[SDL_SCANCODE_UP] != 0;
  in.down = keys[SDL_SCANCODE_DOWN] != 0;
  in.space = keys[SDL_SCANCODE_SPACE] != 0;
  in.focus = window_ && SDL_GetKeyboardFocus() == window_;
  MergePads(in);  // the game heeds them only with the focus, as the keys
  return in;
}

}  // namespace marovane
