// The window's pixels handed to the X server without waiting for it (Present uses it when the
// window is an X11 one), and the wait for the next tick on the X connection itself. Kept in a
// file of its own: X11's headers define macros that must not reach the rest of the backend.
//
// SDL's window surface ends every update with a round trip to the server (XSync). Here the
// pixels go through a shared-memory image on a connection of the presenter's own: each put
// asks for a completion event, and the next frame waits for that event (long come by then)
// before it writes the image again. Nothing is waited for while the game runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace marovane {

class X11ShmPresenter {
 public:
  // A presenter for a window of w x h screen pixels; null when the window is not an X11 one,
  // or the server has no usable shared memory (a remote display) or no format SDL knows.
  static std::unique_ptr<X11ShmPresenter> Create(SDL_Window* window, int w, int h);
  ~X11ShmPresenter();
  X11ShmPresenter(const X11ShmPresenter&) = delete;
  X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;

  // The image's SDL pixel format, bytes per pixel and pitch.
  uint32_t Format() const { return format_; }
  int BytesPerPixel() const { return bpp_; }
  int Pitch() const { return pitch_; }
  // The image's pixels, free to be written: the previous frame's put has completed.
  uint8_t* BeginFrame();
  // Sends the rectangles (screen pixels) of the image to the window.
  void Put(const std::vector<SDL_Rect>& rects);

 private:
  struct Impl;
  explicit X11ShmPresenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  uint32_t format_ = 0;
  int bpp_ = 0;
  int pitch_ = 0;
};

// Waits on the window's X connection for `restNs` nanoseconds or until an event comes in, in
// one sleep. False, having waited for nothing, when the window is not an X11 one; true at once
// when an event is queued already.
bool WaitOnX11Display(SDL_Window* window, uint64_t restNs);

}  // namespace marovane
