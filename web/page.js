// The page around the game: the host object the game calls (shell/web/host_library.js hands
// each of its calls here), documents and downloads, and the start. The game itself is
// marovane.wasm; the page's scripts are the browser's side of its platform (shell/web/), by
// concern: messages.js, test_hooks.js, canvas.js, audio.js, records.js, loop.js, input.js,
// pads.js, touch.js, then this one; sw.js keeps the page for visits without a network.
'use strict';
(function (page) {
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
  page.download = download;
  function openDocument(url) {
    const w = window.open(url, '_blank');
    if (w) w.opener = null;
    else page.messages.show('The browser did not open a new tab. The manual is here: ' +
                            new URL(url, location.href).href);
  }

  const host = {
    createWindow: page.canvas.createWindow,
    showWindow: page.canvas.showWindow,
    present: page.canvas.present,
    setShape: page.canvas.setShape,
    setWindowPos: page.canvas.setWindowPos,
    minimize() {
      page.canvas.minimize();
      page.loop.send('minimised');  // the game keeps its points now, as on the desktop
    },
    screenSize: page.canvas.screenSize,
    loadClip: page.audio.loadClip,
    playClip: page.audio.playClip,
    stopClip: page.audio.stopClip,
    openMusic: page.audio.openMusic,
    playMusic: page.audio.playMusic,
    openDocument,
    download(name, bytes) {
      download(name, bytes, /\.bmp$/i.test(name) ? 'image/bmp' : undefined);
    },
    // A save that a full storage refused comes with the records as a download.
    showMessage(text) {
      if (page.records.unsaved()) page.records.offerDownload(text);
      else page.messages.show(text);
    },
    warn(text) { console.warn(text); },
    storageGet: page.records.get,
    storageSet: page.records.set,
    storageUsable: page.records.usable,
    readPads: page.pads.read,
    // The files built beside the page, as tools/web.sh lists them in index.html.
    pageHasFile(name) {
      const m = document.querySelector('meta[name="marovane-files"]');
      return m !== null && m.content.split(/\s+/).includes(name);
    },
  };

  // The random seed: ?seed=N for tests (as marovane-sim --seed N), else a fresh one.
  function seed() {
    const s = new URLSearchParams(location.search).get('seed');
    if (s !== null && /^[0-9]{1,15}$/.test(s)) {
      const n = Number(s);
      return [n % 4294967296, Math.floor(n / 4294967296)];
    }
    const r = new Uint32Array(2);
    crypto.getRandomValues(r);
    return [r[0], r[1]];
  }
  // The service worker keeps the page's files for a visit without a network (sw.js).
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) =>
      console.warn('Marovane: the page cannot be kept for playing offline: ' + e.message));
  }
  window.marovanePageStart = function () {
    if (typeof MarovaneModule !== 'function') return;  // its load failed and was reported
    if (!page.records.usable()) page.messages.notice('Records cannot be kept: the browser\'s storage is unavailable');
    MarovaneModule({
      host,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
    }).then((mod) => {
      // What crosses to the game, as the game declares it; a host object that lacks one of
      // the methods it calls would fail in the middle of play.
      page.kinds = JSON.parse(mod.UTF8ToString(mod._mv_page_interface()));
      const missing = page.kinds.host.filter((m) => typeof host[m] !== 'function');
      if (missing.length) {
        console.error('Marovane: the page lacks the host methods ' + missing.join(', '));
        window.marovanePageError('the page does not match the game (' + missing.join(', ') + ')');
        return;
      }
      page.loop.mod = mod;
      page.records.setAside(mod);
      const [lo, hi] = seed();
      const t0 = performance.now();
      const started = mod._mv_start(lo, hi);
      page.hooks.noteStartMs(performance.now() - t0);
      if (!started) {
        document.getElementById('loading').textContent = 'The game could not start.';
        return;
      }
      mod._mv_focus(document.activeElement === page.canvas.element && document.hasFocus() ? 1 : 0);
      page.loop.start();
      registerWorker();
    }, (e) => window.marovanePageError(e && e.message ? e.message : String(e)));
  };
})(window.marovanePage);
