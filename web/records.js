// The game's files in localStorage (the records, as the same bytes as the desktop's
// Sarn_sys.ini), and the bar's buttons that download the records or load a records file.
'use strict';
(function (page) {
  const RECORDS_KEY = 'marovane/Sarn_sys.ini';
  const RECORDS_LIMIT = 64 * 1024;  // a records file is a few hundred bytes

  let written = null;      // the result of the last write of the records: 0 when stored
  let replaced = false;    // the records were replaced: leave without saving over them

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
  function usable() {
    try {
      localStorage.setItem('marovane/.probe', '1');
      localStorage.removeItem('marovane/.probe');
      return true;
    } catch (e) {
      return false;
    }
  }
  // The stored bytes; null when there are none, undefined when the storage is unavailable.
  function get(key) {
    try {
      const v = localStorage.getItem(key);
      return v === null ? null : bytesOfString(v);
    } catch (e) {
      return undefined;
    }
  }
  // 0 when stored; 1 storage unavailable, 2 storage full, 3 another failure.
  function set(key, bytes) {
    let r = 0;
    try {
      localStorage.setItem(key, stringOfBytes(bytes));
    } catch (e) {
      r = !usable() ? 1 : e && e.name === 'QuotaExceededError' ? 2 : 3;
    }
    if (key === RECORDS_KEY) written = r;
    return r;
  }

  document.getElementById('save-records').addEventListener('click', () => {
    const bytes = get(RECORDS_KEY);
    if (bytes === undefined) page.messages.show('The browser\'s storage is unavailable: there are no records to download.');
    else if (bytes === null) page.messages.show('There are no records yet: they are saved when the game is closed.');
    else page.download('Sarn_sys.ini', bytes, 'text/plain');
  });
  document.getElementById('load-records').addEventListener('change', (ev) => {
    const file = ev.target.files[0];
    ev.target.value = '';
    if (!file) return;
    if (file.size > RECORDS_LIMIT) {
      page.messages.show(file.name + ' is not a records file (it is larger than ' + RECORDS_LIMIT / 1024 + ' KB).');
      return;
    }
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      page.messages.show('Replace the records in this browser with ' + file.name +
                         ' and start the game again? The current run is not saved.', [
        ['Replace and restart', () => {
          const r = set(RECORDS_KEY, bytes);
          if (r !== 0) {
            page.messages.show('The records could not be stored: ' +
                               (r === 1 ? 'the browser\'s storage is unavailable' : 'the browser\'s storage is full') + '.');
            return;
          }
          replaced = true;
          location.reload();
        }],
        ['Cancel', null],
      ]);
    }, (e) => page.messages.show(file.name + ' could not be read: ' + e.message));
  });

  page.records = {
    get,
    set,
    usable,
    // Whether the last write of the records stored them.
    saved: () => written === 0,
    // Whether the game may still save: not once a loaded file has replaced the records.
    mayKeep: () => !replaced,
  };
})(window.marovanePage);
