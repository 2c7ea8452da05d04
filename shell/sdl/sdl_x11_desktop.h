// What the X server and its window manager offer the window: the visual it is drawn with, where
// it really stands, and the window manager's own move. Kept apart from the rest of the backend
// for X11's macros, as sdl_x11_shape.h.
#pragma once

#include <SDL.h>

#include "shell/platform.h"

namespace marovane {

// The visual the window should have instead of the screen's default, as the id SDL's
// SDL_HINT_VIDEO_X11_WINDOW_VISUALID takes: under a compositing manager a 32-bit TrueColor
// visual with alpha (the desktop then shows through where the alpha is zero); when the default
// visual is one SDL cannot draw on (depth 30) a 24-bit TrueColor one, else a 32-bit one. Only
// visuals with 8 bits per channel count, so the pixels stay exact. 0 when the window's
// present visual serves, or it is no X11 window.
unsigned long X11BetterVisual(SDL_Window* window);

// Where the window's top-left corner really stands on the root window. False when it is no
// X11 window.
bool X11WindowOrigin(SDL_Window* window, Point& root);

// Hands a drag with the left button held at root point `pointer` to the window manager
// (_NET_WM_MOVERESIZE): it then moves the window with the pointer until the button is
// released. False when the window manager does not offer that.
bool X11StartWindowManagerMove(SDL_Window* window, Point pointer);

// Whether the left button is held now, as the server sees it.
bool X11LeftButtonHeld(SDL_Window* window);

}  // namespace marovane
