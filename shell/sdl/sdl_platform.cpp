// The Platform interface over SDL2: its life and the shaped window (sdl_input.cpp, sdl_sound.cpp
// and sdl_desktop.cpp hold the rest).
#include "shell/sdl/sdl_platform.h"

#include "shell/damage.h"
#include "shell/sdl/sdl_x11_desktop.h"
#include "shell/sdl/sdl_x11_present.h"
#include "shell/sdl/sdl_x11_shape.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace marovane {

namespace {

// The fallback mask holds only alpha 0 and alpha 255, so this cutoff divides the two cleanly.
constexpr uint8_t kShapeCutoff = 128;

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {
  // Present reads damage_ to learn what to redraw. The surface keeps a pointer into this object,
  // so the object must stay at one address; the deleted copy operations keep it there.
  surface_.damage = &damage_;
  OpenAudio();
  // The pads are opened by the first look at the input (PollEvent or SampleInput): scanning
  // the input devices need not delay the first frame.
}

SdlPlatform::~SdlPlatform() {
  if (dialogPid_ > 0) {
    kill(dialogPid_, SIGTERM);
    waitpid(dialogPid_, nullptr, 0);
  }
  if (dialogFd_ >= 0) close(dialogFd_);
  CloseAudio();
  ClosePads();
  presenter_.reset();  // its connection draws on the window: it goes first
  if (window_) SDL_DestroyWindow(window_);
}

// --- main window ---

void SdlPlatform::CreateWindow(int w, int h, const std::string& title) {
  // The factor: the command line's, else the largest that suits the primary display.
  // An asked factor that would put part of the window off the screen is lowered.
  int n = options_.scale;
  SDL_Rect usable;
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  if (n <= 0) {
    n = known ? ChooseScale(usable.w, usable.h, w, h) : 1;
  } else if (known && FitScale(n, usable.w, usable.h, w, h) != n) {
    const int fit = FitScale(n, usable.w, usable.h, w, h);
    Warn("Marovane: at scale " + std::to_string(n) + " the window would not fit the " +
         std::to_string(usable.w) + " x " + std::to_string(usable.h) +
         " screen; it opens at scale " + std::to_string(fit) + ".");
    n = fit;
  }
  scale_ = ScreenScale(n);
  const int sw = w * scale_.n(), sh = h * scale_.n();
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  const char* driver = SDL_GetCurrentVideoDriver();
  wayland_ = driver && std::strcmp(driver, "wayland") == 0;
  window_ = wayland_ ? CreateWaylandWindow(title, sw, sh, flags)
                     : CreateX11Window(title, sw, sh, flags);
  if (!window_)
    throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  surface_.SetSize(w, h);
}

// The position is set after showing because a window manager may choose its own place when a
// window appears. This also applies a pos_ stored before the window existed.
void SdlPlatform::ShowWindow() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  SDL_SetWindowPosition(window_, pos_.x, pos_.y);
}

void SdlPlatform::Present() {
  if (damage_.empty() || !window_) {
    damage_.clear();
    return;
  }
  if (!presenterTried_) {
    presenterTried_ = true;
    presenter_ = X11ShmPresenter::Create(window_, surface_.Width() * scale_.n(),
                                         surface_.Height() * scale_.n());
  }
  if (presenter_) {
    PresentShared();
    return;
  }
  SDL_Surface* win = SDL_GetWindowSurface(window_);
  if (!win) {
    if (!surfaceWarned_)
      Warn(std::string("Marovane: the window cannot be drawn: ") + SDL_GetError());
    surfaceWarned_ = true;
    damage_.clear();
    return;
  }
  const std::vector<SDL_Rect> rects = TakeDamage(win->w, win->h);
  if (rects.empty()) return;
  if (SDL_MUSTLOCK(win)) SDL_LockSurface(win);
  const std::vector<SDL_Rect> out =
      CopyToScreen(static_cast<uint8_t*>(win->pixels), win->pitch, win->format->format,
                   win->format->BytesPerPixel, rects);
  if (SDL_MUSTLOCK(win)) SDL_UnlockSurface(win);
  SDL_UpdateWindowSurfaceRects(window_, out.data(), static_cast<int>(out.size()));
}

// The X11 way: the shared image, handed over without a round trip to the server.
void SdlPlatform::PresentShared() {
  const std::vector<SDL_Rect> rects =
      TakeDamage(surface_.Width() * scale_.n(), surface_.Height() * scale_.n());
  if (rects.empty()) return;
  uint8_t* pixels = presenter_->BeginFrame();
  presenter_->Put(CopyToScreen(pixels, presenter_->Pitch(), presenter_->Format(),
                               presenter_->BytesPerPixel(), rects));
}

// The frame's damage, coalesced and clipped to a screen of w x h pixels, in game pixels;
// the damage is cleared.
std::vector<SDL_Rect> SdlPlatform::TakeDamage(int w, int h) {
  std::vector<SDL_Rect> rects;
  for (const Rect& r : CoalesceDamage(damage_, std::min(surface_.Width(), w / scale_.n()),
                                      std::min(surface_.Height(), h / scale_.n())))
    rects.push_back({r.left, r.top, r.Width(), r.Height()});
  damage_.clear();
  return rects;
}

