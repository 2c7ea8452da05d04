// The game's files in localStorage (the records, as the same bytes as the desktop's
// Sarn_sys.ini), and the bar's buttons that download the records or load a records file.
'use strict';
(function (page) {
  const RECORDS_KEY = 'marovane/Sarn_sys.ini';
  const RECORDS_LIMIT = 64 * 1024;  // a records file is a few hundred bytes

  let written = null;      // the result of the last write of the records: 0 when stored
  let replaced = false;    // the records were replaced: leave without saving over them
  let unsaved = null;      // the records a full storage refused, for a download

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
  function full(e) {
    return !!e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
                   e.code === 22);
  }
  // Whether the page may keep anything in the storage: a full one is still usable (it may
  // have room for the records again once something else is deleted).
  function usable() {
    try {
      localStorage.setItem('marovane/.probe', '1');
      localStorage.removeItem('marovane/.probe');
      return true;
    } catch (e) {
      return full(e);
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
      r = full(e) ? 2 : !usable() ? 1 : 3;
    }
    if (key === RECORDS_KEY) {
      written = r;
      unsaved = r === 2 ? bytes : null;
    }
    return r;
  }

  // The records a full storage could not take, as a download: nothing is lost.
  function offerDownload(text) {
    const bytes = unsaved;
    // The game's close message counts the points as lost; here they are not yet.
    text = text.replace(' The points of this game are lost.', '');
    page.messages.show(text + ' Download the records to keep this run\'s points; loading the file later brings them back.', [
      ['Download the records', () => page.download('Sarn_sys.ini', bytes, 'text/plain')],
      ['Not now', null],
    ]);
  }

  // What the game makes of bytes offered as records, from the game itself: {refusal,
  // checked, totals}.
  function summary(mod, bytes) {
    const p = mod._malloc(bytes.length || 1);
    mod.HEAPU8.set(bytes, p);
    const s = JSON.parse(mod.UTF8ToString(mod._mv_records_summary(p, bytes.length)));
    mod._free(p);
    return s;
  }

  // Before the game starts: a stored value the game cannot use as records (too large, not
  // text, no records section) would be refused at every start and every save with it. It is
  // kept aside under a name of its own, and the game starts from the defaults and saves.
  function setAside(mod) {
    const bytes = get(RECORDS_KEY);
    if (!bytes || bytes.length === 0) return;
    const why = bytes.length > RECORDS_LIMIT
      ? 'it is larger than ' + RECORDS_LIMIT / 1024 + ' KB'
      : summary(mod, bytes).refusal;
    if (!why) return;
    let aside = RECORDS_KEY + '.unusable';
    for (let n = 2; localStorage.getItem(aside) !== null; ++n) aside = RECORDS_KEY + '.unusable-' + n;
    try {
      localStorage.setItem(aside, localStorage.getItem(RECORDS_KEY));
      localStorage.removeItem(RECORDS_KEY);
    } catch (e) {
      return;  // no room to keep it: it stays, and the game says it cannot use it
    }
    page.messages.show('The records stored in this browser could not be used (' + why +
                       '). They are kept aside in the browser\'s storage as "' + aside +
                       '", and this game starts from zero.');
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
      if (!page.loop.mod) {
        page.messages.show(file.name + ' cannot be read before the game has loaded.');
        return;
      }
      const s = summary(page.loop.mod, bytes);
      if (s.refusal) {
        page.messages.show(file.name + ' is not a records file (' + s.refusal + '). The records in this browser stay as they are.');
        return;
      }
      const holds = s.checked
        ? 'It holds the totals ' + s.totals.join(', ') + '.'
        : 'Its check value does not match its numbers (it was edited), so it gives the totals 0, 0, 0.';
      page.messages.show(holds + ' Replace the records in this browser with ' + file.name +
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
    setAside,
    offerDownload,
    // Whether a full storage refused the last records, which a download can still keep.
    unsaved: () => unsaved !== null,
    // Whether the last write of the records stored them.
    saved: () => written === 0,
    // Whether the game may still save: not once a loaded file has replaced the records.
    mayKeep: () => !replaced,
  };
})(window.marovanePage);
