// The canvas that is the game's window: its size at whole device pixels, its place on the
// stage, its outline for hit tests, and the game's pixels put onto it.
'use strict';
(function (page) {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('game');
  // Desynchronized: the canvas's frames skip the page's own compositing step, which in a
  // software-rendered browser costs more than the game does.
  const ctx = canvas.getContext('2d', {desynchronized: true});
  const restoreButton = document.getElementById('restore');

  let width = 0, height = 0;
  let mask = null;         // 1 where the window is, 0 outside its outline
  let pos = [0, 0];        // the window's place, in game pixels
  let k = 1;               // device pixels per game pixel
  let image = null;        // ImageData over the game's pixels in wasm memory
  let presentMs = 0;       // time spent putting pixels on the canvas since the last take

  function fit() {
    if (!width) return;
    const dpr = window.devicePixelRatio || 1;
    // The stage's whole size: scroll bars that the old size brought go with it.
    const sw = stage.offsetWidth, sh = stage.offsetHeight;
    const was = k;
    const fits = Math.min(sw / width, sh / height);
    // Whole device pixels per game pixel keep every pixel sharp; a stage smaller than the game
    // shows it whole at the largest scale that fits, its pixels kept square (pixelated).
    k = fits >= 1 ? Math.max(1, Math.floor(fits * dpr)) : fits * dpr;
    canvas.style.width = (width * k / dpr) + 'px';
    canvas.style.height = (height * k / dpr) + 'px';
    place();
    // A window the new size leaves partly off the stage (a turned phone) comes back to its
    // middle, as a restored window is centred.
    if (k !== was && !onStage()) page.loop.signal('restored');
  }
  function onStage() {
    const s = k / (window.devicePixelRatio || 1);
    return pos[0] >= 0 && pos[1] >= 0 && (pos[0] + width) * s <= stage.clientWidth + 1 &&
           (pos[1] + height) * s <= stage.clientHeight + 1;
  }
  function place() {
    const dpr = window.devicePixelRatio || 1;
    canvas.style.left = (pos[0] * k / dpr) + 'px';
    canvas.style.top = (pos[1] * k / dpr) + 'px';
  }
  // The stage in game pixels: the screen the window is centred on.
  function screenSize() {
    const dpr = window.devicePixelRatio || 1;
    return [Math.max(width, Math.floor(stage.clientWidth * dpr / k)),
            Math.max(height + 28, Math.floor(stage.clientHeight * dpr / k))];
  }
  // The game pixel under a mouse or pointer event.
  function toGame(ev) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((ev.clientX - r.left) * width / r.width),
            Math.floor((ev.clientY - r.top) * height / r.height)];
  }
  function onWindow(x, y) {
    return mask !== null && x >= 0 && y >= 0 && x < width && y < height &&
           mask[y * width + x] === 1;
  }
  function onCanvas(x, y) {
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
  }
  function present(buffer, ptr, w, h, rects) {
    const t0 = performance.now();
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== ptr)
      image = new ImageData(new Uint8ClampedArray(buffer, ptr, w * h * 4), w, h);
    for (let i = 0; i < rects.length; i += 4)
      ctx.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    if (canvas.style.visibility === 'visible') page.hooks.noteFirstFrame();
    presentMs += performance.now() - t0;
  }
  // The time spent presenting since the last call.
  function takePresentMs() {
    const ms = presentMs;
    presentMs = 0;
    return ms;
  }

  function createWindow(w, h) {
    width = w;
    height = h;
    canvas.width = w;
    canvas.height = h;
    mask = new Uint8Array(w * h).fill(1);
    fit();
  }
  function showWindow() {
    document.getElementById('loading').hidden = true;
    canvas.style.visibility = 'visible';
  }
  // Minimised, the game hides behind the restore button; restored, it comes back with the
  // keyboard.
  function minimize() {
    canvas.style.visibility = 'hidden';
    canvas.blur();
    restoreButton.hidden = false;
    restoreButton.focus();
  }
  function restore() {
    restoreButton.hidden = true;
    canvas.style.visibility = 'visible';
    focus();
  }
  // After the close: neither the game nor its restore button.
  function hide() {
    canvas.style.visibility = 'hidden';
    restoreButton.hidden = true;
  }
  function focus() { canvas.focus({ preventScroll: true }); }

  window.addEventListener('resize', fit);

  page.canvas = {
    element: canvas,
    restoreButton,
    createWindow,
    showWindow,
    fit,
    present,
    takePresentMs,
    setShape(m) { mask = m; },
    setWindowPos(x, y) { pos = [x, y]; place(); },
    minimize,
    restore,
    hide,
    focus,
    screenSize,
    toGame,
    onWindow,
    onCanvas,
  };
})(window.marovanePage);
