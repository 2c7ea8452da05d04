// Fingers on the page. Once the page is used by touch, controls appear beside the game: a
// direction pad that holds the arrow keys (eight directions), a button that holds space (let
// go) and the letter keys of the unlocked controls. On the skin a tap is a left click, a drag
// moves the game as the mouse does, and a long press is the middle button (the speed editor).
'use strict';
(function (page) {
  const canvas = page.canvas.element;
  const LONG_PRESS_MS = 500;  // a finger held this long in place is the middle button
  const SLOP_PX = 10;         // a finger that moves this far (CSS pixels) is dragging
  const DPAD_CENTRE = 0.2;    // of the pad's radius: the still middle
  const game = () => page.loop.mod;
  const running = () => page.loop.running && game() !== null;
  const polledBit = (name) => 1 << page.kinds.polled[name];

  let used = false;
  function useTouch() {
    if (used) return;
    used = true;
    document.body.classList.add('touch');
    document.getElementById('hint').textContent =
      'Tap the game, then steer with the pad; Let go lets your friend go.';
    for (const c of document.querySelectorAll('.touch-controls')) c.hidden = false;
    page.canvas.fit();
    askToTurn();
  }
  // A phone held upright shows the game too small to play: it asks to be turned, once the
  // page is used by touch, until it is turned or the player chooses to play upright.
  const turn = document.getElementById('turn');
  let upright = false;
  function askToTurn() {
    const narrow = window.innerHeight > window.innerWidth && window.innerWidth < 788;
    turn.hidden = !(used && narrow && !upright);
  }
  document.getElementById('play-upright').addEventListener('click', () => {
    upright = true;
    askToTurn();
    page.canvas.focus();
  });
  window.addEventListener('resize', askToTurn);
  // A tablet or a phone: the controls are there from the start.
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) useTouch();
  window.addEventListener('pointerdown', (ev) => { if (ev.pointerType === 'touch') useTouch(); }, true);

  // ---------- held keys, each seen by at least one tick ----------
  // A tap shorter than a tick would reach the game between two of its readings and be lost:
  // a released key stays held until a tick has run since it was pressed.
  const holds = new Map();  // bit -> the game's last tick when it was pressed
  let heldBits = 0;
  let releaseTimer = 0;
  function publish(bits) {
    if (bits === heldBits) return;
    heldBits = bits;
    page.input.setTouchHeld(bits);
  }
  function press(bits) {
    if (!running()) return;
    page.canvas.focus();
    for (let b = 1; b <= bits; b <<= 1)
      if ((bits & b) && !holds.has(b)) holds.set(b, { tick: game()._mv_last_tick(), up: false });
    sync();
  }
  function release(bits) {
    for (const [b, h] of holds) if (bits & b) h.up = true;
    sync();
  }
  function sync() {
    clearTimeout(releaseTimer);
    releaseTimer = 0;
    const tick = running() ? game()._mv_last_tick() : -1;
    let bits = 0, waiting = false;
    for (const [b, h] of [...holds]) {
      if (h.up && (tick === -1 || tick !== h.tick)) holds.delete(b);
      else {
        bits |= b;
        waiting = waiting || h.up;
      }
    }
    publish(bits);
    if (waiting) releaseTimer = setTimeout(sync, 16);
  }

  // ---------- the direction pad ----------
  const dpad = document.getElementById('dpad');
  let dpadPointer = null, dpadBits = 0;
  // The arrows for a finger at (dx, dy) from the pad's middle: one of eight 45-degree sectors.
  function dpadArrows(dx, dy, radius) {
    if (Math.hypot(dx, dy) < radius * DPAD_CENTRE) return 0;
    const sector = (Math.round(Math.atan2(dy, dx) / (Math.PI / 4)) + 8) % 8;  // 0 right, 2 down
    const names = [['right'], ['right', 'down'], ['down'], ['left', 'down'], ['left'],
                   ['left', 'up'], ['up'], ['right', 'up']][sector];
    return names.reduce((bits, n) => bits | polledBit(n), 0);
  }
  function dpadAt(ev) {
    const r = dpad.getBoundingClientRect();
    const bits = dpadArrows(ev.clientX - (r.left + r.width / 2), ev.clientY - (r.top + r.height / 2),
                            r.width / 2);
    if (bits === dpadBits) return;
    release(dpadBits & ~bits);
    press(bits & ~dpadBits);
    dpadBits = bits;
    dpad.dataset.held = bits;
  }
  dpad.addEventListener('pointerdown', (ev) => {
    ev.preventDefault();
    if (dpadPointer !== null || !running()) return;
    dpadPointer = ev.pointerId;
    dpad.setPointerCapture(ev.pointerId);
    dpadAt(ev);
  });
  dpad.addEventListener('pointermove', (ev) => { if (ev.pointerId === dpadPointer) dpadAt(ev); });
  function dpadEnd(ev) {
    if (ev.pointerId !== dpadPointer) return;
    dpadPointer = null;
    release(dpadBits);
    dpadBits = 0;
    dpad.dataset.held = 0;
  }
  dpad.addEventListener('pointerup', dpadEnd);
  dpad.addEventListener('pointercancel', dpadEnd);

  // ---------- the buttons ----------
  for (const button of document.querySelectorAll('[data-hold], [data-key]')) {
    let pointer = null;
    button.addEventListener('pointerdown', (ev) => {
      ev.preventDefault();
      if (pointer !== null || !running()) return;
      pointer = ev.pointerId;
      button.setPointerCapture(ev.pointerId);
      button.classList.add('down');
      if (button.dataset.hold) press(polledBit(button.dataset.hold));
      if (button.dataset.key) {
        page.canvas.focus();
        game()._mv_key(button.dataset.key.charCodeAt(0), 0);
        page.loop.run();
      }
    });
    const end = (ev) => {
      if (ev.pointerId !== pointer) return;
      pointer = null;
      button.classList.remove('down');
      if (button.dataset.hold) release(polledBit(button.dataset.hold));
    };
    button.addEventListener('pointerup', end);
    button.addEventListener('pointercancel', end);
  }
  // No menu, selection or magnifier under a held finger.
  for (const c of document.querySelectorAll('.touch-controls'))
    c.addEventListener('contextmenu', (ev) => ev.preventDefault());

  // ---------- the skin ----------
  let finger = null;  // the finger on the skin: where it went down, and what it has become
  function mouse(action, button, x, y) {
    game()._mv_mouse(page.kinds.mouse[action], button, 0, x, y);
    page.loop.run();
  }
  canvas.addEventListener('pointerdown', (ev) => {
    if (ev.pointerType !== 'touch') return;
    ev.preventDefault();  // no mouse events made up from the touch
    if (!running() || finger !== null) return;
    const [x, y] = page.canvas.toGame(ev);
    if (!page.canvas.onWindow(x, y)) {
      canvas.blur();
      return;
    }
    page.canvas.focus();
    canvas.setPointerCapture(ev.pointerId);
    finger = { id: ev.pointerId, x, y, cx: ev.clientX, cy: ev.clientY, dragging: false, done: false };
    const f = finger;
    f.timer = setTimeout(() => {
      if (finger !== f || f.dragging || !running()) return;
      f.done = true;
      mouse('press', 1, f.x, f.y);
      mouse('release', 1, f.x, f.y);
    }, LONG_PRESS_MS);
  });
  canvas.addEventListener('pointermove', (ev) => {
    if (!finger || ev.pointerId !== finger.id || finger.done || !running()) return;
    if (!finger.dragging) {
      if (Math.hypot(ev.clientX - finger.cx, ev.clientY - finger.cy) < SLOP_PX) return;
      clearTimeout(finger.timer);
      finger.dragging = true;
      mouse('press', 0, finger.x, finger.y);
    }
    const [x, y] = page.canvas.toGame(ev);
    mouse('move', 0, x, y);
  });
  function fingerEnd(ev, lifted) {
    if (!finger || ev.pointerId !== finger.id) return;
    const f = finger;
    finger = null;
    clearTimeout(f.timer);
    if (!running() || f.done) return;
    if (f.dragging) {
      const [x, y] = page.canvas.toGame(ev);
      mouse('release', 0, x, y);
    } else if (lifted) {
      mouse('press', 0, f.x, f.y);
      if (running()) mouse('release', 0, f.x, f.y);
    }
  }
  canvas.addEventListener('pointerup', (ev) => fingerEnd(ev, true));
  canvas.addEventListener('pointercancel', (ev) => fingerEnd(ev, false));

  page.touch = { used: () => used, dpadArrows };
})(window.marovanePage);
