// The window on each kind of desktop: an X server (shaped, with a visual it can be drawn on,
// transparent outside the outline under a compositor) or a Wayland compositor (rectangular,
// placed and moved by the compositor), and the drags a window manager carries out itself.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "shell/sdl/sdl_platform.h"
#include "shell/sdl/sdl_x11_desktop.h"

namespace marovane {

namespace {

// SDL's X11 window surface as plain pixels: drawn through OpenGL the window loses its shape.
void DrawWithoutOpenGl() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

bool Chosen(const char* var) {
  const char* v = SDL_getenv(var);
  return v && *v;
}

}  // namespace

void SdlPlatform::PrepareVideo() {
  // The window has no frame, so a Wayland client needs no decorations library (which complains
  // on stderr where it finds no plugin).
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
}

SDL_Window* SdlPlatform::CreateX11Window(const std::string& title, int sw, int sh, Uint32 flags) {
  DrawWithoutOpenGl();
  auto create = [&] {
    return SDL_CreateShapedWindow(title.c_str(), 0, 0, static_cast<unsigned>(sw),
                                  static_cast<unsigned>(sh), flags);
  };
  SDL_Window* w = create();
  // A visual of the player's own choice stands; else the one the screen and its compositor
  // need, if the default visual is not it (the window is made again with it: still unmapped,
  // that costs next to nothing).
  if (w && !Chosen("SDL_VIDEO_X11_VISUALID") && !Chosen(SDL_HINT_VIDEO_X11_WINDOW_VISUALID)) {
    if (const unsigned long visual = X11BetterVisual(w)) {
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", visual);
      SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
      if (SDL_Window* again = create()) {
        SDL_DestroyWindow(w);
        w = again;
      }
      SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "");
    }
  }
  shaped_ = w != nullptr;
  if (!w) {
    Warn("Marovane: this display has no shaped windows; the window stays rectangular.");
    w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, sw, sh,
                         flags);
  }
  return w;
}

SDL_Window* SdlPlatform::CreateWaylandWindow(const std::string& title, int sw, int sh,
                                             Uint32 flags) {
  // No shaped windows there, and SDL's window surface exists only drawn through a renderer:
  // the acceleration hint is left to SDL.
  shaped_ = false;
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, sw, sh, flags);
  if (!w) return nullptr;
  SDL_SetWindowHitTest(w, &SdlPlatform::HitTest, this);
  Warn("Marovane: on Wayland the window stays rectangular and the desktop places it: it is not "
       "centred, and a drag by the skin moves it through the desktop.");
  return w;
}

void SdlPlatform::SetDragTest(std::function<bool(int x, int y)> startsDrag) {
  dragTest_ = std::move(startsDrag);
}

// A press that would start a drag goes to the compositor, which moves the window with the
// pointer; every other point is the game's.
SDL_HitTestResult SdlPlatform::HitTest(SDL_Window*, const SDL_Point* p, void* data) {
  const auto* self = static_cast<const SdlPlatform*>(data);
  if (!p || !self->dragTest_) return SDL_HITTEST_NORMAL;
  const Point g = self->scale_.ToGame(Point{p->x, p->y});
  return self->dragTest_(g.x, g.y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

void SdlPlatform::ClearOutside(uint8_t* pixels, int pitch, uint32_t format, const SDL_Rect& r) {
  if (outline_.Empty() || !SDL_ISPIXELFORMAT_ALPHA(format) || SDL_BYTESPERPIXEL(format) != 4)
    return;
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint8_t* row = pixels + y * pitch;
    outline_.ForOutside(y, r.x, r.x + r.w, [row](int x, int n) {
      std::memset(row + x * 4, 0, static_cast<size_t>(n) * 4);
    });
  }
}

void SdlPlatform::HandDragToWindowManager() {
  Point g;
  SDL_GetGlobalMouseState(&g.x, &g.y);
  wmMoving_ = X11StartWindowManagerMove(window_, g);
}

// The window manager ends its move when the left button goes up, and the game may never see
// that release: it is made here, at the pointer's place, once the button is up.
bool SdlPlatform::WindowManagerMoveEnded(Event& e) {
  if (!wmMoving_ || X11LeftButtonHeld(window_)) return false;
  wmMoving_ = false;
  leftHeld_ = false;
  scale_.EndPress();
  Point g, w;
  SDL_GetGlobalMouseState(&g.x, &g.y);
  SDL_GetWindowPosition(window_, &w.x, &w.y);
  e = Event{};
  e.type = Event::Type::MouseUp;
  e.button = MouseButton::Left;
  e.x = scale_.ToGame(g.x - w.x);
  e.y = scale_.ToGame(g.y - w.y);
  return true;
}

}  // namespace marovane
