// Game pads through the browser's Gamepad API, read when the game asks (once a tick, while it
// has the focus). The game maps them as the desktop does (shell/pad_map.h): this only reports
// each pad's left stick and the buttons of the standard layout it holds.
'use strict';
(function (page) {
  const axis = (v) => Math.max(-32768, Math.min(32767, Math.round((v || 0) * 32767)));
  // Four numbers a pad place: there (1 or 0), the stick's x and y, the buttons held (bit n for
  // button n).
  function read(max) {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const out = [];
    for (let i = 0; i < max; ++i) {
      const p = pads[i];
      if (!p || !p.connected) {
        out.push(0, 0, 0, 0);
        continue;
      }
      let bits = 0;
      p.buttons.forEach((b, n) => { if (n < 31 && b && b.pressed) bits |= 1 << n; });
      out.push(1, axis(p.axes[0]), axis(p.axes[1]), bits);
    }
    return out;
  }
  page.pads = { read };
})(window.marovanePage);
