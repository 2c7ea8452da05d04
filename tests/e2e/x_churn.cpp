// Keeps an X server busy accepting clients: opens and closes connections to $DISPLAY in a
// loop until it is killed. The start-up test runs the game against it.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  for (unsigned long n = 0;; ++n) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) continue;  // the server was busy: that is the point
    XSync(d, False);
    XCloseDisplay(d);
    if (n == 0) std::fprintf(stderr, "x_churn: connected\n");
  }
}
