// The web platform's calls into the page (shell/web/host_imports.h): each goes to the host
// object the page passes in as Module.host (web/page.js), with C strings and memory turned
// into JavaScript values.
mergeInto(LibraryManager.library, {
  mv_host_create_window: function (w, h) { Module['host'].createWindow(w, h); },
  mv_host_show_window: function () { Module['host'].showWindow(); },
  mv_host_present: function (rgba, w, h, rects, count) {
    Module['host'].present(HEAPU8.buffer, rgba, w, h, HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
  },
  mv_host_set_shape: function (mask, w, h) {
    Module['host'].setShape(HEAPU8.slice(mask, mask + w * h), w, h);
  },
  mv_host_set_window_pos: function (x, y) { Module['host'].setWindowPos(x, y); },
  mv_host_minimize: function () { Module['host'].minimize(); },
  mv_host_screen_width: function () { return Module['host'].screenSize()[0]; },
  mv_host_screen_height: function () { return Module['host'].screenSize()[1]; },
  mv_host_now: function () { return performance.now(); },

  mv_host_load_clip: function (i, wav, size) {
    Module['host'].loadClip(i, HEAPU8.slice(wav, wav + size));
  },
  mv_host_play_clip: function (i) { Module['host'].playClip(i); },
  mv_host_stop_clip: function () { Module['host'].stopClip(); },
  mv_host_open_music: function (url) { return Module['host'].openMusic(UTF8ToString(url)) ? 1 : 0; },
  mv_host_play_music: function () { Module['host'].playMusic(); },

  mv_host_open_document: function (url) { Module['host'].openDocument(UTF8ToString(url)); },
  mv_host_download: function (name, bytes, size) {
    Module['host'].download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
  mv_host_show_message: function (text) { Module['host'].showMessage(UTF8ToString(text)); },
  mv_host_warn: function (text) { Module['host'].warn(UTF8ToString(text)); },

  mv_host_storage_get__deps: ['malloc'],
  mv_host_storage_get: function (key, out) {
    var r = Module['host'].storageGet(UTF8ToString(key));
    if (r === null) return -1;
    if (r === undefined) return -2;
    var p = _malloc(r.length || 1);
    HEAPU8.set(r, p);
    HEAP32[out >> 2] = p;
    return r.length;
  },
  mv_host_storage_set: function (key, bytes, size) {
    return Module['host'].storageSet(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size));
  },
  mv_host_storage_usable: function () { return Module['host'].storageUsable() ? 1 : 0; },
  mv_host_read_pads: function (out, max) {
    var pads = Module['host'].readPads(max);
    var n = Math.min(pads.length, 4 * max);
    for (var i = 0; i < n; ++i) HEAP32[(out >> 2) + i] = pads[i] | 0;
    return (n / 4) | 0;
  },
  mv_host_page_has_file: function (name) { return Module['host'].pageHasFile(UTF8ToString(name)) ? 1 : 0; },
});
