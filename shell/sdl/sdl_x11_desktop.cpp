// The visual, the real place and the window manager's move of an X11 window.
#include "shell/sdl/sdl_x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace marovane {

namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

X11Window Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return {};
  return {info.info.x11.display, info.info.x11.window};
}

// A TrueColor visual of `depth` with 8 bits in each of red, green and blue; 0 if none.
unsigned long EightBitVisual(Display* d, int screen, int depth) {
  XVisualInfo vi;
  if (!XMatchVisualInfo(d, screen, depth, TrueColor, &vi)) return 0;
  const bool eightBits =
      vi.red_mask == 0xFF0000 && vi.green_mask == 0xFF00 && vi.blue_mask == 0xFF;
  return eightBits ? vi.visualid : 0;
}

// The depths and masks SDL's window surface can take on (SDL takes a DirectColor visual where
// there is one, with a colour map that makes it work as TrueColor).
bool Drawable(const XWindowAttributes& a) {
  const Visual* v = a.visual;
  if (!v || (v->c_class != TrueColor && v->c_class != DirectColor)) return false;
  switch (a.depth) {
    case 15:
    case 16: return true;
    case 24:
    case 32: return v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
    default: return false;
  }
}

bool CompositorRuns(Display* d, int screen) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  return XGetSelectionOwner(d, XInternAtom(d, name.c_str(), False)) != 0;
}

// Whether the window manager lists `atom` among what it supports (_NET_SUPPORTED).
bool WindowManagerSupports(Display* d, Atom atom) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  if (XGetWindowProperty(d, DefaultRootWindow(d), supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success || !data)
    return false;
  bool found = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == atom;
  }
  XFree(data);
  return found;
}

}  // namespace

unsigned long X11BetterVisual(SDL_Window* window) {
  const X11Window w = Of(window);
  if (!w.display) return 0;
  XWindowAttributes a;
  if (!XGetWindowAttributes(w.display, w.window, &a)) return 0;
  const int screen = XScreenNumberOfScreen(a.screen);
  unsigned long want = 0;
  if (CompositorRuns(w.display, screen)) want = EightBitVisual(w.display, screen, 32);
  if (!want && !Drawable(a)) {
    want = EightBitVisual(w.display, screen, 24);
    if (!want) want = EightBitVisual(w.display, screen, 32);
  }
  return want && want != XVisualIDFromVisual(a.visual) ? want : 0;
}

bool X11WindowOrigin(SDL_Window* window, Point& root) {
  const X11Window w = Of(window);
  if (!w.display) return false;
  Window child = 0;
  return XTranslateCoordinates(w.display, w.window, DefaultRootWindow(w.display), 0, 0, &root.x,
                               &root.y, &child) != 0;
}

bool X11StartWindowManagerMove(SDL_Window* window, Point pointer) {
  const X11Window w = Of(window);
  if (!w.display) return false;
  const Atom moveResize = XInternAtom(w.display, "_NET_WM_MOVERESIZE", False);
  if (!WindowManagerSupports(w.display, moveResize)) return false;
  constexpr long kMove = 8, kLeftButton = 1, kFromApplication = 1;
  // The window manager grabs the pointer itself: the press's own grab must go first.
  XUngrabPointer(w.display, CurrentTime);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w.window;
  ev.xclient.message_type = moveResize;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = pointer.x;
  ev.xclient.data.l[1] = pointer.y;
  ev.xclient.data.l[2] = kMove;
  ev.xclient.data.l[3] = kLeftButton;
  ev.xclient.data.l[4] = kFromApplication;
  XSendEvent(w.display, DefaultRootWindow(w.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(w.display);
  return true;
}

bool X11LeftButtonHeld(SDL_Window* window) {
  const X11Window w = Of(window);
  if (!w.display) return false;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(w.display, DefaultRootWindow(w.display), &root, &child, &rx, &ry, &x, &y,
                     &mask))
    return false;
  return (mask & Button1Mask) != 0;
}

}  // namespace marovane
