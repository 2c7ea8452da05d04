// What crosses between the game and its page, declared here once: the page events and mouse
// actions the page sends (by their index in these tables), the polled keys' bits, the game's
// key codes, and the host object's methods the game calls (host_imports.h, through
// host_library.js). The page reads all of it from the module at start (mv_page_interface) and
// refuses a host object that lacks a method; tests/web checks host_library.js against it.
#pragma once

#include "shell/platform.h"

namespace marovane::page {

struct Kind {
  const char* name;  // the page's name for it
  Event::Type type;
};

// mv_signal(i): what happened to the page.
inline constexpr Kind kSignals[] = {
    {"close", Event::Type::Close},            // the page is left
    {"paint", Event::Type::Paint},            // the canvas must be drawn whole
    {"restored", Event::Type::Restored},      // the restore button brought the game back
    {"musicEnded", Event::Type::MusicEnded},  // the tune played to its end
    {"minimised", Event::Type::Minimised},    // minimised, or the page hidden
};

// mv_mouse(i, ...): what the mouse did.
inline constexpr Kind kMouseActions[] = {
    {"press", Event::Type::MouseDown},
    {"release", Event::Type::MouseUp},
    {"move", Event::Type::MouseMove},
};

// mv_keys_held(bits): bit i set while polled key i is held.
inline constexpr const char* kPolledKeys[] = {"left", "right", "up", "down", "space"};
static_assert(static_cast<int>(PolledKey::Space) == 4, "kPolledKeys follows PolledKey");

struct KeyCode {
  const char* name;
  int code;
};
// mv_key(code, shift): the keys other than letters and digits (which are their upper-case
// character codes).
inline constexpr KeyCode kKeyCodes[] = {
    {"back", vk::kBack},   {"return", vk::kReturn}, {"shift", vk::kShift},
    {"escape", vk::kEscape}, {"space", vk::kSpace}, {"left", vk::kLeft},
    {"up", vk::kUp},       {"right", vk::kRight},   {"down", vk::kDown},
    {"delete", vk::kDelete}, {"minus", vk::kMinus},
};

// The methods of the page's host object, as host_library.js calls them.
inline constexpr const char* kHostMethods[] = {
    "createWindow", "showWindow", "present",     "setShape",   "setWindowPos",
    "minimize",     "screenSize", "loadClip",    "playClip",   "stopClip",
    "openMusic",    "playMusic",  "openDocument", "download",  "showMessage",
    "warn",         "storageGet", "storageSet",  "storageUsable", "pageHasFile",
    "readPads",
};

}  // namespace marovane::page
