// Presentation through MIT-SHM with completion events, and the wait on the X connection.
#include "shell/sdl/sdl_x11_present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

namespace marovane {

namespace {

// Errors on the presenter's own connection while it is set up (a remote server refuses to
// attach the memory): noted, not fatal.
bool gSetupFailed = false;
int OnSetupError(Display*, XErrorEvent*) {
  gSetupFailed = true;
  return 0;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
         info.info.x11.display;
}

}  // namespace

struct X11ShmPresenter::Impl {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool attached = false;
  int completionType = 0;
  bool inFlight = false;  // a put whose completion has not been seen

  ~Impl() {
    if (attached) XShmDetach(display, &shm);
    if (image) {
      image->data = nullptr;  // the shared segment is not Xlib's to free
      XDestroyImage(image);
    }
    if (shm.shmaddr && shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm.shmaddr);
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
  }
};

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::Create(SDL_Window* window, int w, int h) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!impl->display) return nullptr;
  Display* d = impl->display;
  if (!XShmQueryExtension(d)) return nullptr;
  impl->window = info.info.x11.window;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(d, impl->window, &attrs)) return nullptr;
  impl->image = XShmCreateImage(d, attrs.visual, static_cast<unsigned>(attrs.depth), ZPixmap,
                                nullptr, &impl->shm, static_cast<unsigned>(w),
                                static_cast<unsigned>(h));
  if (!impl->image) return nullptr;
  XImage* img = impl->image;
  const int native = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  // A 32-bit visual's fourth byte is its alpha (a compositor heeds it).
  const auto rgb = static_cast<Uint32>(img->red_mask | img->green_mask | img->blue_mask);
  const uint32_t format = SDL_MasksToPixelFormatEnum(
      img->bits_per_pixel, static_cast<Uint32>(img->red_mask),
      static_cast<Uint32>(img->green_mask), static_cast<Uint32>(img->blue_mask),
      attrs.depth == 32 ? ~rgb : 0u);
  if (format == SDL_PIXELFORMAT_UNKNOWN || img->byte_order != native) return nullptr;
  impl->shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * img->height,
                           IPC_CREAT | 0600);
  if (impl->shm.shmid < 0) return nullptr;
  impl->shm.shmaddr = static_cast<char*>(shmat(impl->shm.shmid, nullptr, 0));
  if (impl->shm.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(impl->shm.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  img->data = impl->shm.shmaddr;
  impl->shm.readOnly = True;
  // Once: the server attaches the memory (or refuses) before anything is drawn.
  gSetupFailed = false;
  XErrorHandler previous = XSetErrorHandler(&OnSetupError);
  const Status ok = XShmAttach(d, &impl->shm);
  XSync(d, False);
  XSetErrorHandler(previous);
  // Marked for removal now: it goes when both sides have let it go, even after a crash.
  shmctl(impl->shm.shmid, IPC_RMID, nullptr);
  if (!ok || gSetupFailed) return nullptr;
  impl->attached = true;
  impl->gc = XCreateGC(d, impl->window, 0, nullptr);
  impl->completionType = XShmGetEventBase(d) + ShmCompletion;
  std::unique_ptr<X11ShmPresenter> p(new X11ShmPresenter(std::move(impl)));
  p->format_ = format;
  p->bpp_ = img->bits_per_pixel / 8;
  p->pitch_ = img->bytes_per_line;
  return p;
}

X11ShmPresenter::X11ShmPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11ShmPresenter::~X11ShmPresenter() = default;

uint8_t* X11ShmPresenter::BeginFrame() {
  Impl& m = *impl_;
  // The previous put's completion: it has come by now (a tick later) and is read without
  // blocking; only a server that is behind is waited for.
  XEvent ev;
  while (m.inFlight) {
    XNextEvent(m.display, &ev);
    if (ev.type == m.completionType) m.inFlight = false;
  }
  return reinterpret_cast<uint8_t*>(m.image->data);
}

void X11ShmPresenter::Put(const std::vector<SDL_Rect>& rects) {
  Impl& m = *impl_;
  for (size_t i = 0; i < rects.size(); ++i) {
    const SDL_Rect& r = rects[i];
    // The last put of the frame asks for its completion; the server handles them in order.
    XShmPutImage(m.display, m.window, m.gc, m.image, r.x, r.y, r.x, r.y,
                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                 i + 1 == rects.size() ? True : False);
  }
  if (!rects.empty()) m.inFlight = true;
  XFlush(m.display);
}

bool WaitOnX11Display(SDL_Window* window, uint64_t restNs) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return false;
  Display* d = info.info.x11.display;
  // Events already read from the connection, by SDL or by Xlib, are not waited for.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(d, QueuedAlready) > 0)
    return true;
  const timespec timeout{static_cast<time_t>(restNs / 1000000000u),
                         static_cast<long>(restNs % 1000000000u)};
  pollfd fd{ConnectionNumber(d), POLLIN, 0};
  // A signal ends the sleep early (EINTR): the loop then looks at its flag.
  ppoll(&fd, 1, &timeout, nullptr);
  return true;
}

}  // namespace marovane
