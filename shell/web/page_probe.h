// For the page's checks and measurements only (web/test_hooks.js, window.marovane): the page's
// one seam into the game's state, mv_probe and mv_last_tick (page_probe.cpp).
#pragma once

#include "app/lunko_u.h"

namespace marovane {

// The page's game once started, else none (shell/web/main_web.cpp).
const TMarovaneFm* RunningForm();

}  // namespace marovane
