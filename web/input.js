// The keyboard, the mouse and the focus on the canvas, turned into the game's input: the
// polled keys as a held set, other keys and mouse events as events that step the game at once.
'use strict';
(function (page) {
  const canvas = page.canvas.element;
  // DOM key names as the game's names for them (shell/web/page_interface.h): the polled keys
  // and the keys other than letters and digits.
  const POLLED = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', ' ': 'space' };
  const NAMED = {
    Backspace: 'back', Enter: 'return', Shift: 'shift', Escape: 'escape', ' ': 'space',
    ArrowLeft: 'left', ArrowUp: 'up', ArrowRight: 'right', ArrowDown: 'down', Delete: 'delete',
    '-': 'minus',
  };
  let pressed = 0;         // mouse buttons pressed on the game and not yet released
  let held = 0;            // the polled keys held, as the game's bit set

  const game = () => page.loop.mod;
  const running = () => page.loop.running;
  const polledBit = (key) => 1 << page.kinds.polled[POLLED[key]];
  const mouse = (action) => page.kinds.mouse[action];

  // The game's key code: letters and digits as their upper-case character codes.
  function keyCode(ev) {
    if (ev.key in NAMED) return page.kinds.keys[NAMED[ev.key]];
    if (ev.key.length === 1) {
      const c = ev.key.toUpperCase();
      if (/^[A-Z0-9]$/.test(c)) return c.charCodeAt(0);
    }
    const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(ev.code);
    return m ? (m[1] || m[2]).charCodeAt(0) : 0;
  }
  let touchHeld = 0;       // the polled keys the touch controls hold (touch.js)
  function setHeld(bits) {
    if (bits === held) return;
    held = bits;
    if (game()) game()._mv_keys_held(held | touchHeld);
  }
  function setTouchHeld(bits) {
    touchHeld = bits;
    if (game()) game()._mv_keys_held(held | touchHeld);
  }
  canvas.addEventListener('keydown', (ev) => {
    if (!running()) return;
    // Shortcuts with Ctrl, Alt or the command key belong to the browser.
    if (ev.ctrlKey || ev.altKey || ev.metaKey) return;
    if (ev.key in POLLED) {
      ev.preventDefault();  // the arrow keys and space never scroll the page
      setHeld(held | polledBit(ev.key));
    }
    const code = keyCode(ev);
    if (!code) return;
    if (code === page.kinds.keys.back) ev.preventDefault();
    game()._mv_key(code, ev.shiftKey ? 1 : 0);
    page.loop.run();
  });
  canvas.addEventListener('keyup', (ev) => {
    if (ev.key in POLLED) {
      ev.preventDefault();
      if (page.kinds) setHeld(held & ~polledBit(ev.key));
    }
  });

  function setFocus(on) {
    if (!on) setHeld(0);  // a key released elsewhere is never seen here
    if (game()) game()._mv_focus(on ? 1 : 0);
    if (on) document.getElementById('hint').hidden = true;
  }
  canvas.addEventListener('focus', () => setFocus(document.hasFocus()));
  canvas.addEventListener('blur', () => setFocus(false));
  window.addEventListener('blur', () => setFocus(false));
  window.addEventListener('focus', () => setFocus(document.activeElement === canvas));

  canvas.addEventListener('mousedown', (ev) => {
    // A finger's presses come as pointer events (touch.js), not as the mouse's.
    if (!running() || (ev.sourceCapabilities && ev.sourceCapabilities.firesTouchEvents)) return;
    const [x, y] = page.canvas.toGame(ev);
    ev.preventDefault();
    if (!page.canvas.onWindow(x, y)) {
      // Outside the outline the press is the page's, not the game's: as a press beside a
      // window, it takes the focus away from the game instead of giving it.
      canvas.blur();
      return;
    }
    page.canvas.focus();
    pressed |= 1 << ev.button;
    game()._mv_mouse(mouse('press'), ev.button, ev.shiftKey ? 1 : 0, x, y);
    page.loop.run();
  });
  // While a button pressed on the game is held, moves and the release are the game's wherever
  // the pointer goes, as a window captures the mouse.
  window.addEventListener('mouseup', (ev) => {
    if (!running() || !(pressed & (1 << ev.button))) return;
    pressed &= ~(1 << ev.button);
    const [x, y] = page.canvas.toGame(ev);
    game()._mv_mouse(mouse('release'), ev.button, ev.shiftKey ? 1 : 0, x, y);
    page.loop.run();
  });
  window.addEventListener('mousemove', (ev) => {
    if (!running()) return;
    const [x, y] = page.canvas.toGame(ev);
    if (!pressed && !page.canvas.onWindow(x, y)) return;
    game()._mv_mouse(mouse('move'), 0, 0, x, y);
    if (pressed) page.loop.run();
  });
  // Over the transparent part of the canvas the pointer belongs to the page: whatever lies
  // beneath takes its clicks, as beside a shaped window on the desktop.
  window.addEventListener('pointermove', (ev) => {
    if (pressed || ev.pointerType === 'touch') return;
    const [x, y] = page.canvas.toGame(ev);
    canvas.style.pointerEvents = page.canvas.onCanvas(x, y) && !page.canvas.onWindow(x, y) ? 'none' : '';
  }, true);
  canvas.addEventListener('contextmenu', (ev) => {
    const [x, y] = page.canvas.toGame(ev);
    if (page.canvas.onWindow(x, y)) ev.preventDefault();
  });
  // The middle button's scrolling and the browser's drag of the picture are not wanted on it.
  canvas.addEventListener('auxclick', (ev) => ev.preventDefault());
  canvas.addEventListener('dragstart', (ev) => ev.preventDefault());

  page.canvas.restoreButton.addEventListener('click', () => {
    page.canvas.restore();
    if (!running()) return;
    page.loop.send('restored');
    page.loop.signal('paint');
  });

  page.input = { setTouchHeld };
})(window.marovanePage);
