// A stand-in for the page's host object (web/page.js), for the web platform's tests under
// node: it records every call and keeps "localStorage" in a Map. The tests read and steer it
// through EM_ASM.
Module['host'] = {
  calls: [],          // [name, ...arguments] of every call, in order
  storage: new Map(), // key -> Uint8Array
  usable: true,       // storage writable
  full: false,        // storage refuses writes as full
  files: ['Lunko.mid'],
  pads: [],           // what readPads answers: 4 numbers a pad place
  padReads: 0,
  record(name, args) { this.calls.push([name].concat(Array.from(args))); },
  createWindow() { this.record('createWindow', arguments); },
  showWindow() { this.record('showWindow', arguments); },
  present(buffer, ptr, w, h, rects) {
    this.record('present', [Array.from(rects)]);
    this.lastPixels = new Uint8Array(buffer, ptr, w * h * 4).slice();
  },
  setShape(mask, w, h) { this.record('setShape', [mask.reduce((a, b) => a + b, 0), w, h]); },
  setWindowPos() { this.record('setWindowPos', arguments); },
  minimize() { this.record('minimize', arguments); },
  screenSize() { return [1024, 700]; },
  loadClip(i, bytes) { this.record('loadClip', [i, bytes.length]); },
  playClip() { this.record('playClip', arguments); },
  stopClip() { this.record('stopClip', arguments); },
  openMusic(url) { this.record('openMusic', arguments); return true; },
  playMusic() { this.record('playMusic', arguments); },
  openDocument() { this.record('openDocument', arguments); },
  download(name, bytes) { this.record('download', [name, Array.from(bytes)]); },
  showMessage() { this.record('showMessage', arguments); },
  warn() { this.record('warn', arguments); },
  storageGet(key) {
    if (!this.usable) return undefined;
    return this.storage.has(key) ? this.storage.get(key).slice() : null;
  },
  storageSet(key, bytes) {
    if (!this.usable) return 1;
    if (this.full) return 2;
    this.storage.set(key, bytes.slice());
    return 0;
  },
  storageUsable() { return this.usable; },
  readPads(max) { this.padReads++; return this.pads.slice(0, 4 * max); },
  pageHasFile(name) { return this.files.includes(name); },
};
