// The page around the game: the canvas that is its window, input, the tick timer, Web Audio,
// the records in localStorage, documents, downloads and in-page messages. The game itself is
// marovane.wasm; this script is the browser's side of its platform (shell/web/).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const RECORDS_KEY = 'marovane/Sarn_sys.ini';
  const RECORDS_LIMIT = 64 * 1024;  // a records file is a few hundred bytes
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('game');
  // Desynchronized: the canvas's frames skip the page's own compositing step, which in a
  // software-rendered browser costs more than the game does.
  const ctx = canvas.getContext('2d', {desynchronized: true});
  const restoreButton = document.getElementById('restore');

  let mod = null;          // the wasm module once loaded
  let running = false;     // the game ticks; false before start-up and after the close
  let paused = params.get('start') === 'paused';  // for tests: no tick until resume()
  let timer = 0;
  let width = 0, height = 0;
  let mask = null;         // 1 where the window is, 0 outside its outline
  let pos = [0, 0];        // the window's place, in game pixels
  let k = 1;               // device pixels per game pixel
  let image = null;        // ImageData over the game's pixels in wasm memory
  let pressed = 0;         // mouse buttons pressed on the game and not yet released
  let held = 0;            // the polled keys held, as the game's bit set
  let skipSave = false;    // the records were replaced: leave without saving over them

  // What tests and measurements read.
  const api = window.marovane = {
    firstFrameAt: 0,       // performance.now() when the first frame was on the canvas
    firstTickAt: 0,        // performance.now() when the first tick had run
    steps: 0,              // loop steps so far
    firstTickStep: 0,      // the step (1 for the first) that ran the first tick
    startMs: 0,            // of which the game's start-up (after the module was loaded)
    tickTimes: [],         // milliseconds of each step that ran a tick (the last 4000)
    presentTimes: [],      // of which putting the pixels on the canvas
    ended: false,
    errors: [],
    probe: () => (mod ? JSON.parse(mod.UTF8ToString(mod._mv_probe())) : null),
    resume: () => { paused = false; run(); },
    // Ends the tune as if it had played to its end (to see it start again).
    endMusic: () => { if (audio.musicSource) audio.musicSource.stop(); },
    sound: () => ({
      state: audio.ctx ? audio.ctx.state : (AudioCtor ? 'locked' : 'none'),
      clips: audio.clips.filter(Boolean).length,
      started: audio.started,
      music: audio.musicSource !== null,
      musicStarts: audio.musicStarts,
    }),
  };

  // ---------- messages and notices ----------
  function showMessage(text, buttons) {
    const box = document.createElement('div');
    box.className = 'message';
    box.setAttribute('role', 'alertdialog');
    box.textContent = text;
    const actions = document.createElement('div');
    actions.className = 'actions';
    for (const [label, action] of buttons || [['OK', null]]) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', () => {
        box.remove();
        if (action) action();
        if (running) canvas.focus({ preventScroll: true });
      });
      actions.appendChild(b);
    }
    box.appendChild(actions);
    document.getElementById('messages').appendChild(box);
    return box;
  }
  const noticesShown = new Set();
  function notice(text) {
    if (noticesShown.has(text)) return;
    noticesShown.add(text);
    const n = document.getElementById('notices');
    n.textContent = [...noticesShown].join(' · ');
  }
  window.marovanePageError = function (text) {
    document.getElementById('loading').textContent = 'The game could not be loaded: ' + text;
    api.errors.push(text);
  };

  // ---------- the window: size, place, pixels ----------
  function fit() {
    if (!width) return;
    const dpr = window.devicePixelRatio || 1;
    const sw = stage.clientWidth, sh = stage.clientHeight;
    // Whole device pixels per game pixel keep every pixel sharp.
    k = Math.max(1, Math.floor(Math.min(sw * dpr / width, sh * dpr / height)));
    canvas.style.width = (width * k / dpr) + 'px';
    canvas.style.height = (height * k / dpr) + 'px';
    place();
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
  function toGame(ev) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((ev.clientX - r.left) * width / r.width),
            Math.floor((ev.clientY - r.top) * height / r.height)];
  }
  function onWindow(x, y) {
    return mask !== null && x >= 0 && y >= 0 && x < width && y < height &&
           mask[y * width + x] === 1;
  }
  let presentMs = 0;  // time spent putting pixels on the canvas in the current step
  function present(buffer, ptr, w, h, rects) {
    const t0 = performance.now();
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== ptr)
      image = new ImageData(new Uint8ClampedArray(buffer, ptr, w * h * 4), w, h);
    for (let i = 0; i < rects.length; i += 4)
      ctx.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    if (!api.firstFrameAt && canvas.style.visibility === 'visible')
      api.firstFrameAt = performance.now();
    presentMs += performance.now() - t0;
  }

  // ---------- sound ----------
  const AudioCtor = window.AudioContext || window.webkitAudioContext;
  const audio = {
    ctx: null, wavs: [], clips: [], current: null, pending: -1, started: 0, musicStarts: 0,
    musicUrl: '', musicBytes: null, music: null, musicWanted: false, musicSource: null,
  };
  if (!AudioCtor) notice('Sound is off: this browser has no Web Audio');
  // Browsers let sound start only after the player's first key or click.
  function unlockAudio() {
    if (!AudioCtor || audio.ctx) return;
    try {
      audio.ctx = new AudioCtor();
    } catch (e) {
      notice('Sound is off: ' + e.message);
      return;
    }
    audio.ctx.onstatechange = startMusicIfWanted;
    if (audio.ctx.state !== 'running') audio.ctx.resume().catch(() => {});
    audio.wavs.forEach((bytes, i) => decodeClip(i));
    decodeMusic();
  }
  function decodeClip(i) {
    const bytes = audio.wavs[i];
    audio.ctx.decodeAudioData(bytes.slice().buffer).then((buffer) => {
      audio.clips[i] = buffer;
      if (audio.pending === i) startClip(i);
    }, () => console.warn('Marovane: voice clip ' + i + ' cannot be decoded'));
  }
  function startClip(i) {
    audio.pending = -1;
    const src = audio.ctx.createBufferSource();
    src.buffer = audio.clips[i];
    src.connect(audio.ctx.destination);
    src.onended = () => { if (audio.current === src) audio.current = null; };
    src.start();
    audio.current = src;
    audio.started++;
  }
  function stopClip() {
    audio.pending = -1;
    if (audio.current) {
      try { audio.current.stop(); } catch (e) { /* already stopped */ }
      audio.current = null;
    }
  }
  function playClip(i) {
    stopClip();
    if (!audio.ctx) return;  // before the first key or click the page must stay silent
    if (audio.clips[i]) startClip(i);
    else if (audio.wavs[i]) audio.pending = i;  // still decoding: it starts when ready
  }
  function openMusic(url) {
    if (!AudioCtor) return false;
    audio.musicUrl = url;
    fetch(url).then((r) => {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then((bytes) => {
      audio.musicBytes = bytes;
      decodeMusic();
    }, (e) => {
      console.warn('Marovane: the music ' + url + ' cannot be loaded: ' + e.message);
      notice('Music is off: ' + url + ' cannot be loaded');
    });
    return true;
  }
  function decodeMusic() {
    if (!audio.ctx || !audio.musicBytes || audio.music) return;
    const bytes = audio.musicBytes;
    audio.musicBytes = null;
    audio.ctx.decodeAudioData(bytes).then((buffer) => {
      audio.music = buffer;
      startMusicIfWanted();
    }, () => notice('Music is off: this browser cannot play ' + audio.musicUrl));
  }
  function playMusic() {
    audio.musicWanted = true;
    startMusicIfWanted();
  }
  function startMusicIfWanted() {
    if (!audio.musicWanted || !audio.music || !audio.ctx || audio.ctx.state !== 'running') return;
    audio.musicWanted = false;
    const src = audio.ctx.createBufferSource();
    src.buffer = audio.music;
    src.connect(audio.ctx.destination);
    // The game plays the tune again when told that it ended, as on the desktop.
    src.onended = () => {
      if (audio.musicSource !== src) return;
      audio.musicSource = null;
      if (running) { mod._mv_signal(3); run(); }
    };
    audio.musicSource = src;
    src.start();
    audio.musicStarts++;
  }
  function silence() {
    stopClip();
    audio.musicWanted = false;
    if (audio.musicSource) {
      const src = audio.musicSource;
      audio.musicSource = null;
      try { src.stop(); } catch (e) { /* already stopped */ }
    }
  }

  // ---------- storage ----------
  function bytesOfString(s) {
    // Stored by the game: one character a byte. Anything else is taken as UTF-8 text.
    for (let i = 0; i < s.length; ++i)
      if (s.charCodeAt(i) > 255) return new TextEncoder().encode(s);
    const b = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);
    return b;
  }
  function stringOfBytes(b) {
    let s = '';
    for (let i = 0; i < b.length; i += 8192)
      s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
    return s;
  }
  function storageUsable() {
    try {
      localStorage.setItem('marovane/.probe', '1');
      localStorage.removeItem('marovane/.probe');
      return true;
    } catch (e) {
      return false;
    }
  }
  function storageGet(key) {
    try {
      const v = localStorage.getItem(key);
      return v === null ? null : bytesOfString(v);
    } catch (e) {
      return undefined;
    }
  }
  let recordsWritten = null;  // the result of the last write of the records: 0 when stored
  function storageSet(key, bytes) {
    let r = 0;
    try {
      localStorage.setItem(key, stringOfBytes(bytes));
    } catch (e) {
      r = !storageUsable() ? 1 : e && e.name === 'QuotaExceededError' ? 2 : 3;
    }
    if (key === RECORDS_KEY) recordsWritten = r;
    return r;
  }

  // ---------- documents and downloads ----------
  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  function openDocument(url) {
    const w = window.open(url, '_blank');
    if (w) w.opener = null;
    else showMessage('The browser did not open a new tab. The manual is here: ' +
                     new URL(url, location.href).href);
  }

  // ---------- the host object the game calls (shell/web/host_library.js) ----------
  const host = {
    createWindow(w, h) {
      width = w;
      height = h;
      canvas.width = w;
      canvas.height = h;
      mask = new Uint8Array(w * h).fill(1);
      fit();
    },
    showWindow() {
      document.getElementById('loading').hidden = true;
      canvas.style.visibility = 'visible';
    },
    present,
    setShape(m) { mask = m; },
    setWindowPos(x, y) { pos = [x, y]; place(); },
    minimize() {
      canvas.style.visibility = 'hidden';
      canvas.blur();
      restoreButton.hidden = false;
      restoreButton.focus();
      mod._mv_signal(4);  // minimised: the game keeps its points now, as on the desktop
    },
    screenSize,
    loadClip(i, bytes) {
      audio.wavs[i] = bytes;
      if (audio.ctx) decodeClip(i);
    },
    playClip,
    stopClip,
    openMusic,
    playMusic,
    openDocument,
    download(name, bytes) {
      download(name, bytes, /\.bmp$/i.test(name) ? 'image/bmp' : undefined);
    },
    showMessage(text) { showMessage(text); },
    warn(text) { console.warn(text); },
    storageGet,
    storageSet,
    storageUsable,
    // The files built beside the page, as tools/web.sh lists them in index.html.
    pageHasFile(name) {
      const m = document.querySelector('meta[name="marovane-files"]');
      return m !== null && m.content.split(/\s+/).includes(name);
    },
  };

  // ---------- the loop ----------
  function run() {
    clearTimeout(timer);
    timer = 0;
    if (!running || paused) return;
    const before = mod._mv_last_tick();
    presentMs = 0;
    const t0 = performance.now();
    let wait;
    try {
      wait = mod._mv_step();
    } catch (e) {
      // The module cannot go on after a fault: say so rather than freeze without a word.
      running = false;
      silence();
      showMessage('The game stopped because of an internal error (' + (e && e.message ? e.message : e) +
                  '). Reload the page to play again; the records of this run are not saved.');
      throw e;
    }
    const t1 = performance.now();
    ++api.steps;
    if (wait < 0) return finish();
    if (mod._mv_last_tick() !== before) {
      if (!api.firstTickAt) {
        api.firstTickAt = t1;
        api.firstTickStep = api.steps;
      }
      api.tickTimes.push(t1 - t0);
      api.presentTimes.push(presentMs);
      if (api.tickTimes.length > 4000) {
        api.tickTimes.splice(0, 2000);
        api.presentTimes.splice(0, 2000);
      }
    }
    // One step at most per timer call, however late it comes: a background tab's slowed
    // timer never brings a burst of ticks.
    timer = setTimeout(run, wait);
  }
  function finish() {
    running = false;
    api.ended = true;
    silence();
    canvas.style.visibility = 'hidden';
    restoreButton.hidden = true;
    // The game writes its records as it closes: say what became of them.
    document.getElementById('ended-text').textContent = recordsWritten === 0
      ? 'The game has ended. Your records are saved in this browser.'
      : 'The game has ended. Your records could not be saved.';
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // ---------- input ----------
  const POLLED = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, ' ': 4 };
  const NAMED = {
    Backspace: 0x08, Enter: 0x0D, Shift: 0x10, Escape: 0x1B, ' ': 0x20, ArrowLeft: 0x25,
    ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Delete: 0x2E, '-': 0xBD,
  };
  // The game's key code: letters and digits as their upper-case character codes.
  function keyCode(ev) {
    if (ev.key in NAMED) return NAMED[ev.key];
    if (ev.key.length === 1) {
      const c = ev.key.toUpperCase();
      if (/^[A-Z0-9]$/.test(c)) return c.charCodeAt(0);
    }
    const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(ev.code);
    return m ? (m[1] || m[2]).charCodeAt(0) : 0;
  }
  function setHeld(bits) {
    if (bits === held) return;
    held = bits;
    if (mod) mod._mv_keys_held(held);
  }
  canvas.addEventListener('keydown', (ev) => {
    if (!running) return;
    // Shortcuts with Ctrl, Alt or the command key belong to the browser.
    if (ev.ctrlKey || ev.altKey || ev.metaKey) return;
    if (ev.key in POLLED) {
      ev.preventDefault();  // the arrow keys and space never scroll the page
      setHeld(held | (1 << POLLED[ev.key]));
    }
    const code = keyCode(ev);
    if (!code) return;
    if (code === 0x08) ev.preventDefault();
    mod._mv_key(code, ev.shiftKey ? 1 : 0);
    run();
  });
  canvas.addEventListener('keyup', (ev) => {
    if (ev.key in POLLED) {
      ev.preventDefault();
      setHeld(held & ~(1 << POLLED[ev.key]));
    }
  });
  function setFocus(on) {
    if (!on) setHeld(0);  // a key released elsewhere is never seen here
    if (mod) mod._mv_focus(on ? 1 : 0);
    if (on) document.getElementById('hint').hidden = true;
  }
  canvas.addEventListener('focus', () => setFocus(document.hasFocus()));
  canvas.addEventListener('blur', () => setFocus(false));
  window.addEventListener('blur', () => setFocus(false));
  window.addEventListener('focus', () => setFocus(document.activeElement === canvas));

  canvas.addEventListener('mousedown', (ev) => {
    if (!running) return;
    const [x, y] = toGame(ev);
    ev.preventDefault();
    if (!onWindow(x, y)) {
      // Outside the outline the press is the page's, not the game's: as a press beside a
      // window, it takes the focus away from the game instead of giving it.
      canvas.blur();
      return;
    }
    canvas.focus({ preventScroll: true });
    pressed |= 1 << ev.button;
    mod._mv_mouse(0, ev.button, ev.shiftKey ? 1 : 0, x, y);
    run();
  });
  // While a button pressed on the game is held, moves and the release are the game's wherever
  // the pointer goes, as a window captures the mouse.
  window.addEventListener('mouseup', (ev) => {
    if (!running || !(pressed & (1 << ev.button))) return;
    pressed &= ~(1 << ev.button);
    const [x, y] = toGame(ev);
    mod._mv_mouse(1, ev.button, ev.shiftKey ? 1 : 0, x, y);
    run();
  });
  window.addEventListener('mousemove', (ev) => {
    if (!running) return;
    const [x, y] = toGame(ev);
    if (!pressed && !onWindow(x, y)) return;
    mod._mv_mouse(2, 0, 0, x, y);
    if (pressed) run();
  });
  // Over the transparent part of the canvas the pointer belongs to the page: whatever lies
  // beneath takes its clicks, as beside a shaped window on the desktop.
  window.addEventListener('pointermove', (ev) => {
    if (pressed) return;
    const [x, y] = toGame(ev);
    const overCanvas = x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
    canvas.style.pointerEvents = overCanvas && !onWindow(x, y) ? 'none' : '';
  }, true);
  canvas.addEventListener('contextmenu', (ev) => {
    const [x, y] = toGame(ev);
    if (onWindow(x, y)) ev.preventDefault();
  });
  // The middle button's scrolling and the browser's drag of the picture are not wanted on it.
  canvas.addEventListener('auxclick', (ev) => ev.preventDefault());
  canvas.addEventListener('dragstart', (ev) => ev.preventDefault());
  window.addEventListener('pointerdown', unlockAudio, true);
  window.addEventListener('keydown', unlockAudio, true);

  restoreButton.addEventListener('click', () => {
    restoreButton.hidden = true;
    canvas.style.visibility = 'visible';
    canvas.focus({ preventScroll: true });
    if (!running) return;
    mod._mv_signal(2);  // restored
    mod._mv_signal(1);  // and repainted
    run();
  });
  window.addEventListener('resize', fit);
  // A tab in the background may be discarded without a word, as a minimised window may be
  // forgotten: the game keeps its points when the page is hidden.
  document.addEventListener('visibilitychange', () => {
    if (!running || skipSave || document.visibilityState !== 'hidden') return;
    mod._mv_signal(4);
    run();
  });
  // Leaving the page closes the game as the window manager's close would: the records are
  // saved.
  window.addEventListener('pagehide', () => {
    if (!running || skipSave) return;
    mod._mv_signal(0);
    paused = false;
    run();
  });

  // ---------- records file: download and load ----------
  document.getElementById('save-records').addEventListener('click', () => {
    const bytes = storageGet(RECORDS_KEY);
    if (bytes === undefined) showMessage('The browser\'s storage is unavailable: there are no records to download.');
    else if (bytes === null) showMessage('There are no records yet: they are saved when the game is closed.');
    else download('Sarn_sys.ini', bytes, 'text/plain');
  });
  document.getElementById('load-records').addEventListener('change', (ev) => {
    const file = ev.target.files[0];
    ev.target.value = '';
    if (!file) return;
    if (file.size > RECORDS_LIMIT) {
      showMessage(file.name + ' is not a records file (it is larger than ' + RECORDS_LIMIT / 1024 + ' KB).');
      return;
    }
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      showMessage('Replace the records in this browser with ' + file.name +
                  ' and start the game again? The current run is not saved.', [
        ['Replace and restart', () => {
          const r = storageSet(RECORDS_KEY, bytes);
          if (r !== 0) {
            showMessage('The records could not be stored: ' +
                        (r === 1 ? 'the browser\'s storage is unavailable' : 'the browser\'s storage is full') + '.');
            return;
          }
          skipSave = true;
          location.reload();
        }],
        ['Cancel', null],
      ]);
    }, (e) => showMessage(file.name + ' could not be read: ' + e.message));
  });

  // ---------- start ----------
  function seed() {
    const s = params.get('seed');
    if (s !== null && /^[0-9]{1,15}$/.test(s)) {
      const n = Number(s);
      return [n % 4294967296, Math.floor(n / 4294967296)];
    }
    const r = new Uint32Array(2);
    crypto.getRandomValues(r);
    return [r[0], r[1]];
  }
  window.marovanePageStart = function () {
    if (typeof MarovaneModule !== 'function') return;  // its load failed and was reported
    if (!storageUsable()) notice('Records cannot be kept: the browser\'s storage is unavailable');
    MarovaneModule({
      host,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
    }).then((m) => {
      mod = m;
      const [lo, hi] = seed();
      const t0 = performance.now();
      const started = mod._mv_start(lo, hi);
      api.startMs = performance.now() - t0;
      if (!started) {
        document.getElementById('loading').textContent = 'The game could not start.';
        return;
      }
      running = true;
      mod._mv_focus(document.activeElement === canvas && document.hasFocus() ? 1 : 0);
      // The first step (which finishes the start-up) once the browser has shown the frame: a
      // task queued from the frame's own callback runs after it; a hidden tab, which has no
      // frames, starts from the plain timer.
      timer = setTimeout(run, 100);
      requestAnimationFrame(() => { clearTimeout(timer); timer = setTimeout(run, 0); });
    }, (e) => window.marovanePageError(e && e.message ? e.message : String(e)));
  };
})();