// Converts each rectangle to the screen's format into `pixels`; at a scale of n each pixel
// becomes an n x n block, converted a row at a time (no smoothing, so the pixels stay sharp).
// Returns the rectangles in screen pixels.
std::vector<SDL_Rect> SdlPlatform::CopyToScreen(uint8_t* pixels, int pitch, uint32_t format,
                                                int bpp, const std::vector<SDL_Rect>& rects) {
  const int n = scale_.n();
  const int srcPitch = surface_.Width() * 4;
  std::vector<SDL_Rect> out;
  for (const SDL_Rect& r : rects) {
    out.push_back({r.x * n, r.y * n, r.w * n, r.h * n});
    if (n == 1) {
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, surface_.Row(r.y) + r.x, srcPitch,
                        format, pixels + r.y * pitch + r.x * bpp, pitch);
      ClearOutside(pixels, pitch, format, out.back());
      continue;
    }
    scaleRow_.resize(static_cast<size_t>(r.w) * bpp);
    for (int y = r.y; y < r.y + r.h; ++y) {
      SDL_ConvertPixels(r.w, 1, SDL_PIXELFORMAT_RGB888, surface_.Row(y) + r.x, srcPitch, format,
                        scaleRow_.data(), r.w * bpp);
      uint8_t* first = pixels + (y * n) * pitch + r.x * n * bpp;
      uint8_t* d = first;
      for (int x = 0; x < r.w; ++x)
        for (int k = 0; k < n; ++k, d += bpp) std::memcpy(d, &scaleRow_[x * bpp], bpp);
      for (int k = 1; k < n; ++k)
        std::memcpy(first + k * pitch, first, static_cast<size_t>(r.w) * n * bpp);
    }
    ClearOutside(pixels, pitch, format, out.back());
  }
  return out;
}

void SdlPlatform::SetWindowShape(const std::vector<Rect>& boxes) {
  if (!window_ || !shaped_) return;
  std::vector<Rect> screenBoxes;
  for (const Rect& b : boxes) screenBoxes.push_back(scale_.ToScreen(b));
  outline_ = OutlineRows(screenBoxes, surface_.Width() * scale_.n(), surface_.Height() * scale_.n());
  if (SetX11WindowShape(window_, screenBoxes)) {
    hasShape_ = true;
  } else {
    // SDL's own way: the outline as a mask picture.
    const int n = scale_.n();
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, surface_.Width() * n,
                                                       surface_.Height() * n, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    if (!mask) return;
    SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
    const Uint32 inside = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
    for (const Rect& sb : screenBoxes) {
      const SDL_Rect r{sb.left, sb.top, sb.Width(), sb.Height()};
      SDL_FillRect(mask, &r, inside);
    }
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = kShapeCutoff;
    if (SDL_SetWindowShape(window_, mask, &mode) == 0)
      hasShape_ = true;
    else
      Warn(std::string("Marovane: the window shape could not be set: ") + SDL_GetError());
    SDL_FreeSurface(mask);
  }
  // A shaped window starts off screen and the shape does not move it: place it again.
  SDL_SetWindowPosition(window_, pos_.x, pos_.y);
}

// Until its shape is applied, a shaped window is still off screen and SDL would report that place,
// so the intended position is returned instead.
Point SdlPlatform::ScreenPos() {
  if (!window_ || (shaped_ && !hasShape_)) return pos_;
  Point p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

Point SdlPlatform::WindowPos() { return scale_.ToGame(ScreenPos()); }

void SdlPlatform::SetWindowPos(int left, int top) {
  pos_ = scale_.WindowToScreen({left, top});
  // The compositor alone places a Wayland window.
  if (!window_ || wayland_) return;
  if (!leftHeld_) {
    SDL_SetWindowPosition(window_, pos_.x, pos_.y);
    return;
  }
  // A drag: where the window manager keeps the window where it is, it moves it itself.
  if (wmMoving_) return;
  if (selfMoveIgnored_) {
    HandDragToWindowManager();
    return;
  }
  Point before, after;
  const bool x11 = X11WindowOrigin(window_, before);
  SDL_SetWindowPosition(window_, pos_.x, pos_.y);
  if (x11 && X11WindowOrigin(window_, after) && after == before && before != pos_) {
    selfMoveIgnored_ = true;
    HandDragToWindowManager();
  }
}

void SdlPlatform::Minimize() {
  if (!window_) return;
  SDL_MinimizeWindow(window_);
  // A Wayland compositor tells no client that it was minimised: the request is the news.
  if (wayland_) {
    Event e;
    e.type = Event::Type::Minimised;
    pending_.push_back(e);
  }
}

Point SdlPlatform::ScreenSize() {
  SDL_Rect r;
  // These are the full bounds of the first display, whereas CreateWindow picks its factor from the
  // usable area. A failed query gives 0 x 0.
  if (SDL_GetDisplayBounds(0, &r) != 0) return {0, 0};
  return scale_.ToGame(Point{r.w, r.h});
}

void SdlPlatform::SetPointer(int screenX, int screenY) {
  const Point p = scale_.PointerToScreen({screenX, screenY}, ScreenPos());
  SDL_WarpMouseGlobal(p.x, p.y);
}

}  // namespace marovane
